// Paged element arrays: pages of at most P zero-filled records, addressed by index.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

#include "app/vexabase.h"
#include "model/alloc.h"
#include "model/storage_part.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/mystring.h"
#include "model/spare_pages.h"

namespace {
// Declared without a body, so AllocArray does not compile for an array type that has no names
// here. The three texts tell the out-of-memory message what was refused: the array's record, a
// page or the elements.
template <class A>
struct PageNames;
template <>
struct PageNames<tag_FVECTORS> {
  static constexpr const char* obj = "FVectors Struct";
  static constexpr const char* page = "FVector Page";
  static constexpr const char* block = "Vertex Array";
};
template <>
struct PageNames<tag_EDGES> {
  static constexpr const char* obj = "Edges Struct";
  static constexpr const char* page = "Edge Page";
  static constexpr const char* block = "Edge Array";
};
template <>
struct PageNames<tag_CONNECTS> {
  static constexpr const char* obj = "Connects Struct";
  static constexpr const char* page = "Connect Page";
  static constexpr const char* block = "Connect Array";
};
template <>
struct PageNames<tag_CLOUD_COLORS> {
  static constexpr const char* obj = "Cloud_Colors Struct";
  static constexpr const char* page = "Cloud Color Page";
  static constexpr const char* block = "RGB Array";
};

// A small array's record heads its block, the elements behind it: one
// allocation instead of two. Large blocks come from the system whole and
// keep their records apart.
constexpr uint64_t kArrayInBlockMax = 64 * 1024;

// Size of the record rounded up to the element's alignment, so that elements placed right behind
// it are aligned: a record of 52 bytes before elements aligned to 8 gives (52 + 7) / 8 * 8 = 56.
template <class A>
constexpr uint64_t Array_Head() {
  constexpr uint64_t align = alignof(typename A::Element);
  return (sizeof(A) + align - 1) / align * align;
}

// Undoes each of AllocArray's three layouts: record and elements in one block, a block apart, or a
// table of separate pages. It also takes an array whose building stopped halfway, since pageCount
// covers only the pages that got their memory.
template <class A>
void FreeArray(A* array) {
  if (!array) return;
  if (!array->block && array->pageBlock) {
    for (int p = 0; p < array->pageCount; ++p) Model_Free(array->pageBlock[p].data);
    Model_Free(array->pageBlock);
  }
  // Decided at compile time, because only this array type has these members. The value blocks are
  // freed before the record, which holds the only pointers to them used here.
  if constexpr (std::is_same_v<A, tag_CONNECTS>) {
    Model_Free(array->extras);
    Model_Free(array->colours);
  }
  if constexpr (std::is_same_v<A, tag_FVECTORS>) Model_Free(array->aux);
  // A block made apart starts behind the record's own heap chunk, never here.
  if (array->block == reinterpret_cast<char*>(array) + Array_Head<A>()) {
    // The record was built by placement new inside a raw block, so it is destroyed by hand and the
    // block given back once; that frees the elements too, and delete would be the wrong call.
    array->~A();
    Model_Free(array);
    return;
  }
  Model_Free(array->block);
  delete array;
}

// Makes a zeroed array of n elements, or returns null: silently for n of zero or less, otherwise
// with the error counted in the core and a message shown.
template <class A>
A* AllocArray(TVexaBase* core, int n) {
  using E = typename A::Element;
  constexpr int P = A::kPageSize;
  if (n <= 0) return nullptr;
  // Rounded up, a partly filled last page counting as one: 2 * P + 1 elements need 3 pages.
  const int pages = n / P + (n % P ? 1 : 0);
  // Arrays take all their pages from one block: one allocation instead of
  // thousands, no clearing pass for large ones, and direct indexing. Each
  // page still counts as its own allocations for the failure hook. When the
  // block cannot be had, every page gets its own memory as usual.
  static_assert(alignof(A) <= alignof(std::max_align_t) && alignof(E) <= alignof(std::max_align_t));
  constexpr uint64_t head = Array_Head<A>();
  const uint64_t bytes = uint64_t(n) * sizeof(E);
  A* array = nullptr;
  void* block = nullptr;
  // An injected failure leaves the record null and so takes the same way out as a real one.
  if (!Model_InjectFailure()) {
    // The limit is on record and elements together, so the head counts towards the 65536 bytes.
    if (bytes + head <= kArrayInBlockMax) {
      if (void* whole = Model_Calloc_Block(head + bytes, 1)) {
        array = new (whole) A;
        block = static_cast<char*>(whole) + head;
      }
    } else {
      // A throwing new is turned into null here, so that both ways of getting the record end in
      // the one report below and no exception leaves the function.
      try {
        array = new A;
      } catch (...) {
        array = nullptr;
      }
      if (array) block = Model_Calloc_Block(bytes, 1);
    }
  }
  if (!array) {
    ++core->errorCount;
    core->Display_OutOfMemory_Msg(PageNames<A>::obj, unsigned(sizeof(A)));
    return nullptr;
  }
  if (block) {
    array->block = block;
    array->blockCount = n;
  } else {
    // Reached when the elements' block was refused but the record was made. The table starts
    // zeroed; if it is refused as well, the loop's first round reports it.
    array->pageBlock = static_cast<tag_ELEMENT_PAGE*>(Model_Calloc_Block(uint64_t(pages), sizeof(tag_ELEMENT_PAGE)));
  }
  int remain = n;
  for (int p = 0; p < pages; ++p) {
    // Full pages until the remainder: 2 * P + 5 elements are counted out as P, P and 5.
    int count = remain > P ? P : remain;
    remain -= count;
    if ((!array->block && !array->pageBlock) || Model_InjectFailure()) {
      ++core->errorCount;
      core->Display_OutOfMemory_Msg(PageNames<A>::page, unsigned(sizeof(tag_ELEMENT_PAGE)));
      break;
    }
    // With a block, a page is only an address inside it, page 2 starting at element 2 * P, and
    // nothing is allocated. The multiplication is done in 64 bits.
    E* data;
    if (array->block)
      data = Model_InjectFailure() ? nullptr : static_cast<E*>(array->block) + int64_t(p) * P;
    else
      data = Model_New<E>(count);
    if (!data) {
      ++core->errorCount;
      core->Display_OutOfMemory_Msg64(PageNames<A>::block, Model_ByteCount(count, sizeof(E)));
      break;
    }
    if (!array->block) array->pageBlock[p] = {count, data};
    // Raised only once the page has its memory, so that after a break FreeArray visits exactly the
    // pages that were stored.
    array->pageCount = p + 1;
  }
  // The counter belongs to the core and not to this call: errors counted earlier and not reset
  // also make the finished array be freed and null returned.
  if (core->errorCount) {
    FreeArray(array);
    return nullptr;
  }
  // The values kept beside faces and vertices are allocated later, on first write. By then
  // capacity gives the size of their block and the bound of the index, and core the place to
  // report a failure.
  if constexpr (std::is_same_v<A, tag_CONNECTS> || std::is_same_v<A, tag_FVECTORS>) {
    array->capacity = n;
    array->core = core;
  }
  return array;
}

// One address calculation when the array has a block, otherwise page and slot. An index below zero
// reads element 0, so callers that must refuse negative indexes test for them themselves.
template <class A>
typename A::Element* GetElement(A* array, int i) {
  constexpr int P = A::kPageSize;
  if (!array) return nullptr;
  if (array->block) {
    if (i < 0) i = 0;
    return i < array->blockCount ? static_cast<typename A::Element*>(array->block) + i : nullptr;
  }
  if (array->GetCount() == 0) return nullptr;
  if (i < 0) i = 0;
  int p = i / P;
  if (p >= array->GetCount()) return nullptr;
  const tag_ELEMENT_PAGE* page = array->pageBlock + p;
  if (!page->data || page->count == 0) return nullptr;
  // What is left after the full pages: with pages of 1000, index 2500 is slot 500 of page 2. The
  // last page may be short, hence the test against its own count.
  int slot = i - P * p;
  if (slot >= page->count) return nullptr;
  return static_cast<typename A::Element*>(page->data) + slot;
}
}  // namespace

tag_FVECTORS* TStoragePart::Alloc_Vertex_Array(int n) { return AllocArray<tag_FVECTORS>(&core, n); }
tag_EDGES* TStoragePart::Alloc_Edge_Array(int n) { return AllocArray<tag_EDGES>(&core, n); }
tag_CONNECTS* TStoragePart::Alloc_Connect_Array(int n) { return AllocArray<tag_CONNECTS>(&core, n); }
tag_CLOUD_COLORS* TStoragePart::Alloc_Cloud_Color_Array(int n) { return AllocArray<tag_CLOUD_COLORS>(&core, n); }
tag_FVECTOR* Get_Vertex(tag_FVECTORS* a, int i) { return GetElement(a, i); }
tag_EDGE* Get_Edge(tag_EDGES* a, int i) { return GetElement(a, i); }
tag_CONNECT* Get_Connect(tag_CONNECTS* a, int i) { return GetElement(a, i); }
tag_CLOUD_COLOR_RGB* Get_Cloud_Color(tag_CLOUD_COLORS* a, int i) { return GetElement(a, i); }
// Overloads under one name, so that generic code reaches the right getter by the array's type;
// they answer exactly as the named getters above.
tag_FVECTOR* Paged_Slow_Get(tag_FVECTORS* a, int i) { return GetElement(a, i); }
tag_EDGE* Paged_Slow_Get(tag_EDGES* a, int i) { return GetElement(a, i); }
tag_CONNECT* Paged_Slow_Get(tag_CONNECTS* a, int i) { return GetElement(a, i); }
void TStoragePart::Free_Vertex_Array(tag_FVECTORS* a) { FreeArray(a); }
void TStoragePart::Free_Edge_Array(tag_EDGES* a) { FreeArray(a); }
void TStoragePart::Free_Connect_Array(tag_CONNECTS* a) { FreeArray(a); }
void TStoragePart::Free_Cloud_Color_Array(tag_CLOUD_COLORS* a) { FreeArray(a); }

tag_FACE_EXTRA Face_Extra(const tag_CONNECTS* a, int i) {
  tag_FACE_EXTRA x{};
  if (!a || !(a->extras || a->colours)) return x;
  if (i < 0) i = 0;
  if (i >= a->capacity) return x;
  // Either block may exist without the other, as Face_Colours_Set can make the colours alone.
  // Whatever is absent keeps the zeros x started with.
  if (a->extras) {
    std::memcpy(x.uv, a->extras[i].uv, sizeof x.uv);
    std::memcpy(x.normals, a->extras[i].normals, sizeof x.normals);
  }
  if (a->colours) std::memcpy(x.colors, a->colours[i], sizeof x.colors);
  return x;
}

namespace {
// Face i's slot in one of the array's value blocks, the block made zeroed at
// the first write to it.
template <class T>
T* Face_Block_Set(tag_CONNECTS* a, int i, T* tag_CONNECTS::*block, Model_Pages_Ahead tag_CONNECTS::*pages,
                  const char* name) {
  // Unlike reading, writing does not turn a negative index into face 0. The overloads taking a
  // face record rely on this, since a record outside the array has index -1.
  if (!a || i < 0 || i >= a->capacity) return nullptr;
  // Untouched until written: a large block's pages cost nothing before.
  if (!(a->*block)) {
    // Sized for the whole capacity at once, so the block never moves and slots handed out earlier
    // stay valid while other faces get theirs.
    if (!Model_InjectFailure()) a->*block = static_cast<T*>(Model_Calloc_Block(uint64_t(a->capacity), sizeof(T)));
    // Nothing remembers the refusal: the next write asks for the block again and, if refused
    // again, counts another error.
    if (!(a->*block)) {
      if (a->core) {
        ++a->core->errorCount;
        a->core->Display_OutOfMemory_Msg64(name, Model_ByteCount(a->capacity, sizeof(T)));
      }
      return nullptr;
    }
    (a->*pages).Start(a->*block, uint64_t(a->capacity) * sizeof(T));
  }
  (a->*pages).Reach_Near(uint64_t(i + 1) * sizeof(T));
  return a->*block + i;
}
}  // namespace

// The member pointers choose the block and the page record that goes with it, so corner values and
// colours share one routine but are allocated independently.
tag_FACE_CORNERS* Face_Extra_Set(tag_CONNECTS* a, int i) {
  return Face_Block_Set(a, i, &tag_CONNECTS::extras, &tag_CONNECTS::extraPages, "Face Corner Values");
}

tag_FACE_COLOURS* Face_Colours_Set(tag_CONNECTS* a, int i) {
  return Face_Block_Set(a, i, &tag_CONNECTS::colours, &tag_CONNECTS::colourPages, "Face Corner Colours");
}

bool Face_Extra_Put(tag_CONNECTS* a, int i, const tag_FACE_EXTRA& x) {
  tag_FACE_CORNERS* corners = Face_Extra_Set(a, i);
  // Corner values are written before the colours are looked at, so a false from the colour step
  // further down leaves the new texture coordinates and normals in place.
  if (!corners) return false;
  std::memcpy(corners->uv, x.uv, sizeof x.uv);
  std::memcpy(corners->normals, x.normals, sizeof x.normals);
  // No colour block for colours whose bits are all zero, which is what a
  // face without one reads.
  static const tag_FACE_EXTRA kZero{};
  // Bits are compared, not numbers: a colour of -0.0 has its sign bit set and does make the block.
  // Once the array keeps colours, zeros must be written too, or the face would show its former
  // ones.
  if (!a->colours && std::memcmp(x.colors, kZero.colors, sizeof x.colors) == 0) return true;
  tag_FACE_COLOURS* colours = Face_Colours_Set(a, i);
  if (!colours) return false;
  std::memcpy(*colours, x.colors, sizeof x.colors);
  return true;
}


int Face_Index(const tag_CONNECTS* a, const tag_CONNECT* face) { return Paged_Index(a, face); }

tag_FACE_EXTRA Face_Extra(const tag_CONNECTS* a, const tag_CONNECT* face) {
  if (!a || !(a->extras || a->colours)) return {};
  const int i = Face_Index(a, face);
  // The test is needed because Face_Extra reads face 0 for a negative index: a record that is not
  // in the array would otherwise get that face's values.
  return i >= 0 ? Face_Extra(a, i) : tag_FACE_EXTRA{};
}

tag_FACE_CORNERS* Face_Extra_Set(tag_CONNECTS* a, const tag_CONNECT* face) { return Face_Extra_Set(a, Face_Index(a, face)); }
tag_FACE_COLOURS* Face_Colours_Set(tag_CONNECTS* a, const tag_CONNECT* face) { return Face_Colours_Set(a, Face_Index(a, face)); }

bool Has_Face_Extras(const tag_CONNECTS* a) { return a && (a->extras || a->colours); }
bool Has_Face_Colours(const tag_CONNECTS* a) { return a && a->colours; }

bool Copy_Face(tag_CONNECTS* toArray, int to, const tag_CONNECTS* fromArray, int from) {
  tag_CONNECT* d = GetElement(toArray, to);
  tag_CONNECT* s = GetElement(const_cast<tag_CONNECTS*>(fromArray), from);
  // GetElement has already turned a negative index into element 0, so d and s alone would let -1
  // copy from or over the first face.
  if (!d || !s || to < 0 || from < 0) return false;
  *d = *s;
  // A face without values over one with them must not keep the old ones.
  if (!Has_Face_Extras(fromArray) && !Has_Face_Extras(toArray)) return true;
  // Face_Extra returns its values as a copy, so nothing read here changes while the target is
  // written, even when both faces lie in one array.
  return Face_Extra_Put(toArray, to, Face_Extra(fromArray, from));
}

tag_VERTEX_AUX Vertex_Aux(const tag_FVECTORS* a, int i) {
  if (!a || !a->aux) return {};
  if (i < 0) i = 0;
  return i < a->capacity ? a->aux[i] : tag_VERTEX_AUX{};
}

// Gives the three numbers of vertex i for writing, making the zeroed block for the full capacity
// at the first call. A negative index is refused here, though Vertex_Aux reads it as vertex 0.
double* Vertex_Aux_Set(tag_FVECTORS* a, int i) {
  if (!a || i < 0 || i >= a->capacity) return nullptr;
  if (!a->aux) {
    // Said once: callers that go on through the array are not asked again.
    if (a->auxRefused) return nullptr;
    if (!Model_InjectFailure())
      a->aux = static_cast<tag_VERTEX_AUX*>(Model_Calloc_Block(uint64_t(a->capacity), sizeof(tag_VERTEX_AUX)));
    if (!a->aux) {
      // Set only on failure, it makes one refusal cost the core one error, however many vertices
      // are then tried. Drop_Vertex_Aux does not reset it.
      a->auxRefused = true;
      if (a->core) {
        ++a->core->errorCount;
        a->core->Display_OutOfMemory_Msg64("Vertex Values", Model_ByteCount(a->capacity, sizeof(tag_VERTEX_AUX)));
      }
      return nullptr;
    }
  }
  return a->aux[i].v;
}

bool Has_Vertex_Aux(const tag_FVECTORS* a) { return a && a->aux; }

void Drop_Vertex_Aux(tag_FVECTORS* a) {
  if (!a) return;
  Model_Free(a->aux);
  // Must be cleared with the memory: Has_Vertex_Aux tests this pointer, FreeArray frees it again,
  // and Vertex_Aux_Set makes a new zeroed block only when it is null.
  a->aux = nullptr;
}

int Vertex_Index(const tag_FVECTORS* a, const tag_FVECTOR* vertex) { return Paged_Index(a, vertex); }

bool Copy_Vertex(tag_FVECTORS* toArray, int to, const tag_FVECTORS* fromArray, int from) {
  tag_FVECTOR* d = GetElement(toArray, to);
  tag_FVECTOR* s = GetElement(const_cast<tag_FVECTORS*>(fromArray), from);
  if (!d || !s || to < 0 || from < 0) return false;
  *d = *s;
  // A vertex without a triple over one with it must not keep the old one.
  if (!Has_Vertex_Aux(fromArray) && !Has_Vertex_Aux(toArray)) return true;
  const tag_VERTEX_AUX x = Vertex_Aux(fromArray, from);
  double* t = Vertex_Aux_Set(toArray, to);
  // The record itself has been copied by now; only the triple is lacking.
  if (!t) return false;
  for (int k = 0; k < 3; ++k) t[k] = x.v[k];
  return true;
}

namespace {
// Goes record by record, as a run may cross from one page to another lying elsewhere in memory.
// The order is ascending, so an overlapping run within one array can only move to lower indexes: 3
// records from 0 to 1 would put record 0 into 1, 2 and 3.
template <class A>
int CopyRun(int count, int destStart, int sourceStart, A* dest, A* source) {
  int result = 0;
  for (int i = 0; i < count; ++i) {
    auto* d = GetElement(dest, destStart + i);
    auto* s = GetElement(source, sourceStart + i);
    if (d && s) result = my_memcpy(d, sizeof *d, s, sizeof *s);
    if (result == 0) break;
  }
  return result;
}

// A run of records that may have values beside them: record by record with
// their values when either array keeps any, otherwise as plain records.
template <class A, class Has, class Copy>
int CopyRunWithValues(int count, int destStart, int sourceStart, A* to, A* from, Has has, Copy copy) {
  if (!has(from) && !has(to)) return CopyRun(count, destStart, sourceStart, to, from);
  // The first record that cannot be copied ends the run with 0; those before it stay copied.
  int result = 0;
  for (int i = 0; i < count; ++i)
    if (!(result = copy(to, destStart + i, from, sourceStart + i))) break;
  return result;
}
}  // namespace

// The kind alone decides what the untyped pointers are cast to: 0 vertices, 1 edges, 2 faces, 3
// cloud colours. Nothing checks them, so both must be arrays of that kind. Returns 0 for an
// unknown kind, an empty run, a negative start or a null array.
int TStoragePart::Do_PET_memcpy(int kind, int count, int destStart, int sourceStart, void* dest, void* source) {
  if (count <= 0 || destStart < 0 || sourceStart < 0 || !dest || !source) return 0;
  switch (kind) {
    case 0:
      return CopyRunWithValues(count, destStart, sourceStart, static_cast<tag_FVECTORS*>(dest),
                               static_cast<tag_FVECTORS*>(source), Has_Vertex_Aux, Copy_Vertex);
    case 1:
      return CopyRun(count, destStart, sourceStart, static_cast<tag_EDGES*>(dest), static_cast<tag_EDGES*>(source));
    case 2:
      return CopyRunWithValues(count, destStart, sourceStart, static_cast<tag_CONNECTS*>(dest),
                               static_cast<tag_CONNECTS*>(source), Has_Face_Extras, Copy_Face);
    case 3:
      return CopyRun(count, destStart, sourceStart, static_cast<tag_CLOUD_COLORS*>(dest),
                     static_cast<tag_CLOUD_COLORS*>(source));
    default:
      return 0;
  }
}

void TStoragePart::Set_Output_Counters(tag_DXF_DATA* firstChunk) {
  // Marks mostly hold their numbers already (the weld after a read leaves
  // them so): a record is written only when its mark differs, so that the
  // walk leaves its memory clean.
  auto number = [](auto& view, int count) {
    // Counts the records found, not the indexes: if the second of three is missing, the others get
    // 0 and 1, without a gap.
    int n = 0;
    for (int i = 0; i < count; ++i)
      if (auto* x = view(i)) {
        if (x->work != n) x->work = n;
        ++n;
      }
  };
  // Numbers start again at 0 in each chunk and for each of vertices, edges and faces, so a mark
  // identifies a record only together with its chunk and kind.
  for (tag_DXF_DATA* c = firstChunk; c; c = c->next) {
    auto V = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    number(V, c->vertexCount);
    auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
    number(E, c->edgeCount);
    auto F = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
    number(F, c->faceCount);
  }
}
