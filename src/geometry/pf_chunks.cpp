// The poly-face work arrays become mesh, line and point-cloud chunks. The
// work vertices and edges are a pool shared by all chunks built from one
// work set; a mesh chunk takes out only its faces.
#include <bit>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "meshops/tool_settings.h"
#include "model/storage_part.h"
#include "model/paged.h"
#include "geometry/free_edges.h"
#include "geometry/geometry_part.h"
#include "geometry/pf_take.h"
#include "geometry/weld_vertices.h"
#include "layers/layers_part.h"
#include "model/paged_at.h"
#include "model/mystring.h"

namespace {

struct Work {
  TVexaBase* core;
  tag_OBJECT_DATA* m;
  tag_FVECTOR* V(int i) const { return Paged_At<tag_FVECTORS>{m->pfVertices, m->pfVertexCount}(i); }
  tag_EDGE* E(int i) const { return Paged_At<tag_EDGES>{m->pfEdges, m->pfEdgeCount}(i); }
  tag_CONNECT* F(int i) const { return Paged_At<tag_CONNECTS>{m->pfFaces, m->pfFaceCount}(i); }
  // The face's three edges when they exist and are pairwise different.
  template <class EdgeAt>
  static bool Edges(const EdgeAt& E, const tag_CONNECT* f, tag_EDGE* e[3]) {
    for (int k = 0; k < 3; ++k) e[k] = E(f->edges[k]);
    return e[0] && e[1] && e[2] && f->edges[0] != f->edges[1] && f->edges[1] != f->edges[2] &&
           f->edges[0] != f->edges[2];
  }
  bool Edges(const tag_CONNECT* f, tag_EDGE* e[3]) const {
    return Edges([this](int i) { return E(i); }, f, e);
  }
  // The arrays as they are now, for loops that neither release nor shrink them.
  struct Fixed {
    Paged_At<tag_FVECTORS>::Fixed V;
    Paged_At<tag_EDGES>::Fixed E;
    Paged_At<tag_CONNECTS>::Fixed F;
    bool Edges(const tag_CONNECT* f, tag_EDGE* e[3]) const { return Work::Edges(E, f, e); }
  };
  Fixed Now() const {
    return {Paged_At<tag_FVECTORS>{m->pfVertices, m->pfVertexCount}.Now(),
            Paged_At<tag_EDGES>{m->pfEdges, m->pfEdgeCount}.Now(),
            Paged_At<tag_CONNECTS>{m->pfFaces, m->pfFaceCount}.Now()};
  }
  // Every work vertex unmarked (-1).
  void Unmark_Vertices() const {
    const auto now = Now();
    for (int i = 0; i < m->pfVertexCount; ++i)
      if (tag_FVECTOR* v = now.V(i)) v->work = -1;
  }
  // The vertices marked 1 take the numbers 0, 1, ... in their order; how many.
  int Number_Marked_Vertices() const {
    const auto now = Now();
    int n = 0;
    for (int i = 0; i < m->pfVertexCount; ++i)
      if (tag_FVECTOR* v = now.V(i); v && v->work == 1) v->work = n++;
    return n;
  }
  // Each numbered vertex to its place in the chunk, with the extra triple when
  // asked; how many were copied.
  int Copy_Vertices(tag_DXF_DATA* chunk, bool aux) const {
    const auto now = Now();
    aux = aux && Has_Vertex_Aux(m->pfVertices);
    int copied = 0;
    for (int i = 0; i < m->pfVertexCount; ++i) {
      tag_FVECTOR* v = now.V(i);
      if (!v || v->work < 0) continue;
      if (tag_FVECTOR* to = Get_Vertex(chunk->vertexs, v->work)) {
        to->x = v->x;
        to->y = v->y;
        to->z = v->z;
        if (aux) {
          const tag_VERTEX_AUX x = Vertex_Aux(m->pfVertices, i);
          double* t = Vertex_Aux_Set(chunk->vertexs, v->work);
          if (!t) return copied;
          for (int k = 0; k < 3; ++k) t[k] = x.v[k];
        }
        ++copied;
      }
    }
    return copied;
  }
  // A new chunk on the layer, which is shown and used from now on.
  tag_DXF_DATA* New_Chunk(tag_DXF_LAYER* layer) const {
    tag_DXF_DATA* chunk = core->Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
    if (!chunk) return nullptr;
    chunk->layer = layer;
    layer->used = layer->display = 1;
    return chunk;
  }
  // Corners taken from the edges: both ends of the first, then the start of
  // the second or its end when the start is already taken.
  static void Corners(tag_EDGE* e[3], int c[3]) {
    c[0] = e[0]->startVertex;
    c[1] = e[0]->endVertex;
    c[2] = e[1]->startVertex;
    if (c[2] == c[0] || c[2] == c[1]) c[2] = e[1]->endVertex;
  }
};

}  // namespace

void TGeometryPart::Remove_Bad_pfData() {
  Work w{&core, core.currentModel};
  tag_OBJECT_DATA* m = w.m;
  if (core.set.tools.remove_Duplicates_Msg) core.SetStatusbarText("Remove bad edges and polygons");
  int goodEdges = 0, goodFaces = 0;
  const auto now = w.Now();
  for (int i = 0; i < m->pfEdgeCount; ++i) {
    tag_EDGE* e = now.E(i);
    if (!e) continue;
    int a = e->startVertex, b = e->endVertex;
    if (a < 0 || a >= m->pfVertexCount || b < 0 || b >= m->pfVertexCount || a == b) {
      e->startVertex = e->endVertex = 0;
      e->work = -1;
    } else {
      e->work = goodEdges++;
    }
  }
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = now.F(i);
    if (!f) continue;
    tag_EDGE* e[3];
    if (now.Edges(f, e) && e[0]->work >= 0 && e[1]->work >= 0 && e[2]->work >= 0) {
      f->work = goodFaces++;
    } else {
      f->work = -1;
      Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
    }
  }
  if (goodFaces > 0 && goodFaces < m->pfFaceCount) {
    CheckQuads_Before_Old_To_New(m->pfFaces, m->pfFaceCount);
    Shrink_pfData_Connects(goodFaces);
  }
  if (goodEdges > 0 && goodEdges < m->pfEdgeCount) {
    const auto shrunk = w.Now();
    for (int i = 0; i < m->pfFaceCount; ++i) {
      tag_CONNECT* f = shrunk.F(i);
      if (!f) continue;
      for (int k = 0; k < 3; ++k)
        if (tag_EDGE* e = shrunk.E(f->edges[k]); e && e->work >= 0) f->edges[k] = e->work;
    }
    Shrink_pfData_Edges(goodEdges);
  }
  core.SetStatusbarText(nullptr);
}

namespace {

// What Split_Free_Edges finds of the work data on its way: the sums a
// reader's word is checked by, what the faces have, and the edges on a face.
struct Free_Edge_Split {
  Free_Edge_Split(TVexaBase& c, Split_Sound* sound, bool sums, bool number);
  // Whether every edge joins two different vertices in range; each edge's
  // mark set, the edges' sum and ends taken on the way.
  bool Check_Edges();
  // With every edge sound, one walk of the faces drops the bad ones and
  // marks the edges of the good ones: the same as the full check below and
  // a walk of its own, at half the passes over the face records. Returns
  // how many edges lie on a kept face, each counted once.
  int Check_Faces();
  // Every edge on a face, none free: the work data as it was told, when it
  // kept every face; true then.
  bool Tell_Sound();
  // The edges' marks as they are without numbering, when the work data is
  // not as it was.
  void Unnumber() const;

  TVexaBase& core;
  tag_OBJECT_DATA* const m;
  const Work w;
  Split_Sound* const told;
  bool sumEdges = false, sumFaces = false;
  uint64_t edgeSum = 0, faceSum = 0;
  // What the faces have, gathered as they are walked.
  int quadMates = 0;
  uint32_t colours = 0, texels = 0;
  bool cornersMet = false;
  bool allFaces = false;
  // The edges on a face, one bit each while memory allows: the faces' walk
  // then reads no edge record, and the edges' marks are all 0 unless some
  // edge is free (1).
  std::vector<uint64_t> onFace;
  bool bits = false;
  // Asked to number the edges, with the bits: each edge's mark is its index
  // unless the work data turns out other than it was. For a weld that may
  // then keep all as a reader left it, also the vertices that end an edge,
  // one bit each.
  bool numbered = false;
  std::vector<uint64_t> ends;
  bool endsSeen = false;
  // Without the bits, edges are first marked free (1); the faces' edges
  // are marked 0 below.
  int32_t first = 1;
};

Free_Edge_Split::Free_Edge_Split(TVexaBase& c, Split_Sound* sound, bool sums, bool number)
    : core(c), m(c.currentModel), w{&c, m}, told(sound) {
  // The sums a reader's word is checked by, taken on the way when it waits
  // for the weld.
  if (told && sums)
    Weld_Told(m->pfEdges, m->pfEdgeCount, m->pfVertexCount, m->pfFaces, m->pfFaceCount, &sumEdges, &sumFaces);
  try {
    onFace.assign(size_t(m->pfEdgeCount > 0 ? m->pfEdgeCount : 0) / 64 + 1, 0);
  } catch (const std::bad_alloc&) {
    onFace.clear();
  }
  bits = !onFace.empty();
  numbered = number && bits && told && (!sums || (sumEdges && sumFaces));
  if (numbered && sums) try {
      ends.assign(size_t(m->pfVertexCount > 0 ? m->pfVertexCount : 0) / 64 + 1, 0);
    } catch (const std::bad_alloc&) {
      ends.clear();
    }
  endsSeen = !ends.empty();
  first = bits ? 0 : 1;
}

bool Free_Edge_Split::Check_Edges() {
  const auto now = w.Now();
  const uint32_t vertices = m->pfVertexCount > 0 ? uint32_t(m->pfVertexCount) : 0;
  const bool number = numbered, sum = sumEdges, seen = endsSeen;
  const int32_t unnumbered = first;
  uint64_t* const end = ends.data();
  uint64_t total = 0;
  bool sound = true;
  for (int i = 0; i < m->pfEdgeCount && sound; ++i) {
    tag_EDGE* e = now.E(i);
    sound = e && e->startVertex != e->endVertex && uint32_t(e->startVertex) < vertices &&
            uint32_t(e->endVertex) < vertices;
    if (e) {
      // Mostly the reader's own marks already.
      const int32_t mark = number ? i : unnumbered;
      if (e->work != mark) e->work = mark;
      if (sum) total += Edge_Ends_Share(i, e->startVertex, e->endVertex);
      if (seen && sound) {
        end[uint32_t(e->startVertex) >> 6] |= uint64_t(1) << (e->startVertex & 63);
        end[uint32_t(e->endVertex) >> 6] |= uint64_t(1) << (e->endVertex & 63);
      }
    }
  }
  edgeSum += total;
  return sound;
}

int Free_Edge_Split::Check_Faces() {
  TGeometryPart& g = core.Geometry();
  if (core.set.tools.remove_Duplicates_Msg) core.SetStatusbarText("Remove bad edges and polygons");
  const auto now = w.Now();
  const uint32_t edges = uint32_t(m->pfEdgeCount);
  const bool withBits = bits, sum = sumFaces;
  uint64_t* const on = onFace.data();
  int goodFaces = 0, faceEdges = 0, mates = 0;
  uint32_t faceColours = 0, faceTexels = 0;
  bool met = false;
  uint64_t total = 0;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = now.F(i);
    if (!f) continue;
    // Every edge in range is there: the walk of the edges met each one.
    const int32_t* x = f->edges;
    tag_EDGE* e[3];
    const bool good = withBits ? ((uint32_t(x[0]) < edges) & (uint32_t(x[1]) < edges) & (uint32_t(x[2]) < edges) &
                                  (x[0] != x[1]) & (x[1] != x[2]) & (x[0] != x[2]))
                               : now.Edges(f, e);
    if (good) {
      if (f->work != goodFaces) f->work = goodFaces;
      ++goodFaces;
      if (withBits) {
        for (int k = 0; k < 3; ++k) on[size_t(x[k]) >> 6] |= uint64_t(1) << (x[k] & 63);
      } else {
        for (auto* y : e) {
          faceEdges += y->work;
          y->work = 0;
        }
      }
      if (sum) total += Face_Corners_Share(i, f->verts, f->quadMate);
      mates += f->quadMate != 0 ? 1 : 0;
      faceColours |= f->vColorFlag;
      faceTexels |= f->uvFlag;
      met |= f->verts[0] == f->verts[1];
    } else {
      f->work = -1;
      g.Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
    }
  }
  faceSum += total;
  quadMates += mates;
  colours |= faceColours;
  texels |= faceTexels;
  cornersMet |= met;
  if (withBits)
    for (uint64_t word : onFace) faceEdges += std::popcount(word);
  allFaces = goodFaces == m->pfFaceCount;
  if (goodFaces > 0 && goodFaces < m->pfFaceCount) {
    g.CheckQuads_Before_Old_To_New(m->pfFaces, m->pfFaceCount);
    g.Shrink_pfData_Connects(goodFaces);
  }
  core.SetStatusbarText(nullptr);
  w.Unmark_Vertices();
  return faceEdges;
}

bool Free_Edge_Split::Tell_Sound() {
  if (!allFaces || !told) {
    Unnumber();
    return allFaces;
  }
  int used = 0;
  for (uint64_t word : ends) used += std::popcount(word);
  *told = {m->pfVertices, m->pfEdges, m->pfFaces, m->pfVertexCount, m->pfEdgeCount, m->pfFaceCount,
           sumEdges, sumFaces, edgeSum, faceSum,
           (quadMates ? 1u : 0u) | (colours ? 2u : 0u) | (texels ? 4u : 0u), !cornersMet,
           numbered, endsSeen && used == m->pfVertexCount, quadMates};
  return true;
}

void Free_Edge_Split::Unnumber() const {
  if (!numbered) return;
  const auto now = w.Now();
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = now.E(i)) e->work = first;
}

// Work data with an unsound edge: the bad edges and faces go, then the
// edges on a face are marked 0, the others free (1), the vertices -1.
void Drop_Bad_And_Mark_Free(TGeometryPart& g, const Work& w) {
  tag_OBJECT_DATA* m = w.m;
  g.Remove_Bad_pfData();
  const auto now = w.Now();
  w.Unmark_Vertices();
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = now.E(i)) e->work = 1;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = now.F(i);
    tag_EDGE* e[3];
    if (f && now.Edges(f, e))
      for (auto* x : e) x->work = 0;
  }
}

// The free edges (marked 1) counted, their vertices numbered from 0 (the
// others' marks -1); how many of each.
void Number_Free_Edges(const Work& w, int* freeEdges, int* freeVerts) {
  tag_OBJECT_DATA* m = w.m;
  const auto now = w.Now();
  int edges = 0;
  for (int i = 0; i < m->pfEdgeCount; ++i) {
    tag_EDGE* e = now.E(i);
    if (!e) continue;
    if (e->startVertex == e->endVertex) e->work = 0;
    if (e->work != 1) continue;
    ++edges;
    if (tag_FVECTOR* v = now.V(e->startVertex)) v->work = 1;
    if (tag_FVECTOR* v = now.V(e->endVertex)) v->work = 1;
  }
  *freeEdges = edges;
  *freeVerts = w.Number_Marked_Vertices();
}

// The free edges as a line chunk on the layer named, unless it is
// "NO_KEEP_3D" (then they only go).
void Keep_Free_Edges(TVexaBase& core, const Work& w, const char* layerName, int freeVerts, int freeEdges) {
  tag_OBJECT_DATA* m = w.m;
  bool keep = !layerName || my_stricmp(layerName, "NO_KEEP_3D") != 0;
  tag_DXF_DATA* chunk = keep ? core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr) : nullptr;
  if (chunk && layerName) {
    my_strncpy(m->dxfCommon.currentLayerName, 80, layerName, 79);
    m->dxfCommon.currentLayerName[79] = 0;
    chunk->layer = core.Layers().Find_Layer(kLayerByName);
    if (chunk->layer && !chunk->layer->used) chunk->layer->used = chunk->layer->display = 1;
  }
  if (chunk && chunk->layer) {
    chunk->vertexCount = freeVerts;
    chunk->edgeCount = freeEdges;
    core.Storage().Alloc_Vertexs(chunk);
    if (!core.errorCount) core.Storage().Alloc_Edges(chunk);
    if (!core.errorCount) {
      w.Copy_Vertices(chunk, false);
      int next = 0;
      for (int i = 0; i < m->pfEdgeCount; ++i) {
        tag_EDGE* e = w.E(i);
        if (!e || e->work != 1) continue;
        tag_EDGE* to = Get_Edge(chunk->edges, next++);
        tag_FVECTOR* a = w.V(e->startVertex);
        tag_FVECTOR* b = w.V(e->endVertex);
        if (to && a && b) {
          to->startVertex = a->work;
          to->endVertex = b->work;
        }
      }
    }
  } else if (chunk) {
    m->firstDXF = core.Storage().Free_One_DXF_Data(chunk, m->firstDXF);
  }
}

// Only the face edges stay, and the vertices they end, renumbered.
void Keep_Face_Edges(TVexaBase& core, const Work& w) {
  TGeometryPart& g = core.Geometry();
  tag_OBJECT_DATA* m = w.m;
  int kept = 0;
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = w.E(i)) e->work = e->work == 0 ? kept++ : -1;
  if (kept > 0 && kept < m->pfEdgeCount) {
    for (int i = 0; i < m->pfFaceCount; ++i) {
      tag_CONNECT* f = w.F(i);
      if (!f) continue;
      for (int k = 0; k < 3; ++k)
        if (tag_EDGE* e = w.E(f->edges[k]); e && e->work >= 0) f->edges[k] = e->work;
    }
    g.Shrink_pfData_Edges(kept);
  } else if (kept == 0 && !m->pfFaces) {
    core.Storage().Free_PF_Vertexs();
    core.Storage().Free_PF_Edges();
    return;
  }
  if (!m->pfVertices || !m->pfEdges) return;
  w.Unmark_Vertices();
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = w.E(i))
      for (int end : {e->startVertex, e->endVertex})
        if (tag_FVECTOR* v = w.V(end)) v->work = 1;
  const int used = w.Number_Marked_Vertices();
  if (used > 0 && used < m->pfVertexCount) {
    auto renumber = [&w](int32_t& index) {
      if (tag_FVECTOR* v = w.V(index); v && v->work >= 0) index = v->work;
    };
    for (int i = 0; i < m->pfEdgeCount; ++i)
      if (tag_EDGE* e = w.E(i)) {
        renumber(e->startVertex);
        renumber(e->endVertex);
      }
    for (int i = 0; i < m->pfFaceCount; ++i)
      if (tag_CONNECT* f = w.F(i))
        for (auto& c : f->verts) renumber(c);
    g.Shrink_pfData_Vertexs(used);
  }
}

}  // namespace

bool Split_Free_Edges(TVexaBase& core, const char* layerName, Split_Sound* told, bool sums, bool number) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (told) *told = {};
  if (!m->pfEdges) return false;
  Free_Edge_Split split(core, told, sums, number);
  const bool sound = split.Check_Edges();
  if (sound) {
    // Every edge on a face: none is free and no vertex is marked.
    if (split.Check_Faces() == m->pfEdgeCount) return split.Tell_Sound();
    // The free edges marked 1 for the steps below.
    if (split.bits) {
      const auto edgesNow = split.w.Now();
      for (int i = 0; i < m->pfEdgeCount; ++i)
        if (tag_EDGE* e = edgesNow.E(i)) e->work = split.onFace[size_t(i) >> 6] >> (i & 63) & 1 ? 0 : 1;
    }
  } else {
    Drop_Bad_And_Mark_Free(core.Geometry(), split.w);
  }
  // Each free edge's vertex now holds its new index (0 upwards), -1 elsewhere.
  int freeEdges = 0, freeVerts = 0;
  Number_Free_Edges(split.w, &freeEdges, &freeVerts);
  if (freeEdges == 0 || freeVerts == 0) return sound && split.allFaces && freeEdges == 0;
  Keep_Free_Edges(core, split.w, layerName, freeVerts, freeEdges);
  if (core.errorCount) return false;
  Keep_Face_Edges(core, split.w);
  return false;
}

void TGeometryPart::pfData_To_No_3D(const char* layerName) { Split_Free_Edges(core, layerName); }

void TGeometryPart::Set_Surface3D_pfData(tag_DXF_DATA* chunk, tag_DXF_LAYER* layer, int byKey, int key) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!chunk || chunk->vertexs || chunk->edges || chunk->faces) return;
  if (!m->pfVertices || !m->pfEdges || !m->pfFaces) return;
  Work w{&core, m};
  auto selected = [&](const tag_CONNECT* f) { return byKey ? f->groupKey == key : f->owner == layer; };
  m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
  w.Unmark_Vertices();
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = w.E(i)) e->work = -1;

  int faces = 0;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = w.F(i);
    if (!f || !selected(f)) continue;
    ++faces;
    tag_EDGE* e[3];
    int c[3] = {-1, -1, -1};
    bool ok = w.Edges(f, e);
    if (ok) Work::Corners(e, c);
    ok = ok && w.V(c[0]) && w.V(c[1]) && w.V(c[2]) && c[0] != c[1] && c[1] != c[2] && c[0] != c[2];
    if (ok) {
      for (auto* x : e) x->work = 1;
      for (int k = 0; k < 3; ++k) w.V(c[k])->work = 1;
    } else {
      Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
    }
  }
  const int verts = w.Number_Marked_Vertices();
  int edges = 0;
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = w.E(i); e && e->work == 1) e->work = edges++;
  if (!verts || !edges || !faces) return;

  chunk->vertexCount = verts;
  chunk->edgeCount = edges;
  chunk->faceCount = faces;
  core.Storage().Alloc_Vertexs(chunk);
  if (!core.errorCount) core.Storage().Alloc_Edges(chunk);
  if (!core.errorCount) core.Storage().Alloc_Connects(chunk);
  if (core.errorCount) return;

  m->runVertexCount += w.Copy_Vertices(chunk, true);
  auto newVertex = [&w](int i) { tag_FVECTOR* v = w.V(i); return v ? v->work : -1; };
  for (int i = 0; i < m->pfEdgeCount; ++i) {
    tag_EDGE* e = w.E(i);
    if (!e || e->work < 0) continue;
    if (tag_EDGE* to = Get_Edge(chunk->edges, e->work)) {
      to->startVertex = newVertex(e->startVertex);
      to->endVertex = newVertex(e->endVertex);
      ++m->runEdgeCount;
    }
  }

  int next = 0;
  for (int i = 0; i < m->pfFaceCount; ++i)
    if (tag_CONNECT* f = w.F(i)) f->work = selected(f) ? next++ : -1;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = w.F(i);
    if (!f || f->work < 0) continue;
    if (f->quadMate) {
      tag_CONNECT* mate = w.F(f->quadMate - 1);
      f->quadMate = mate && mate->work >= 0 ? mate->work + 1 : 0;
    }
  }
  const bool cornerValues = Has_Face_Extras(m->pfFaces);
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = w.F(i);
    if (!f || f->work < 0) continue;
    tag_CONNECT* to = Get_Connect(chunk->faces, f->work);
    if (!to) continue;
    tag_EDGE* e[3];
    if (w.Edges(f, e))
      for (int k = 0; k < 3; ++k) to->edges[k] = e[k]->work;
    int nv[3] = {newVertex(f->verts[0]), newVertex(f->verts[1]), newVertex(f->verts[2])};
    if (nv[0] >= 0 && nv[1] >= 0 && nv[2] >= 0) {
      for (int k = 0; k < 3; ++k) to->verts[k] = nv[k];
      to->quadPart = f->quadPart;
      to->quadMate = f->quadMate;
      if (f->uvFlag) to->uvFlag = f->uvFlag;
      if (f->vColorFlag) to->vColorFlag = f->vColorFlag;
      if (cornerValues && (f->uvFlag || chunk->hasNormals || f->vColorFlag)) {
        const tag_FACE_EXTRA from = Face_Extra(m->pfFaces, i);
        if (f->uvFlag || chunk->hasNormals)
          if (tag_FACE_CORNERS* x = Face_Extra_Set(chunk->faces, f->work)) {
            if (f->uvFlag) std::memcpy(x->uv, from.uv, sizeof x->uv);
            if (chunk->hasNormals) std::memcpy(x->normals, from.normals, sizeof x->normals);
          }
        if (f->vColorFlag)
          if (tag_FACE_COLOURS* x = Face_Colours_Set(chunk->faces, f->work)) std::memcpy(*x, from.colors, sizeof from.colors);
      }
      to->tag = f->tag;
    } else {
      to->verts[0] = to->verts[1] = to->verts[2] = 0;
      to->uvFlag = 0;
    }
    ++m->runFaceCount;
  }

  // Take the selected faces out of the work data.
  int left = 0;
  for (int i = 0; i < m->pfFaceCount; ++i)
    if (tag_CONNECT* f = w.F(i)) f->work = selected(f) ? -1 : left++;
  if (left == 0) {
    core.Storage().Free_PF_Connects();
    return;
  }
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = w.F(i);
    if (!f || f->work < 0 || !f->quadMate) continue;
    tag_CONNECT* mate = w.F(f->quadMate - 1);
    f->quadMate = mate && mate->work >= 0 ? mate->work + 1 : 0;
  }
  Shrink_pfData_Connects(left);
}

bool Take_Whole_Surface3D_pfData(TVexaBase& core, tag_DXF_DATA* chunk, tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!chunk || chunk->vertexs || chunk->edges || chunk->faces) return false;
  if (!m->pfVertices || !m->pfEdges || !m->pfFaces || !m->pfVertexCount || !m->pfEdgeCount || !m->pfFaceCount)
    return false;
  Work w{&core, m};
  const auto now = w.Now();
  w.Unmark_Vertices();
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = now.E(i)) e->work = -1;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = now.F(i);
    tag_EDGE* e[3];
    if (!f || f->owner != layer || !now.Edges(f, e)) return false;
    int c[3];
    Work::Corners(e, c);
    if (!now.V(c[0]) || !now.V(c[1]) || !now.V(c[2]) || c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) return false;
    // The copy would number the corners from the edges; the face's own list must agree.
    for (int k = 0; k < 3; ++k)
      if (f->verts[k] < 0 || f->verts[k] >= m->pfVertexCount || !now.V(f->verts[k])) return false;
    for (auto* x : e) x->work = 1;
    for (int k = 0; k < 3; ++k) now.V(c[k])->work = 1;
  }
  for (int i = 0; i < m->pfVertexCount; ++i)
    if (tag_FVECTOR* v = now.V(i); !v || v->work != 1) return false;
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = now.E(i); !e || e->work != 1) return false;

  // Every index maps to itself: each record keeps what the copy would take
  // (its auxiliary triple stays beside it) and loses the rest.
  for (int i = 0; i < m->pfVertexCount; ++i) {
    tag_FVECTOR* v = now.V(i);
    tag_FVECTOR to{};
    to.x = v->x, to.y = v->y, to.z = v->z;
    *v = to;
  }
  for (int i = 0; i < m->pfEdgeCount; ++i) {
    tag_EDGE* e = now.E(i);
    tag_EDGE to{};
    to.startVertex = e->startVertex, to.endVertex = e->endVertex;
    *e = to;
  }
  const bool cornerValues = Has_Face_Extras(m->pfFaces);
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = now.F(i);
    tag_CONNECT to{};
    for (int k = 0; k < 3; ++k) to.edges[k] = f->edges[k], to.verts[k] = f->verts[k];
    to.quadPart = f->quadPart;
    to.quadMate = f->quadMate >= 1 && f->quadMate <= m->pfFaceCount ? f->quadMate : 0;
    to.uvFlag = f->uvFlag;
    to.vColorFlag = f->vColorFlag;
    to.tag = f->tag;
    *f = to;
    if (cornerValues) {
      if (tag_FACE_CORNERS* x = Face_Extra_Set(m->pfFaces, i)) {
        if (!f->uvFlag) std::memset(x->uv, 0, sizeof x->uv);
        if (!chunk->hasNormals) std::memset(x->normals, 0, sizeof x->normals);
      }
      if (!f->vColorFlag && Has_Face_Colours(m->pfFaces))
        if (tag_FACE_COLOURS* x = Face_Colours_Set(m->pfFaces, i)) std::memset(*x, 0, sizeof *x);
    }
  }
  chunk->vertexs = std::exchange(m->pfVertices, nullptr);
  chunk->vertexCount = std::exchange(m->pfVertexCount, 0);
  chunk->vertexSize = std::exchange(m->pfVertexSize, 0);
  chunk->edges = std::exchange(m->pfEdges, nullptr);
  chunk->edgeCount = std::exchange(m->pfEdgeCount, 0);
  chunk->edgeSize = std::exchange(m->pfEdgeSize, 0);
  chunk->faces = std::exchange(m->pfFaces, nullptr);
  chunk->faceCount = std::exchange(m->pfFaceCount, 0);
  chunk->faceSize = std::exchange(m->pfFaceSize, 0);
  m->pfTriangleCount = m->pfQuadCount = 0;
  m->runVertexCount = chunk->vertexCount;
  m->runEdgeCount = chunk->edgeCount;
  m->runFaceCount = chunk->faceCount;
  return true;
}

void TGeometryPart::Set_SurfaceCloud_pfData(tag_DXF_LAYER* layer, int* pointIndexes, tag_DXF_LAYER** pointLayers,
                                        int pointCount) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!layer || !m->pfVertices || !pointIndexes || !pointLayers || pointCount <= 0) return;
  Work w{&core, m};
  m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
  w.Unmark_Vertices();
  for (int i = 0; i < pointCount; ++i)
    if (pointLayers[i] == layer)
      if (tag_FVECTOR* v = w.V(pointIndexes[i])) v->work = 1;
  const int count = w.Number_Marked_Vertices();
  if (!count) return;
  tag_DXF_DATA* chunk = w.New_Chunk(layer);
  if (!chunk) return;
  chunk->vertexCount = count;
  core.Storage().Alloc_Vertexs(chunk);
  if (core.errorCount) return;
  m->runVertexCount += w.Copy_Vertices(chunk, false);
}

void TGeometryPart::Set_Surface2D_pfData(tag_DXF_LAYER* layer, tag_DXF_LAYER** edgeLayers) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!layer || !m->pfVertices || !m->pfEdges || !edgeLayers) return;
  Work w{&core, m};
  m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
  w.Unmark_Vertices();
  for (int i = 0; i < m->pfEdgeCount; ++i)
    if (tag_EDGE* e = w.E(i)) e->work = edgeLayers[i] == layer ? 1 : -1;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = w.F(i);
    tag_EDGE* e[3];
    if (!f || f->owner != layer || !w.Edges(f, e)) continue;
    int c[3];
    Work::Corners(e, c);
    if (c[0] != c[1] && c[1] != c[2] && c[0] != c[2])
      for (auto* x : e) x->work = -1;
  }
  int edges = 0;
  for (int i = 0; i < m->pfEdgeCount; ++i) {
    tag_EDGE* e = w.E(i);
    if (!e || e->work != 1) continue;
    e->work = edges++;
    if (tag_FVECTOR* v = w.V(e->startVertex)) v->work = 1;
    if (tag_FVECTOR* v = w.V(e->endVertex)) v->work = 1;
  }
  const int verts = w.Number_Marked_Vertices();
  if (!edges || !verts) return;
  tag_DXF_DATA* chunk = w.New_Chunk(layer);
  if (!chunk) return;
  chunk->vertexCount = verts;
  chunk->edgeCount = edges;
  core.Storage().Alloc_Vertexs(chunk);
  if (!core.errorCount) core.Storage().Alloc_Edges(chunk);
  if (core.errorCount) return;
  m->runVertexCount += w.Copy_Vertices(chunk, false);
  for (int i = 0; i < m->pfEdgeCount; ++i) {
    tag_EDGE* e = w.E(i);
    if (!e || e->work < 0 || edgeLayers[i] != layer) continue;
    tag_FVECTOR* a = w.V(e->startVertex);
    tag_FVECTOR* b = w.V(e->endVertex);
    tag_EDGE* to = Get_Edge(chunk->edges, e->work);
    if (!to || !a || !b) continue;
    to->startVertex = a->work;
    to->endVertex = b->work;
    ++m->runEdgeCount;
  }
}

void TGeometryPart::Divide_DXF_Data(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->layer || !chunk->vertexs || !chunk->edges || !chunk->faces) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (chunk->undoVertexs) core.Storage().Free_UndoVertexs(chunk);
  bool mixed = false;
  for (int i = 0; i < chunk->faceCount; ++i)
    if (tag_CONNECT* f = Get_Connect(chunk->faces, i)) {
      if (!f->owner) f->owner = chunk->layer;
      if (f->owner != chunk->layer) mixed = true;
    }
  if (!mixed) return;

  core.Storage().Clear_PF_Data();
  Lend_Chunk_To_pfData(chunk);
  Remove_Bad_pfData();

  Work w{&core, m};
  for (;;) {
    tag_DXF_LAYER* other = nullptr;
    for (int i = 0; i < m->pfFaceCount && !other; ++i)
      if (tag_CONNECT* f = w.F(i); f && f->owner != chunk->layer) other = f->owner;
    if (!other || !m->pfFaces) break;
    tag_DXF_DATA* part = core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
    if (!part) break;
    part->hasNormals = chunk->hasNormals;
    part->layer = other;
    int before = m->pfFaceCount;
    Set_Surface3D_pfData(part, other, 0, 0);
    // Faces that could not be moved out are dropped, so the split always ends.
    if (m->pfFaces && m->pfFaceCount == before) {
      int left = 0;
      for (int i = 0; i < m->pfFaceCount; ++i)
        if (tag_CONNECT* f = w.F(i)) f->work = f->owner == other ? -1 : left++;
      if (left == 0) {
        core.Storage().Free_PF_Connects();
      } else {
        for (int i = 0; i < m->pfFaceCount; ++i)
          if (tag_CONNECT* f = w.F(i); f && f->work >= 0 && f->quadMate) {
            tag_CONNECT* mate = w.F(f->quadMate - 1);
            f->quadMate = mate && mate->work >= 0 ? mate->work + 1 : 0;
          }
        Shrink_pfData_Connects(left);
      }
    }
    if (!part->vertexs) m->firstDXF = core.Storage().Free_One_DXF_Data(part, m->firstDXF);
    if (core.errorCount) break;
  }
  Set_Surface3D_pfData(chunk, chunk->layer, 0, 0);
  core.Storage().Clear_PF_Data();
}

namespace {
// The arrays of a chunk or of the poly-face work data, with their sizes and
// counts, as one set of places.
struct MeshArrays {
  tag_FVECTORS*& vertices;
  tag_EDGES*& edges;
  tag_CONNECTS*& faces;
  int32_t &vertexSize, &edgeSize, &faceSize;
  int32_t &vertexCount, &edgeCount, &faceCount;
  int32_t &triangleCount, &quadCount;
};

MeshArrays Chunk_Arrays(tag_DXF_DATA* c) {
  return {c->vertexs,    c->edges,     c->faces,     c->vertexSize,    c->edgeSize, c->faceSize,
          c->vertexCount, c->edgeCount, c->faceCount, c->triangleCount, c->quadCount};
}

MeshArrays Work_Arrays(tag_OBJECT_DATA* m) {
  return {m->pfVertices,    m->pfEdges,     m->pfFaces,     m->pfVertexSize,    m->pfEdgeSize, m->pfFaceSize,
          m->pfVertexCount, m->pfEdgeCount, m->pfFaceCount, m->pfTriangleCount, m->pfQuadCount};
}

// Moves the arrays over and leaves the source empty; nothing is copied.
void Move_Arrays(MeshArrays from, MeshArrays to) {
  to.vertices = std::exchange(from.vertices, nullptr);
  to.edges = std::exchange(from.edges, nullptr);
  to.faces = std::exchange(from.faces, nullptr);
  to.vertexSize = std::exchange(from.vertexSize, 0);
  to.edgeSize = std::exchange(from.edgeSize, 0);
  to.faceSize = std::exchange(from.faceSize, 0);
  to.vertexCount = std::exchange(from.vertexCount, 0);
  to.edgeCount = std::exchange(from.edgeCount, 0);
  to.faceCount = std::exchange(from.faceCount, 0);
  to.triangleCount = std::exchange(from.triangleCount, 0);
  to.quadCount = std::exchange(from.quadCount, 0);
}
}  // namespace

// A chunk's arrays, with their sizes and counts, move to the poly-face work
// data and back; the work data is empty before and after.
void TGeometryPart::Lend_Chunk_To_pfData(tag_DXF_DATA* chunk) {
  Move_Arrays(Chunk_Arrays(chunk), Work_Arrays(core.currentModel));
}

void TGeometryPart::Return_pfData_To_Chunk(tag_DXF_DATA* chunk) {
  Move_Arrays(Work_Arrays(core.currentModel), Chunk_Arrays(chunk));
}
