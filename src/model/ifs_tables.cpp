// The readers' tables of an indexed face set (coordinates, colours, texture
// coordinates, normals and their index lists), the duplicate-polygon pass
// and the resets of the editing markers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "meshops/tool_settings.h"
#include "model/model_part.h"
#include "model/msort.h"
#include "model/polygon_turn.h"
#include "model/storage_part.h"

namespace {
constexpr int kGrowStep = 600000;

// Makes the table only when there is none; a buffer already there is kept as it is, whatever its
// capacity.
template <class T>
void allocTable(TVexaBase* core, T*& buffer, int capacity, const char* name) {
  if (buffer) return;
  buffer = core->Storage().Alloc_Counted<T>(capacity, name);
}

// Grows a table by kGrowStep entries, keeping its contents. On failure the old buffer and capacity
// stand unchanged, so a caller has to look at errorCount or compare the capacity again before it
// writes further.
template <class T>
void resizeTable(TVexaBase* core, T*& buffer, int& capacity, const char* name) {
  T* old = buffer;
  int oldCapacity = capacity;
  // Added in 64 bits, since the int sum could overflow: 2147000000 + 600000 is above INT32_MAX and
  // is refused here.
  if (int64_t(capacity) + kGrowStep > INT32_MAX) {
    ++core->errorCount;
    core->Display_OutOfMemory_Msg64(name, Model_ByteCount(int64_t(capacity) + kGrowStep, sizeof(T)));
    return;
  }
  // allocTable returns at once for a buffer that is not null, so the old one is held in `old`
  // meanwhile.
  buffer = nullptr;
  capacity += kGrowStep;
  allocTable(core, buffer, capacity, name);
  // An error counted before this call undoes the growth as well, even if the new block was made.
  if (core->errorCount || !buffer) {
    Model_Free(buffer);
    buffer = old;
    capacity = oldCapacity;
    return;
  }
  // The whole old capacity is copied, as the number of entries in use is not known here.
  if (old && oldCapacity > 0) std::memcpy(buffer, old, sizeof(T) * size_t(oldCapacity));
  Model_Free(old);
}

template <class T>
void freeTable(T*& buffer) {
  Model_Free(buffer);
  buffer = nullptr;
}
}  // namespace

// Makes the three routines of one table from its field name; the field with "Size" added is its
// capacity, passed by reference so that Resize can raise it. Free leaves that capacity alone, so
// the next Alloc makes a table as large as the last one had grown.
#define VEXA_TABLE(name)                                                                \
  void TModelPart::Alloc_##name() { allocTable(&core, name, name##Size, #name); }       \
  void TModelPart::Resize_##name() { resizeTable(&core, name, name##Size, #name); }     \
  void TVexaBase::Free_##name() { freeTable(Model().name); }
VEXA_TABLE(fileCoords)
VEXA_TABLE(fileCoordIndexs)
VEXA_TABLE(fileColors)
VEXA_TABLE(fileColorIndexs)
VEXA_TABLE(fileTexels)
VEXA_TABLE(fileTexelIndexs)
VEXA_TABLE(fileNormals)
VEXA_TABLE(fileNormalIndexs)
#undef VEXA_TABLE

void TModelPart::Alloc_fileCoordPolygonList() {
  if (fileCoordPolygonList || fileCoordPolygonListCount <= 0) return;
  fileCoordPolygonList = Model_New<tag_POLYGON_LIST>(fileCoordPolygonListCount);
  if (!fileCoordPolygonList) fileCoordPolygonListCount = 0;
}

void TVexaBase::Free_fileCoordPolygonList() {
  Model_Free(Model().fileCoordPolygonList);
  Model().fileCoordPolygonList = nullptr;
  Model().fileCoordPolygonListCount = 0;
}

// Orders by point count, then sum, then place in the index list. Possible copies thus stand side
// by side, and the earliest of them comes first and is the one that stays.
static int Compare_Polygon_List(const void* a, const void* b) {
  const tag_POLYGON_LIST* p = *static_cast<tag_POLYGON_LIST* const*>(a);
  const tag_POLYGON_LIST* q = *static_cast<tag_POLYGON_LIST* const*>(b);
  if (!p || !q) return 0;
  if (p->count != q->count) return p->count < q->count ? -1 : 1;
  if (p->sum != q->sum) return p->sum < q->sum ? -1 : 1;
  if (p->first != q->first) return p->first < q->first ? -1 : 1;
  return 0;
}

static void Sort_Polygon_List(void* items, int count, int) {
  if (!items || count < 2) return;
  Merge_Sort(static_cast<tag_POLYGON_LIST**>(items), size_t(count),
             [](tag_POLYGON_LIST* a, tag_POLYGON_LIST* b) { return Compare_Polygon_List(&a, &b); });
}

// Marks the later copies of a polygon -1: the same points in the same turn,
// from whichever point they start. The same points the other way round are
// the polygon's back face and stay, as they do in the weld.
void TModelPart::Mark_Duplicate_Polygons_fileCoordIndexs() {
  // Done before the tests below, so that a return there leaves no list from an earlier pass.
  core.Free_fileCoordPolygonList();
  if (!fileCoordIndexs || !core.set.tools.removeDuplicateFacesOnMerge || fileCoordIndexsCount <= 0) return;
  // Polygons are counted and closed by their -1, so a last one without it would be missed. The
  // table may have to grow by one entry for it.
  if (fileCoordIndexs[fileCoordIndexsCount - 1] != -1) {
    if (fileCoordIndexsCount >= fileCoordIndexsSize) {
      Resize_fileCoordIndexs();
      if (core.errorCount || fileCoordIndexsCount >= fileCoordIndexsSize) return;
    }
    fileCoordIndexs[fileCoordIndexsCount++] = -1;
  }
  int polygons = 0;
  for (int i = 0; i < fileCoordIndexsCount; ++i)
    if (fileCoordIndexs[i] == -1) ++polygons;
  if (polygons < 2) return;
  fileCoordPolygonListCount = polygons;
  Alloc_fileCoordPolygonList();
  if (!fileCoordPolygonList) return;
  // The sort moves these pointers, not the records, so fileCoordPolygonList stays in file order
  // and its marks can be read by polygon number.
  tag_POLYGON_LIST** work = Model_New<tag_POLYGON_LIST*>(polygons);
  if (!work) {
    core.Free_fileCoordPolygonList();
    return;
  }
  int largest = 0;
  {
    int p = 0, start = 0;
    int64_t sum = 0;
    for (int i = 0; i < fileCoordIndexsCount && p < polygons; ++i) {
      if (fileCoordIndexs[i] != -1) {
        sum += fileCoordIndexs[i];
        continue;
      }
      // For the indices 4 7 9 -1 7 9 4 -1 the records are first 0, count 3, sum 20 and first 4,
      // count 3, sum 20.
      tag_POLYGON_LIST& r = fileCoordPolygonList[p];
      r.first = start;
      r.count = i - start;
      // The sum only picks candidates and the points decide, so narrowing it loses no copy: equal
      // polygons still get equal values.
      r.sum = int32_t(sum);
      // 1 is a polygon that stays. One with fewer than two points, such as the empty one between
      // two -1 in a row, is marked out at once.
      r.mark = r.count < 2 ? -1 : 1;
      if (r.count > largest) largest = r.count;
      work[p] = &r;
      ++p;
      start = i + 1;
      sum = 0;
    }
  }
  if (largest > 2) {
    std::vector<int32_t> A, B;
    try {
      A.reserve(size_t(largest));
      B.reserve(size_t(largest));
    } catch (...) {
      Model_Free(work);
      return;
    }
    Sort_Polygon_List(work, polygons, sizeof(void*));
    const int32_t* index = fileCoordIndexs;
    for (int m = 0; m + 1 < polygons; ++m) {
      tag_POLYGON_LIST* s = work[m];
      if (s->mark != 1) continue;
      // A polygon naming a point twice repeats none and is repeated by none.
      A.assign(index + s->first, index + s->first + s->count);
      // The test for a repeated point sorts a copy, because A has to keep the polygon's own turn.
      B = A;
      std::sort(B.begin(), B.end());
      if (std::adjacent_find(B.begin(), B.end()) != B.end()) continue;
      // Both sides are turned to the same start before they are compared: 7 9 4 becomes 4 7 9 and
      // equals the first polygon, while 4 9 7 has the same sum but stays different.
      Turn_To_Least(A.begin(), A.end());
      for (int n = m + 1; n < polygons; ++n) {
        tag_POLYGON_LIST* t = work[n];
        if (t->mark != 1) continue;
        // The list is sorted by count and sum, so the first record that differs in either ends the
        // run of candidates.
        if (t->sum != s->sum || t->count != s->count) break;
        B.assign(index + t->first, index + t->first + t->count);
        Turn_To_Least(B.begin(), B.end());
        if (B == A) t->mark = -1;
      }
    }
  }
  Model_Free(work);
}

void TModelPart::Zero_Point_pointMarkers() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->pointMarkers) return;
  for (int i = 0; i < m->pointMarkerCount; ++i) {
    tag_POINT_MARKER& p = m->pointMarkers[i];
    p.selected = 0;
    p.saved[0] = p.saved[1] = p.saved[2] = 0.0;
  }
}

void TModelPart::Zero_Point_edgeMarkers() {
  tag_OBJECT_DATA* m = core.currentModel;
  // The count is tested too, as a negative one would turn into a huge size_t.
  if (m->edgeMarkers && m->edgeMarkerCount > 0) std::memset(m->edgeMarkers, 0, size_t(m->edgeMarkerCount));
}
