// The faces of a traced picture's outlines. A photograph's outlines are
// hundreds of thousands of small polygons, most of them quadrilaterals:
// each triangle and quadrilateral is divided by the polygon builder's own
// steps (its boundary edges, then its diagonal and two triangles) in work
// arrays set up once, and the faced outline takes the records the builder's
// chunk copy would give it: the faces in order, and the edges and corners
// they use, each in its order. A simple outline of up to kMostCorners
// corners, whose corners lie on whole pixel corners, is cut into triangles
// ear by ear in the same records (the builder's general way costs more
// than all the rest of such an outline). Any other outline goes through
// Divide_Polygon as it stands, and its faces are checked against it
// (bitmap_cover.cpp).
#include "extrude/bitmap_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "extrude/tmold.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {
constexpr int kMostCorners = TOutlineFaces::kMostCorners, kBuilderCorners = 4;
// The edges the builder gives a triangle or quadrilateral room for, and its faces.
constexpr int Edges_For(int n) { return n == 3 ? 3 : 5; }
constexpr int Faces_For(int n) { return n - 2; }

bool Same_Place(const tag_POYNT& a, const tag_POYNT& b) {
  return std::fabs(a.x - b.x) <= 1e-12 && std::fabs(a.y - b.y) <= 1e-12 && std::fabs(a.z - b.z) <= 1e-12;
}
}  // namespace

TOutlineFaces::TOutlineFaces(TVexaBase& v, bool arranged) : v_(v), arranged_(arranged) {}

TOutlineFaces::~TOutlineFaces() { Release(); }

bool TOutlineFaces::Ready() {
  if (ready_) return true;
  tag_OBJECT_DATA* m = v_.currentModel;
  // The sizes the builder gives one polygon of four corners.
  keptLws_ = m->lws;
  m->lws = {};
  m->lws.maxPoints = kBuilderCorners, m->lws.maxEdges = Edges_For(kBuilderCorners);
  m->lws.maxFaces = Faces_For(kBuilderCorners);
  v_.Storage().Alloc_LW_Special();
  m->polyVertexCount = kBuilderCorners;
  v_.Storage().Alloc_polyVertexs();
  m->pfVertexCount = kBuilderCorners, m->pfEdgeCount = Edges_For(kBuilderCorners), m->pfFaceCount = Faces_For(kBuilderCorners);
  v_.Storage().Alloc_PF_Vertexs();
  v_.Storage().Alloc_PF_Edges();
  v_.Storage().Alloc_PF_Connects();
  ready_ = true;
  if (v_.errorCount || !m->lws.vv || !m->polyVertexs || !m->pfVertices || !m->pfEdges || !m->pfFaces) {
    Release();
    return false;
  }
  polygon_ = {};
  polygon_.points = points_;
  for (uint32_t i = 0; i < kBuilderCorners; ++i) points_[i] = i;
  return true;
}

void TOutlineFaces::Release() {
  if (!ready_) return;
  tag_OBJECT_DATA* m = v_.currentModel;
  v_.Storage().Clear_PF_Data();
  v_.Storage().Free_polyVertexs();
  v_.Storage().Free_LW_Special();
  m->lws = keptLws_;
  ready_ = false;
}

void TOutlineFaces::Face(tag_DXF_DATA* chunk) {
  if (!chunk || chunk->faces || chunk->faceCount > 0) return;
  if (chunk->vertexCount > 4 ? Face_By_Ears(chunk) : Face_Small(chunk)) return;
  // The builder's own set-up, which uses the same work arrays.
  Release();
  std::vector<int64_t> corners;
  const bool whole = Whole_Corners(chunk, &corners);
  if (v_.Edit().Divide_Polygon(chunk)) Sides_First(chunk);
  if (whole && v_.errorCount == 0 && v_.viewAbort == 0) Mend_Division(chunk, corners);
}

// The extrusion walls a faced outline along its first edges that are each
// on one face. A large ring's division leaves a side run both ways (a
// bridge to a joined hole, two sides of a crack) in its place among the
// sides, as one edge on two faces: the walls then stopped there, or ran
// past the sides, and the solid was open. The edges on one face go first,
// in their order.
void TOutlineFaces::Sides_First(tag_DXF_DATA* chunk) {
  const int E = chunk->edgeCount;
  if (!chunk->edges || !chunk->faces || E <= 0) return;
  const auto F = Paged_At<tag_CONNECTS>{chunk->faces, chunk->faceCount}.Now();
  std::vector<uint8_t> uses(static_cast<size_t>(E), 0);
  for (int i = 0; i < chunk->faceCount; ++i)
    for (int e : F(i)->edges)
      if (e >= 0 && e < E && uses[size_t(e)] < 2) ++uses[size_t(e)];
  int lead = 0;
  while (lead < E && uses[size_t(lead)] == 1) ++lead;
  int sides = lead;
  for (int e = lead; e < E; ++e) sides += uses[size_t(e)] == 1 ? 1 : 0;
  if (sides == lead) return;
  std::vector<int> to(static_cast<size_t>(E));
  int next = 0;
  for (int e = 0; e < E; ++e)
    if (uses[size_t(e)] == 1) to[size_t(e)] = next++;
  for (int e = 0; e < E; ++e)
    if (uses[size_t(e)] != 1) to[size_t(e)] = next++;
  const auto Ed = Paged_At<tag_EDGES>{chunk->edges, E}.Now();
  std::vector<tag_EDGE> kept(static_cast<size_t>(E));
  for (int e = 0; e < E; ++e) kept[size_t(e)] = *Ed(e);
  for (int e = 0; e < E; ++e) *Ed(to[size_t(e)]) = kept[size_t(e)];
  for (int i = 0; i < chunk->faceCount; ++i)
    for (int& e : F(i)->edges)
      if (e >= 0 && e < E) e = to[size_t(e)];
}

bool TOutlineFaces::Face_Small(tag_DXF_DATA* chunk) {
  const int n = chunk->vertexCount;
  if (n < 3 || n > kBuilderCorners || !chunk->vertexs || v_.errorCount || v_.viewAbort || !Ready()) return false;
  tag_OBJECT_DATA* m = v_.currentModel;
  const auto In = Paged_At<tag_FVECTORS>{chunk->vertexs, n}.Now();
  for (int i = 0; i < n; ++i) m->polyVertexs[i] = {In(i)->x, In(i)->y, In(i)->z};
  // Coincident neighbours make the builder drop a corner: not served here.
  for (int i = 1; i < n; ++i)
    if (Same_Place(m->polyVertexs[i], m->polyVertexs[i - 1])) return false;
  // The work arrays as the builder sizes them for this polygon, fresh: the
  // corners' places, nothing else.
  m->pfVertexCount = n, m->pfEdgeCount = Edges_For(n), m->pfFaceCount = Faces_For(n);
  m->polyVertexCount = n;
  const auto V = Paged_At<tag_FVECTORS>{m->pfVertices, m->pfVertexCount}.Now();
  const auto E = Paged_At<tag_EDGES>{m->pfEdges, m->pfEdgeCount}.Now();
  const auto F = Paged_At<tag_CONNECTS>{m->pfFaces, m->pfFaceCount}.Now();
  for (int i = 0; i < n; ++i) {
    *V(i) = tag_FVECTOR{};
    V(i)->x = m->polyVertexs[i].x, V(i)->y = m->polyVertexs[i].y, V(i)->z = m->polyVertexs[i].z;
  }
  for (int i = 0; i < m->pfEdgeCount; ++i) *E(i) = tag_EDGE{};
  for (int i = 0; i < m->pfFaceCount; ++i) *F(i) = tag_CONNECT{};
  m->runEdgeCount = m->runFaceCount = 0;
  polygon_.pointCount = n;
  const int edges = v_.Geometry().Examine_LW_Surface(&polygon_, 0);
  // A polygon the builder could not divide whole takes its own way.
  if (v_.errorCount || edges > m->pfEdgeCount || m->runFaceCount != m->pfFaceCount) return false;

  // As the copy into a chunk numbers them: the edges the faces use and
  // their corners, each in its order. A face without three edges and
  // corners of its own takes the builder's way.
  int edgeAt[Edges_For(kBuilderCorners)], cornerAt[kBuilderCorners];
  for (int i = 0; i < edges; ++i) edgeAt[i] = -1;
  for (int i = 0; i < n; ++i) cornerAt[i] = -1;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    const tag_CONNECT* f = F(i);
    int c[3];
    for (int k = 0; k < 3; ++k) {
      if (f->edges[k] < 0 || f->edges[k] >= edges || f->verts[k] < 0 || f->verts[k] >= n) return false;
      edgeAt[f->edges[k]] = 0;
      c[k] = f->verts[k];
    }
    if (f->edges[0] == f->edges[1] || f->edges[1] == f->edges[2] || f->edges[0] == f->edges[2] || c[0] == c[1] ||
        c[1] == c[2] || c[0] == c[2])
      return false;
    for (int k = 0; k < 3; ++k) {
      const tag_EDGE* e = E(f->edges[k]);
      if (e->startVertex < 0 || e->startVertex >= n || e->endVertex < 0 || e->endVertex >= n) return false;
      cornerAt[e->startVertex] = cornerAt[e->endVertex] = 0;
    }
  }
  int usedEdges = 0, usedCorners = 0;
  for (int i = 0; i < edges; ++i)
    if (edgeAt[i] == 0) edgeAt[i] = usedEdges++;
  for (int i = 0; i < n; ++i)
    if (cornerAt[i] == 0) cornerAt[i] = usedCorners++;
  for (int i = 0; i < m->pfFaceCount; ++i)
    for (int k = 0; k < 3; ++k)
      if (cornerAt[F(i)->verts[k]] < 0) return false;

  tag_FVECTORS* vs = v_.Storage().Alloc_Vertex_Array(usedCorners);
  tag_EDGES* es = vs ? v_.Storage().Alloc_Edge_Array(usedEdges) : nullptr;
  tag_CONNECTS* fs = es ? v_.Storage().Alloc_Connect_Array(m->pfFaceCount) : nullptr;
  if (!fs) {
    v_.Storage().Free_Vertex_Array(vs);
    v_.Storage().Free_Edge_Array(es);
    return false;
  }
  for (int i = 0; i < n; ++i)
    if (cornerAt[i] >= 0) {
      tag_FVECTOR* to = Get_Vertex(vs, cornerAt[i]);
      to->x = V(i)->x, to->y = V(i)->y, to->z = V(i)->z;
    }
  for (int i = 0; i < edges; ++i)
    if (edgeAt[i] >= 0) {
      tag_EDGE* to = Get_Edge(es, edgeAt[i]);
      to->startVertex = cornerAt[E(i)->startVertex], to->endVertex = cornerAt[E(i)->endVertex];
    }
  for (int i = 0; i < m->pfFaceCount; ++i) {
    const tag_CONNECT* f = F(i);
    tag_CONNECT* to = Get_Connect(fs, i);
    for (int k = 0; k < 3; ++k) to->edges[k] = edgeAt[f->edges[k]], to->verts[k] = cornerAt[f->verts[k]];
    to->quadPart = f->quadPart;
    to->quadMate = f->quadMate;
    to->tag = f->tag;
  }
  Take_Records(chunk, vs, usedCorners, es, usedEdges, fs, m->pfFaceCount);
  return true;
}

void TOutlineFaces::Take_Records(tag_DXF_DATA* chunk, tag_FVECTORS* vs, int vertices, tag_EDGES* es, int edges,
                                 tag_CONNECTS* fs, int faces) {
  v_.Storage().Free_Vertexs(chunk);
  v_.Storage().Free_Edges(chunk);
  chunk->entityType = 0;
  chunk->vertexs = vs, chunk->vertexCount = chunk->vertexSize = vertices;
  chunk->edges = es, chunk->edgeCount = chunk->edgeSize = edges;
  chunk->faces = fs, chunk->faceCount = chunk->faceSize = faces;
  chunk->triangleCount = chunk->quadCount = 0;
  if (chunk->layer) chunk->layer->used = 1;
  if (!arranged_) return;
  v_.View().aka_Set_Surface_Maximums(chunk);
  v_.View().aka_Arrange_Surface(chunk);
}

namespace {
int64_t Turn(const int64_t* x, const int64_t* y, int a, int b, int c) {
  return (x[b] - x[a]) * (y[c] - y[a]) - (y[b] - y[a]) * (x[c] - x[a]);
}

// Whether sides ab and cd have a point in common.
bool Sides_Meet(const int64_t* x, const int64_t* y, int a, int b, int c, int d) {
  const int64_t o1 = Turn(x, y, a, b, c), o2 = Turn(x, y, a, b, d);
  if (o1 == 0 && o2 == 0) {
    const bool byX = x[a] != x[b];
    const int64_t* t = byX ? x : y;
    return std::max(std::min(t[a], t[b]), std::min(t[c], t[d])) <= std::min(std::max(t[a], t[b]), std::max(t[c], t[d]));
  }
  const int64_t o3 = Turn(x, y, c, d, a), o4 = Turn(x, y, c, d, b);
  return !((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0) || (o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0));
}
}  // namespace

bool TOutlineFaces::Face_By_Ears(tag_DXF_DATA* chunk) {
  const int n = chunk->vertexCount;
  if (n < 5 || n > kMostCorners || !chunk->vertexs || v_.errorCount || v_.viewAbort) return false;
  const auto In = Paged_At<tag_FVECTORS>{chunk->vertexs, n}.Now();
  int64_t x[kMostCorners], y[kMostCorners];
  for (int i = 0; i < n; ++i) {
    const tag_FVECTOR* p = In(i);
    x[i] = int64_t(p->x), y[i] = int64_t(p->y);
    if (double(x[i]) != p->x || double(y[i]) != p->y || p->z != 0) return false;
  }
  // Simple and counter-clockwise as traced: no corner twice (a hole joined
  // by a bridge passes two twice), no side crossing another.
  int64_t twiceArea = 0;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    twiceArea += x[i] * y[j] - x[j] * y[i];
    for (int k = i + 1; k < n; ++k)
      if (x[i] == x[k] && y[i] == y[k]) return false;
  }
  if (twiceArea <= 0) return false;
  for (int i = 0; i + 2 < n; ++i)
    for (int k = i + 2; k < n; ++k)
      if (!(i == 0 && k == n - 1) && Sides_Meet(x, y, i, i + 1, k, k + 1 < n ? k + 1 : 0)) return false;
  // The sides are edges 0 to n - 1, side k from corner k to k + 1; each
  // ear cut adds its diagonal. A face's edge k joins its corners k and k + 1.
  int ring[kMostCorners], faceCorners[kMostCorners - 2][3], diagonal[kMostCorners - 3][2];
  for (int i = 0; i < n; ++i) ring[i] = i;
  int left = n, faces = 0, diagonals = 0;
  auto edgeOf = [&](int a, int b) {
    if (b == (a + 1) % n) return a;
    if (a == (b + 1) % n) return b;
    for (int d = 0; d < diagonals; ++d)
      if ((diagonal[d][0] == a && diagonal[d][1] == b) || (diagonal[d][0] == b && diagonal[d][1] == a)) return n + d;
    return -1;
  };
  while (left > 3) {
    int ear = -1;
    for (int t = 0; t < left && ear < 0; ++t) {
      const int a = ring[(t + left - 1) % left], b = ring[t], c = ring[(t + 1) % left];
      if (Turn(x, y, a, b, c) <= 0) continue;
      // No other corner inside the ear or on its sides, the new diagonal's included.
      bool clear = true;
      for (int u = 0; u < left && clear; ++u) {
        const int p = ring[u];
        if (p == a || p == b || p == c) continue;
        clear = !(Turn(x, y, a, b, p) >= 0 && Turn(x, y, b, c, p) >= 0 && Turn(x, y, c, a, p) >= 0);
      }
      if (clear) ear = t;
    }
    if (ear < 0) return false;
    const int a = ring[(ear + left - 1) % left], b = ring[ear], c = ring[(ear + 1) % left];
    faceCorners[faces][0] = a, faceCorners[faces][1] = b, faceCorners[faces][2] = c;
    ++faces;
    diagonal[diagonals][0] = c, diagonal[diagonals][1] = a;
    ++diagonals;
    for (int t = ear; t + 1 < left; ++t) ring[t] = ring[t + 1];
    --left;
  }
  faceCorners[faces][0] = ring[0], faceCorners[faces][1] = ring[1], faceCorners[faces][2] = ring[2];
  ++faces;

  const int edges = n + diagonals;
  tag_FVECTORS* vs = v_.Storage().Alloc_Vertex_Array(n);
  tag_EDGES* es = vs ? v_.Storage().Alloc_Edge_Array(edges) : nullptr;
  tag_CONNECTS* fs = es ? v_.Storage().Alloc_Connect_Array(faces) : nullptr;
  if (!fs) {
    v_.Storage().Free_Vertex_Array(vs);
    v_.Storage().Free_Edge_Array(es);
    return false;
  }
  for (int i = 0; i < n; ++i) {
    tag_FVECTOR* to = Get_Vertex(vs, i);
    to->x = double(x[i]), to->y = double(y[i]);
  }
  for (int i = 0; i < n; ++i) {
    tag_EDGE* e = Get_Edge(es, i);
    e->startVertex = i, e->endVertex = i + 1 < n ? i + 1 : 0;
  }
  for (int d = 0; d < diagonals; ++d) {
    tag_EDGE* e = Get_Edge(es, n + d);
    e->startVertex = diagonal[d][0], e->endVertex = diagonal[d][1];
  }
  for (int f = 0; f < faces; ++f) {
    tag_CONNECT* to = Get_Connect(fs, f);
    for (int k = 0; k < 3; ++k) {
      to->verts[k] = faceCorners[f][k];
      to->edges[k] = edgeOf(faceCorners[f][k], faceCorners[f][(k + 1) % 3]);
    }
  }
  Take_Records(chunk, vs, n, es, edges, fs, faces);
  return true;
}
