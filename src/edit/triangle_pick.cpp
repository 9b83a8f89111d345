// Triangle picking in the software view and the per-triangle tool states:
// 0 plain, 1 selected, 2 in the delete tool's undo buffer, 3 in the buffer
// and selected, 4 hidden.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "model/chunk_walks.h"
#include "model/paged.h"

namespace {
// The toggled state of a triangle: selected and plain swap, inside the undo
// buffer as outside; hidden stays.
int Toggled(int s) {
  switch (s) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    case 3: return 2;
    default: return s;
  }
}

// One corner after projection: whole pixel positions for the hit tests, with the depth kept as a
// double for interpolation.
struct Projected {
  int sx, sy;
  double depth;
};

// Depth of the triangle at pixel (x, y), or false when it has none there.
bool Depth_At(const Projected (&p)[3], int x, int y, double* depth) {
  // The lone corner on one side of the vertical line through x.
  int right = 0;
  // Counts the corners at or to the right of x. With all three there, no side passes to the left
  // of x and the pixel has no depth; otherwise one corner stands alone and the two sides leaving
  // it cross the vertical line.
  for (const Projected& c : p) right += c.sx < x ? 0 : 1;
  if (right == 3) return false;
  int lone;
  if (right == 1) {
    lone = p[0].sx >= x ? 0 : p[1].sx >= x ? 1 : 2;
  } else {
    lone = p[0].sx < x ? 0 : p[1].sx < x ? 1 : 2;
  }
  // Each of the two sides is cut at x and its depth and row are taken there. With the lone corner
  // at sx 10, depth 4, and the other end at sx 30, depth 8, x = 15 gives t = 0.25 and depth 5.
  const Projected& L = p[lone];
  double d[2], sy[2];
  for (int k = 0; k < 2; ++k) {
    const Projected& o = p[(lone + 1 + k) % 3];
    if (std::fabs(double(o.sx) - L.sx) < 1e-5) return false;
    const double t = (double(x) - L.sx) / (double(o.sx) - L.sx);
    d[k] = L.depth + t * (o.depth - L.depth);
    sy[k] = L.sy + t * (double(o.sy) - L.sy);
  }
  // When both cuts fall on the same row, as when x runs through the lone corner, there is no span
  // to interpolate over and the division below would be by zero.
  if (std::fabs(sy[1] - sy[0]) < 1e-5) return false;
  *depth = d[0] + (double(y) - sy[0]) / (sy[1] - sy[0]) * (d[1] - d[0]);
  return true;
}

// Whether pixel (x, y) lies inside the projected triangle, by an integer
// parity count that starts at 1 on the row of a corner.
bool Inside(const Projected (&p)[3], int x, int y) {
  int parity = (y == p[0].sy || y == p[1].sy || y == p[2].sy) ? 1 : 0;
  static const int sides[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto& s : sides) {
    const Projected &a = p[s[0]], &b = p[s[1]];
    // The strict comparisons drop level sides and sides that only touch the row with an end, so
    // a.sy and b.sy differ by the time they divide below.
    if (!((y > a.sy && y < b.sy) || (y > b.sy && y < a.sy))) continue;
    if (a.sx == b.sx) {
      if (x < a.sx) parity ^= 1;
    } else {
      // Column where the side meets row y, in 64 bits so the product cannot overflow. For a = (10,
      // 0), b = (0, 10) and y = 5 it is 10 - 10 * -5 / -10 = 5, so a pixel at x = 2 flips the
      // parity.
      const int64_t cross = int64_t(a.sx) - (int64_t(a.sx) - b.sx) * (int64_t(a.sy) - y) / (int64_t(a.sy) - b.sy);
      if (x < cross) parity ^= 1;
    }
  }
  return parity != 0;
}
}  // namespace

// Stores the nearest displayed triangle under the pixel as a chunk and a zero-based face index.
// The pick is cleared first, so a miss or a null layer leaves nullptr and -1 and not the previous
// pick.
void TEditPart::Find_Triangle(tag_DXF_LAYER* layer, int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  m->pickedChunk = nullptr;
  m->pickedFace = -1;
  if (!layer) return;
  tag_DXF_DATA* bestChunk = nullptr;
  int bestFace = -1;
  double bestDepth = 0;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    if (!c->faces || !c->layer || !c->layer->display) return;
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      if (!f) continue;
      Projected p[3];
      // A face with a corner outside the vertex range cannot be projected and is passed over as a
      // whole.
      bool whole = true;
      for (int k = 0; k < 3 && whole; ++k) {
        const int v = f->verts[k];
        const tag_FVECTOR* q = v >= 0 && v < c->vertexCount ? Get_Vertex(c->vertexs, v) : nullptr;
        if (!q) {
          whole = false;
          break;
        }
        tag_SVECTOR s{};
        core.Geometry().Matrix_Point_Multiply(q, &s, core.Geometry().viewMatrix);
        p[k] = {s.sx, s.sy, s.ty};
      }
      if (!whole) continue;
      // Seen edge-on.
      if ((p[0].sx == p[1].sx && p[1].sx == p[2].sx) || (p[0].sy == p[1].sy && p[1].sy == p[2].sy)) continue;
      const int minX = std::min({p[0].sx, p[1].sx, p[2].sx}), maxX = std::max({p[0].sx, p[1].sx, p[2].sx});
      const int minY = std::min({p[0].sy, p[1].sy, p[2].sy}), maxY = std::max({p[0].sy, p[1].sy, p[2].sy});
      // The box test is cheap and comes first. It also guarantees that Depth_At has at least one
      // corner at or right of x, which its choice of the lone corner relies on.
      if (x < minX || x > maxX || y < minY || y > maxY || !Inside(p, x, y)) continue;
      double depth;
      // Written as !(depth > 0) so that a NaN is refused along with zero and negative depths.
      if (!Depth_At(p, x, y, &depth) || !(depth > 0)) continue;
      // The strict comparison keeps the first face met when two have the same depth.
      if (!bestChunk || depth < bestDepth) bestChunk = c, bestFace = i, bestDepth = depth;
    }
  });
  if (bestChunk) m->pickedChunk = bestChunk, m->pickedFace = bestFace;
}

void TEditPart::TriSpecial_Reset_One(int face, tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->faces || face < 0 || face >= chunk->faceCount) return;
  tag_CONNECT* f = Get_Connect(chunk->faces, face);
  if (!f) return;
  const int s = f->triStateFlag;
  int t = s;
  // Without the selection lock a click toggles. With it, Shift and Ctrl together only deselect and
  // any other click only selects, so going over a face twice changes nothing more.
  if (!core.currentModel->selectionLock)
    t = Toggled(s);
  else if (core.shiftHeld && core.ctrlHeld)
    t = s == 1 ? 0 : s == 3 ? 2 : s;
  else
    t = s == 0 ? 1 : s == 2 ? 3 : s;
  f->triStateFlag = uint8_t(t);
  // quadMate counts from one, so 6 means face index 5 and 0 means no partner. The partner gets the
  // same state, which keeps both halves of a quad alike.
  if (f->quadPart && f->quadMate >= 1 && f->quadMate <= chunk->faceCount)
    if (tag_CONNECT* mate = Get_Connect(chunk->faces, f->quadMate - 1)) mate->triStateFlag = uint8_t(t);
}

// Flood fill from one face across shared edges, toggling the faces it reaches. The clicked face
// alone decides the new state; the selection lock and the modifier keys play no part here.
void TEditPart::TriSpecial_Reset_Siblings(int face, tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->faces || face < 0 || face >= chunk->faceCount) return;
  const int faceCount = chunk->faceCount, edgeCount = chunk->edgeCount;
  tag_CONNECT* first = Get_Connect(chunk->faces, face);
  if (!first) return;
  // Faces by edge, so the spread follows shared edges without repeated sweeps.
  std::vector<int> start(size_t(edgeCount) + 1, 0), uses;
  auto validEdge = [&](int e) { return e >= 0 && e < edgeCount; };
  // Counts go one slot up so that the running sum turns them into offsets. Edges used 2, 1 and 2
  // times give 0, 2, 1, 2 and then 0, 2, 3, 5: the faces of edge 1 are uses[2] up to, but not
  // including, uses[3].
  for (int i = 0; i < faceCount; ++i)
    if (const tag_CONNECT* f = Get_Connect(chunk->faces, i))
      for (int e : f->edges)
        if (validEdge(e)) ++start[size_t(e) + 1];
  for (int e = 0; e < edgeCount; ++e) start[size_t(e) + 1] += start[size_t(e)];
  uses.resize(size_t(start[size_t(edgeCount)]));
  {
    // A separate copy serves as write positions, because start must still hold the offsets when
    // the spread reads them.
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int i = 0; i < faceCount; ++i)
      if (const tag_CONNECT* f = Get_Connect(chunk->faces, i))
        for (int e : f->edges)
          if (validEdge(e)) uses[size_t(fill[size_t(e)]++)] = i;
  }
  // The work marks are scratch fields on the model's own records, so old values must go first or
  // the spread would stop at them.
  for (int i = 0; i < edgeCount; ++i)
    if (tag_EDGE* e = Get_Edge(chunk->edges, i)) e->work = 0;
  for (int i = 0; i < faceCount; ++i)
    if (tag_CONNECT* f = Get_Connect(chunk->faces, i)) f->work = 0;

  const int s = first->triStateFlag, t = Toggled(s);
  std::vector<int> queue{face};
  first->work = 1;
  first->triStateFlag = uint8_t(t);
  // Indexed on purpose: the queue grows inside the loop, and push_back may move its storage.
  for (size_t q = 0; q < queue.size(); ++q) {
    const tag_CONNECT* f = Get_Connect(chunk->faces, queue[q]);
    for (int e : f->edges) {
      if (!validEdge(e)) continue;
      tag_EDGE* edge = Get_Edge(chunk->edges, e);
      if (!edge || edge->work) continue;
      edge->work = 1;
      for (int u = start[size_t(e)]; u < start[size_t(e) + 1]; ++u) {
        tag_CONNECT* n = Get_Connect(chunk->faces, uses[size_t(u)]);
        if (n->work) continue;
        // A face in another state is met once and stops the spread there.
        n->work = 1;
        // Faces already in state t are let through as well. Starting on a plain face, the spread
        // crosses selected ones and reaches plain faces behind them, while states 2, 3 and 4 stop
        // it.
        if (n->triStateFlag != s && n->triStateFlag != t) continue;
        n->triStateFlag = uint8_t(t);
        queue.push_back(uses[size_t(u)]);
      }
    }
  }
}
