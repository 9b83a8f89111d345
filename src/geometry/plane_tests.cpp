// Edge and point tests in the XY plane for the polygon divider. They read
// only x and y of the corners in the division record.
#include <algorithm>
#include <cmath>

#include "app/vexabase.h"
#include "geometry/geometry_helpers.h"
#include "geometry/geometry_part.h"

namespace {

// Callers later compare the result with 0.0 exactly, so noise has to become a true zero: with
// limit 1e-8, 5e-9 gives 0.0 while 1e-8 itself is kept.
double Zero_Below(double v, double limit) { return std::fabs(v) < limit ? 0.0 : v; }

bool Valid_Corner(const tag_LW_SPECIAL& lws, int i) {
  return i >= 0 && static_cast<uint32_t>(i) < static_cast<uint32_t>(lws.maxPoints);
}

bool Stopped(const int* errorCount) { return errorCount && *errorCount != 0; }

// x of the line through p and q at height y.
double X_At(const tag_POYNT& p, const tag_POYNT& q, double y) {
  if (std::fabs(p.y - q.y) < 1e-12) return p.x;
  return p.x - (p.x - q.x) * (p.y - y) / (p.y - q.y);
}

bool Strictly_Inside_Box(const tag_LW_CHECK_EDGE& e, const tag_POYNT& p) {
  return p.x > e.minX && p.x < e.maxX && p.y > e.minY && p.y < e.maxY;
}

// Does checkEdge cross (or overlap) the record?
bool Crosses(const tag_LW_SPECIAL& lws, const tag_LW_DATA& rec) {
  const tag_LW_CHECK_EDGE& ce = lws.checkEdge;
  const tag_POYNT& A = *ce.endA;
  const tag_POYNT& F = lws.vv[rec.a];
  const tag_POYNT& G = lws.vv[rec.b];
  int pa = lws.checkPointA, pb = lws.checkPointB;
  int ta = lws.pList[rec.a], tb = lws.pList[rec.b];
  double dx = ce.dx, dy = ce.dy, slope = ce.slope;
  double C = rec.dx, D = rec.dy, E = rec.slope;

  // Ends are matched by point number in pList, not by position, so two different points at the
  // same place do not count as shared.
  if (pa == ta || pa == tb || pb == ta || pb == tb) {
    // A shared end: only a collinear overlap counts.
    if ((pa == ta && pb == tb) || (pa == tb && pb == ta)) return true;
    if (dx != 0.0 || C != 0.0) {
      // One of the two has some height: both must then be slanted and agree in slope to 1e-5, and
      // a corner of the record must lie strictly inside checkEdge's box. When both are level, or
      // both upright, comparing one coordinate is enough.
      if (dy != 0.0 || D != 0.0)
        return dx != 0.0 && dy != 0.0 && C != 0.0 && D != 0.0 && std::fabs(slope - E) < 1e-5 &&
               (Strictly_Inside_Box(ce, F) || Strictly_Inside_Box(ce, G));
      return (F.x > ce.minX && F.x < ce.maxX) || (G.x > ce.minX && G.x < ce.maxX);
    }
    return (F.y > ce.minY && F.y < ce.maxY) || (G.y > ce.minY && G.y < ce.maxY);
  }

  // Boxes that merely touch go on to the finer tests. The axis-parallel cases below rely on this
  // check: they test at most one coordinate and take the other as already overlapping.
  if (ce.maxX < rec.minX || ce.minX > rec.maxX || ce.maxY < rec.minY || ce.minY > rec.maxY) return false;

  if (dx != 0.0 && dy != 0.0) {
    if (C == 0.0) {
      double y = std::fabs(dx) <= 1e-6 ? A.y : A.y - (A.x - rec.minX) * dy / dx;
      return TGeometryPart::CompareRange(rec.minY, rec.maxY, y, 0) != 0;
    }
    if (D == 0.0) {
      double x = std::fabs(dy) <= 1e-6 ? A.x : A.x - (A.y - rec.minY) * slope;
      return TGeometryPart::CompareRange(rec.minX, rec.maxX, x, 0) != 0;
    }
    if (!(std::fabs(slope - E) > 1e-12)) return false;  // parallel general edges
    // K is the determinant of the two directions and y the height where the lines meet. Edge
    // (0,0)-(2,2) against record (0,2)-(2,0): dx = dy = -2, C = -2, D = 2, so K = -8, y = -8 / -8
    // = 1 and x = 0 - (2 - 1) * -1 = 1.
    double K = Zero_Below(dx * D - C * dy, 1e-8);
    double y = K == 0.0 ? 0.0 : (dy * D * (F.x - A.x) - C * dy * F.y + dx * D * A.y) / K;
    double x = F.x - (F.y - y) * E;
    // The bounds are included here, so a slanted edge that only touches a slanted record counts as
    // crossing it.
    return TGeometryPart::CompareRange(ce.minX, ce.maxX, x, 0) && TGeometryPart::CompareRange(ce.minY, ce.maxY, y, 0) &&
           TGeometryPart::CompareRange(rec.minX, rec.maxX, x, 0) &&
           TGeometryPart::CompareRange(rec.minY, rec.maxY, y, 0);
  }
  if (dx != 0.0) {
    // checkEdge horizontal.
    if (C != 0.0 && D != 0.0) {
      double x = std::fabs(D) <= 1e-6 ? F.x : F.x - (F.y - ce.minY) * E;
      return TGeometryPart::CompareRange(ce.minX, ce.maxX, x, 1) != 0;
    }
    return true;
  }
  // checkEdge vertical.
  if (C != 0.0 && D != 0.0) {
    double x = ce.minX;
    if (!TGeometryPart::CompareRange(rec.minX, rec.maxX, x, 0)) return false;
    double y = std::fabs(C) <= 1e-6 ? F.y : F.y - (F.x - x) * D / C;
    return TGeometryPart::CompareRange(ce.minY, ce.maxY, y, 1) != 0;
  }
  // Both are parallel to an axis and their boxes meet, so they touch or overlap.
  return true;
}

}  // namespace

// The bounds may come in either order. A value on a bound is in range only when strict is 0:
// bounds 5 and 2 with value 5 give 1 then, and 0 otherwise.
int TGeometryPart::CompareRange(double a, double b, double value, int strict) {
  double lo = std::min(a, b), hi = std::max(a, b);
  if (strict) return (value - lo > 0.0 && hi - value > 0.0) ? 1 : 0;
  return (value - lo >= 0.0 && hi - value >= 0.0) ? 1 : 0;
}

namespace vexa_lws {

// Fills the values derived from corners a and b, so it has to run again when either index or a
// corner's position changes. endA and endB point into vv and hold only while that array stays in
// place. With an invalid corner the record is left untouched.
void Set_Min_Max_LW_Data(tag_LW_SPECIAL& lws, tag_LW_DATA* record) {
  if (!record || !lws.vv || !Valid_Corner(lws, record->a) || !Valid_Corner(lws, record->b)) return;
  record->endA = &lws.vv[record->a];
  record->endB = &lws.vv[record->b];
  const tag_POYNT& A = *record->endA;
  const tag_POYNT& B = *record->endB;
  record->minX = std::min(A.x, B.x);
  record->maxX = std::max(A.x, B.x);
  record->minY = std::min(A.y, B.y);
  record->maxY = std::max(A.y, B.y);
  record->dx = Zero_Below(A.x - B.x, 1e-8);
  record->dy = Zero_Below(A.y - B.y, 1e-8);
  // This is x per unit of y, the inverse of the usual slope: (0,0)-(4,2) gives -4 / -2 = 2. Level
  // edges get 0 just as upright ones do, so dx and dy are needed to tell them apart.
  record->slope = std::fabs(record->dy) > 1e-6 ? record->dx / record->dy : 0.0;
}

void Set_Min_Max_LW_Check_Edge(tag_LW_SPECIAL& lws) {
  tag_LW_CHECK_EDGE& e = lws.checkEdge;
  if (!e.endA || !e.endB) return;
  const tag_POYNT& A = *e.endA;
  const tag_POYNT& B = *e.endB;
  e.minX = std::min(A.x, B.x);
  e.maxX = std::max(A.x, B.x);
  e.minY = std::min(A.y, B.y);
  e.maxY = std::max(A.y, B.y);
  e.dx = Zero_Below(A.x - B.x, 1e-8);
  e.dy = Zero_Below(A.y - B.y, 1e-8);
  e.slope = std::fabs(e.dy) > 1e-6 ? e.dx / e.dy : 0.0;
  e.slope = Zero_Below(e.slope, 1e-8);
}

// Returns 0 when a record crosses checkEdge and 1 when none does. 1 is also the answer when data
// is absent or a counted error ends the walk early, so it proves a free edge only while no error
// is counted.
int Check_Edge_Crossing(tag_LW_SPECIAL& lws, int recordCount, const int* errorCount, int* blocker) {
  if (!lws.lwData || !lws.vv || !lws.pList || !lws.checkEdge.endA || !lws.checkEdge.endB) return 1;
  recordCount = std::min(recordCount, lws.maxEdges);
  auto crosses = [&](int r) {
    const bool looked = !lws.checkEdgeFlags || lws.checkEdgeFlags[r];
    const tag_LW_DATA& rec = lws.lwData[r];
    return looked && Valid_Corner(lws, rec.a) && Valid_Corner(lws, rec.b) && Crosses(lws, rec);
  };
  // Any one crossing decides, so the walk starts at the record that stopped
  // the caller's last edge and goes outwards from it: edges tried one after
  // another from one corner are mostly stopped by the same stretch of ring.
  if (blocker && *blocker >= 0 && *blocker < recordCount && !Stopped(errorCount)) {
    const int at = *blocker;
    if (crosses(at)) return 0;
    for (int d = 1; at + d < recordCount || at - d >= 0; ++d)
      for (int r : {at + d, at - d})
        if (r >= 0 && r < recordCount && crosses(r)) {
          *blocker = r;
          return 0;
        }
    return 1;
  }
  for (int r = recordCount - 1; r >= 0; --r) {
    if (crosses(r)) {
      if (blocker) *blocker = r;
      return 0;
    }
    if (Stopped(errorCount)) break;
  }
  return 1;
}

// Counts how often a ray from a point on checkEdge meets the ring: an odd count, so inside,
// returns 0 and an even one 1. The first pointCount records must be the ring's edges with their
// slopes set.
int Check_Edge_In_Polygon(tag_LW_SPECIAL& lws, int pointCount) {
  const tag_LW_CHECK_EDGE& ce = lws.checkEdge;
  if (!lws.lwData || !lws.vv || !ce.endA || !ce.endB) return 1;
  pointCount = std::min({pointCount, lws.maxPoints, lws.maxEdges});
  const tag_POYNT& A = *ce.endA;
  const tag_POYNT& B = *ce.endB;
  bool alongX = ce.dy != 0.0;  // ray towards +x, else towards +y

  double x0, y0;
  if (alongX) {
    y0 = (A.y + B.y) * 0.5;
    x0 = A.x - (A.y - y0) * ce.slope;
  } else {
    x0 = (A.x + B.x) * 0.5;
    y0 = A.y;
  }

  // A ray through a corner would count it twice or not at all: move the
  // test point halfway towards the next corner below it.
  double at = alongX ? y0 : x0;
  // The search stays between the edge's lower end and its middle, so the moved point still lies on
  // the edge. With y from 0 to 4 and corners at heights 2 and 1, y0 goes from 2 to 1.5; with no
  // corner in between it goes to 1.
  double floor = alongX ? std::min(A.y, B.y) : std::min(A.x, B.x);
  double best = floor;
  bool found = false;
  int onRay = 0;
  for (int i = 0; i < pointCount; ++i) {
    double c = alongX ? lws.vv[i].y : lws.vv[i].x;
    if (std::fabs(c - at) < 1e-6) ++onRay;
    if (c < at - 1e-3 && c > floor && (!found || c > best)) {
      best = c;
      found = true;
    }
  }
  if (onRay) {
    if (alongX) {
      y0 = (y0 + best) / 2.0;
      x0 = A.x - (A.y - y0) * ce.dx / ce.dy;
    } else {
      x0 = (x0 + best) / 2.0;
    }
  }

  int result = 1;
  for (int r = 0; r < pointCount; ++r) {
    const tag_LW_DATA& rec = lws.lwData[r];
    if (!Valid_Corner(lws, rec.a) || !Valid_Corner(lws, rec.b)) continue;
    const tag_POYNT& F = lws.vv[rec.a];
    const tag_POYNT& G = lws.vv[rec.b];
    double E = rec.slope;
    bool hit;
    if (alongX) {
      double x = std::fabs(E) <= 1e-6 ? F.x : F.x - (F.y - y0) * E;
      hit = ((F.y < y0 && y0 < G.y) || (G.y < y0 && y0 < F.y)) && x0 < x;
    } else {
      double y = std::fabs(E) <= 1e-6 ? F.y : F.y - (F.x - x0) / E;
      hit = ((F.x < x0 && x0 < G.x) || (G.x < x0 && x0 < F.x)) && y0 < y;
    }
    if (hit) result = 1 - result;
  }
  return result;
}

// Returns 1 when no other corner lies strictly inside the triangle, and 0 at the first that does.
// The three corners are point numbers looked up in pList; if one occurs twice, its last position
// is used.
int Check_No_Points_In_Face(tag_LW_SPECIAL& lws, int pointCount, int pointA, int pointB, int pointC,
                            const int* errorCount) {
  if (!lws.vv || !lws.pList) return 1;
  pointCount = std::min(pointCount, lws.maxPoints);
  int ia = 0, ib = 0, ic = 0;
  for (int i = 0; i < pointCount; ++i) {
    if (lws.pList[i] == pointA) ia = i;
    if (lws.pList[i] == pointB) ib = i;
    if (lws.pList[i] == pointC) ic = i;
  }
  if (pointCount <= 0) return 1;
  const tag_POYNT& A = lws.vv[ia];
  const tag_POYNT& B = lws.vv[ib];
  const tag_POYNT& C = lws.vv[ic];
  double minX = std::min({A.x, B.x, C.x}), maxX = std::max({A.x, B.x, C.x});
  double minY = std::min({A.y, B.y, C.y}), maxY = std::max({A.y, B.y, C.y});
  auto same = [](const tag_POYNT& p, const tag_POYNT& q) {
    return std::fabs(p.x - q.x) < 1e-12 && std::fabs(p.y - q.y) < 1e-12;
  };

  for (int i = 0; i < pointCount; ++i) {
    const tag_POYNT& P = lws.vv[i];
    if (!same(P, A) && !same(P, B) && !same(P, C) && P.x > minX && P.x < maxX && P.y > minY && P.y < maxY) {
      bool sAB = TGeometryPart::CompareRange(A.y, B.y, P.y, 1);
      bool sAC = TGeometryPart::CompareRange(A.y, C.y, P.y, 1);
      double x1 = minX, x2 = maxX;
      if (sAB) x1 = X_At(A, B, P.y);
      if (sAC) x2 = X_At(A, C, P.y);
      // The level line through P cuts two sides; when AB and AC are not both cut, BC is taken as
      // the second. A(0,0), B(4,0), C(0,4), P(1,1): AB is not cut, AC gives 0, BC gives 3, and 1
      // lies between, so 0 is returned.
      if (!(sAB && sAC)) {
        if (!sAB) x1 = x2;
        x2 = X_At(B, C, P.y);
      }
      if (TGeometryPart::CompareRange(x1, x2, P.x, 1)) return 0;
    }
    if (Stopped(errorCount)) break;
  }
  return 1;
}

}  // namespace vexa_lws
