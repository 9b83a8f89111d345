// One row of one item for the scan-line surfaces: a face (its two edge
// chains in the edge colour, the inside in the fill colour), a line edge, or
// a cloud point. Depths come from the view ray through each pixel, so faces
// that cross are cut exactly along their crossing.
#include <algorithm>
#include <cmath>

#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {

// Draws one row of a face, line edge or cloud point into a palette row, with a depth buffer
// deciding each pixel. Faces and sloping edges are first cut by the plane of the row's view rays,
// which yields a depth at the crossing; a face then fills the columns between its two crossings.
// Everything ends in the shared depth test, so items may come in any order except where depths
// tie. Depth runs along view y, and smaller positive values are nearer.
constexpr int kScanLightWaveDetail = 9018;

int Floor(double v) { return my_draw_double_to_int(v); }

// Where the segment P-Q meets the plane of the row's view rays (slope s =
// z/y), in perspective or parallel projection; false when they do not meet.
struct RowCrossing {
  // g is the depth of the crossing and vx its sideways position, both in view space.
  double g, vx;
};
// In perspective the row's plane is z = s * y, in parallel projection the fixed height z = s * d.
// Example in perspective with s = 0.2: P at x 0, depth 10, height 0 and Q at x 10, depth 10,
// height 5 meet it at depth 10 and height 2, which gives vx = 4.
bool CrossRow(const tag_SVECTOR& P, const tag_SVECTOR& Q, double s, bool parallel, double d, RowCrossing* out) {
  double g;
  if (parallel) {
    if (P.tz == Q.tz) return false;
    g = P.ty - (P.ty - Q.ty) * (P.tz - d * s) / (P.tz - Q.tz);
  } else {
    const double den = (P.tz - Q.tz) - (P.ty - Q.ty) * s;
    if (den == 0) return false;
    g = (Q.ty * P.tz - P.ty * Q.tz) / den;
  }
  double vx;
  if (std::fabs(P.tx - Q.tx) < 1e-5) {
    vx = P.tx;
  } else if (std::fabs(P.tz - Q.tz) > 1e-5) {
    const double zr = parallel ? s * d : s * g;
    vx = P.tx - (P.tx - Q.tx) * (P.tz - zr) / (P.tz - Q.tz);
  } else {
    vx = P.tx - (P.tx - Q.tx) * (P.ty - g) / (P.ty - Q.ty);
  }
  out->g = g, out->vx = vx;
  // Catches the division by zero left when neither height nor depth changes.
  return std::isfinite(g) && std::isfinite(vx);
}

}  // namespace

// Equal depth passes, so the later of two equal items wins, and a NaN depth fails the negated
// comparison. The row buffer can be shorter than the picture is wide, hence its own limit.
bool TViewBase::DepthTest(double* buffer, int column, double g, double stored, uint8_t* row, int index) {
  const int limit = buffer == yBuffer ? std::min(backWidth, yBufferSize) : backWidth;
  if (!buffer || !row || column < 0 || column >= limit || !(g <= buffer[column])) return false;
  row[column] = uint8_t(index);
  buffer[column] = stored;
  return true;
}

// Relies on FaceCorners giving the topmost corner first. If that no longer holds, backState is
// cleared and the row is skipped; it is also cleared once the face's last row is reached.
void TViewBase::Draw_Triangle(tag_DXF_DATA* chunk, tag_CONNECT* face, int row, int shade) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  const tag_VIEW_CAMERA* cam = m->currentCamera;
  if (!Ready() || !cam || !chunk || !face || TriangleHidden(chunk, face)) return;
  tag_SVECTOR A, B, C;
  if (!FaceCorners(chunk, face, &A, &B, &C)) return;
  if (B.sy < A.sy || C.sy < A.sy) {
    face->backState = 0;  // the order is out of date
    return;
  }
  const int last = std::max(B.sy, C.sy);
  if (row < A.sy) return;
  if (row >= last) face->backState = 0;
  const int fill = FaceColor(chunk, face, shade);
  const int edge = EdgeColor(fill);
  const bool flat = A.sy == B.sy && B.sy == C.sy;
  const bool horizontal = (flat && A.sy == row) || (A.sy == C.sy && C.sy == row) || (B.sy == C.sy && C.sy == row);
  // A row that lies along a level side is that side, so its inside takes the edge colour too.
  const int F = horizontal ? edge : fill;
  const bool parallel = m->parallelView != 0;
  const double d = cam->cameraDistance, s = RowSlope(row);
  double* buffer = yBuffer;
  uint8_t* line = Row(row);
  if (!buffer || !line) return;
  // Chunks of this type store a depth slightly nearer than the one tested: a pixel at 100 is kept
  // as 99, so another face at 99.5 cannot cover it later.
  const double factor = chunk->entityType == kScanLightWaveDetail ? 0.99 : 1.0;
  auto test = [&](int c, double g, int index) {
    if (g > 0) DepthTest(buffer, c, g, g * factor, line, index);
  };

  int xL, xR, xLn, xRn, loL = 0, hiL = 0, loR = 0, hiR = 0;
  double gL, gR, vxL = 0, vxR = 0;
  if (flat) {
    xL = xLn = A.sx, xR = xRn = B.sx;
    gL = A.ty, gR = B.ty;
  } else {
    const tag_SVECTOR *lp, *lq, *rp, *rq;
    ChooseChains(A, B, C, row, &lp, &lq, &rp, &rq);
    // Finds the chain's column on this row and on the next. From (100, 10) to (130, 20), row 12
    // gives x = 106 and next 109. It fails for a level side, which crosses no single column.
    auto chain = [&](const tag_SVECTOR& P, const tag_SVECTOR& Q, int* x, int* xn, double* g, double* vx, int* lo,
                     int* hi) {
      *lo = std::min(P.sx, Q.sx), *hi = std::max(P.sx, Q.sx);
      if (P.sy == Q.sy) return false;
      const double dx = double(P.sx) - Q.sx, dy = double(P.sy) - Q.sy;
      *x = P.sx - Floor(dx * (P.sy - row) / dy);
      *xn = row < last - 1 ? *x + Floor(dx / dy) : *x;
      RowCrossing rc;
      if (!CrossRow(P, Q, s, parallel, d, &rc)) return false;
      *g = rc.g, *vx = rc.vx;
      return true;
    };
    if (!chain(*lp, *lq, &xL, &xLn, &gL, &vxL, &loL, &hiL)) return;
    if (!chain(*rp, *rq, &xR, &xRn, &gR, &vxR, &loR, &hiR)) return;
  }
  if (xR < xL) return;
  if (horizontal) xLn = xL, xRn = xR;
  const int vl = v->View().viewLeft, vr = v->View().viewRight;
  // Each chain shows as a connected line: the columns toward where it is on the next row.
  auto chainRun = [&](int& x, int xn, double g, int lo, int hi, bool left) {
    if (!(g > 0) || x <= vl || x >= vr) return;
    if (xn < vl) xn = v->View().clipLeft;
    if (xn > vr) xn = vr;
    // The look-ahead must not run past the chain's own ends.
    if (!flat && ((xn > x && xn > hi) || (xn < x && xn < lo))) xn = x;
    const int a = std::min(x, xn), b = std::max(x, xn);
    for (int c = a; c < std::max(b, a + 1); ++c) test(c, g, edge);
    // Leaves x at the inner end of the run, where the fill starts or stops. In the example above,
    // columns 106 to 108 are drawn; a left chain moves on to 108, a right one stays at 106.
    x = left ? std::max(a, b - 1) : a;
  };
  chainRun(xL, xLn, gL, loL, hiL, true);
  chainRun(xR, xRn, gR, loR, hiR, false);
  if (xL == xR) return;
  if (std::fabs(A.tz - B.tz) < 1e-12 && std::fabs(A.tz - C.tz) < 1e-12) {
    // One view height: depths run linearly along the row.
    const int end = flat ? C.sx : xR;
    bool second = false;
    for (int c = std::max(xL, vl) + 1; c < end && c <= vr; ++c) {
      // A flat face is a line through A, B and C, so past B the interpolation changes over to the
      // B-C part.
      if (flat && !second && c > B.sx) {
        second = true;
        xL = B.sx, xR = C.sx, gL = B.ty, gR = C.ty;
      }
      // With depth 50 at column 10 and 100 at column 20, column 15 gets 100 - 5 * 50 / 10 = 75.
      const double g = xR == xL ? gR : gR - (xR - c) * (gR - gL) / double(xR - xL);
      test(c, g, F);
    }
    return;
  }
  const int startCol = xL > vl ? xL : vl;
  const tag_VIEW_SCALE* vs = m->currentViewScale;
  const double step = vs && vs->scaleX != 0 ? 1.0 / vs->scaleX : 0.0;
  double t = ColumnSlope(std::min(startCol, vr));
  for (int c = startCol + 1; c < xR && c <= vr; ++c) {
    t += step;
    // Meets the pixel's ray x = t * g with the line between the two crossings. For crossings at x
    // 0, depth 10 and x 10, depth 20, t = 0.25 gives 100 / 7.5, about 13.3. A ray parallel to that
    // line gets a negative depth, which the test drops.
    const double den = (vxR - vxL) - (gR - gL) * t;
    const double g = den == 0 ? -0.1 : (gL * vxR - gR * vxL) / den;
    test(c, g, F);
  }
}

void TViewBase::Draw_Edge(tag_DXF_DATA* chunk, tag_EDGE* edge, int row, uint8_t* live) {
  if (!chunk || !edge) return;
  tag_FVECTOR* a = Get_Vertex(chunk->vertexs, edge->startVertex);
  tag_FVECTOR* b = Get_Vertex(chunk->vertexs, edge->endVertex);
  if (!a || !b) return;
  Draw_Edge_Ends(chunk, a, b, row, live);
}

// Clears live once the row is below both ends, telling the caller that the edge is finished; above
// both ends it returns with live unchanged.
void TViewBase::Draw_Edge_Ends(const tag_DXF_DATA* chunk, const tag_FVECTOR* a, const tag_FVECTOR* b, int row,
                               uint8_t* live) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  const tag_VIEW_CAMERA* cam = m->currentCamera;
  if (!Ready() || !cam) return;
  const int color = LineColor(chunk);
  tag_SVECTOR P{}, Q{};
  if (!Project_Edge_Ends(chunk, a, b, live, &P, &Q)) return;
  if (row < P.sy && row < Q.sy) return;
  if (row > P.sy && row > Q.sy) {
    *live = 0;
    return;
  }
  double* buffer = yBuffer;
  uint8_t* line = Row(row);
  if (!buffer || !line) return;
  const bool parallel = m->parallelView != 0;
  int xa, xb, xn;
  double ga, gb;
  if (P.sy == Q.sy) {
    xa = xn = P.sx, xb = Q.sx;
    ga = P.ty, gb = Q.ty;
  } else {
    const double dx = double(P.sx) - Q.sx, dy = double(P.sy) - Q.sy;
    xa = xb = P.sx - Floor(dx * (P.sy - row) / dy);
    xn = row < std::max(P.sy, Q.sy) ? P.sx - Floor(dx * (P.sy - row - 1) / dy) : xa;
    RowCrossing rc;
    if (!CrossRow(P, Q, RowSlope(row), parallel, cam->cameraDistance, &rc)) return;
    ga = gb = rc.g;
  }
  if (xb < xa) return;
  const int vl = v->View().viewLeft, vr = v->View().viewRight;
  if (xa > vl && xa < vr && ga > 0) {
    if (xn < vl) xn = v->View().clipLeft;
    if (xn > vr) xn = vr;
    // P is the left end and Q the right one, so these two columns bound the run toward the next
    // row.
    if ((xn > xa && xn > Q.sx) || (xn < xa && xn < P.sx)) xn = xa;
    const int lo = std::min(xa, xn), hi = std::max(xa, xn);
    for (int c = lo; c < std::max(hi, lo + 1); ++c) DepthTest(buffer, c, ga, ga, line, color);
  }
  // A level edge covers many columns on one row: the left end is drawn above, then the right end,
  // then the columns between with interpolated depth.
  if (P.sy == Q.sy && xb != xa) {
    if (xb > vl && xb < vr && gb > 0) DepthTest(buffer, xb, gb, gb, line, color);
    for (int c = std::max(vl, xa) + 1; c < xb; ++c) {
      if (c <= vl || c >= vr) continue;
      const double g = ga + (gb - ga) * (c - xa) / double(xb - xa);
      if (g > 0) DepthTest(buffer, c, g, g, line, color);
    }
  }
}

// With a whole-picture depth buffer, one call draws the entire cloud and ignores index and row.
// Without it, only the given point is drawn, and only if it falls on the given row.
void TViewBase::Draw_FullCloud(tag_DXF_DATA* chunk, int index, int row) {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready() || !chunk || !chunk->vertexs || index < 0 || index >= chunk->vertexCount) return;
  const bool full = depthBuffer != nullptr;
  if (!full && !(row > v->View().clipTop && row < v->Geometry().clipBottom)) return;
  const int color = PointColor(chunk);
  const int first = full ? 0 : index, end = full ? chunk->vertexCount : index + 1;
  for (int i = first; i < end; ++i) {
    tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
    if (!p) continue;
    // The layer scale goes into a copy, leaving the stored point as it is.
    tag_FVECTOR copy = *p;
    if (AdjustMode()) Adjust_Vertex_For_Scale(&copy, chunk->layer);
    tag_SVECTOR s{};
    v->Geometry().Matrix_Point_Multiply(&copy, &s, LineMatrix(chunk));
    if (!(s.sx > v->View().viewLeft && s.sx < v->View().viewRight)) continue;
    if (full ? !(s.sy > v->View().clipTop && s.sy < v->Geometry().clipBottom) : s.sy != row) continue;
    if (!(s.ty > 0) || !(s.ty > nearDepth) || s.sy >= backHeight) continue;
    // The full buffer is laid out row by row: with a width of 800, row 3 begins at 2400.
    double* buffer = full ? depthBuffer + int64_t(s.sy) * backWidth : yBuffer;
    // In row mode, work is cleared only once the point has really been drawn; a point hidden
    // behind something nearer keeps its value.
    if (DepthTest(buffer, s.sx, s.ty, s.ty, Row(s.sy), color) && !full) p->work = 0;
  }
  (void)m;
}
