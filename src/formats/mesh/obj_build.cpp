// The meshes of an OBJ read: each material's faces, kept as read, become
// its layer's chunks once every point is read. Faces of four or more corners
// go through the polygon builder; a material of triangles only is made into
// its chunk in one walk of its faces, and lines into a chunk of edges.
#include "formats/mesh/rwwft.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_helpers.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_vertices.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/lists.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace {

int Clamp(int value, int count) { return value < 0 ? 0 : value >= count ? count - 1 : value; }
// A corner's normal number; one that names none takes the list's last entry,
// the mark put there past the file's own normals.
int Normal_Number(int value, int count) { return value < 0 ? count : Clamp(value, count); }

// Corner k of a face whose corner numbers start at p.
inline tag_WFT_CORNER Corner_At(const int32_t* p, uint8_t numbers, int k) {
  if (numbers == kWftThree) return {p[3 * k], p[3 * k + 1], p[3 * k + 2]};
  if (numbers == kWftSameThree) return {p[k], p[k], p[k]};
  return {p[k], 0, 0};
}
int Corner_Width(const tag_WFT_FACE& f) { return f.numbers == kWftThree ? 3 : 1; }

// The processor's own fetching ahead stops at each page edge: records read
// or written in order are fetched a few ahead by hand, above all with small
// pages. A fetch outside the made pages is dropped.
constexpr int kFacesAhead = 16;
inline void Fetch_Face(const tag_CONNECT* f) {
  for (size_t at = 0; at < sizeof *f; at += 64) __builtin_prefetch(reinterpret_cast<const char*>(f) + at, 1);
}
}  // namespace

void TRwwft::Build_Geometry() {
  TVexaBase& v = *vexa_;
  if (v.errorCount || vertexCount_ <= 0 || materials_.empty()) return;
  // Vertex numbers are checked once all points are read (a face may come
  // before its points); the faces are walked again only when one is out.
  if (lowestNamed_ < 0 || highestNamed_ >= vertexCount_) Leave_Out_Missing_Vertex_Faces();
  // Texture and normal numbers are clamped to the final counts where the
  // faces are built: a pass of its own would read every corner once more.
  if (!Start_Work_Vertices()) return;
  Mesh_InMsg(v, "Building Meshes");
  Start_Polygon_Context();
  if (!v.errorCount) Build_Materials();
  End_Build();
}

void TRwwft::Give_Missing_Normals() {
  for (tag_DXF_DATA* c = vexa_->currentModel->firstDXF; c; c = c->next) {
    if (!c->faces || !Has_Face_Extras(c->faces)) continue;
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_FACE_EXTRA x = Face_Extra(c->faces, i);
      bool missing = false;
      for (const auto& n : x.normals) missing = missing || std::isnan(n[0]);
      if (!missing) continue;
      tag_CONNECT* f = Get_Connect(c->faces, i);
      tag_FACE_CORNERS* set = Face_Extra_Set(c->faces, i);
      if (!f || !set) continue;
      tag_FVECTOR* p[3];
      for (int k = 0; k < 3; ++k)
        p[k] = f->verts[k] >= 0 && f->verts[k] < c->vertexCount ? Get_Vertex(c->vertexs, f->verts[k]) : nullptr;
      const tag_FNORMAL flat = Get_Normal(p[0], p[1], p[2]);
      for (auto& n : set->normals)
        if (std::isnan(n[0])) n[0] = flat.x, n[1] = flat.y, n[2] = flat.z;
    }
  }
}

bool TRwwft::Start_Work_Vertices() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (largestEdges_ > INT_MAX) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("OBJ: polygon", uint64_t(largestEdges_));
    return false;
  }
  // The builder's vertex arrays: work vertices and their plain points. Only
  // polygons of four or more corners are divided by their points: a file of
  // triangles needs none.
  const bool plainPoints = largestCorners_ > 3;
  m->pfVertexCount = vertexCount_;
  v.Storage().Alloc_PF_Vertexs();
  m->polyVertexCount = plainPoints ? vertexCount_ : 0;
  if (!v.errorCount && m->pfVertices && plainPoints) v.Storage().Alloc_polyVertexs();
  if (v.errorCount || !m->pfVertices || (plainPoints && !m->polyVertexs)) {
    v.Storage().Clear_PF_Data();
    v.Storage().Free_polyVertexs();
    return false;
  }
  // Both are written whole just below, the work vertices' pages already made.
  if (plainPoints) Model_Populate(m->polyVertexs, uint64_t(vertexCount_) * sizeof(*m->polyVertexs));
  // The points now move to the builder's arrays, their blocks given back
  // as they are passed.
  int i = 0;
  points_.Drain([&](const tag_WFT_POINT& p) {
    if (i >= vertexCount_) return;
    if (tag_FVECTOR* w = Get_Vertex(m->pfVertices, i)) {
      w->x = p.x;
      w->y = p.y;
      w->z = p.z;
    }
    if (plainPoints) m->polyVertexs[i] = {p.x, p.y, p.z};
    ++i;
  });
  return true;
}

void TRwwft::Start_Polygon_Context() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // The polygon context, sized for the largest face.
  tag_LW_SPECIAL& lws = m->lws;
  lws.maxPoints = std::max(largestCorners_, 4);
  lws.maxEdges = int(std::max<int64_t>(largestEdges_, 5));
  lws.maxFaces = int(std::min<int64_t>(cornerTriangles_, INT_MAX));
  lws.wantVnormals = normalCount_ ? 1 : 0;
  context_ = {};
  context_.points = v.Storage().Alloc_lwc_Points32(lws.maxPoints);
  if (texelCount_ && context_.points) context_.uvIndexes = v.Storage().Alloc_lwc_uvPoints32(lws.maxPoints);
  if (normalCount_ && context_.points) context_.normalIndexes = v.Storage().Alloc_lwc_vnPoints32(lws.maxPoints);
  if (!v.errorCount) v.Storage().Alloc_LW_Special();
  // A corner that names no normal gets the mark, made its face's own below.
  if (normalMissing_ && normalCount_) {
    const float none = std::numeric_limits<float>::quiet_NaN();
    normals_->Add(none, none, none);
  }
  // The builder takes corner coordinates and normals from the core's lists.
  v.objUvList = uvs_;
  v.objNormalList = normals_;
}

void TRwwft::Build_Materials() {
  TVexaBase& v = *vexa_;
  tag_WFT_MATERIAL_ID* last = nullptr;
  for (auto& mat : materials_)
    if (!mat->lineFaces.empty() || !mat->polygonFaces.empty()) last = mat.get();
  // When every chunk with faces is made in one walk, the walk makes their
  // normals unit length as the check after the build would.
  unitNormals_ = alone_ && normalCount_ && Triangles_In_One_Walk();
  int faceChunks = 0;
  for (auto& mat : materials_)
    if (mat->polygonEdgeBudget && mat->triangleBudget) {
      ++faceChunks;
      if (mat->largerPolygons) unitNormals_ = false;
    }
  oneFaceChunk_ = faceChunks == 1;
  for (auto& mat : materials_) {
    if (v.errorCount) break;
    lastBuild_ = mat.get() == last;
    if (!mat->lineFaces.empty() || !mat->polygonFaces.empty()) Build_Mesh(mat.get());
  }
  lastBuild_ = false;
}

void TRwwft::End_Build() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  v.objUvList = nullptr;
  v.objNormalList = nullptr;
  v.Storage().Free_LW_Special();
  v.Storage().Free_lwc_Points32(context_.points);
  v.Storage().Free_lwc_uvPoints32(context_.uvIndexes);
  v.Storage().Free_lwc_vnPoints32(context_.normalIndexes);
  context_ = {};
  v.Storage().Clear_PF_Data();
  v.Storage().Free_polyVertexs();
  faceVertices_ = {};
  // Pages the builder gave back (its buckets, the last blocks as read) are
  // taken by nothing that follows: not held through the after-read set-up.
  Model_Release_Spare_Pages();
  if (normalMissing_ && normalCount_) Give_Missing_Normals();
  if (!v.errorCount) {
    Copy_Materials_To_Layers();
    v.Layers().Fix_Duplicate_Layer_Names();
  }
  if (!v.errorCount && m->firstDXF) v.Model().Set_DXF_Pens_After_Read();
  if (!unitNormals_) v.Meshops().Check_VNormals_After_Read();
  unitNormals_ = oneFaceChunk_ = false;
}

bool TRwwft::Triangles_In_One_Walk() const {
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  return quickPaths && directTriangles && !(m->rgbaList && m->rgbaFlag) && vexa_->importFileKind == kKindObj;
}

void TRwwft::Build_Mesh(tag_WFT_MATERIAL_ID* mat) {
  TVexaBase& v = *vexa_;
  if (v.errorCount || !mat || !context_.points) return;
  tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kNewLayer, mat->written);
  if (!layer) return;
  try {
    layerMaterials_.emplace_back(layer, mat->written);
  } catch (const std::bad_alloc&) {
    // The layer goes without its MTL material.
  }
  char status[120];
  my_sprintf(status, sizeof status, "Building Mesh: %s", layer->name);
  Mesh_InMsg(v, status);
  layer->origLD.colorNumber = 7;
  // The last chunk built may take the work vertices themselves.
  vertexHandOver_ = lastBuild_ && !mat->lineEdgeBudget;
  if (mat->polygonEdgeBudget && mat->triangleBudget)
    Transfer_Polygons(layer, mat->polygonFaces, mat->polygonEdgeBudget, mat->triangleBudget, !mat->largerPolygons);
  vertexHandOver_ = false;
  mat->polygonFaces.clear();
  if (!v.errorCount && mat->lineEdgeBudget) Transfer_Lines(layer, mat->lineFaces);
  mat->lineFaces.clear();
}

namespace {
// The chunk's own numbers for the work vertices lo..hi it uses, in file order.
struct Vertex_Numbers {
  int lo = INT_MAX, hi = -1, used = 0;
  // Every vertex of lo..hi used (the usual case): numbers count from lo
  // and need no table.
  bool whole = false;
  std::vector<int> number;
  void See(int i) {
    lo = std::min(lo, i);
    hi = std::max(hi, i);
  }
  void Make() { number.assign(size_t(hi - lo + 1), -1); }
  void Use(int i) { number[size_t(i - lo)] = 0; }
  void Count() {
    for (int& n : number)
      if (n == 0) n = used++;
  }
  void Make_Whole() {
    whole = true;
    used = hi - lo + 1;
  }
  int operator[](int i) const { return whole ? i - lo : number[size_t(i - lo)]; }
};

// The chunk for the `made` faces of the work data: the vertices they use
// numbered in file order, the chunk on its layer, shown. Null when there is
// nothing to make or no memory for the numbers.
tag_DXF_DATA* Start_Face_Chunk(TVexaBase& v, const Wft_Used_Vertices& used, int vertexCount, int made,
                               tag_DXF_LAYER* layer, Vertex_Numbers& numbers) {
  if (!v.errorCount) numbers.lo = used.lo, numbers.hi = used.hi;
  if (v.errorCount || numbers.hi < 0 || numbers.lo < 0 || numbers.hi >= vertexCount || made == 0) return nullptr;
  if (used.Count() == uint64_t(numbers.hi - numbers.lo + 1)) {
    numbers.Make_Whole();
  } else {
    try {
      numbers.Make();
    } catch (const std::bad_alloc&) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("OBJ: vertices", uint64_t(numbers.hi - numbers.lo + 1) * sizeof(int));
      return nullptr;
    }
    for (int i = numbers.lo; i <= numbers.hi; ++i)
      if (used.Has(i)) numbers.Use(i);
    numbers.Count();
  }
  if (numbers.used < 2) return nullptr;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) return nullptr;
  c->layer = layer;
  layer->used = 1;
  layer->display = 1;
  return c;
}

// Edges shared between neighbouring triangles, one per vertex pair, made
// straight into the chunk's edge records in the order first met, each
// running as the face that first met it gives it. While faces come, a
// record's work field links it to the next of its bucket (links count from
// 1, so zero ends a chain); the links are cleared when the records are
// handed over. A bucket holds the edges of one lower vertex (of the lower
// vertices alike in their low bits, when there are fewer buckets than
// vertices): in a mesh whose faces come in order, those were made near each
// other and not long ago, so a search stays in cached records. A vertex
// with very many edges turns the buckets into ones hashed by the vertex pair.
class Chunk_Edges {
public:
  explicit Chunk_Edges(TVexaBase& v) : v_(v) {}
  ~Chunk_Edges() { v_.Storage().Free_Edge_Array(edges_); }
  Chunk_Edges(const Chunk_Edges&) = delete;
  Chunk_Edges& operator=(const Chunk_Edges&) = delete;

  // Buckets for about `vertices` vertices numbered from 0, records for the
  // edges of `faces` triangles that share theirs, grown up to `most` as
  // needed; false when memory fails. With `heads`, the buckets are the work marks
  // of those vertices (all 0, and `vertices` of them), which the chunk's
  // vertices do not need yet: no block of their own. Their other marks (all
  // 0 too) then tell which buckets cannot hold an edge.
  bool Start(uint64_t vertices, uint64_t faces, uint64_t most, tag_FVECTOR* heads = nullptr) {
    // Up to five lower vertices to four buckets: a count just past a power
    // of two does not double the buckets.
    while (bits_ < 31 && (uint64_t(5) << bits_) < 4 * vertices) ++bits_;
    mask_ = (size_t(1) << bits_) - 1;
    heads_ = heads;
    if (!heads_ && !Make_Buckets()) return false;
    most_ = most;
    return Grow(std::min(most, faces + faces / 2 + faces / 16 + 64));
  }
  // The number of the edge joining a and b, made when there is none yet;
  // -1 when memory fails.
  [[gnu::always_inline]] int Index(int a, int b) {
    const int low = std::min(a, b), high = std::max(a, b);
    int steps = 0;
    // A bucket in a vertex's mark also tells, in its other mark, some of the
    // upper ends its edges have: an edge to none of them is new.
    const uint32_t seen = heads_ && !hashed_ ? uint32_t(1) << (uint32_t(high) * 0x9E3779B1u >> 27) : 0;
    if (!seen || (uint32_t(heads_[low].mark) & seen))
      for (int k = Head(low, high); k > 0; ++steps) {
        const tag_EDGE& e = At(k - 1);
        if (std::min(e.startVertex, e.endVertex) == low && std::max(e.startVertex, e.endVertex) == high) return k - 1;
        k = e.work;
      }
    if (steps > kLongest && !hashed_ && !Hash_Buckets()) return -1;
    if (seen && !hashed_) heads_[low].mark = int32_t(uint32_t(heads_[low].mark) | seen);
    int32_t& first = Head(low, high);
    if (count_ == size_ && !Grow(std::min<uint64_t>(most_, 2 * uint64_t(size_)))) return -1;
    pages_.Reach(uint64_t(count_ + 1) * sizeof(tag_EDGE));
    tag_EDGE& e = At(count_);
    e.work = first;
    e.startVertex = a;
    e.endVertex = b;
    first = ++count_;
    return count_ - 1;
  }
  void Fetch(int a, int b) { __builtin_prefetch(&Head(std::min(a, b), std::max(a, b))); }
  // How many edges are made.
  int Made() const { return count_; }
  // The buckets gone; work marks of vertices lo..hi that held them are 0
  // again unless `rewritten` (the vertices are written whole next).
  void Drop_Buckets(int lo = 0, int hi = -1, bool rewritten = false) {
    head_.reset();
    if (heads_ && !rewritten)
      for (int i = std::max(lo, 0); i <= hi; ++i) heads_[i].work = heads_[i].mark = 0;
    heads_ = nullptr;
  }
  // The ends of the edges made, given the numbers n(end) (which keep their order).
  template <class N>
  void Renumber(const N& n) {
    for (int i = 0; i < count_; ++i) {
      tag_EDGE& e = At(i);
      e.startVertex = n[e.startVertex];
      e.endVertex = n[e.endVertex];
    }
  }
  // The records, links cleared, and their number. The room past them is
  // not counted as the chunk's: it was never touched. No two join one
  // pair, which the next weld is told (it checks the rest itself).
  tag_EDGES* Hand_Over(int* count, int vertexCount) {
    uint64_t sum = 0;
    for (int i = 0; i < count_; ++i) {
      tag_EDGE& e = At(i);
      e.work = 0;
      sum += Edge_Ends_Share(i, e.startVertex, e.endVertex);
    }
    Weld_Remember_Distinct_Edges(edges_, count_, vertexCount, sum);
    *count = count_;
    tag_EDGES* edges = edges_;
    edges_ = nullptr;
    return edges;
  }

private:
  static constexpr int kLongest = 32;
  size_t Bucket(int low, int high) const {
    if (!hashed_) return size_t(low) & mask_;
    const uint64_t key = uint64_t(uint32_t(low)) << 32 | uint32_t(high);
    return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
  }
  tag_EDGE& At(int i) { return block_ ? block_[i] : *Get_Edge(edges_, i); }
  int32_t& Head(int low, int high) { return heads_ && !hashed_ ? heads_[low].work : head_[Bucket(low, high)]; }
  bool Make_Buckets() {
    head_ = Model_Make_Block<int32_t>(uint64_t(1) << bits_);
    if (!head_) return false;
    // The buckets are met at random and nearly all of them are used.
    Model_Populate(head_.get(), (uint64_t(1) << bits_) * sizeof(int32_t));
    return true;
  }
  bool Hash_Buckets() {
    if (!head_ && !Make_Buckets()) return false;
    hashed_ = true;
    std::fill_n(head_.get(), size_t(1) << bits_, 0);
    for (int i = 0; i < count_; ++i) {
      tag_EDGE& e = At(i);
      int32_t& first = head_[Bucket(std::min(e.startVertex, e.endVertex), std::max(e.startVertex, e.endVertex))];
      e.work = first;
      first = i + 1;
    }
    return true;
  }
  // Room for n records, those made kept.
  bool Grow(uint64_t n) {
    if (n <= uint64_t(size_) || n > uint64_t(INT_MAX)) return false;
    tag_EDGES* more = v_.Storage().Alloc_Edge_Array(int(n));
    if (!more) return false;
    tag_EDGE* moreBlock = more->block ? static_cast<tag_EDGE*>(more->block) : nullptr;
    if (moreBlock) Model_Populate(moreBlock, uint64_t(count_) * sizeof(tag_EDGE));
    for (int i = 0; i < count_; ++i) (moreBlock ? moreBlock[i] : *Get_Edge(more, i)) = At(i);
    v_.Storage().Free_Edge_Array(edges_);
    edges_ = more;
    block_ = moreBlock;
    size_ = int(n);
    // Written front to back: pages are made a step ahead.
    pages_.Start(block_, block_ ? n * sizeof(tag_EDGE) : 0);
    pages_.Reach(uint64_t(count_) * sizeof(tag_EDGE));
    return true;
  }
  TVexaBase& v_;
  tag_EDGES* edges_ = nullptr;
  tag_EDGE* block_ = nullptr;  // the records, when they lie in one block
  int count_ = 0, size_ = 0;
  uint64_t most_ = 0;
  Model_Block<int32_t> head_;
  tag_FVECTOR* heads_ = nullptr;  // vertices whose work marks are the buckets
  int bits_ = 4;
  size_t mask_ = 15;
  bool hashed_ = false;
  Model_Pages_Ahead pages_;
};

// A chunk's corner normals made unit length face by face, as
// TMeshopsPart::Check_VNormals_After_Read makes them, with what it counts:
// faces whose normals are all zero, and faces whose normals are all their
// own flat normal, counted until the first face whose are not.
class Unit_Normals {
public:
  // `points(p)` gives the face's corners in the chunk's axes.
  template <class Points>
  void Face(float (&normals)[3][3], Points points) {
    constexpr float kSame = 0.0001f;
    bool allZero = true, allFlat = mayAllBeFlat_;
    float face[3] = {};
    if (mayAllBeFlat_) {
      tag_FVECTOR p[3];
      points(p);
      const tag_FNORMAL n = Get_Normal(&p[0], &p[1], &p[2]);
      face[0] = n.x, face[1] = n.y, face[2] = n.z;
    }
    for (auto& corner : normals) {
      // A corner without a normal keeps its mark for its face's own.
      if (std::isnan(corner[0])) continue;
      uint32_t in[3];
      std::memcpy(in, corner, sizeof in);
      if (haveLast_ && in[0] == lastIn_[0] && in[1] == lastIn_[1] && in[2] == lastIn_[2]) {
        std::memcpy(corner, lastOut_, sizeof lastOut_);
      } else {
        double x = corner[0], y = corner[1], z = corner[2];
        UnitVector(&x, &y, &z);
        corner[0] = float(x), corner[1] = float(y), corner[2] = float(z);
        std::memcpy(lastIn_, in, sizeof in);
        std::memcpy(lastOut_, corner, sizeof lastOut_);
        haveLast_ = true;
        lastZero_ = !(std::fabs(corner[0]) > kSame || std::fabs(corner[1]) > kSame || std::fabs(corner[2]) > kSame);
      }
      allZero = allZero && lastZero_;
      for (int a = 0; a < 3 && allFlat; ++a)
        if (std::fabs(corner[a] - face[a]) > kSame) allFlat = false;
    }
    zero_ += allZero;
    flat_ += allFlat;
    mayAllBeFlat_ = allFlat;
  }
  // Normals that are all missing, or all the faces' own, carry nothing.
  bool Carry_Nothing(int faces) const { return zero_ == faces || flat_ == faces; }

private:
  int zero_ = 0, flat_ = 0;
  bool mayAllBeFlat_ = true, haveLast_ = false, lastZero_ = true;
  uint32_t lastIn_[3] = {}, lastOut_[3] = {};
};

// Item i of a texture place or normal list, as vexa_geom::Block_List_At
// gives it, the items of the block asked for last found without a division.
template <class L>
class List_At {
public:
  explicit List_At(const L* list) : list_(list) {}
  auto* operator()(int i) {
    if (unsigned(i - first_) < unsigned(end_ - first_)) return &block_->slot[i - first_];
    using E = std::remove_reference_t<decltype(block_->slot[0])>;
    if (!list_ || !list_->headBlock || !list_->blockIndex || i < 0 || i >= list_->count)
      return static_cast<E*>(nullptr);
    const int number = i / L::kSlots;
    auto* block = static_cast<typename L::Block*>(list_->blockIndex->GetItem(number));
    if (!block) return static_cast<E*>(nullptr);
    block_ = block;
    first_ = number * L::kSlots;
    end_ = std::min(first_ + L::kSlots, list_->count);
    return &block_->slot[i - first_];
  }

private:
  const L* list_;
  typename L::Block* block_ = nullptr;
  int first_ = 0, end_ = 0;  // the items of block_ that exist
};

// Each used work vertex into the chunk, turned into the model's axes.
void Copy_Chunk_Vertices(TVexaBase& v, tag_DXF_DATA* c, const Vertex_Numbers& numbers) {
  tag_OBJECT_DATA* m = v.currentModel;
  for (int i = numbers.lo; i <= numbers.hi; ++i) {
    int n = numbers[i];
    if (n < 0) continue;
    tag_FVECTOR* w = Get_Vertex(m->pfVertices, i);
    tag_FVECTOR* vx = Get_Vertex(c->vertexs, n);
    if (!w || !vx) continue;
    vx->x = w->x;
    vx->y = -w->z;
    vx->z = w->y;
  }
}

// The chunk's vertices: the work vertices themselves, turned in place, or
// the used ones copied.
void Take_Chunk_Vertices(TVexaBase& v, tag_DXF_DATA* c, const Vertex_Numbers& numbers, bool takeAll) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (takeAll) {
    const auto W = Paged_At<tag_FVECTORS>{m->pfVertices, m->pfVertexCount}.Now();
    for (int i = 0; i < m->pfVertexCount; ++i)
      if (tag_FVECTOR* w = W(i)) {
        tag_FVECTOR p = {};
        p.x = w->x;
        p.y = -w->z;
        p.z = w->y;
        *w = p;
      }
    c->vertexs = m->pfVertices;
    c->vertexSize = m->pfVertexSize;
    m->pfVertices = nullptr;
    m->pfVertexCount = m->pfVertexSize = 0;
  } else {
    Copy_Chunk_Vertices(v, c, numbers);
  }
}

// The chunk takes its vertices, the edges made and the work faces; the faces
// are told distinct to the weld when `distinct` (with their sum).
bool Finish_Face_Chunk(TVexaBase& v, tag_DXF_DATA* c, Chunk_Edges& edges, const Vertex_Numbers& numbers,
                       bool takeAll, int made, bool distinct, uint64_t faceSum) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!takeAll) v.Storage().Alloc_Vertexs(c);
  if (v.errorCount) return false;
  c->edges = edges.Hand_Over(&c->edgeCount, c->vertexCount);
  c->edgeSize = c->edgeCount;
  c->faces = m->pfFaces;
  c->faceCount = made;
  c->faceSize = m->pfFaceSize;
  if (distinct) Weld_Remember_Distinct_Faces(c->faces, made, faceSum);
  m->pfFaces = nullptr;
  m->pfFaceCount = m->pfFaceSize = 0;
  Take_Chunk_Vertices(v, c, numbers, takeAll);
  return true;
}

// A face's corner values in the chunk's turn (slot k from corner 2 - k) and
// axes, from the values in its work face's turn.
inline void Chunk_Corner_Values(const tag_FACE_CORNERS& was, bool normals, tag_FACE_CORNERS* x) {
  *x = {};
  for (int k = 0; k < 3; ++k) {
    x->uv[k][0] = was.uv[2 - k][0];
    x->uv[k][1] = was.uv[2 - k][1];
    if (normals) {
      x->normals[k][0] = was.normals[2 - k][0];
      x->normals[k][1] = -was.normals[2 - k][2];
      x->normals[k][2] = was.normals[2 - k][1];
    }
  }
}

// A triangle's normals into the builder's corner list (cornerNormals),
// where a corner whose normal is missing keeps the one before.
template <class NormalAt>
inline void Load_Corner_Normals(float (*cornerNormals)[3], NormalAt& normalAt, const tag_WFT_CORNER c[3],
                                int normalCount) {
  for (int k = 0; k < 3; ++k)
    if (const tag_VNORM_ITEM* item = normalAt(Normal_Number(c[k].normal, normalCount))) {
      cornerNormals[k][0] = item->x;
      cornerNormals[k][1] = item->y;
      cornerNormals[k][2] = item->z;
    }
}
}  // namespace

void TRwwft::Transfer_Lines(tag_DXF_LAYER* layer, tag_WFT_FACE_LIST& list) {
  TVexaBase& v = *vexa_;
  std::vector<std::pair<int, int>> lineEdges;
  Vertex_Numbers numbers;
  try {
    Wft_Blocks<int32_t, false>::Reader corners(list.corners, false);
    auto lineFace = [&](const tag_WFT_FACE& f) {
      const int32_t* p = corners.Next(size_t(f.cornerCount) * Corner_Width(f));
      if (!p || f.cornerCount < 2 || !f.line) return;
      int a = f.cornerCount == 2 ? 0 : 1;
      lineEdges.emplace_back(Clamp(Corner_At(p, f.numbers, a).vertex, vertexCount_),
                             Clamp(Corner_At(p, f.numbers, a + 1).vertex, vertexCount_));
    };
    list.faces.ForEach([&](const tag_WFT_FACE& run) {
      for (uint32_t one = 0; one <= run.alike; ++one) lineFace(run);
    });
    list.clear();
    for (auto& e : lineEdges) numbers.See(e.first), numbers.See(e.second);
    if (numbers.hi < 0 || numbers.lo < 0 || numbers.hi >= vertexCount_ || lineEdges.empty()) return;
    numbers.Make();
  } catch (const std::bad_alloc&) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("OBJ: lines", uint64_t(lineEdges.size()) * sizeof(tag_EDGE));
    return;
  }
  for (auto& e : lineEdges) numbers.Use(e.first), numbers.Use(e.second);
  numbers.Count();
  if (numbers.used < 2) return;
  if (lineEdges.size() > size_t(INT_MAX)) {
    ++v.errorCount;
    return;
  }
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) return;
  c->layer = layer;
  layer->used = 1;
  layer->display = 1;
  c->vertexCount = numbers.used;
  c->edgeCount = int(lineEdges.size());
  v.Storage().Alloc_Vertexs(c);
  if (!v.errorCount) v.Storage().Alloc_Edges(c);
  if (v.errorCount) return;
  Copy_Chunk_Vertices(v, c, numbers);
  for (size_t i = 0; i < lineEdges.size(); ++i) {
    tag_EDGE* e = Get_Edge(c->edges, int(i));
    e->startVertex = numbers[lineEdges[i].first];
    e->endVertex = numbers[lineEdges[i].second];
  }
}

// The walk of Transfer_Polygons over a material's faces as read: each face
// into its work faces, triangles the reader makes itself as the builder
// would make them, other faces through the builder.
struct TRwwft::Polygon_Walk {
  Polygon_Walk(TRwwft& reader, tag_WFT_FACE_LIST& list)
      : r(reader),
        v(*reader.vexa_),
        m(v.currentModel),
        F{m->pfFaces, m->pfFaceCount},
        uvIndexes(reader.context_.uvIndexes),
        normalIndexes(reader.context_.normalIndexes),
        noColours(!(m->rgbaList && m->rgbaFlag)),
        plainTriangles(!m->lws.vnormals && noColours && reader.directTriangles),
        cornerTriangles(noColours && reader.directTriangles && v.importFileKind == kKindObj),
        cornerNormals(v.objNormalList && normalIndexes ? m->lws.vnormals : nullptr),
        uvAt(v.objUvList),
        normalAt(v.objNormalList),
        corners(list.corners, true) {
    // The work faces are written in order: their pages are made just ahead
    // of the writing, not all at once.
    facePages.Start(m->pfFaces->block, uint64_t(m->pfFaceCount) * sizeof(tag_CONNECT));
  }

  [[gnu::always_inline]] void Face(const tag_WFT_FACE& f) {
    const int32_t* p = corners.Next(size_t(f.cornerCount) * Corner_Width(f));
    if (!p || v.errorCount || f.cornerCount < 2 || f.line) return;
    if (f.cornerCount == 3 && plainTriangles && !(f.hasTexels && uvIndexes)) {
      Plain_Triangle(p, f);
    } else if (f.cornerCount == 3 && cornerTriangles) {
      Corner_Triangle(p, f);
    } else {
      Polygon(p, f);
    }
  }

  // The work face at `at` for the triangle q, its edges the chunk's first
  // three as the builder leaves them; null when it finds no room.
  [[gnu::always_inline]] tag_CONNECT* New_Triangle(int at, const int q[3]) {
    m->runEdgeCount += 3;
    if (at < 0 || at >= m->pfFaceCount) return nullptr;
    facePages.Reach(uint64_t(at + 3 + kFacesAhead) * sizeof(tag_CONNECT));
    if (tag_CONNECT* ahead = F(at + kFacesAhead)) Fetch_Face(ahead);
    tag_CONNECT* face = F(at);
    if (!face) return nullptr;
    for (int k = 0; k < 3; ++k) face->edges[k] = k;
    vexa_geom::Corners_From_Two_Edges(q[0], q[1], q[1], q[2], face->verts);
    return face;
  }

  // A triangle without texture coordinates, with no normals or colours in
  // the model: the builder's per-corner marks and look-ups would find
  // nothing to do.
  [[gnu::always_inline]] void Plain_Triangle(const int32_t* p, const tag_WFT_FACE& f) {
    const int at = m->runFaceCount;
    int q[3];
    for (int k = 0; k < 3; ++k) q[k] = Clamp(Corner_At(p, f.numbers, k).vertex, r.vertexCount_);
    tag_CONNECT* face = New_Triangle(at, q);
    if (!face) return;
    face->surface = r.context_.surface;
    ++m->runFaceCount;
    for (int k : face->verts) r.faceVertices_.See(k);
  }

  // Another triangle of a model without colours, its texture places and
  // normals taken as the builder takes them.
  [[gnu::always_inline]] void Corner_Triangle(const int32_t* p, const tag_WFT_FACE& f) {
    const int at = m->runFaceCount;
    tag_WFT_CORNER c[3];
    int q[3];
    for (int k = 0; k < 3; ++k) c[k] = Corner_At(p, f.numbers, k), q[k] = Clamp(c[k].vertex, r.vertexCount_);
    // The normals wait in the builder's corner list.
    if (cornerNormals) Load_Corner_Normals(cornerNormals, normalAt, c, r.normalCount_);
    tag_CONNECT* face = New_Triangle(at, q);
    if (!face) return;
    // A face corner takes the normal of the first corner of its vertex,
    // and the texture place of the last one that has a place.
    tag_FACE_CORNERS* x = nullptr;
    if (m->lws.vnormals) {
      x = Face_Extra_Set(m->pfFaces, at);
      for (int k = 0; k < 3 && x; ++k) {
        const int j = q[0] == face->verts[k] ? 0 : q[1] == face->verts[k] ? 1 : 2;
        for (int i = 0; i < 3; ++i) x->normals[k][i] = m->lws.vnormals[j][i];
      }
    }
    face->surface = r.context_.surface;
    if (f.hasTexels && uvIndexes) {
      const tag_UV_ITEM* item[3];
      for (int j = 0; j < 3; ++j) item[j] = uvAt(Clamp(c[j].texel, r.texelCount_));
      const tag_UV_ITEM* place[3] = {};
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
          if (q[j] == face->verts[k] && item[j]) place[k] = item[j];
      if (place[0] && place[1] && place[2]) {
        face->uvFlag = 1;
        bool zero = true;
        for (int k = 0; k < 3; ++k) zero = zero && vexa_geom::Positive_Zero(place[k]->u) && vexa_geom::Positive_Zero(place[k]->v);
        if (!x && (!zero || Has_Face_Extras(m->pfFaces))) x = Face_Extra_Set(m->pfFaces, at);
        for (int k = 0; k < 3 && x; ++k) {
          x->uv[k][0] = place[k]->u;
          x->uv[k][1] = place[k]->v;
        }
      }
    }
    ++m->runFaceCount;
    for (int k : face->verts) r.faceVertices_.See(k);
  }

  // Any other face, divided by the builder.
  void Polygon(const int32_t* p, const tag_WFT_FACE& f) {
    const int n = f.cornerCount;
    tag_LW_COMMON& context = r.context_;
    for (int k = 0; k < n; ++k) {
      const tag_WFT_CORNER c = Corner_At(p, f.numbers, k);
      context.points[k] = uint32_t(Clamp(c.vertex, r.vertexCount_));
      if (uvIndexes) uvIndexes[k] = uint32_t(Clamp(c.texel, r.texelCount_));
      if (normalIndexes) normalIndexes[k] = uint32_t(Normal_Number(c.normal, r.normalCount_));
    }
    context.pointCount = n;
    // A face without texture numbers gets no coordinates.
    context.uvIndexes = f.hasTexels ? uvIndexes : nullptr;
    const int before = std::max(m->runFaceCount, 0);
    facePages.Reach(uint64_t(before + n + kFacesAhead) * sizeof(tag_CONNECT));
    if (tag_CONNECT* ahead = F(before + kFacesAhead)) Fetch_Face(ahead);
    v.Geometry().Examine_LW_Surface(&context, 0);
    const int after = std::min(m->runFaceCount, m->pfFaceCount);
    for (int i = before; i < after; ++i)
      for (int k : F(i)->verts) r.faceVertices_.See(k);
  }

  TRwwft& r;
  TVexaBase& v;
  tag_OBJECT_DATA* const m;
  Model_Pages_Ahead facePages;
  const Paged_At<tag_CONNECTS> F;
  uint32_t* const uvIndexes;
  uint32_t* const normalIndexes;
  const bool noColours, plainTriangles, cornerTriangles;
  float (*const cornerNormals)[3];
  vexa_geom::Block_List_At<TMy_UV_List> uvAt;
  vexa_geom::Block_List_At<TMy_VNORM_List> normalAt;
  // The faces as read are given back as they are turned into work faces,
  // so that the two are not held whole at once.
  Wft_Blocks<int32_t, false>::Reader corners;
};

void TRwwft::Transfer_Polygons(tag_DXF_LAYER* layer, tag_WFT_FACE_LIST& list, int64_t edgeBudget,
                               int64_t triangleBudget, bool allTriangles) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (edgeBudget > INT_MAX || triangleBudget > INT_MAX) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("OBJ: pfData", uint64_t(edgeBudget) * sizeof(tag_EDGE));
    return;
  }
  // Every face a triangle the reader makes itself (see below): no work faces
  // wait for a second walk.
  if (allTriangles && Triangles_In_One_Walk()) {
    // The corner list's last block is given back only when the walk ends,
    // when nothing takes its pages any more.
    list.corners.Trim_Last();
    if (!Make_Triangle_Chunk(layer, list, int(triangleBudget))) v.Storage().Free_PF_Connects();
    list.clear();
    return;
  }
  // The builder's work edges serve one polygon at a time (the chunk's edges
  // are made from the triangles afterwards), so they need room for the
  // largest polygon only. Its work faces become the chunk's faces.
  m->pfEdgeCount = m->lws.maxEdges;
  v.Storage().Alloc_PF_Edges();
  m->pfFaceCount = int(triangleBudget);
  if (!v.errorCount && (m->pfFaces = v.Storage().Alloc_Connect_Array(m->pfFaceCount))) m->pfFaceSize = m->pfFaceCount;
  // The vertices the faces use are noted while the faces are still cached.
  if (v.errorCount || !m->pfEdges || !m->pfFaces || !Start_Face_Vertices()) {
    v.Storage().Free_PF_Edges();
    v.Storage().Free_PF_Connects();
    return;
  }
  m->runEdgeCount = m->runFaceCount = 0;
  const int64_t quadsBefore = v.Geometry().quadsDivided;
  Polygon_Walk walk(*this, list);
  list.faces.Drain([&](const tag_WFT_FACE& run) {
    for (uint32_t one = 0; one <= run.alike; ++one) walk.Face(run);
  });
  v.Geometry().Turn_Folded_Quads(0, quadsBefore);
  context_.uvIndexes = walk.uvIndexes;
  list.clear();
  v.Storage().Free_PF_Edges();
  // The chunk takes the work faces when it is made; otherwise they go here.
  if (!Make_Polygon_Chunk(layer)) v.Storage().Free_PF_Connects();
}

bool TRwwft::Start_Face_Vertices() {
  if (faceVertices_.Start(vertexCount_)) return true;
  ++vexa_->errorCount;
  vexa_->Display_OutOfMemory_Msg64("OBJ: vertices", uint64_t(vertexCount_) / 8);
  return false;
}

bool TRwwft::Edges_Out_Of_Memory(uint64_t mostEdges) {
  TVexaBase& v = *vexa_;
  if (!v.errorCount) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("OBJ: edges", mostEdges * sizeof(tag_EDGE));
  }
  return false;
}

bool TRwwft::Make_Polygon_Chunk(tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  Paged_At<tag_CONNECTS> F{m->pfFaces, m->pfFaceCount};
  const int made = std::min(m->runFaceCount, m->pfFaceCount);
  Vertex_Numbers numbers;
  tag_DXF_DATA* c = Start_Face_Chunk(v, faceVertices_, vertexCount_, made, layer, numbers);
  if (!c) return false;
  if (normalCount_) c->hasNormals = 1;

  // Edges shared between neighbouring triangles, one per vertex pair.
  const uint64_t mostEdges = 3 * uint64_t(made);
  Chunk_Edges edges(v);
  if (mostEdges > uint64_t(INT_MAX)) return Edges_Out_Of_Memory(mostEdges);
  // Each triangle in the model's order: slot k holds the builder's corner
  // 2 - k; nothing else of the builder's record stays.
  const bool cornerValues = Has_Face_Extras(m->pfFaces);
  // A face that makes an edge repeats no face before it: when each one
  // makes one, has three different corners and no quad mate, the weld is
  // told that no two faces are alike.
  bool distinct = true;
  uint64_t faceSum = 0;
  try {
    if (!edges.Start(uint64_t(numbers.used), uint64_t(made), mostEdges)) return Edges_Out_Of_Memory(mostEdges);
    for (int t = 0; t < made; ++t) {
      if (tag_CONNECT* ahead = F(t + kFacesAhead)) Fetch_Face(ahead);
      if (const tag_CONNECT* next = t + kFacesAhead / 2 < made ? F(t + kFacesAhead / 2) : nullptr)
        for (int k = 0; k < 3; ++k) edges.Fetch(numbers[next->verts[2 - k]], numbers[next->verts[(4 - k) % 3]]);
      tag_CONNECT* w = F(t);
      tag_CONNECT f = {};
      for (int k = 0; k < 3; ++k) f.verts[k] = numbers[w->verts[2 - k]];
      const int edgesBefore = edges.Made();
      for (int k = 0; k < 3; ++k)
        if ((f.edges[k] = edges.Index(f.verts[k], f.verts[(k + 1) % 3])) < 0) return Edges_Out_Of_Memory(mostEdges);
      distinct = distinct && edges.Made() != edgesBefore && w->quadMate == 0 && f.verts[0] != f.verts[1] &&
                 f.verts[1] != f.verts[2] && f.verts[0] != f.verts[2];
      faceSum += Face_Corners_Share(t, f.verts, w->quadMate);
      if (cornerValues)
        if (tag_FACE_CORNERS* x = Face_Extra_Set(m->pfFaces, t)) {
          const tag_FACE_CORNERS was = *x;
          Chunk_Corner_Values(was, c->hasNormals, x);
        }
      f.uvFlag = w->uvFlag;
      f.quadPart = w->quadPart;
      f.quadMate = w->quadMate;
      *w = f;
    }
  } catch (const std::bad_alloc&) {
    return Edges_Out_Of_Memory(mostEdges);
  }
  edges.Drop_Buckets();
  c->vertexCount = numbers.used;
  // When this chunk uses every work vertex and no other chunk follows, the
  // work vertices become its vertices, turned in place.
  const bool takeAll = vertexHandOver_ && numbers.lo == 0 && numbers.used == vertexCount_ &&
                       m->pfVertexCount == vertexCount_ && m->pfVertices;
  return Finish_Face_Chunk(v, c, edges, numbers, takeAll, made, distinct && quickPaths, faceSum);
}

// The walk of Make_Triangle_Chunk over a material's faces as read: each
// triangle made into its chunk face, with its edges and corner values,
// where its work face would be.
struct TRwwft::Triangle_Walk {
  Triangle_Walk(TRwwft& reader, tag_WFT_FACE_LIST& list, Chunk_Edges& chunkEdges)
      : r(reader),
        v(*reader.vexa_),
        m(v.currentModel),
        edges(chunkEdges),
        faceAt(Paged_At<tag_CONNECTS>{m->pfFaces, m->pfFaceCount}.Now()),
        uvIndexes(reader.context_.uvIndexes),
        normalIndexes(reader.context_.normalIndexes),
        plainTriangles(!m->lws.vnormals),
        cornerNormals(v.objNormalList && normalIndexes ? m->lws.vnormals : nullptr),
        uvAt(v.objUvList),
        normalAt(v.objNormalList),
        hasNormals(reader.normalCount_ != 0),
        pointAt(Paged_At<tag_FVECTORS>{m->pfVertices, m->pfVertexCount}.Now()),
        corners(list.corners, true),
        faceBytes(sizeof(tag_CONNECT) + 2 * sizeof(tag_EDGE) +
                  (reader.normalCount_ || reader.texelCount_ ? sizeof(tag_FACE_CORNERS) : 0)) {
    facePages.Start(m->pfFaces->block, uint64_t(m->pfFaceCount) * sizeof(tag_CONNECT));
  }

  [[gnu::always_inline]] void Face(const tag_WFT_FACE& f) {
    const int32_t* p = corners.Next(size_t(f.cornerCount) * Corner_Width(f));
    // A block of corners given back this late is not taken by the few faces
    // left, which make less than two huge pages: it would only stay beside
    // the chunk.
    if (p && corners.Block_Index() != cornerBlock) {
      cornerBlock = corners.Block_Index();
      if (uint64_t(m->pfFaceCount - m->runFaceCount) * faceBytes < (uint64_t(4) << 20)) Model_Release_Spare_Pages();
    }
    if (!p || failed || v.errorCount || f.cornerCount < 2 || f.line) return;
    const int at = m->runFaceCount;
    m->runEdgeCount += 3;
    if (at < 0 || at >= m->pfFaceCount) return;
    facePages.Reach(uint64_t(at + 3 + kFacesAhead) * sizeof(tag_CONNECT));
    if (tag_CONNECT* ahead = faceAt(at + kFacesAhead)) Fetch_Face(ahead);
    tag_CONNECT* face = faceAt(at);
    if (!face) return;
    tag_WFT_CORNER c[3];
    int q[3], w[3];
    for (int k = 0; k < 3; ++k) c[k] = Corner_At(p, f.numbers, k), q[k] = Clamp(c[k].vertex, r.vertexCount_);
    vexa_geom::Corners_From_Two_Edges(q[0], q[1], q[1], q[2], w);
    // Three different corners keep their order: corner k is work corner k.
    const bool apart = q[0] != q[1] && q[1] != q[2] && q[0] != q[2];
    tag_CONNECT chunkFace = {};
    // The corner values in the work face's turn, and whether the work face
    // would have had its own.
    tag_FACE_CORNERS was = {};
    const bool own = !(plainTriangles && !(f.hasTexels && uvIndexes)) && Corner_Values(f, c, q, w, apart, &chunkFace, &was);
    // The chunk face: corners reversed, slot k holding work corner 2 - k.
    for (int k = 0; k < 3; ++k) chunkFace.verts[k] = w[2 - k];
    const int edgesBefore = edges.Made();
    for (int k = 0; k < 3; ++k)
      if ((chunkFace.edges[k] = edges.Index(chunkFace.verts[k], chunkFace.verts[(k + 1) % 3])) < 0) {
        failed = true;
        return;
      }
    distinct = distinct && apart && edges.Made() != edgesBefore;
    if (distinct) faceSum += Face_Corners_Share(at, chunkFace.verts, 0);
    if (own || values) Put_Values(at, chunkFace, was);
    *face = chunkFace;
    ++m->runFaceCount;
    for (int k : w) r.faceVertices_.See(k);
  }

  // The triangle's corner values as the builder would leave them on its
  // work face w, into *was, and its texture flag into *chunkFace; whether
  // the work face would have had values of its own.
  [[gnu::always_inline]] bool Corner_Values(const tag_WFT_FACE& f, const tag_WFT_CORNER c[3], const int q[3],
                                            const int w[3], bool apart, tag_CONNECT* chunkFace,
                                            tag_FACE_CORNERS* was) {
    bool own = false;
    // The normals wait in the builder's corner list.
    if (cornerNormals) Load_Corner_Normals(cornerNormals, normalAt, c, r.normalCount_);
    // A face corner takes the normal of the first corner of its vertex,
    // and the texture place of the last one that has a place.
    if (m->lws.vnormals) {
      own = true;
      for (int k = 0; k < 3; ++k) {
        const int j = apart ? k : q[0] == w[k] ? 0 : q[1] == w[k] ? 1 : 2;
        for (int i = 0; i < 3; ++i) was->normals[k][i] = m->lws.vnormals[j][i];
      }
    }
    if (f.hasTexels && uvIndexes) {
      const tag_UV_ITEM* item[3];
      for (int j = 0; j < 3; ++j) item[j] = uvAt(Clamp(c[j].texel, r.texelCount_));
      const tag_UV_ITEM* place[3] = {item[0], item[1], item[2]};
      if (!apart)
        for (int k = 0; k < 3; ++k) {
          place[k] = nullptr;
          for (int j = 0; j < 3; ++j)
            if (q[j] == w[k] && item[j]) place[k] = item[j];
        }
      if (place[0] && place[1] && place[2]) {
        chunkFace->uvFlag = 1;
        bool zero = true;
        for (int k = 0; k < 3; ++k)
          zero = zero && vexa_geom::Positive_Zero(place[k]->u) && vexa_geom::Positive_Zero(place[k]->v);
        own = own || !zero || values;
        for (int k = 0; k < 3 && own; ++k) {
          was->uv[k][0] = place[k]->u;
          was->uv[k][1] = place[k]->v;
        }
      }
    }
    return own;
  }

  // Corner values once any face has them: every face's, in the chunk's
  // turn and axes. A face before the first with values has none in either
  // turn: with normals each face has its own (the builder's normal list is
  // there), and zeros stay zeros.
  [[gnu::always_inline]] void Put_Values(int at, const tag_CONNECT& chunkFace, const tag_FACE_CORNERS& was) {
    tag_FACE_CORNERS* x = values && at < m->pfFaces->capacity && at % 4096 ? values + at : nullptr;
    if (!x && (x = Face_Extra_Set(m->pfFaces, at))) values = x - at;
    if (!x) return;
    Chunk_Corner_Values(was, hasNormals, x);
    if (r.unitNormals_ && hasNormals) unit.Face(x->normals, [&](tag_FVECTOR turned[3]) {
        for (int k = 0; k < 3; ++k) {
          const tag_FVECTOR* p = pointAt(chunkFace.verts[k]);
          turned[k] = {};
          if (p) turned[k].x = p->x, turned[k].y = -p->z, turned[k].z = p->y;
        }
      });
  }

  // The chunk on the layer, which takes the work faces; false when none is made.
  bool Finish(tag_DXF_LAYER* layer) {
    const int made = std::min(m->runFaceCount, m->pfFaceCount);
    Vertex_Numbers numbers;
    tag_DXF_DATA* c = Start_Face_Chunk(v, r.faceVertices_, r.vertexCount_, made, layer, numbers);
    if (!c) return false;
    if (r.normalCount_) c->hasNormals = 1;
    if (r.unitNormals_ && hasNormals && unit.Carry_Nothing(made)) c->hasNormals = 0;
    if (!numbers.whole || numbers.lo != 0) {
      faceSum = 0;
      for (int t = 0; t < made; ++t)
        if (tag_CONNECT* f = faceAt(t)) {
          for (int32_t& k : f->verts) k = numbers[k];
          faceSum += Face_Corners_Share(t, f->verts, 0);
        }
      edges.Renumber(numbers);
    }
    c->vertexCount = numbers.used;
    // When this chunk uses every work vertex and no other chunk follows, the
    // work vertices become its vertices, turned in place.
    const bool takeAll = r.vertexHandOver_ && numbers.lo == 0 && numbers.used == r.vertexCount_ &&
                         m->pfVertexCount == r.vertexCount_ && m->pfVertices;
    edges.Drop_Buckets(numbers.lo, numbers.hi, takeAll);
    return Finish_Face_Chunk(v, c, edges, numbers, takeAll, made, distinct && r.quickPaths, faceSum);
  }

  TRwwft& r;
  TVexaBase& v;
  tag_OBJECT_DATA* const m;
  Chunk_Edges& edges;
  Model_Pages_Ahead facePages;
  const Paged_At<tag_CONNECTS>::Fixed faceAt;
  uint32_t* const uvIndexes;
  uint32_t* const normalIndexes;
  const bool plainTriangles;
  float (*const cornerNormals)[3];
  List_At<TMy_UV_List> uvAt;
  List_At<TMy_VNORM_List> normalAt;
  const bool hasNormals;
  // The faces' values once the first face has them: face i's are the i-th
  // record of their block, whose pages are made ahead every so many faces.
  tag_FACE_CORNERS* values = nullptr;
  // Normals made unit length (see unitNormals_), as Check_VNormals_After_Read
  // makes them: faces whose corners all have none, faces whose corners all
  // have their own flat normal, counted until one does not.
  Unit_Normals unit;
  const Paged_At<tag_FVECTORS>::Fixed pointAt;
  Wft_Blocks<int32_t, false>::Reader corners;
  // A face that makes an edge repeats no face before it (see Make_Polygon_Chunk).
  bool distinct = true, failed = false;
  uint64_t faceSum = 0;
  // What a face still to come makes at most: its record, its values and two edges.
  const uint64_t faceBytes;
  size_t cornerBlock = 0;
};

// The chunk of a material whose faces are all triangles, each made as
// Transfer_Polygons makes it and taken as Make_Polygon_Chunk takes it, in one
// walk of the faces as read: its chunk face, with its edges and corner
// values, is written where its work face would be. Corners keep the work
// vertices' numbers until the walk has seen which vertices the chunk uses;
// numbers that do not run from 0 over all of them are changed afterwards,
// which keeps every edge and its turn as the chunk's numbers would have made
// it. The chunk takes the work faces; false when none is made.
bool TRwwft::Make_Triangle_Chunk(tag_DXF_LAYER* layer, tag_WFT_FACE_LIST& list, int triangles) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  m->pfFaceCount = triangles;
  if (!v.errorCount && (m->pfFaces = v.Storage().Alloc_Connect_Array(m->pfFaceCount))) m->pfFaceSize = m->pfFaceCount;
  if (v.errorCount || !m->pfFaces || !Start_Face_Vertices()) return false;
  m->runEdgeCount = m->runFaceCount = 0;
  const uint64_t mostEdges = 3 * uint64_t(triangles);
  Chunk_Edges edges(v);
  if (mostEdges > uint64_t(INT_MAX)) return Edges_Out_Of_Memory(mostEdges);
  // Buckets for the vertices the faces may use, at most three a face: the
  // work vertices' own marks when one chunk takes faces from them.
  tag_FVECTOR* const heads = oneFaceChunk_ && m->pfVertices && m->pfVertices->block && m->pfVertexCount == vertexCount_
                                 ? static_cast<tag_FVECTOR*>(m->pfVertices->block)
                                 : nullptr;
  if (!edges.Start(std::min<uint64_t>(uint64_t(vertexCount_), mostEdges), uint64_t(triangles), mostEdges, heads))
    return Edges_Out_Of_Memory(mostEdges);
  Triangle_Walk walk(*this, list, edges);
  list.faces.Drain([&](const tag_WFT_FACE& run) {
    for (uint32_t one = 0; one <= run.alike; ++one) walk.Face(run);
  });
  list.clear();
  if (walk.failed) return Edges_Out_Of_Memory(mostEdges);
  return walk.Finish(layer);
}
