// Whole faces and line edges against the full-screen depth buffer. A face
// takes its depth from the plane through its three projected corners and
// shows its outline by the first and last pixel of each row.
#include <algorithm>
#include <cstdlib>

#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {

constexpr int kLightWaveDetail = 9018;

// p - (p - q) * (a - b) / (c - e), truncated toward zero.
int Interp(int64_t p, int64_t q, int64_t a, int64_t b, int64_t c, int64_t e) {
  return int(p - int64_t(__int128(p - q) * (a - b) / (c - e)));
}

}  // namespace

void TViewBase::Draw_FullTriangle(tag_DXF_DATA* chunk, tag_CONNECT* face, int firstRow) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  const tag_VIEW_CAMERA* cam = m->currentCamera;
  if (!Ready() || !cam || !chunk || !face || !depthBuffer || TriangleHidden(chunk, face)) return;
  tag_SVECTOR A, B, C;
  if (!FaceCorners(chunk, face, &A, &B, &C)) return;
  if (B.sy < A.sy || C.sy < A.sy) {
    face->backState = 0;
    return;
  }
  const int last = std::max(B.sy, C.sy);
  const int lastRow = std::min(v->Geometry().clipBottom - 1, last);
  // Screen-proportional coordinates of the corners; the plane through them.
  tag_SVECTOR q[3] = {A, B, C};
  for (tag_SVECTOR& c : q) {
    const double dv = m->parallelView ? cam->cameraDistance : c.ty;
    if (dv != 0) c.tx /= dv, c.tz /= dv;
  }
  tag_PLANE_EQ plane{};
  TGeometryPart::Get_Plane_Equation(&q[0], &q[1], &q[2], &plane);
  const int fill = FaceColor(chunk, face, FaceShade(chunk, face));
  const int edge = EdgeColor(fill);
  if ((A.sy == B.sy && B.sy == C.sy) || (A.sx == B.sx && B.sx == C.sx) || plane.b == 0) {
    // Seen edge-on: the face's three edges as lines.
    for (int k = 0; k < 3; ++k) {
      tag_EDGE* e = Get_Edge(chunk->edges, face->edges[k]);
      if (!e) continue;
      if (AdjustMode() && chunk->layer) {
        tag_FVECTOR* a = Get_Vertex(chunk->vertexs, e->startVertex);
        tag_FVECTOR* b = Get_Vertex(chunk->vertexs, e->endVertex);
        if (!a || !b) continue;
        workVertices[0] = *a;
        workVertices[1] = *b;
        Adjust_Vertex_For_Scale(&workVertices[0], chunk->layer);
        Adjust_Vertex_For_Scale(&workVertices[1], chunk->layer);
        workChunk.layer = chunk->layer;
        workChunk.pen = chunk->layer->origLD.colorNumber;
        uint8_t live = 1;
        Draw_FullEdge_Ends(&workChunk, &workVertices[0], &workVertices[1], firstRow, &live);
        workChunk.layer = nullptr;
      } else {
        Draw_FullEdge(chunk, e, firstRow);
      }
    }
    return;
  }
  if (A.sy > lastRow || A.sy >= v->Geometry().clipBottom) {
    face->backState = 0;
    return;
  }
  const bool detail = chunk->entityType == kLightWaveDetail;
  int leftCol = 0, rightCol = 0;
  auto chainColumn = [&](const tag_SVECTOR& P, const tag_SVECTOR& Q, int r, int* col) {
    if (std::llabs(int64_t(P.sx) - Q.sx) < std::llabs(int64_t(P.sy) - Q.sy)) {
      *col = Interp(P.sx, Q.sx, P.sy, r, P.sy, Q.sy);
      return true;
    }
    if (P.sx == Q.sx) return false;
    // Shallow: the first column from the left whose row on the segment is r.
    // The row moves monotonically along the segment, so the search halves.
    int64_t lo = std::min(P.sx, Q.sx), hi = std::max(P.sx, Q.sx);
    auto rowAt = [&](int64_t c) { return Interp(P.sy, Q.sy, P.sx, c, P.sx, Q.sx); };
    const bool rising = rowAt(hi) >= rowAt(lo);
    while (lo < hi) {
      int64_t mid = lo + (hi - lo) / 2;
      if (rising ? rowAt(mid) >= r : rowAt(mid) <= r)
        hi = mid;
      else
        lo = mid + 1;
    }
    if (rowAt(lo) == r) *col = int(lo);
    return true;
  };
  for (int r = std::max(firstRow, A.sy); r <= lastRow; ++r) {
    if (r >= last) face->backState = 0;
    const bool horizontal = (A.sy == C.sy && C.sy == r) || (B.sy == C.sy && C.sy == r);
    const int rowColor = horizontal ? edge : fill;
    const tag_SVECTOR *lp, *lq, *rp, *rq;
    ChooseChains(A, B, C, r, &lp, &lq, &rp, &rq);
    if (!chainColumn(*lp, *lq, r, &leftCol) || !chainColumn(*rp, *rq, r, &rightCol)) continue;
    const int xL = leftCol, xR = rightCol;
    if (xR < xL || xL >= v->Geometry().clipRight || plane.b == 0) continue;
    double* buffer = depthBuffer + int64_t(r) * backWidth;
    uint8_t* line = Row(r);
    if (r < 0 || r >= backHeight || !line) continue;
    const int from = std::max(xL, v->View().clipLeft), to = std::min({xR, v->Geometry().clipRight, backWidth - 1});
    const double z = RowSlope(r);
    auto depthAt = [&](int c) { return -(plane.a * ColumnSlope(c) + plane.c * z + plane.d) / plane.b; };
    double g = depthAt(from);
    const double step = depthAt(from + 1) - g;
    for (int c = from; c <= to; ++c, g += step) {
      if (!(g > nearDepth)) continue;
      const int color = !detail && (c == xL || c == xR) ? edge : rowColor;
      DepthTest(buffer, c, g, detail ? g * 0.99 : g, line, color);
    }
  }
}

void TViewBase::Draw_FullEdge(tag_DXF_DATA* chunk, tag_EDGE* edge, int firstRow) {
  if (!chunk || !edge) return;
  tag_FVECTOR* a = Get_Vertex(chunk->vertexs, edge->startVertex);
  tag_FVECTOR* b = Get_Vertex(chunk->vertexs, edge->endVertex);
  if (!a || !b) return;
  uint8_t live = 1;
  Draw_FullEdge_Ends(chunk, a, b, firstRow, &live);
}

void TViewBase::Draw_FullEdge_Ends(const tag_DXF_DATA* chunk, const tag_FVECTOR* a, const tag_FVECTOR* b,
                                   int firstRow, uint8_t* live) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  const tag_VIEW_CAMERA* cam = m->currentCamera;
  if (!Ready() || !cam || !depthBuffer) return;
  const int color = LineColor(chunk);
  tag_SVECTOR P{}, Q{};
  if (!Project_Edge_Ends(chunk, a, b, live, &P, &Q)) return;
  auto screenX = [&](const tag_SVECTOR& s) {
    const double dv = m->parallelView ? cam->cameraDistance : s.ty;
    return dv != 0 ? s.tx / dv : 0.0;
  };
  auto screenZ = [&](const tag_SVECTOR& s) {
    const double dv = m->parallelView ? cam->cameraDistance : s.ty;
    return dv != 0 ? s.tz / dv : 0.0;
  };
  const double XP = screenX(P), XQ = screenX(Q), ZP = screenZ(P), ZQ = screenZ(Q);
  const int upper = std::min(P.sy, Q.sy), lower = std::max(P.sy, Q.sy);
  const int lastRow = std::min({v->Geometry().clipBottom - 1, lower, backHeight - 1});
  if (upper > lastRow) {
    *live = 0;
    return;
  }
  auto alongX = [&](int c) {
    if (P.sx == Q.sx || XP == XQ) return std::min(P.ty, Q.ty);
    return P.ty - (P.ty - Q.ty) * (XP - ColumnSlope(c)) / (XP - XQ);
  };
  auto alongZ = [&](int r) { return ZP == ZQ ? std::min(P.ty, Q.ty) : P.ty - (P.ty - Q.ty) * (ZP - RowSlope(r)) / (ZP - ZQ); };
  for (int r = std::max(firstRow, upper); r <= lastRow; ++r) {
    if (r < 0) continue;
    double* buffer = depthBuffer + int64_t(r) * backWidth;
    uint8_t* line = Row(r);
    auto put = [&](int c, double g) {
      if (g > nearDepth) DepthTest(buffer, c, g, g, line, color);
    };
    const int from = std::max(P.sx, v->View().clipLeft), to = std::min(Q.sx, v->Geometry().clipRight);
    if (P.sy == Q.sy) {
      for (int c = from; c <= to; ++c) put(c, alongX(c));
    } else if (P.sx == Q.sx) {
      if (P.sx > v->View().viewLeft && P.sx < v->View().viewRight) put(P.sx, alongZ(r));
    } else if (std::llabs(int64_t(P.sx) - Q.sx) < std::llabs(int64_t(P.sy) - Q.sy)) {
      const int c = Interp(P.sx, Q.sx, P.sy, r, P.sy, Q.sy);
      if (c > v->View().viewLeft && c < v->View().viewRight) put(c, alongZ(r));
    } else {
      for (int c = from; c <= to; ++c)
        if (Interp(P.sy, Q.sy, P.sx, c, P.sx, Q.sx) == r) put(c, alongX(c));
    }
  }
}
