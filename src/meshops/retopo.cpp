// Re-triangulation of a cut triangle: its corners and crossing points are
// turned so that the triangle lies flat, then triangulated in the plane by
// incremental Delaunay insertion into an enclosing triangle (points sorted
// by x, so a triangle whose circle lies left of the current point is done).
#include <cmath>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"

namespace {
// Used below to turn the radians of the arc functions into the degrees that the matrix calls take.
constexpr double kPiValue = 3.14159265358979323846;
constexpr double kFlat = 1e-14;
constexpr double kCircleTolerance = 1e-6;
}  // namespace

// Works in place and leaves the points moved as well as turned: points[0] ends at the origin and
// nothing is moved back. The first three entries must be the corners, since they alone give the
// normal. With three points or fewer nothing changes, not even the position.
void TMeshopsPart::Revolve_Triangle_To_XY_Plane(tag_POYNT* points, int count) {
  if (!points || count <= 3) return;
  // A copy, because the loop's first pass sets points[0] itself to zero.
  const tag_POYNT origin = points[0];
  for (int i = 0; i < count; ++i) points[i].x -= origin.x, points[i].y -= origin.y, points[i].z -= origin.z;
  const tag_POYNT n = core.Geometry().Calculate_DNormal(&points[0], &points[1], &points[2]);
  if (std::fabs(n.x) <= kFlat && std::fabs(n.y) <= kFlat) return;
  // The arcsine alone cannot tell a normal facing up from one facing down, so the sign of n.z
  // picks the branch: n.x = 0.6 gives -36.87 degrees with n.z = 0.8, but -53.13 - 90 = -143.13
  // with n.z = -0.8. The clamp keeps a value rounded just past 1 from giving NaN.
  const double ay = n.z >= 0 ? -std::asin(std::fmax(-1.0, std::fmin(1.0, n.x)))
                             : -std::acos(std::fmax(-1.0, std::fmin(1.0, n.x))) - kPiValue / 2;
  const double ax = std::asin(std::fmax(-1.0, std::fmin(1.0, n.y)));
  // The turns' sense: about X, y' = y cos a + z sin a (the library's flag 0).
  double rx[4][4], ry[4][4], M[4][4];
  core.Geometry().Init_Set_Matrix_Rotate_Y(ry, -ay * 180 / kPiValue, kRotateTransposed);
  core.Geometry().Init_Set_Matrix_Rotate_X(rx, -ax * 180 / kPiValue, kRotateTransposed);
  core.Geometry().Matrix_Multiply(M, rx, ry);
  for (int i = 0; i < count; ++i) {
    const tag_POYNT p = points[i];
    points[i].x = M[0][0] * p.x + M[0][1] * p.y + M[0][2] * p.z + M[0][3];
    points[i].y = M[1][0] * p.x + M[1][1] * p.y + M[1][2] * p.z + M[1][3];
    points[i].z = M[2][0] * p.x + M[2][1] * p.y + M[2][2] * p.z + M[2][3];
  }
}

// Returns 1 when (xp, yp) lies inside the circle or, within the tolerance, on it. The centre is
// where the bisectors of edges 1-2 and 2-3 meet. For (0,0), (4,0), (0,2) the first edge is level,
// so xc = 2, the other bisector gives yc = 1, and *rsqr = 5; the point (4,2) has d = 5 and counts
// as inside.
int TMeshopsPart::Retopo_CircumCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3,
                                   double y3, double* xc, double* yc, double* rsqr) {
  const double e = kCircleTolerance, a = std::fabs(y1 - y2), b = std::fabs(y2 - y3);
  // The outputs stay unwritten here, so the caller must set them beforehand.
  if (a < e && b < e) return 0;
  // A level edge has an upright bisector, whose slope would divide by zero; xc is simply the
  // edge's middle.
  if (a < e) {
    const double m2 = -(x3 - x2) / (y3 - y2), mx2 = (x2 + x3) / 2, my2 = (y2 + y3) / 2;
    *xc = (x2 + x1) / 2;
    *yc = m2 * (*xc - mx2) + my2;
  } else if (b < e) {
    const double m1 = -(x2 - x1) / (y2 - y1), mx1 = (x1 + x2) / 2, my1 = (y1 + y2) / 2;
    *xc = (x3 + x2) / 2;
    *yc = m1 * (*xc - mx1) + my1;
  } else {
    // Of the two bisectors, yc uses the one whose edge has the greater height difference, as the
    // larger divisor keeps rounding errors smaller.
    const double m1 = -(x2 - x1) / (y2 - y1), m2 = -(x3 - x2) / (y3 - y2);
    const double mx1 = (x1 + x2) / 2, mx2 = (x2 + x3) / 2, my1 = (y1 + y2) / 2, my2 = (y2 + y3) / 2;
    *xc = std::fabs(m1 - m2) < e ? 0 : (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
    *yc = a > b ? m1 * (*xc - mx1) + my1 : m2 * (*xc - mx2) + my2;
  }
  *rsqr = (x2 - *xc) * (x2 - *xc) + (y2 - *yc) * (y2 - *yc);
  const double d = (xp - *xc) * (xp - *xc) + (yp - *yc) * (yp - *yc);
  return d - *rsqr <= e ? 1 : 0;
}

// Needs nv + 3 entries in points, the last three being overwritten, and room for 4 * nv triangles.
// Refused arguments return 0 with *count untouched; codes 1 and 2 leave it untouched too, while 3
// and 4 report an unfinished set that may still use the enclosing corners.
int TMeshopsPart::Retopo_Triangulate(int nv, tag_IXYZ** points, tag_ITRIANGLE* triangles, int* count) {
  if (nv < 3 || !points || !triangles || !count) return 0;
  const int trimax = 4 * nv;
  std::vector<int> complete;
  std::vector<tag_ITRIANGLE> edges;
  try {
    complete.assign(size_t(trimax), 0);
  } catch (...) {
    core.Display_OutOfMemory_Msg64("Complete List", Model_ByteCount(trimax, sizeof(int)));
    return 1;
  }
  try {
    edges.reserve(200);
  } catch (...) {
    core.Display_OutOfMemory_Msg64("IEdges", Model_ByteCount(200, 2 * sizeof(int)));
    return 2;
  }
  double xmin = points[0]->x, xmax = xmin, ymin = points[0]->y, ymax = ymin;
  for (int i = 1; i < nv; ++i) {
    xmin = std::fmin(xmin, points[i]->x), xmax = std::fmax(xmax, points[i]->x);
    ymin = std::fmin(ymin, points[i]->y), ymax = std::fmax(ymax, points[i]->y);
  }
  const double dmax = std::fmax(xmax - xmin, ymax - ymin), xmid = (xmax + xmin) / 2, ymid = (ymax + ymin) / 2;
  *points[nv] = {points[nv]->index, points[nv]->flag, xmid - 20 * dmax, ymid - dmax, 0};
  *points[nv + 1] = {points[nv + 1]->index, points[nv + 1]->flag, xmid, ymid + 20 * dmax, 0};
  *points[nv + 2] = {points[nv + 2]->index, points[nv + 2]->flag, xmid + 20 * dmax, ymid - dmax, 0};
  int n = 1;
  triangles[0] = {nv, nv + 1, nv + 2};
  complete[0] = 0;
  for (int i = 0; i < nv; ++i) {
    const double xp = points[i]->x, yp = points[i]->y;
    edges.clear();
    for (int j = 0; j < n; ++j) {
      if (complete[size_t(j)]) continue;
      const tag_ITRIANGLE t = triangles[j];
      if (t.p1 == i || t.p2 == i || t.p3 == i) continue;
      double xc = 0, yc = 0, r = 0;
      const int inside = Retopo_CircumCircle(xp, yp, points[t.p1]->x, points[t.p1]->y, points[t.p2]->x,
                                             points[t.p2]->y, points[t.p3]->x, points[t.p3]->y, &xc, &yc, &r);
      // Three corners on one row give no circle; such a triangle stays open.
      const bool circle = std::fabs(points[t.p1]->y - points[t.p2]->y) >= kCircleTolerance ||
                          std::fabs(points[t.p2]->y - points[t.p3]->y) >= kCircleTolerance;
      // r is already squared: with xc = 2 and r = 5, a point at xp = 5 gives 9 > 5, and no later
      // point can come closer.
      if (circle && xc < xp && (xp - xc) * (xp - xc) > r) complete[size_t(j)] = 1;
      if (!inside) continue;
      try {
        edges.push_back({t.p1, t.p2, 0});
        edges.push_back({t.p2, t.p3, 0});
        edges.push_back({t.p3, t.p1, 0});
      } catch (...) {
        core.Display_OutOfMemory_Msg64("Temp IEdges", Model_ByteCount(int64_t(edges.size()) + 100, 2 * sizeof(int)));
        *count = n;
        return 3;
      }
      // The last triangle fills the gap and must bring its flag along; stepping j back then has it
      // tested as well.
      triangles[j] = triangles[n - 1];
      complete[size_t(j)] = complete[size_t(n - 1)];
      --n;
      --j;
    }
    // An edge met twice lies between two removed triangles.
    for (size_t j = 0; j + 1 < edges.size(); ++j)
      for (size_t k = j + 1; k < edges.size(); ++k)
        if ((edges[j].p1 == edges[k].p2 && edges[j].p2 == edges[k].p1) ||
            (edges[j].p1 == edges[k].p1 && edges[j].p2 == edges[k].p2)) {
          // Both copies go, leaving the outline of the hole: removing (1,2,3) and (3,2,4) cancels
          // 2-3 and keeps four edges, hence four new triangles around point i.
          edges[j].p1 = edges[j].p2 = edges[k].p1 = edges[k].p2 = -1;
        }
    for (const tag_ITRIANGLE& e : edges) {
      if (e.p1 < 0 || e.p2 < 0) continue;
      if (n >= trimax) {
        *count = n;
        return 4;
      }
      triangles[n] = {e.p1, e.p2, i};
      complete[size_t(n)] = 0;
      ++n;
    }
  }
  // Triangles on a corner of the enclosing triangle go.
  for (int j = 0; j < n; ++j) {
    const tag_ITRIANGLE t = triangles[j];
    // Indices from nv upwards are the enclosing corners.
    if (t.p1 < nv && t.p2 < nv && t.p3 < nv) continue;
    triangles[j] = triangles[n - 1];
    --n;
    --j;
  }
  *count = n;
  return 0;
}
