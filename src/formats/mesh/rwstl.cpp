// The StereoLithography service object and the read's entry: which form a
// file is in, the chunk of each solid, and the vertices as the readers put
// them (stl_ascii.cpp, stl_binary.cpp), shared by position while they are
// read when the weld after the read would merge them anyway.
#include "formats/mesh/rwstl.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/shared_edges.h"
#include "formats/mesh/stl_internal.h"
#include "geometry/position_hash.h"
#include "geometry/position_table.h"
#include "geometry/weld_vertices.h"
#include "io/byte_reader.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "meshops/tool_settings.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/read_facts.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

TRwstl* rwstl = nullptr;

namespace {
// How far ahead of a shared read the vertices' and edges' pages are made:
// pages made but never written still cost their making and add to the peak.
constexpr uint64_t kPagesStep = uint64_t(256) << 10;
}  // namespace

TRwstl::TRwstl(TVexaBase* core) : vexa_(core) {}

void TRwstl::Read_STL_File(const char* path) {
  TVexaBase& v = *vexa_;
  lineCount_ = 0;
  progressInterval_ = 49999;
  stopsAt_ = stopsWindow_ = -1;
  made_.clear();
  Read_Facts_Forget();
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindStl)) return;
  const uint64_t stream = file.Handle();
  // Only an STL is read as one: binary when its first block's facet count
  // fits the file (trailing bytes allowed), ASCII when it begins "solid".
  // A binary header that begins "solid" is told apart by the size test and
  // by the facet lines an ASCII file has.
  const int64_t size = inBuf_.base ? inBuf_.size : v.inputFileSize;
  v.Io().MyFileRewind(stream, &inBuf_);
  uint8_t head[84] = {};
  const bool whole = v.Io().MyFileRead(stream, head, 84, &inBuf_) == 84;
  const uint64_t count = TByteReader(head, sizeof head, TByteReader::kLittleEndian).U32_At(80);
  const bool fits = whole && 84 + kStlFacetBytes * count <= uint64_t(size);
  const bool solid = size >= 5 && my_strnicmp(reinterpret_cast<const char*>(head), "solid", 5) == 0;
  bool ascii = Is_Ascii(stream);
  if (ascii && fits && 84 + kStlFacetBytes * count == uint64_t(size)) ascii = false;
  if (!ascii && !fits && solid) ascii = true;  // a solid without facets: nothing, but no error
  // Binary facets are read once, in order, and ASCII text twice, line by
  // line, each through a window, so that the file's bytes and the model it
  // becomes are never held together.
  if (ascii && !file.Load_Window()) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("STL: text", uint64_t(TReadScope::kWindowBytes));
    return;
  }
  // Facets share vertices only when the after-read set-up welds them as
  // read, at the weld's own tolerance.
  tag_OBJECT_DATA* m = v.currentModel;
  share_ = m->dxfToDxfMode == 0 && !m->dxfExtrude && !v.skipWeldOnce && v.set.tools.removeDuplicateVerticesOnMerge &&
           !(std::fabs(v.inputScale - 1.0) > 1e-06);
  v.Io().MyFileRewind(stream, &inBuf_);
  lineCount_ = 0;
  if (ascii) {
    Read_Ascii(stream);
  } else if (fits) {
    floatCorners_ = true;
    Read_Binary(stream);
  } else {
    Refuse_Read(v, path, "File is NOT a StereoLithography file", "Read STL File", MB_ICONINFORMATION);
  }
  share_ = false;
  floatCorners_ = false;
  if (v.errorCount == 0) m->readAsType = ascii ? kOutStlAscii : kOutStlBinary;
  Mesh_Progress(v, stream, &inBuf_);
  file.Close();
  if (v.errorCount == 0) v.Layers().Fix_Duplicate_Layer_Names();
  // Facets as read, shared or not, make plain triangles: each edge joins
  // two vertices of their own and is made for a facet, each facet has three
  // edges of its own, and nothing else is read.
  if (v.errorCount == 0)
    for (const Made& made : made_) {
      tag_DXF_DATA* c = made.chunk;
      if (c->vertexCount <= 0 || !c->edges || !c->faces) continue;
      if (made.weldKeeps)
        Read_Fact_Weld_Keeps(c);
      else
        Read_Fact_Plain_Triangles(c);
    }
  made_.clear();
}

tag_DXF_DATA* TRwstl::Create_DXF_Data(int n) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (n <= 0) return nullptr;
  tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kNewLayer, solidName_);
  if (!layer) return nullptr;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) return nullptr;
  // Three vertices and edges per facet must fit the element counts.
  if (int64_t(n) * 3 > INT_MAX) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("STL: vertices", uint64_t(n) * 3 * sizeof(tag_FVECTOR));
  } else {
    c->vertexCount = c->edgeCount = 3 * n;
    c->faceCount = n;
    v.Storage().Alloc_Vertexs(c);
    if (v.errorCount) {
    } else if (share_) {
      // Shared edges take about half the room: their pages are made as
      // they are written, as the vertices' are. The facets' are made just
      // ahead of them too, while the cleared pages are still in the cache.
      c->edges = v.Storage().Alloc_Edge_Array(c->edgeCount);
      c->edgeSize = c->edges ? c->edgeCount : 0;
      if (!v.errorCount) c->faces = v.Storage().Alloc_Connect_Array(c->faceCount);
      c->faceSize = c->faces ? c->faceCount : 0;
    } else {
      v.Storage().Alloc_Edges(c);
      if (!v.errorCount) v.Storage().Alloc_Connects(c);
    }
    if (!v.errorCount && (!c->vertexs || !c->edges || !c->faces)) ++v.errorCount;
  }
  if (v.errorCount) {
    m->firstDXF = v.Storage().Free_One_DXF_Data(c, m->firstDXF);
    return nullptr;
  }
  c->layer = layer;
  layer->used = 1;
  layer->display = 1;
  try {
    made_.push_back({c, false});
  } catch (const std::bad_alloc&) {
    made_.clear();  // told of none, a shortcut lost
  }
  // Facet i owns vertices and edges 3i .. 3i + 2; its corners run backwards.
  // Shared vertices are given to each facet as it is read.
  if (!share_)
    for (int i = 0; i < n; ++i) Mesh_Triangle(c, i, 3 * i, 3 * i + 2, 3 * i + 1, 3 * i);
  return c;
}

// ---- vertices as they are read -----------------------------------------------------------------
//
// The weld after the read keeps the first vertex at each position, in the
// order positions first appear. When it settles the chunk by position (no
// full sort), facets that share a vertex as they are read leave the same
// result without holding three vertices per facet first. The chunk's vertex
// array keeps room for three per facet; the room not used is never touched.

void TRwstl::Begin_Vertices(tag_DXF_DATA* c) {
  chunk_ = c;
  stored_ = distinct_ = edgesMade_ = 0;
  repeats_ = edgesRepeat_ = facesRepeat_ = false;
  faceSum_ = 0;
  // The vertex array keeps room for three vertices per facet, of which a
  // shared read uses far fewer: its pages are made a step ahead of the
  // vertices written, not by a fault each.
  tag_FVECTORS* a = c ? c->vertexs : nullptr;
  vertexPages_.Start(a ? a->block : nullptr, a && a->blockCount > 0 ? uint64_t(a->blockCount) * sizeof(tag_FVECTOR) : 0,
                     kPagesStep);
  tag_EDGES* e = c && share_ ? c->edges : nullptr;
  edgePages_.Start(e ? e->block : nullptr, e && e->blockCount > 0 ? uint64_t(e->blockCount) * sizeof(tag_EDGE) : 0, kPagesStep);
  tag_CONNECTS* f = c && share_ ? c->faces : nullptr;
  facePages_.Start(f ? f->block : nullptr, f && f->blockCount > 0 ? uint64_t(f->blockCount) * sizeof(tag_CONNECT) : 0);
  positions_.Stop();
  const int all = c ? 3 * c->faceCount : 0;
  vertexBlock_ = a && a->block && a->blockCount >= all ? static_cast<tag_FVECTOR*>(a->block) : nullptr;
  edgeBlock_ = e && e->block && e->blockCount >= all ? static_cast<tag_EDGE*>(e->block) : nullptr;
  faceBlock_ = f && f->block && f->blockCount >= all / 3 ? static_cast<tag_CONNECT*>(f->block) : nullptr;
  // As many recent slots as the chunk could fill, so that a file of many
  // small solids empties few of them each.
  recentMask_ = 0;
  if (c && share_ && !recent_) recent_.reset(new (std::nothrow) Recent[kRecentMost]);
  // Only text is matched line by line: a binary read has no use for them.
  if (c && !floatCorners_ && !vertexTexts_) {
    vertexTexts_.reset(new (std::nothrow) Vertex_Text[kVertexTexts]);
    if (vertexTexts_)
      for (uint32_t i = 0; i < kVertexTexts; ++i) vertexTexts_[i].length = -1;
  }
  if (c && share_ && recent_) {
    uint32_t slots = 16;
    while (slots < kRecentMost && slots < uint32_t(c->faceCount)) slots *= 2;
    for (uint32_t i = 0; i < slots; ++i) recent_[i] = {-1, 0};
    recentMask_ = slots - 1;
  }
  if (!share_ || !c) return;
  // About one position per two facets in a closed mesh: a table of one slot
  // per facet rarely grows, and its untouched pages cost nothing.
  if (!positions_.Start(size_t(c->faceCount))) {
    share_ = false;
    facePages_.Reach(uint64_t(c->faceCount) * sizeof(tag_CONNECT));
    Create_Facets_In_Order(c);
  }
}

void TRwstl::Create_Facets_In_Order(tag_DXF_DATA* c) {
  for (int i = 0; i < c->faceCount; ++i) Mesh_Triangle(c, i, 3 * i, 3 * i + 2, 3 * i + 1, 3 * i);
}

// A shared read's next facet; its vertices' pages are made here. The
// counts and blocks are held in locals for the facet: each store of an
// element's index could otherwise be a store to a count, which the compiler
// would read again after it.
void TRwstl::Put_Facet(const Corners& corners) {
  tag_DXF_DATA* const c = chunk_;
  if (!c || stored_ >= 3 * c->faceCount) return;
  int distinct = distinct_, edgesMade = edgesMade_;
  bool edgesRepeat = edgesRepeat_;
  // A facet makes at most three new vertices.
  vertexPages_.Reach(uint64_t(distinct + 3) * sizeof(tag_FVECTOR));
  const int face = stored_ / 3;
  stored_ += 3;
  tag_FVECTOR* const vertexBlock = vertexBlock_;
  tag_EDGE* const edgeBlock = edgeBlock_;
  const auto vertexAt = [vertexBlock, c](int i) __attribute__((always_inline)) {
    return vertexBlock ? vertexBlock + i : Get_Vertex(c->vertexs, i);
  };
  const auto newVertex = [&](const double* p) __attribute__((always_inline)) {
    const int index = distinct++;
    tag_FVECTOR* vx = vertexAt(index);
    vx->x = p[0];
    vx->y = p[1];
    vx->z = p[2];
    return index;
  };
  // The vertex at p's position, made when there is none yet. Only vertices
  // the table holds are remembered, so a position found among the recent
  // ones is the one the table would give; positions alike hash alike, and
  // the hash tells most others apart in one test.
  Recent* const recent = recent_.get();
  const uint32_t recentMask = recentMask_;
  const auto sharedVertex = [&](const double* p, uint32_t hash) __attribute__((always_inline)) {
    Recent* const slot = recent ? recent + (hash & recentMask) : nullptr;
    if (slot && slot->hash == hash && slot->index >= 0) {
      const tag_FVECTOR* r = vertexAt(slot->index);
      if (r->x == p[0] && r->y == p[1] && r->z == p[2]) return slot->index;
    }
    const bool kept = positions_.Complete();
    int index = positions_.Find_Or_Add_Hashed(hash, p[0], p[1], p[2], distinct, vertexAt);
    if (index < 0) {
      index = newVertex(p);
      if (!kept) return index;
    }
    if (slot) *slot = {index, hash};
    return index;
  };
  const auto& q = corners.p;
  auto same = [](const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
  // A facet with two corners at one place keeps its own vertices, so that
  // its edges join two vertices until the weld, as they would unshared.
  const bool own = same(q[0], q[1]) || same(q[1], q[2]) || same(q[0], q[2]);
  int s[3];
  if (own) {
    s[0] = newVertex(q[0]);
    s[1] = newVertex(q[1]);
    s[2] = newVertex(q[2]);
  } else {
    s[0] = sharedVertex(q[0], corners.hash[0]);
    s[1] = sharedVertex(q[1], corners.hash[1]);
    s[2] = sharedVertex(q[2], corners.hash[2]);
  }
  // The edge joining vertices a and b either way round, made when there is
  // none yet; the end of the read gives the work marks that chain them the
  // weld's.
  const auto make = [&]() __attribute__((always_inline)) {
    const int made = edgesMade++;
    edgePages_.Reach(uint64_t(made + 1) * sizeof(tag_EDGE));
    return made;
  };
  int e[3];
  if (vertexBlock && edgeBlock) {
    // Vertices and edges made so far all lie inside the blocks.
    const auto V = [vertexBlock](int i) { return vertexBlock + i; };
    const auto E = [edgeBlock](int i) { return edgeBlock + i; };
    e[0] = Mesh_Shared_Edge(V, E, s[2], s[1], &edgesRepeat, make);
    e[1] = Mesh_Shared_Edge(V, E, s[1], s[0], &edgesRepeat, make);
    e[2] = Mesh_Shared_Edge(V, E, s[0], s[2], &edgesRepeat, make);
  } else {
    const auto V = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
    e[0] = Mesh_Shared_Edge(V, E, s[2], s[1], &edgesRepeat, make);
    e[1] = Mesh_Shared_Edge(V, E, s[1], s[0], &edgesRepeat, make);
    e[2] = Mesh_Shared_Edge(V, E, s[0], s[2], &edgesRepeat, make);
  }
  // A facet repeats an earlier one's corners in their turn only if it
  // found all three of its edges made before: one that makes an edge is no
  // repeat. A mesh's closing facets find all three too, and so are counted
  // as possible repeats.
  repeats_ = repeats_ || own;
  facesRepeat_ = facesRepeat_ || edgesMade == edgesMade_;
  distinct_ = distinct;
  edgesMade_ = edgesMade;
  edgesRepeat_ = edgesRepeat;
  const int32_t verts[3] = {s[2], s[1], s[0]};
  faceSum_ += Face_Corners_Share(face, verts, 0);
  facePages_.Reach(uint64_t(face + 1) * sizeof(tag_CONNECT));
  // Marked with its index, as the weld leaves a face it keeps.
  tag_CONNECT* f = faceBlock_ ? faceBlock_ + face : Mesh_Face(c, face, e[0], e[1], e[2], s[2], s[1], s[0]);
  if (!f) return;
  f->work = face;
  f->edges[0] = e[0];
  f->edges[1] = e[1];
  f->edges[2] = e[2];
  f->verts[0] = s[2];
  f->verts[1] = s[1];
  f->verts[2] = s[0];
}

void TRwstl::End_Block_Vertices() {
  TVexaBase& v = *vexa_;
  tag_DXF_DATA* c = chunk_;
  if (!End_Vertices()) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("STL: vertices", uint64_t(c->faceCount) * 3 * sizeof(tag_FVECTOR));
  }
}

// Ends a chunk's vertices: facets the file left short get corners at the
// origin, as unshared they would. False when memory ran out.
bool TRwstl::End_Vertices() {
  tag_DXF_DATA* c = chunk_;
  chunk_ = nullptr;
  if (!c || !share_) return true;
  const int all = 3 * c->faceCount;
  chunk_ = c;
  while (stored_ < all) Put_Vertex(0, 0, 0);
  chunk_ = nullptr;
  vertexBlock_ = nullptr;
  edgeBlock_ = nullptr;
  faceBlock_ = nullptr;
  // Without own facets and with every position in the table, the vertices
  // are at distinct positions and the weld needs no table of its own.
  const bool allDistinct = !repeats_ && positions_.Complete();
  positions_.Stop();
  c->vertexCount = distinct_;
  c->edgeCount = edgesMade_;
  // The links that chained the edges give way to each edge's index, the
  // mark the weld leaves.
  const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  uint64_t sum = 0;
  for (int i = 0; i < edgesMade_; ++i) {
    tag_EDGE* e = E(i);
    e->work = i;
    if (!edgesRepeat_) sum += Edge_Ends_Share(i, e->startVertex, e->endVertex);
  }
  const double tolerance[3] = {kWeldTolerance, kWeldTolerance, kWeldTolerance};
  bool noMemory = false, apart = false;
  if (Weld_Settles_By_Position(c->vertexs, c->vertexCount, tolerance, &noMemory, allDistinct, &apart)) {
    // Each edge was found before it was made again: no two join one pair.
    if (!edgesRepeat_) Weld_Remember_Distinct_Edges(c->edges, c->edgeCount, c->vertexCount, sum);
    if (!edgesRepeat_ && !repeats_ && !facesRepeat_) Weld_Remember_Distinct_Faces(c->faces, c->faceCount, faceSum_);
    // With the vertices apart as well, the weld would keep every element:
    // each vertex is a corner of a facet, and so on its edges. The vertices
    // get the weld's marks too.
    if (apart && !edgesRepeat_ && !repeats_ && !facesRepeat_ && !made_.empty() && made_.back().chunk == c) {
      const auto V = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
      for (int i = 0; i < c->vertexCount; ++i) V(i)->work = i;
      made_.back().weldKeeps = true;
    }
    return true;
  }
  // The full sort's result depends on every repeat: the facets get their
  // own vertices back, as the file lists them.
  return Unshare_Vertices(c);
}

bool TRwstl::Unshare_Vertices(tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  const int n = c->faceCount;
  tag_FVECTORS* nv = v.Storage().Alloc_Vertex_Array(3 * n);
  if (!nv) return false;
  for (int i = 0; i < n; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    for (int k = 0; k < 3; ++k) *Get_Vertex(nv, 3 * i + 2 - k) = *Get_Vertex(c->vertexs, f->verts[k]);
  }
  c->edgeCount = 3 * n;
  Create_Facets_In_Order(c);
  v.Storage().Free_Vertex_Array(c->vertexs);
  c->vertexs = nv;
  c->vertexCount = c->vertexSize = 3 * n;
  return true;
}
