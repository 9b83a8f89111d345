// Outline point reduction: points on, or nearly on, the line through their
// neighbours go, the angle tolerance loosened pass by pass for short spans
// only, so that corners stay and long gentle curves keep their shape.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

// Angle limit of a pass: points whose angle is above it go. Short chords
// (squared length below the square of fraction x size) are judged looser.
struct PassLimit {
  double shortLimit, fraction;
};
constexpr double kLongLimit = 179;
constexpr PassLimit kPassLimits[7] = {{kLongLimit, 0}, {178, 0.2}, {177, 0.11}, {174, 0.06},
                                      {170, 0.03}, {168, 0.02}, {160, 0.01}};

// Whether the edges form one chain 0-1-...-(n-1), closed or open; the order
// of an edge's two ends does not matter.
bool Chain_Of(tag_DXF_DATA* c, int n, bool* closed) {
  const int e = c->edgeCount;
  if (n < 3 || (e != n && e != n - 1)) return false;
  std::vector<int> touches(size_t(n), 0);
  for (int i = 0; i < e; ++i) {
    const tag_EDGE* edge = Get_Edge(c->edges, i);
    if (!edge) return false;
    const int lo = std::min(edge->startVertex, edge->endVertex), hi = std::max(edge->startVertex, edge->endVertex);
    if (lo < 0 || hi >= n) return false;
    if (hi != lo + 1 && !(lo == 0 && hi == n - 1)) return false;
    ++touches[size_t(lo)], ++touches[size_t(hi)];
  }
  for (int i = 1; i < n - 1; ++i)
    if (touches[size_t(i)] != 2) return false;
  if (e == n && touches[0] == 2 && touches[size_t(n - 1)] == 2) {
    *closed = true;
    return true;
  }
  if (touches[0] == 1 && touches[size_t(n - 1)] == 1) {
    *closed = false;
    return true;
  }
  return false;
}

// Moves the kept records of an array to its front, in order, and clears the rest.
void Compact(tag_FVECTORS* array, const std::vector<char>& keep) {
  const int n = int(keep.size());
  int to = 0;
  for (int i = 0; i < n; ++i) {
    if (!keep[size_t(i)]) continue;
    if (to != i) {
      tag_FVECTOR* a = Get_Vertex(array, to);
      tag_FVECTOR* b = Get_Vertex(array, i);
      if (a && b) *a = *b;
    }
    ++to;
  }
  for (int i = to; i < n; ++i)
    if (tag_FVECTOR* a = Get_Vertex(array, i)) std::memset(static_cast<void*>(a), 0, sizeof *a);
}

}  // namespace

void TRwdxf::Reduce_Outline_Points(tag_DXF_DATA* c, int noWeld) {
  TVexaBase& v = *vexa_;
  if (!c || !c->vertexs || !c->edges || c->faces || c->vertexCount < 3) return;
  // The weld frees an undo copy; it is lent out around the weld.
  tag_FVECTORS* undo = c->undoVertexs;
  const int undoCount = c->undoVertexCount, undoSize = c->undoVertexSize;
  c->undoVertexs = nullptr, c->undoVertexCount = c->undoVertexSize = 0;
  const int before = c->vertexCount;
  if (noWeld == 0) v.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
  c->undoVertexs = undo, c->undoVertexCount = undoCount, c->undoVertexSize = undoSize;
  if (undo && (c->vertexCount != before || c->vertexCount != c->undoVertexCount)) {
    v.Storage().Free_UndoVertexs(c);
    v.Storage().Alloc_and_Set_UndoVertexs(c);
  }
  const int n = c->vertexCount;
  bool closed = false;
  if (!c->vertexs || !c->edges || !Chain_Of(c, n, &closed)) return;

  std::vector<tag_POYNT> p(static_cast<size_t>(n));
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int i = 0; i < n; ++i) {
    const tag_FVECTOR* q = Get_Vertex(c->vertexs, i);
    if (!q) return;
    p[size_t(i)] = {q->x, q->y, q->z};
    const double xyz[3] = {q->x, q->y, q->z};
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], xyz[k]), hi[k] = std::max(hi[k], xyz[k]);
  }
  const double size = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});

  std::vector<char> keep(size_t(n), 1);
  int kept = n;
  auto next_kept = [&](int i) {
    for (int j = i + 1; j < n; ++j)
      if (keep[size_t(j)]) return j;
    return -1;
  };
  for (int pass = 0; pass < 14; ++pass) {
    const PassLimit& limit = kPassLimits[pass / 2];
    const double shortChord = limit.fraction * size;
    int i = 0, run = 0;
    while (i < (closed ? n - 1 : n - 2)) {
      const int b = next_kept(i);
      int cc = b < 0 ? -1 : next_kept(b);
      if (closed && b >= 0 && cc < 0) cc = 0;
      if (b < 0 || cc < 0) break;
      const tag_POYNT &A = p[size_t(i)], &B = p[size_t(b)], &C = p[size_t(cc)];
      tag_DVECTOR ba{A.x - B.x, A.y - B.y, A.z - B.z}, bc{C.x - B.x, C.y - B.y, C.z - B.z};
      const double theta = TGeometryPart::Angle_Between_DVectors(&ba, &bc);
      const double dx = C.x - A.x, dy = C.y - A.y, dz = C.z - A.z;
      const double chord = dx * dx + dy * dy + dz * dz;
      const double allowed = chord < shortChord * shortChord ? limit.shortLimit : kLongLimit;
      if (theta > allowed) {
        keep[size_t(b)] = 0;
        --kept;
        if (++run == 1) continue;
      }
      run = 0;
      const int a = next_kept(i);
      if (a < 0) break;
      i = a;
    }
  }
  if (kept >= n) return;

  if (c->undoVertexs && c->undoVertexCount == n) {
    Compact(c->undoVertexs, keep);
    c->undoVertexCount = kept;
  }
  Compact(c->vertexs, keep);
  c->vertexCount = kept;
  v.Storage().Free_Edges(c);
  c->edgeCount = closed ? kept : kept - 1;
  v.Storage().Alloc_Edges(c);
  if (!c->edges) {
    c->edgeCount = c->edgeSize = 0;
    return;
  }
  for (int i = 0; i < c->edgeCount; ++i) {
    tag_EDGE* e = Get_Edge(c->edges, i);
    if (!e) continue;
    std::memset(static_cast<void*>(e), 0, sizeof *e);
    e->startVertex = i;
    e->endVertex = i + 1 < kept ? i + 1 : 0;  // a closed outline's last edge comes back to 0
  }
}
