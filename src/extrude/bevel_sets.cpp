// Bevel sets: the record each work area embeds twice (the default and the
// skip set), the sets layers own, and their per-entry arrays.
#include <cstring>
#include <type_traits>

#include "app/vexabase.h"
#include "extrude/bevel_tables.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "model/memory.h"
#include "model/storage_part.h"

// While this is null, the forwarders at the end of the file do nothing, or return null or 0.
TExtrude* tmold = nullptr;

namespace {
template <class T>
void Free_Array(T*& p) {
  Model_Free(p);
  p = nullptr;
}

// Copies min(count of both) entries of one array of possibly different widths.
template <class T>
void Copy_Entries(T* to, const T* from, int count) {
  if (to && from && count > 0) std::memcpy(to, from, size_t(count) * sizeof(T));
}

// Tells by address whether the set is one of the two records stored inside the work area itself,
// which must never go to Model_Free.
bool Embedded(const tag_OBJECT_DATA* m, const tag_IFF_EXTRUSION* set) {
  return set == &m->extrusionSettings[0] || set == &m->extrusionSettings[1];
}
}  // namespace

// Links the new set in at the tail of the list headed by the embedded default set, so there is
// always a predecessor to hang it on. The per-entry arrays are left to AllocInside_IFF_Extrude.
tag_IFF_EXTRUSION* TExtrude::Alloc_IFF_Extrude() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  auto* set = Model_New<tag_IFF_EXTRUSION>(1);
  if (!set) return nullptr;
  tag_IFF_EXTRUSION* last = &m->extrusionSettings[0];
  while (last->Next) last = last->Next;
  last->Next = set;
  set->Prev = last;
  return set;
}

void TExtrude::Free_IFF_Extrude(tag_IFF_EXTRUSION* set) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!set || Embedded(m, set)) return;
  // Only a set found in the current model's own list is freed; a pointer from anywhere else is
  // left alone.
  tag_IFF_EXTRUSION* s = m->extrusionSettings[0].Next;
  while (s && s != set) s = s->Next;
  if (!s) return;
  if (set->Prev) set->Prev->Next = set->Next;
  if (set->Next) set->Next->Prev = set->Prev;
  // The default set takes over as the current one, and the editor's pointer becomes null, which
  // Extrude_Special_Apply tests for. Otherwise both would point at freed memory.
  if (m->currentExtrusionSettings == set) m->currentExtrusionSettings = &m->extrusionSettings[0];
  if (ed.EditedSet == set) ed.EditedSet = nullptr;
  if (set->GhostOutline) {
    vexa_->Storage().Free_DXF_Data(set->GhostOutline);
    set->GhostOutline = nullptr;
    set->GhostChanged = 0;
  }
  FreeInside_IFF_Extrude(set);
  Model_Free(set);
}

// Leaves the record itself in place with null array pointers, so AllocInside_IFF_Extrude can fill
// it again.
void TExtrude::FreeInside_IFF_Extrude(tag_IFF_EXTRUSION* set) {
  if (!set) return;
  Free_Array(set->StepWidth);
  Free_Array(set->InsetDistance);
  Free_Array(set->StepHeight);
  Free_Array(set->RingStep);
  Free_Array(set->InsetX);
  Free_Array(set->InsetY);
  Free_Array(set->RingVertex);
  Free_Array(set->RingEdgeStart);
}

void TExtrude::AllocInside_IFF_Extrude(tag_IFF_EXTRUSION* set) {
  TVexaBase& v = *vexa_;
  // InsetDistance stands for all eight arrays here: once it is set, the call changes nothing.
  if (!set || set->InsetDistance) return;
  // A total from a file or a dialog can be anything: an array size that
  // does not fit an int is an allocation that fails.
  const int64_t size = 2 * int64_t(set->TotalBevels) + 2;
  // Both profiles share each array. With TotalBevels 6 the size is 14: the upper steps are entries
  // 1 to 6, the lower ones 7 to 12, and entries 0 and 13 hold no step.
  set->ArraySize = size > 0 && size <= 0x3fffffff ? int(size) : 0;
  const int64_t n = set->ArraySize ? set->ArraySize : -1;
  auto alloc = [&](auto*& p) {
    using T = std::remove_reference_t<decltype(*p)>;
    // After the first failure the arrays that are still null are skipped, so they add no further
    // errors.
    if (v.errorCount && !p) return;
    p = Model_New<T>(n);
    if (!p) ++v.errorCount;
  };
  // Earlier errors are set aside during the allocations, because alloc would take them for a
  // failure of its own.
  const int kept = v.errorCount;
  v.errorCount = 0;
  alloc(set->StepWidth);
  alloc(set->InsetDistance);
  alloc(set->StepHeight);
  alloc(set->RingStep);
  alloc(set->InsetX);
  alloc(set->InsetY);
  alloc(set->RingVertex);
  alloc(set->RingEdgeStart);
  v.errorCount += kept;
  // Errors from before the call count here too, so the arrays stay only while the total is 0,
  // which is the same test the callers make.
  if (v.errorCount) {
    FreeInside_IFF_Extrude(set);
    return;
  }
  set->LowerFaces = set->UpperFaces = 1;
}

void TExtrude::ReAllocInside_IFF_Extrude(tag_IFF_EXTRUSION* set, int count) {
  TVexaBase& v = *vexa_;
  if (!set) return;
  // This copy keeps the old arrays reachable. The pointers in the set must then be cleared, or
  // AllocInside_IFF_Extrude would return at once.
  tag_IFF_EXTRUSION old = *set;
  set->StepWidth = set->InsetDistance = set->StepHeight = set->InsetX = set->InsetY = nullptr;
  set->RingStep = set->RingEdgeStart = nullptr;
  set->RingVertex = nullptr;
  // An odd total is rounded up: 7 becomes 8.
  if (count & 1) ++count;
  set->TotalBevels = count;
  AllocInside_IFF_Extrude(set);
  if (v.errorCount) {
    *set = old;
    return;
  }
  // The steps are copied before the old arrays are freed, and the step counts are cut to the new
  // total on the way.
  Copy_Bevel_Set(set, &old);
  FreeInside_IFF_Extrude(&old);
}

// Neither TotalBevels nor ArraySize is copied; the receiver must already have its own total and
// arrays.
void TExtrude::Copy_Bevel_Set(tag_IFF_EXTRUSION* to, tag_IFF_EXTRUSION* from) {
  if (!to || !from) return;
  const int c = to->TotalBevels < from->TotalBevels ? to->TotalBevels : from->TotalBevels;
  const int nt = to->TotalBevels, nf = from->TotalBevels;
  double* const toArrays[5] = {to->StepWidth, to->InsetDistance, to->StepHeight, to->InsetX, to->InsetY};
  double* const fromArrays[5] = {from->StepWidth, from->InsetDistance, from->StepHeight, from->InsetX, from->InsetY};
  for (int a = 0; a < 5; ++a) {
    if (!toArrays[a] || !fromArrays[a] || c <= 0) continue;
    Copy_Entries(toArrays[a] + 1, fromArrays[a] + 1, c);
    // The lower half starts after each set's own total, so it moves when the totals differ: from 6
    // to 8 steps, entries 7 to 12 land in 9 to 14.
    Copy_Entries(toArrays[a] + nt + 1, fromArrays[a] + nf + 1, c);
  }
  const int m = to->ArraySize < from->ArraySize ? to->ArraySize : from->ArraySize;
  Copy_Entries(to->RingStep, from->RingStep, m);
  Copy_Entries(to->RingVertex, from->RingVertex, m);
  Copy_Entries(to->RingEdgeStart, from->RingEdgeStart, m);
  to->UpperFaces = from->UpperFaces;
  to->LowerFaces = from->LowerFaces;
  to->UpperBevels = from->UpperBevels;
  to->LowerBevels = from->LowerBevels;
  // A count may not exceed the receiver's total: copying a count of 8 into a set of 6 gives 6.
  to->UpperCount = from->UpperCount > nt ? nt : from->UpperCount;
  to->LowerCount = from->LowerCount > nt ? nt : from->LowerCount;
}

tag_IFF_EXTRUSION* TExtrude::Make_New_Bevel_Set() {
  TVexaBase& v = *vexa_;
  tag_IFF_EXTRUSION* set = Alloc_IFF_Extrude();
  if (!set) return nullptr;
  tag_IFF_EXTRUSION* defaults = &v.currentModel->extrusionSettings[0];
  // Taking over the default set's total first lets the copy below carry every step across.
  set->TotalBevels = defaults->TotalBevels;
  AllocInside_IFF_Extrude(set);
  if (v.errorCount) {
    // The set is already in the model's list, so it has to be unlinked as well as freed.
    Free_IFF_Extrude(set);
    return nullptr;
  }
  Copy_Bevel_Set(set, defaults);
  return set;
}

// ---- the core's forwarders ----------------------------------------------------------------

void TExtrudePart::aka_AllocInside_IFF_Extrude(tag_IFF_EXTRUSION* set) {
  if (tmold) tmold->AllocInside_IFF_Extrude(set);
}

void TExtrudePart::aka_ReAllocInside_IFF_Extrude(tag_IFF_EXTRUSION* set, int count) {
  if (tmold) tmold->ReAllocInside_IFF_Extrude(set, count);
}

tag_IFF_EXTRUSION* TExtrudePart::aka_Make_New_Bevel_Set() { return tmold ? tmold->Make_New_Bevel_Set() : nullptr; }

void TExtrudePart::aka_Perform_Extrusion() {
  if (tmold) tmold->Perform_Extrusion();
}

int TExtrudePart::aka_Hold_Nested_Outlines() { return tmold && tmold->Hold_Nested_Outlines() ? 1 : 0; }

void TExtrudePart::aka_StripPolygonsToOutline() {
  if (tmold) tmold->StripPolygonsToOutline();
}
