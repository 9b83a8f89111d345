// Per-corner texture-coordinate lists for writers that index distinct UVs or
// split vertices by UV, the UV number patterns, and small services on the
// model's texture coordinates.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <bit>
#include <new>
#include <utility>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"
#include "textures/written_corners.h"
#include "ui/look_settings.h"

namespace {
// The comparison takes no context; the build sets these before each sort.
double sortUvTolerance = 1e-4;
constexpr double kPositionTolerance = 1e-9;

bool Differs(double d, double tolerance) { return std::isnan(d) || std::fabs(d) > tolerance; }

// -1 when b's key is greater, +1 otherwise, 0 within tolerance.
int Order(double a, double b, double d, double tolerance) {
  if (!Differs(d, tolerance)) return 0;
  return b > a ? -1 : 1;
}

// The writers that carry positions in their UV entries.
bool CarriesPositions(int kind, bool quadMode) {
  return Kind_Writes(kind, kWriteUvPositions) && (!quadMode || Kind_Writes(kind, kWriteQuadUv));
}

// Lower-left origin, non-negative u: shift by whole units and flip v.
template <class Entry>
void Normalise(Entry* list, int64_t n) {
  if (n <= 0) return;
  double minU = list[0].u, minV = list[0].v, maxV = list[0].v;
  for (int64_t i = 1; i < n; ++i) {
    minU = std::fmin(minU, list[i].u);
    minV = std::fmin(minV, list[i].v);
    maxV = std::fmax(maxV, list[i].v);
  }
  double shiftU = minU < 0 ? std::fabs(std::floor(minU)) : 0;
  double shiftV = minV < 0 ? std::fabs(std::floor(minV)) : 0;
  double top = std::floor(maxV + shiftV + 0.9999);
  for (int64_t i = 0; i < n; ++i) {
    if (shiftU != 0) list[i].u = my_double_to_float(double(list[i].u) + shiftU);
    list[i].v = my_double_to_float(top - double(list[i].v));
  }
}

bool MatchUV(const tag_VERTUV* a, const tag_VERTUV* b, double vertTolerance, float uvTolerance) {
  return !Differs(a->x - b->x, vertTolerance) && !Differs(a->y - b->y, vertTolerance) &&
         !Differs(a->z - b->z, vertTolerance) && !Differs(float(a->u - b->u), uvTolerance) &&
         !Differs(float(a->v - b->v), uvTolerance);
}

bool MatchNormUV(const tag_VERTNORMUV* a, const tag_VERTNORMUV* b, double, float) {
  const double t = kPositionTolerance;
  return !Differs(a->x - b->x, t) && !Differs(a->y - b->y, t) && !Differs(a->z - b->z, t) &&
         !Differs(float(a->nx - b->nx), t) && !Differs(float(a->ny - b->ny), t) && !Differs(float(a->nz - b->nz), t) &&
         !Differs(float(a->u - b->u), t) && !Differs(float(a->v - b->v), t);
}

// Numbers the groups of equal entries in sorted order and moves each group's
// first entry to the front, keeping their order. Result: the distinct count.
template <class Entry, class Match>
int NumberGroups(Entry** sorted, int n, Match match, double vertTolerance, float uvTolerance) {
  int k = -1;
  for (int i = 0; i < n;) {
    Entry* head = sorted[i];
    if (head->index >= 0) {
      ++i;
      continue;
    }
    head->index = ++k;
    head->first = head;
    int j = i + 1;
    for (; j < n; ++j) {
      Entry* e = sorted[j];
      if (e->index >= 0) continue;
      if (!match(head, e, vertTolerance, uvTolerance)) break;
      e->index = k;
      e->first = nullptr;
    }
    i = j;
  }
  int cursor = 0;
  for (int i = 0; i < n; ++i) {
    if (sorted[i]->first) continue;
    if (cursor <= i) cursor = i + 1;
    while (cursor < n && !sorted[cursor]->first) ++cursor;
    if (cursor >= n) break;
    Entry* t = sorted[i];
    sorted[i] = sorted[cursor];
    sorted[cursor] = t;
  }
  for (int i = 0; i < n; ++i)
    if (!sorted[i]->first) return i;
  return n;
}

tag_VERTUV*& UvList(tag_CHUNK_EXTRA* x) { return reinterpret_cast<tag_VERTUV*&>(x->uvList); }
tag_VERTUV**& UvSort(tag_CHUNK_EXTRA* x) { return reinterpret_cast<tag_VERTUV**&>(x->uvListSort); }
tag_VERTNORMUV*& NormUvList(tag_CHUNK_EXTRA* x) { return reinterpret_cast<tag_VERTNORMUV*&>(x->normUvList); }
tag_VERTNORMUV**& NormUvSort(tag_CHUNK_EXTRA* x) { return reinterpret_cast<tag_VERTNORMUV**&>(x->normUvSort); }
}  // namespace

int Compare_VertUV(const void* pa, const void* pb) {
  const tag_VERTUV* a = *static_cast<tag_VERTUV* const*>(pa);
  const tag_VERTUV* b = *static_cast<tag_VERTUV* const*>(pb);
  if (!a || !b) return 0;
  if (int r = Order(a->x, b->x, a->x - b->x, kPositionTolerance)) return r;
  if (int r = Order(a->y, b->y, a->y - b->y, kPositionTolerance)) return r;
  if (int r = Order(a->z, b->z, a->z - b->z, kPositionTolerance)) return r;
  if (int r = Order(a->u, b->u, float(a->u - b->u), sortUvTolerance)) return r;
  return Order(a->v, b->v, float(a->v - b->v), sortUvTolerance);
}

int Compare_VertNormUV(const void* pa, const void* pb) {
  const tag_VERTNORMUV* a = *static_cast<tag_VERTNORMUV* const*>(pa);
  const tag_VERTNORMUV* b = *static_cast<tag_VERTNORMUV* const*>(pb);
  if (!a || !b) return 0;
  const double t = kPositionTolerance;
  if (int r = Order(a->x, b->x, a->x - b->x, t)) return r;
  if (int r = Order(a->y, b->y, a->y - b->y, t)) return r;
  if (int r = Order(a->z, b->z, a->z - b->z, t)) return r;
  if (int r = Order(a->nx, b->nx, float(a->nx - b->nx), t)) return r;
  if (int r = Order(a->ny, b->ny, float(a->ny - b->ny), t)) return r;
  if (int r = Order(a->nz, b->nz, float(a->nz - b->nz), t)) return r;
  if (int r = Order(a->u, b->u, float(a->u - b->u), t)) return r;
  return Order(a->v, b->v, float(a->v - b->v), t);
}

// qsort, never std::sort: the tolerance comparisons are not a strict weak order.
void SortVertUVList(void* items, int count, int size) {
  if (items && count > 1) std::qsort(items, size_t(count), size_t(size), Compare_VertUV);
}
void SortVertNormUVList(void* items, int count, int size) {
  if (items && count > 1) std::qsort(items, size_t(count), size_t(size), Compare_VertNormUV);
}

namespace {
int ClampUvDecimals(int& d) {
  if (d < 0) d = -d;
  if (d < 2) d = 2;
  if (d > 15) d = 15;
  return d;
}
void BuildUvPattern(char* out, int dropZeros, int d) {
  char text[40] = {};
  std::memcpy(text, dropZeros ? "#.###############" : "0.0##############", size_t(d + 2));
  my_strcat(text, sizeof text, ";;0");
  my_strcpy(out, 40, text);
}
}  // namespace

void TVexaBase::Set_uvFormatStr() {
  int d = ClampUvDecimals(set.out.uvOutPrecision);
  BuildUvPattern(uvFormatStr, set.look.dropZerosDisplay, d);
  double t = 1.0;
  for (int i = 0; i < d; ++i) t *= 0.1;
  Textures().uvTolerance = t;
}

void TTexturesPart::Set_uvOutFormatStr() {
  int d = ClampUvDecimals(core.set.out.uvOutPrecision);
  BuildUvPattern(core.uvOutFormatStr, core.set.out.dropZerosOut, d);
  float t = 0.1f;
  for (int i = 1; i < d; ++i) t *= 0.1f;
  core.uvOutMinimum = t;
}

// Through the model allocator, like every list a chunk holds: a list handed
// to a chunk is freed by Free_vertexUVLists, one kept by its caller by
// Free_One_vertexUVList.
tag_VERTUV* TTexturesPart::Alloc_One_vertexUVList(int count) {
  if (count <= 0) return nullptr;
  tag_VERTUV* list = Model_New<tag_VERTUV>(count);
  if (!list) ++core.errorCount;
  return list;
}

void TTexturesPart::Free_One_vertexUVList(tag_VERTUV* list) { Model_Free(list); }

void TTexturesPart::Free_vertexUVLists(tag_DXF_DATA* first) {
  for (tag_DXF_DATA* c = first; c; c = c->next) {
    tag_CHUNK_EXTRA* side = c->extra;
    if (!side) continue;
    Model_Free(UvList(side));
    Model_Free(UvSort(side));
    UvList(side) = nullptr;
    UvSort(side) = nullptr;
    side->uvListCount = side->uvListGroups = 0;
  }
}

void TTexturesPart::Free_vertNormUVLists(tag_DXF_DATA* first) {
  for (tag_DXF_DATA* c = first; c; c = c->next) {
    tag_CHUNK_EXTRA* side = c->extra;
    if (!side) continue;
    Model_Free(NormUvList(side));
    Model_Free(NormUvSort(side));
    NormUvList(side) = nullptr;
    NormUvSort(side) = nullptr;
    side->normUvCount = side->normUvGroups = 0;
  }
}

void TTexturesPart::Alloc_vertexUVLists(tag_DXF_DATA* first) { Alloc_vertexUVLists(first, core.exportFileKind); }

bool TTexturesPart::UV_Lists_Wanted(int kind) const {
  if (!core.set.out.uvOut) return false;
  if (Writes_Box_Limbs(core, kind)) return false;
  return !(core.set.out.quadFace && !Kind_Writes(kind, kWriteQuadUv));
}

bool TTexturesPart::UV_Quad_Mode(const tag_DXF_DATA* c) const { return core.set.out.quadFace && c->quadCount != 0; }

void TTexturesPart::Alloc_vertexUVLists(tag_DXF_DATA* first, int kind) {
  if (!UV_Lists_Wanted(kind)) return;
  core.Set_uvFormatStr();
  Free_vertexUVLists(first);
  for (tag_DXF_DATA* c = first; c; c = c->next) {
    if (!AnyTexturedFace(c)) continue;
    const bool quadMode = UV_Quad_Mode(c);
    const bool positions = CarriesPositions(kind, quadMode);
    const int64_t n = Count_Written_Corners(c, quadMode);
    if (n <= 0) continue;
    // The chunk's own records free these lists, through the model allocator.
    tag_CHUNK_EXTRA* side = core.Storage().Chunk_Extra_Set(c);
    tag_VERTUV* list = side && n <= INT32_MAX ? Model_New<tag_VERTUV>(n) : nullptr;
    tag_VERTUV** sorted = list ? Model_New<tag_VERTUV*>(n) : nullptr;
    if (!list || !sorted) {
      Model_Free(list);
      Free_vertexUVLists(first);
      return;
    }
    UvList(side) = list;
    UvSort(side) = sorted;
    side->uvListCount = int32_t(n);
    for (int64_t i = 0; i < n; ++i) {
      sorted[i] = &list[i];
      list[i].index = -1;
    }
    int64_t at = 0;
    Walk_Written_Corners(c, quadMode, [&](int vertex, const float* uv) {
      if (at >= n) return;
      tag_VERTUV& e = list[at++];
      e.u = uv[0];
      e.v = uv[1];
      if (!positions) return;
      tag_FVECTOR* p = c->vertexs ? Get_Vertex(c->vertexs, vertex) : nullptr;
      if (p) e.x = p->x, e.y = p->y, e.z = p->z;
    });
    if (Kind_Writes(kind, kWriteUvWrapped)) Normalise(list, n);
    sortUvTolerance = uvTolerance;
    SortVertUVList(sorted, int(n), int(sizeof(tag_VERTUV*)));
    side->uvListGroups = NumberGroups(sorted, int(n), MatchUV, core.vertOutMinimum, core.uvOutMinimum);
  }
}

void TTexturesPart::Alloc_vertNormUVLists(tag_DXF_DATA* first) {
  const int kind = core.exportFileKind;
  if (!Kind_Writes(kind, kWriteNormalUv) || !(core.set.out.vertexNormalsOut || core.set.out.uvOut)) return;
  Free_vertNormUVLists(first);
  for (tag_DXF_DATA* c = first; c; c = c->next) {
    if (!c->vertexs || !c->edges || !c->faces || c->faceCount <= 0) continue;
    if (core.set.out.vertexNormalsOut && !c->hasNormals) core.Geometry().Calculate_Flat_Normals(c);
    int64_t n = int64_t(c->faceCount) * 3;
    tag_CHUNK_EXTRA* side = core.Storage().Chunk_Extra_Set(c);
    tag_VERTNORMUV* list = side && n <= INT32_MAX ? Model_New<tag_VERTNORMUV>(n) : nullptr;
    tag_VERTNORMUV** sorted = list ? Model_New<tag_VERTNORMUV*>(n) : nullptr;
    if (!list || !sorted) {
      Model_Free(list);
      Free_vertNormUVLists(first);
      return;
    }
    NormUvList(side) = list;
    NormUvSort(side) = sorted;
    side->normUvCount = int32_t(n);
    int64_t at = 0;
    const bool follow = core.Io().Normals_Follow_OutFactor();
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      if (!f) continue;
      const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
      for (int k = 0; k < 3; ++k) {
        tag_FVECTOR* p = Get_Vertex(c->vertexs, f->verts[k]);
        if (!p) continue;
        tag_VERTNORMUV& e = list[at++];
        e.x = p->x, e.y = p->y, e.z = p->z;
        if (core.set.out.vertexNormalsOut) {
          float n[3] = {x.normals[k][0], x.normals[k][1], x.normals[k][2]};
          if (follow) core.Io().Scale_Normal_By_OutFactor(n);
          e.nx = n[0], e.ny = n[1], e.nz = n[2];
        }
        if (core.set.out.uvOut) e.u = x.uv[k][0], e.v = x.uv[k][1];
      }
    }
    for (int64_t i = 0; i < n; ++i) {
      sorted[i] = &list[i];
      list[i].index = -1;
    }
    Normalise(list, n);
    SortVertNormUVList(sorted, int(n), int(sizeof(tag_VERTNORMUV*)));
    side->normUvGroups = NumberGroups(sorted, int(n), MatchNormUV, 0.0, 0.0f);
  }
}

void TTexturesPart::MoveTextureOriginToBottom(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->faces || chunk->faceCount <= 0 || !AnyTexturedFace(chunk)) return;
  // Without values every corner reads 0 and the top is 0: nothing changes.
  if (!Has_Face_Extras(chunk->faces)) return;
  tag_CONNECT* f0 = Get_Connect(chunk->faces, 0);
  if (!f0) return;
  double m = Face_Extra(chunk->faces, 0).uv[0][1];
  for (int i = 0; i < chunk->faceCount; ++i)
    if (Get_Connect(chunk->faces, i)) {
      const tag_FACE_EXTRA& x = Face_Extra(chunk->faces, i);
      for (int k = 0; k < 3; ++k) m = std::fmax(m, x.uv[k][1]);
    }
  double top = std::floor(m + 0.9999);
  for (int i = 0; i < chunk->faceCount; ++i)
    if (Get_Connect(chunk->faces, i))
      if (tag_FACE_CORNERS* x = Face_Extra_Set(chunk->faces, i))
        for (int k = 0; k < 3; ++k) x->uv[k][1] = my_double_to_float(top - x->uv[k][1]);
}

// ---- compact numbering for the kinds whose entries carry no positions ------------------------
// The same distinct entries as the per-corner lists, for a fraction of their
// memory and without a sort of every corner: corners are first merged by
// vertex (a vertex's corners mostly share one coordinate), the values left
// are sorted by their bits, and only runs whose values lie within the sort
// tolerance of each other are sorted again with the lists' comparison,
// from the order their corners came in, as the lists' sort leaves them.

namespace {
struct Texel_Value {
  float u, v;
};
struct Texel_Key {
  uint64_t key;
  uint32_t at;
};

// A float's bits in the order of its value (NaN beyond either end), and back.
uint64_t Order_Bits(float f) {
  const uint32_t b = std::bit_cast<uint32_t>(f);
  return (b & 0x80000000u) ? ~b : (b | 0x80000000u);
}
float From_Order_Bits(uint32_t b) { return std::bit_cast<float>((b & 0x80000000u) ? (b & 0x7FFFFFFFu) : ~b); }

// Least significant digit first; the sorted keys end in one of the two
// arrays, which is answered.
Texel_Key* Radix_Sort(Texel_Key* keys, Texel_Key* scratch, size_t n) {
  constexpr int kBits = 11;
  constexpr size_t kBuckets = size_t(1) << kBits;
  for (int shift = 0; shift < 64; shift += kBits) {
    size_t start[kBuckets] = {};
    for (size_t i = 0; i < n; ++i) ++start[(keys[i].key >> shift) & (kBuckets - 1)];
    // A digit every key shares moves nothing.
    if (start[(keys[0].key >> shift) & (kBuckets - 1)] == n) continue;
    size_t sum = 0;
    for (size_t& s : start) sum += std::exchange(s, sum);
    for (size_t i = 0; i < n; ++i) scratch[start[(keys[i].key >> shift) & (kBuckets - 1)]++] = keys[i];
    std::swap(keys, scratch);
  }
  return keys;
}

// The lists' comparison of texture coordinates, on sort keys.
Texel_Value Key_Value(uint64_t key) { return {From_Order_Bits(uint32_t(key >> 32)), From_Order_Bits(uint32_t(key))}; }
int Compare_Texel_Keys(const void* pa, const void* pb) {
  const Texel_Value a = Key_Value(static_cast<const Texel_Key*>(pa)->key);
  const Texel_Value b = Key_Value(static_cast<const Texel_Key*>(pb)->key);
  if (int r = Order(a.u, b.u, float(a.u - b.u), sortUvTolerance)) return r;
  return Order(a.v, b.v, float(a.v - b.v), sortUvTolerance);
}

// keys[from, to) again with the lists' comparison, starting from the order
// the values were first met in.
void Sort_Near_Run(Texel_Key* keys, int64_t from, int64_t to) {
  std::sort(keys + from, keys + to, [](const Texel_Key& a, const Texel_Key& b) { return a.at < b.at; });
  std::qsort(keys + from, size_t(to - from), sizeof(Texel_Key), Compare_Texel_Keys);
}

// Bit order is the lists' order but where coordinates lie within the sort
// tolerance of a neighbour: a run of such u is sorted again whole; a run of
// one u only where its v lie that near.
void Order_As_Lists(Texel_Key* keys, int64_t count) {
  auto near = [](float a, float b) { return !Differs(float(b - a), sortUvTolerance); };
  for (int64_t i = 0; i < count;) {
    const Texel_Value first = Key_Value(keys[i].key);
    Texel_Value last = first;
    bool oneU = true;
    int64_t j = i + 1;
    for (; j < count; ++j) {
      const Texel_Value e = Key_Value(keys[j].key);
      if (!near(last.u, e.u)) break;
      oneU = oneU && std::bit_cast<uint32_t>(e.u) == std::bit_cast<uint32_t>(first.u);
      last = e;
    }
    if (j - i > 1 && !oneU) {
      Sort_Near_Run(keys, i, j);
    } else if (j - i > 1) {
      for (int64_t k = i; k < j;) {
        int64_t m = k + 1;
        while (m < j && near(Key_Value(keys[m - 1].key).v, Key_Value(keys[m].key).v)) ++m;
        if (m - k > 1) Sort_Near_Run(keys, k, m);
        k = m;
      }
    }
    i = j;
  }
}

// Values of the chunk's corners merged at each vertex: each corner gets the
// number of its value; the count of values, or 0 when memory ran short. A
// vertex keeps the value it last met beside its number, so the usual corner
// is settled without a look elsewhere. Corners without a face record read
// as a zero coordinate, as in the lists.
int64_t Merge_At_Vertices(tag_DXF_DATA* c, bool quadMode, int64_t n, tag_CORNER_NUMBER* corners,
                          Model_Ptr<Texel_Value[]>& values) {
  struct Vertex_Texel {
    int32_t id;  // value number + 1; 0: none
    uint32_t u, v;
  };
  const int vertices = std::max(c->vertexCount, 0);
  Model_Ptr<Vertex_Texel[]> kept(Model_New<Vertex_Texel>(vertices));
  int64_t capacity = std::min<int64_t>(n, std::max(vertices, 16));
  values.reset(Model_New<Texel_Value>(capacity));
  if (!kept || !values) return 0;
  // Locals, not members: the loop keeps them in registers.
  Vertex_Texel* const last = kept.get();
  Texel_Value* list = values.get();
  int64_t count = 0, at = 0;
  bool failed = false;
  auto add = [&](float u, float v) -> int32_t {
    if (count == capacity) [[unlikely]] {
      const int64_t grown = std::min<int64_t>(n, capacity * 2);
      Model_Ptr<Texel_Value[]> more(Model_New<Texel_Value>(grown));
      if (!more) {
        failed = true;
        return 0;
      }
      std::memcpy(more.get(), list, size_t(count) * sizeof(Texel_Value));
      values = std::move(more);
      list = values.get();
      capacity = grown;
    }
    list[count] = {u, v};
    return int32_t(count++);
  };
  // The walk visits the n corners counted, no more.
  Walk_Written_Corners(c, quadMode, [&](int vertex, const float* uv) {
    const uint32_t ub = std::bit_cast<uint32_t>(uv[0]), vb = std::bit_cast<uint32_t>(uv[1]);
    if (unsigned(vertex) >= unsigned(vertices)) [[unlikely]] {
      corners[at++].index = add(uv[0], uv[1]);
      return;
    }
    const Vertex_Texel seen = last[vertex];
    if (seen.id && seen.u == ub && seen.v == vb) {
      corners[at++].index = seen.id - 1;
      return;
    }
    const int32_t k = add(uv[0], uv[1]);
    // NaN never merges: such a vertex keeps none.
    last[vertex] = {std::isnan(uv[0]) || std::isnan(uv[1]) ? 0 : k + 1, ub, vb};
    corners[at++].index = k;
  });
  if (at < n) {
    const int32_t zero = add(0, 0);
    while (at < n) corners[at++].index = zero;
  }
  return failed ? 0 : count;
}
}  // namespace

void TTexturesPart::Free_Corner_Texels(tag_CORNER_TEXELS* t) {
  if (!t) return;
  Model_Free(t->corners);
  Model_Free(t->distinct);
  *t = {};
}

int TTexturesPart::Number_Corner_Texels(tag_DXF_DATA* c, int kind, tag_CORNER_TEXELS* out) {
  Free_Corner_Texels(out);
  core.Set_uvFormatStr();
  const bool quadMode = UV_Quad_Mode(c);
  if (CarriesPositions(kind, quadMode) || !AnyTexturedFace(c)) return 0;
  const int64_t n = Count_Written_Corners(c, quadMode);
  if (n <= 0) return 0;
  if (n > INT32_MAX) return -1;
  Model_Ptr<tag_CORNER_NUMBER[]> corners(Model_New<tag_CORNER_NUMBER>(n));
  if (!corners) return -1;
  Model_Ptr<Texel_Value[]> values;
  const int64_t count = Merge_At_Vertices(c, quadMode, n, corners.get(), values);
  if (count <= 0) return -1;
  if (Kind_Writes(kind, kWriteUvWrapped)) Normalise(values.get(), count);
  Model_Ptr<Texel_Key[]> keys(Model_New<Texel_Key>(count)), scratch(Model_New<Texel_Key>(count));
  if (!keys || !scratch) return -1;
  for (int64_t i = 0; i < count; ++i)
    keys[i] = {Order_Bits(values[i].u) << 32 | Order_Bits(values[i].v), uint32_t(i)};
  values.reset();
  Texel_Key* sorted = Radix_Sort(keys.get(), scratch.get(), size_t(count));
  (sorted == keys.get() ? scratch : keys).reset();
  sortUvTolerance = uvTolerance;
  Order_As_Lists(sorted, count);
  // Runs of values that match their run's first, as the lists group them.
  Model_Ptr<int32_t[]> groupOf(Model_New<int32_t>(count));
  Model_Ptr<float[][2]> distinct(Model_New<float[2]>(count));
  if (!groupOf || !distinct) return -1;
  const float tolerance = core.uvOutMinimum;
  int32_t k = -1;
  Texel_Value head{};
  for (int64_t i = 0; i < count; ++i) {
    const Texel_Value e = Key_Value(sorted[i].key);  // the key holds the value itself
    if (k < 0 || Differs(float(head.u - e.u), tolerance) || Differs(float(head.v - e.v), tolerance)) {
      head = e;
      ++k;
      distinct[k][0] = e.u;
      distinct[k][1] = e.v;
    }
    groupOf[sorted[i].at] = k;
  }
  for (int64_t i = 0; i < n; ++i) corners[i].index = groupOf[corners[i].index];
  out->corners = corners.release();
  out->distinct = distinct.release();
  out->count = int32_t(n);
  out->groups = k + 1;
  return 1;
}
