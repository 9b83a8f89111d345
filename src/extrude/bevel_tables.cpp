/*
 * Prepares a bevel set for editing and changes its step widths and heights in place.
 * Bevel_Edit_Reset comes first: it stores the current set in `ed`, where Extrude_Special_Apply
 * finds it together with the side, action and type to use. Bevel_Row_Action is handed its set
 * directly instead. Both reach the lower profile by adding the set's total to the array start.
 * Paging and count stepping are plain arithmetic on their arguments.
 */
#include "extrude/bevel_tables.h"

#include <algorithm>
#include <utility>

#include "app/vexabase.h"
#include "extrude/extrude_part.h"

tag_BEVEL_EDIT ed = {};

namespace {
int Clamp(int v, int n) { return v < 1 ? 1 : v > n ? n : v; }
}  // namespace

bool Bevel_Edit_Reset(TVexaBase& core) {
  tag_OBJECT_DATA* m = core.currentModel;
  // SpecialSide and SpecialAction are not reset here and keep their last values.
  ed.SpecialResult = ed.InOutB = ed.InOutA = ed.TypeB = ed.TypeA = 0;
  tag_IFF_EXTRUSION* s = ed.EditedSet = m->currentExtrusionSettings;
  if (!s) return false;
  // The tables show six rows: a smaller set grows to six entries.
  if (s->TotalBevels < 6) {
    // Existing arrays are reallocated so their steps survive. Without arrays it is enough to raise
    // the total, since the allocation below uses it.
    if (s->InsetDistance)
      core.Extrude().aka_ReAllocInside_IFF_Extrude(s, 6);
    else
      s->TotalBevels = 6;
  }
  s->UpperCount = std::max(s->UpperCount, 1);
  s->LowerCount = std::max(s->LowerCount, 1);
  if (!s->InsetDistance) core.Extrude().aka_AllocInside_IFF_Extrude(s);
  ed.FromB = ed.FromA = 1;
  // Read after the set may have grown, so the ranges cover the new total.
  ed.ToB = ed.ToA = s->TotalBevels;
  ed.TargetB = ed.TargetA = 1;
  ed.FactorB = ed.FactorA = 10.0;
  if (m->layerCount < 2) m->Skip = 0;
  return s->StepWidth && s->StepHeight;
}

void Bevel_Row_Action(tag_IFF_EXTRUSION* s, int side, int action, int step) {
  if (!s || !s->StepWidth || !s->StepHeight) return;
  const int n = s->TotalBevels;
  if (step < 1 || step > n) return;
  const int base = side ? n : 0;
  // With this offset w[k] is step k on either side: for n = 6, lower step 1 is StepWidth[7].
  double* w = s->StepWidth + base;
  double* h = s->StepHeight + base;
  switch (action) {
    case 0:  // insert: the steps from s move up, step n is lost
      // Runs from the top down so each value is read before it is overwritten. With n = 6 and step
      // 3, 5 goes to 6, 4 to 5 and 3 to 4, then step 3 is cleared.
      for (int k = n; k > step; --k) w[k] = w[k - 1], h[k] = h[k - 1];
      w[step] = h[step] = 0;
      break;
    case 1:  // delete: the steps after s move down
      for (int k = step; k < n; ++k) w[k] = w[k + 1], h[k] = h[k + 1];
      w[n] = h[n] = 0;
      break;
    case 2:
      std::swap(w[step], h[step]);
      break;
    case 3:
      w[step] = h[step] = 0;
      break;
    default:
      break;
  }
}

int Bevel_Page(int f, int n, int button) {
  // The last page still shows six rows: n = 20 gives 15, for steps 15 to 20. Below six steps it is
  // 1.
  const int last = std::max(1, n - 5);
  switch (button) {
    case 0: return 1;
    case 1: return f > 1 ? std::max(1, f - 6) : f;
    case 2: return f > 1 ? f - 1 : f;
    case 3: return f < n - 5 ? f + 1 : f;
    // A full page forward stops at the last page: with n = 20, 12 goes to 15, not 18.
    case 4: return f < n - 5 ? std::min(last, f + 6) : f;
    case 5: return last;
    default: return f;
  }
}

// A value outside 1 to n is only brought back into range, whichever button was pressed: with n =
// 20, 25 gives 20 and 0 gives 1.
int Bevel_Count_Step(int count, int n, int up) {
  if (count <= 0) return 1;
  if (count > n) return n;
  if (up) return count < n ? count + 1 : count;
  return count > 1 ? count - 1 : count;
}

int Extrude_Special_Apply(int whole, int from, int to, int target, double factor) {
  tag_IFF_EXTRUSION* s = ed.EditedSet;
  ed.SpecialResult = whole ? 2 : 3;
  if (!s || !s->StepWidth || !s->StepHeight) return ed.SpecialResult = 1;
  const int n = s->TotalBevels;
  from = Clamp(from, n);
  to = Clamp(to, n);
  // The order is tested after clamping. A reversed range is refused before any step changes or
  // anything is written back to the range fields.
  if (to < from) ed.SpecialResult = 1;
  target = Clamp(target, n);
  if (ed.SpecialResult == 1) return 1;
  if (whole) from = 1, to = n;
  int count = to - from + 1;
  const int side = ed.SpecialSide ? 1 : 0;
  const int type = side ? ed.TypeB : ed.TypeA;
  const bool widths = type == 0 || type == 1, heights = type == 0 || type == 2;
  double* w = s->StepWidth + (side ? n : 0);
  double* h = s->StepHeight + (side ? n : 0);
  switch (ed.SpecialAction) {
    case 0:  // clear
      for (int k = from; k <= to; ++k) {
        if (widths) w[k] = 0;
        if (heights) h[k] = 0;
      }
      break;
    case 1: {  // copy to the other profile
      double* ow = s->StepWidth + (side ? 0 : n);
      double* oh = s->StepHeight + (side ? 0 : n);
      // Cuts the copy off at step n, so it cannot run past the other profile's half: with n = 6,
      // steps 1 to 4 copied to target 5 fill only 5 and 6.
      count = std::min(count, n - target + 1);
      for (int i = 0; i < count; ++i) {
        if (widths) ow[target + i] = w[from + i];
        if (heights) oh[target + i] = h[from + i];
      }
      break;
    }
    case 2:  // flip: width and height change places whatever the type
      for (int k = from; k <= to; ++k) std::swap(w[k], h[k]);
      break;
    case 3:  // invert the order of the range
      // Swaps pairs from both ends inwards; in the range 2 to 6, 2 changes with 6 and 3 with 5,
      // while 4 stays.
      for (int i = 0; i < count / 2; ++i) {
        if (widths) std::swap(w[from + i], w[to - i]);
        if (heights) std::swap(h[from + i], h[to - i]);
      }
      break;
    case 4:
    case 5:
      // Dividing by exactly 0 is refused.
      if (ed.SpecialAction == 5 && factor == 0) break;
      for (int k = from; k <= to; ++k) {
        if (widths) w[k] = ed.SpecialAction == 4 ? w[k] * factor : w[k] / factor;
        if (heights) h[k] = ed.SpecialAction == 4 ? h[k] * factor : h[k] / factor;
      }
      break;
    default:
      break;
  }
  (side ? ed.FromB : ed.FromA) = from;
  (side ? ed.ToB : ed.ToA) = to;
  (side ? ed.TargetB : ed.TargetA) = target;
  (side ? ed.FactorB : ed.FactorA) = factor;
  return ed.SpecialResult;
}
