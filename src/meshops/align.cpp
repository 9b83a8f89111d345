// Face edge order and surface alignment: side slot i of a face holds the edge
// from corner i to corner i + 1, and every face of a connected surface turns
// the same way, spread by a breadth-first walk over shared edges.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "meshops/meshops_part.h"
#include "meshops/work_list.h"
#include "model/chunk_walks.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/upcalls.h"

namespace {
bool Joins(const tag_EDGE* e, int a, int b) {
  return (e->startVertex == a && e->endVertex == b) || (e->startVertex == b && e->endVertex == a);
}

// Corner 0 and corner 2 of a per-corner attribute trade places.
template <class T, size_t N>
void Swap_Corners(T (&a)[3][N]) {
  for (size_t k = 0; k < N; ++k) std::swap(a[0][k], a[2][k]);
}

// The quad partner of a face, or null.
tag_CONNECT* Partner(TVexaBase*, tag_CONNECT* f, tag_DXF_DATA* c) {
  if (!f->quadPart || f->quadMate < 1 || f->quadMate > c->faceCount) return nullptr;
  return Paged_At<tag_CONNECTS>{c->faces, c->faceCount}(f->quadMate - 1);
}

// An edge of the chunk by index; null past its count.
// (the walks below visit every face's edges; the paged look-up is inlined)
tag_EDGE* Edge_At(TVexaBase*, tag_DXF_DATA* c, int i) { return Paged_At<tag_EDGES>{c->edges, c->edgeCount}(i); }
}  // namespace

TMeshopsPart::TMeshopsPart(TVexaBase& core) : core(core) {}

void TMeshopsPart::Check_Face_Edge_Vertex_Order(tag_CONNECT* face, tag_DXF_DATA* chunk) {
  if (!face || !chunk || !chunk->vertexs || !chunk->edges || !chunk->faces) return;
  const int copy[3] = {face->edges[0], face->edges[1], face->edges[2]};
  const int a = face->verts[0], b = face->verts[1], c = face->verts[2];
  for (int index : copy) {
    const tag_EDGE* e = Edge_At(&core, chunk, index);
    if (!e) continue;
    if (Joins(e, a, b))
      face->edges[0] = index;
    else if (Joins(e, b, c))
      face->edges[1] = index;
    else if (Joins(e, c, a))
      face->edges[2] = index;
  }
}

void TMeshopsPart::Check_AllFaces_Edge_Vertex_Order(tag_DXF_DATA* chunk) {
  for (tag_DXF_DATA* c = chunk; c; c = c->next) {
    if (!c->vertexs || !c->edges || !c->faces) continue;
    for (int i = 0; i < c->faceCount; ++i) Check_Face_Edge_Vertex_Order(Get_Connect(c->faces, i), c);
  }
}

void TVexaBase::Free_alignFaceList() {
  tag_OBJECT_DATA* m = currentModel;
  Model_Free(m->alignFaceList);
  m->alignFaceList = nullptr;
  m->alignFaceListSize = 0;
}

void TVexaBase::Free_alignEdgeConnectList() {
  tag_OBJECT_DATA* m = currentModel;
  Model_Free(m->alignEdgeConnectList);
  m->alignEdgeConnectList = nullptr;
  m->alignEdgeConnectListSize = 0;
}

void TMeshopsPart::Alloc_alignFaceList() {
  core.Free_alignFaceList();
  tag_OBJECT_DATA* m = core.currentModel;
  int size = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (Is_Mesh_Chunk(c)) size = std::max(size, c->faceCount);
  if (size <= 0) return;
  m->alignFaceList = Model_New<tag_CONNECT*>(size);
  if (m->alignFaceList)
    m->alignFaceListSize = size;
  else
    core.Display_OutOfMemory_Msg64("Align Face List", Model_ByteCount(size, sizeof(tag_CONNECT*)));
}

void TMeshopsPart::Alloc_alignEdgeConnectList() {
  core.Free_alignEdgeConnectList();
  tag_OBJECT_DATA* m = core.currentModel;
  int size = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (Is_Mesh_Chunk(c)) size = std::max(size, c->edgeCount);
  if (size <= 0) return;
  m->alignEdgeConnectList = Model_New<tag_EDGE_CONNECT_LIST>(size);
  if (m->alignEdgeConnectList)
    m->alignEdgeConnectListSize = size;
  else
    core.Display_OutOfMemory_Msg64("Align Edge Connect List", Model_ByteCount(size, sizeof(tag_EDGE_CONNECT_LIST)));
}

void TMeshopsPart::Reverse_Triangle(tag_CONNECT* face, tag_DXF_DATA* chunk, int reverse, int setEdgeDirections) {
  if (!face || !chunk) return;
  if (core.AreaUi().alignMode) core.currentModel->displayListsDirty = 1;
  tag_CONNECT* treated[2] = {face, chunk->faces ? Partner(&core, face, chunk) : nullptr};
  for (tag_CONNECT* f : treated) {
    if (!f) continue;
    f->work = 1;
    if (reverse) {
      std::swap(f->edges[0], f->edges[1]);
      std::swap(f->verts[0], f->verts[2]);
      if (Has_Face_Extras(chunk->faces))
        if (tag_FACE_CORNERS* x = Face_Extra_Set(chunk->faces, f)) {
          Swap_Corners(x->uv);
          Swap_Corners(x->normals);
          for (auto& n : x->normals)
            for (float& v : n) v = -v;
        }
      if (Has_Face_Colours(chunk->faces))
        if (tag_FACE_COLOURS* x = Face_Colours_Set(chunk->faces, f)) Swap_Corners(*x);
    }
    if (!setEdgeDirections || !chunk->edges) continue;
    const int a = f->verts[0], b = f->verts[1], c = f->verts[2];
    for (int index : f->edges) {
      tag_EDGE* e = Edge_At(&core, chunk, index);
      if (!e) continue;
      if (Joins(e, a, b))
        e->startVertex = a, e->endVertex = b;
      else if (Joins(e, b, c))
        e->startVertex = b, e->endVertex = c;
      else if (Joins(e, c, a))
        e->startVertex = c, e->endVertex = a;
      else
        continue;
      e->mark = 1;
    }
  }
}

void TMeshopsPart::Mark_Align_faceList(tag_CONNECT* face, tag_DXF_DATA* chunk, tag_EDGE_CONNECT_LIST* edgeFaces,
                                    tag_CONNECT** faceList, int* count) {
  if (!face || !chunk || !edgeFaces || !faceList || !count || face->work < 1) return;
  tag_CONNECT* treated[2] = {face, Partner(&core, face, chunk)};
  for (tag_CONNECT* f : treated) {
    if (!f) continue;
    for (int index : f->edges) {
      const tag_EDGE* e = Edge_At(&core, chunk, index);
      if (!e || e->work < 0 || e->work >= chunk->edgeCount) continue;
      const tag_EDGE_CONNECT_LIST& r = edgeFaces[e->work];
      if (r.face[2]) continue;  // never cross an edge of three or more faces
      for (int s = 0; s < 2; ++s) {
        tag_CONNECT* n = r.face[s];
        if (!n || n == f || n->work >= 0 || *count >= chunk->faceCount) continue;
        n->work = 0;
        faceList[(*count)++] = n;
      }
    }
  }
}

void TMeshopsPart::Align_Triangle(tag_DXF_DATA* chunk, tag_CONNECT* face, const tag_EDGE_CONNECT_LIST* edgeFaces) {
  if (!chunk || !face || !chunk->edges) return;
  tag_EDGE* e[3];
  for (int k = 0; k < 3; ++k)
    if (!(e[k] = Edge_At(&core, chunk, face->edges[k]))) return;
  // An edge of three or more faces, where solids touch, may have been run
  // by a face of the other solid: it tells nothing of this face's turn.
  auto shared = [&](const tag_EDGE* x) {
    return edgeFaces && x->work >= 0 && x->work < chunk->edgeCount && edgeFaces[x->work].face[2];
  };
  const tag_EDGE* fixed = nullptr;
  for (int pass = 0; pass < 2 && !fixed; ++pass)
    for (tag_EDGE* x : e)
      if (x->mark && (pass == 1 || !shared(x))) {
        fixed = x;
        break;
      }
  if (!fixed) return;
  // The neighbour ran this edge from F to T; this face agrees when it runs T to F.
  const int F = fixed->startVertex, T = fixed->endVertex;
  const int A = face->verts[0], B = face->verts[1], C = face->verts[2];
  int reverse;
  if ((A == T && B == F) || (B == T && C == F) || (C == T && A == F))
    reverse = 0;
  else if ((A == F && B == T) || (B == F && C == T) || (C == F && A == T))
    reverse = 1;
  else
    return;  // stays queued
  for (tag_EDGE* x : e) x->mark = 1;
  face->work = 1;
  Reverse_Triangle(face, chunk, reverse, kSetEdgeDirections);
}

void TMeshopsPart::Align_Surfaces(tag_DXF_DATA* chunk, int startFace, int fromStartFace, const TToolStatus& status) {
  if (!chunk || !chunk->faces) return;
  tag_OBJECT_DATA* m = core.currentModel;
  const int faceCount = chunk->faceCount, edgeCount = chunk->edgeCount;
  if (fromStartFace && (startFace < 0 || startFace >= faceCount)) return;
  const auto vertexAt = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
  const auto edgeAt = Paged_At<tag_EDGES>{chunk->edges, chunk->edgeCount}.Now();
  const auto faceAt = Paged_At<tag_CONNECTS>{chunk->faces, chunk->faceCount}.Now();
  for (int i = 0; i < chunk->vertexCount; ++i)
    if (tag_FVECTOR* v = vertexAt(i)) v->work = i;
  for (int i = 0; i < edgeCount; ++i)
    if (tag_EDGE* e = edgeAt(i)) e->work = i, e->mark = 0;
  for (int i = 0; i < faceCount; ++i)
    if (tag_CONNECT* f = faceAt(i)) f->work = -1;

  // The model's lists while the align mode keeps them and they are large
  // enough; otherwise a pair for this call alone.
  TWorkList<tag_CONNECT*> ownFaces;
  TWorkList<tag_EDGE_CONNECT_LIST> ownEdges;
  tag_CONNECT** faceList = m->alignFaceList;
  tag_EDGE_CONNECT_LIST* edgeFaces = m->alignEdgeConnectList;
  if (!faceList || !edgeFaces || m->alignFaceListSize < faceCount || m->alignEdgeConnectListSize < edgeCount) {
    ownFaces = TWorkList<tag_CONNECT*>(faceCount);
    if (!ownFaces) {
      core.Display_OutOfMemory_Msg64("Temp Face Pointer List", Model_ByteCount(faceCount, sizeof(tag_CONNECT*)));
      return;
    }
    ownEdges = TWorkList<tag_EDGE_CONNECT_LIST>(edgeCount);
    if (!ownEdges) {
      core.Display_OutOfMemory_Msg64("Temp Edge Connect List", Model_ByteCount(edgeCount, sizeof(tag_EDGE_CONNECT_LIST)));
      return;
    }
    faceList = ownFaces.get();
    edgeFaces = ownEdges.get();
  }
  // A fresh work list is already zero.
  if (edgeCount > 0 && !ownEdges) std::memset(edgeFaces, 0, sizeof(tag_EDGE_CONNECT_LIST) * size_t(edgeCount));
  // Every edge's work index is its own position now, so the lists are
  // reached by the faces' edge numbers without reading the edges.
  for (int i = 0; i < faceCount; ++i) {
    tag_CONNECT* f = faceAt(i);
    for (int k = 0; f && k < 3; ++k) {
      const int index = f->edges[k];
      if (edgeAt.block ? unsigned(index) < unsigned(edgeAt.n) : edgeAt(index) != nullptr)
        Enter_Edge_Face(&edgeFaces[index], f);
    }
  }

  // Seeds of the automatic mode: faces in the order of the mean y of their
  // corners, ties by index; a cursor passes over the aligned ones. A
  // connected surface needs only its lowest seed, so the faces are only
  // sorted when a first walk leaves some unaligned; those were never turned,
  // so their means are the ones the first pass saw.
  struct Seed {
    double meanY;
    int face;
  };
  auto seedOf = [&](int i, Seed* seed) {
    const tag_CONNECT* f = faceAt(i);
    if (!f) return false;
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      const tag_FVECTOR* p = vertexAt(f->verts[k]);
      if (!p) return false;
      sum += p->y;
    }
    const double mean = sum / 3;
    *seed = {std::isnan(mean) ? HUGE_VAL : mean, i};
    return true;
  };
  auto before = [](const Seed& a, const Seed& b) { return a.meanY < b.meanY || (a.meanY == b.meanY && a.face < b.face); };
  std::vector<Seed> seeds;
  size_t cursor = 0;
  bool firstWalk = true;
  if (!fromStartFace) status("Align Surface Normals");

  for (;;) {
    int count = 0;
    tag_CONNECT* start;
    if (!fromStartFace) {
      if (firstWalk) {
        Seed lowest{}, seed;
        bool any = false;
        for (int i = 0; i < faceCount; ++i)
          if (seedOf(i, &seed) && (!any || before(seed, lowest))) lowest = seed, any = true;
        if (!any) break;
        start = faceAt(lowest.face);
        firstWalk = false;
      } else {
        if (seeds.empty() && cursor == 0) {
          Seed seed;
          for (int i = 0; i < faceCount; ++i)
            if (const tag_CONNECT* f = faceAt(i); f && f->work < 1 && seedOf(i, &seed)) seeds.push_back(seed);
          std::sort(seeds.begin(), seeds.end(), before);
        }
        while (cursor < seeds.size() && faceAt(seeds[cursor].face)->work >= 1) ++cursor;
        if (cursor == seeds.size()) break;
        start = faceAt(seeds[cursor].face);
      }
      const tag_FVECTOR* A = Get_Vertex(chunk->vertexs, start->verts[0]);
      const tag_FVECTOR* B = Get_Vertex(chunk->vertexs, start->verts[1]);
      const tag_FVECTOR* C = Get_Vertex(chunk->vertexs, start->verts[2]);
      // n = (C - A) x (B - A): a seed facing up (or straight down the z axis) is turned.
      const double ux = C->x - A->x, uy = C->y - A->y, uz = C->z - A->z;
      const double vx = B->x - A->x, vy = B->y - A->y, vz = B->z - A->z;
      double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
      UnitVector(&nx, &ny, &nz);
      const int reverse = (nx == 0 && ny == 0 && nz < 0) || ny > 0;
      Reverse_Triangle(start, chunk, reverse, kSetEdgeDirections);
      Mark_Align_faceList(start, chunk, edgeFaces, faceList, &count);
      start->work = 1;
    } else {
      start = Get_Connect(chunk->faces, startFace);
      start->work = 1;
      Reverse_Triangle(start, chunk, kReverseTurn, kSetEdgeDirections);
      Mark_Align_faceList(start, chunk, edgeFaces, faceList, &count);
    }
    // The queue grows behind the walk. Its faces lie all over the arrays,
    // so each one's record, then its edges, are asked for a few turns ahead.
    constexpr int kAhead = 8;
    for (int q = 0; q < count; ++q) {
      if (q + kAhead < count) {
        const char* ahead = reinterpret_cast<const char*>(faceList[q + kAhead]);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + offsetof(tag_CONNECT, quadMate));
      }
      if (q + kAhead / 2 < count)
        for (int index : faceList[q + kAhead / 2]->edges)
          if (const tag_EDGE* e = edgeAt(index)) {
            __builtin_prefetch(e);
            __builtin_prefetch(&edgeFaces[index]);
          }
      tag_CONNECT* f = faceList[q];
      if (f->work > 0) continue;
      Align_Triangle(chunk, f, edgeFaces);
      Mark_Align_faceList(f, chunk, edgeFaces, faceList, &count);
    }
    if (fromStartFace) break;
  }
  if (!fromStartFace) status(nullptr);
}

void TMeshopsPart::Align_Reverse_Triangles(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->faces) return;
  // The second triangle of a quad turns with its first.
  for (int i = 0; i < chunk->faceCount; ++i)
    if (tag_CONNECT* f = Get_Connect(chunk->faces, i); f && f->quadPart != 2)
      Reverse_Triangle(f, chunk, kReverseTurn, kLeaveEdgeDirections);
}

void TMeshopsPart::Align_Selected_DXF_Data(const TToolStatus& status) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->alignLayer) return;
  core.SetCursor_ScreenBusy();
  For_Layer_Chunks(m, m->alignLayer, [&](tag_DXF_DATA* c) {
    if (!c->faces) return;
    Align_Surfaces(c, 1, 0, status);
    upcall::aka_Set_Surface_Maximums(core, c);
    upcall::aka_Arrange_Surface(core, c);
  });
  core.SetCursor_ScreenDefault();
}

void TMeshopsPart::Align_Reverse_Selected() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->alignLayer) return;
  core.SetCursor_ScreenBusy();
  For_Layer_Chunks(m, m->alignLayer, [&](tag_DXF_DATA* c) {
    if (c->faces) Align_Reverse_Triangles(c);
  });
  core.SetCursor_ScreenDefault();
}

void TMeshopsPart::Reset_Surfaces(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  const int alignMode = core.AreaUi().alignMode;
  const bool triangleTool = m->triangleToolMode == kTriangleToolCopy || m->triangleToolMode == kTriangleToolDelete ||
                            m->triangleToolMode == kTriangleToolFracture ||
                            m->triangleToolMode == kTriangleToolRelocate;
  core.SetCursor_ScreenBusy();
  m->pickedChunk = nullptr;
  m->pickedFace = -1;
  auto found = [&] {
    return m->pickedChunk && m->pickedChunk->faces && m->pickedFace >= 0 && m->pickedFace < m->pickedChunk->faceCount;
  };
  for (tag_DXF_LAYER* l = m->firstLayer; l && !found(); l = l->next) {
    const bool candidate = (alignMode && (l == m->alignLayer || m->alignShowAllLayers)) ||
                           (triangleTool && l == m->triangleLayer);
    if (candidate && l->display) upcall::Find_Triangle(core, l, x, y);
  }
  if (found()) {
    tag_DXF_DATA* c = m->pickedChunk;
    if (alignMode) {
      if (m->alignFlipOne)
        Reverse_Triangle(Get_Connect(c->faces, m->pickedFace), c, kReverseTurn, kSetEdgeDirections);
      else
        Align_Surfaces(c, m->pickedFace, 1);
      upcall::aka_Set_Surface_Maximums(core, c);
      upcall::aka_Arrange_Surface(core, c);
      upcall::aka_Draw_Surfaces(core);
    } else if (triangleTool) {
      if (core.shiftHeld)
        upcall::TriSpecial_Reset_Siblings(core, m->pickedFace, c);
      else
        upcall::TriSpecial_Reset_One(core, m->pickedFace, c);
      upcall::aka_Draw_Surfaces(core);
    } else {
      upcall::aka_Draw_Surfaces(core);
    }
  }
  core.SetCursor_ScreenDefault();
}
