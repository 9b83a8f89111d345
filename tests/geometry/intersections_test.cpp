/*
 * Checks the static intersection, distance and containment functions of TGeometryPart against
 * results worked out by hand. Each function returns a status or count and writes its results
 * through pointers. The output variables are preset to values such as 9 or -1, so a test can tell
 * a result that was written from one left untouched. Inputs are chosen at the limits: touching
 * ends, tangents, degenerate shapes, null pointers and opposite points on the globe.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "support/checks.h"

namespace {

using V = TGeometryPart;

TEST(PlaneLine, MeetsOrReportsParallel) {
  tag_POYNT P1{0, 0, -1}, P2{0, 0, 1}, Q{0, 0, 0}, out{9, 9, 9};
  tag_DVECTOR n{0, 0, 5};
  double u = -7;
  // The parameter is n·(Q - P1) / n·(P2 - P1) = 5 / 10 = 0.5. The length of the normal cancels
  // out, so it needn't be a unit vector.
  EXPECT_EQ(V::plane_line_intersection(&P1, &P2, &Q, &n, &out, &u), 0);
  Expect_Point(out, 0, 0, 0);
  EXPECT_EQ(u, 0.5);

  // Beyond the segment the parameter is not limited.
  tag_POYNT A{0, 0, 1}, B{0, 0, 2};
  EXPECT_EQ(V::plane_line_intersection(&A, &B, &Q, &n, &out, &u), 0);
  EXPECT_EQ(u, -1.0);

  // Parallel: result 1, out and u untouched.
  tag_POYNT C{0, 0, 1}, D{1, 0, 1};
  out = {9, 9, 9};
  u = -7;
  EXPECT_EQ(V::plane_line_intersection(&C, &D, &Q, &n, &out, &u), 1);
  Expect_Point(out, 9, 9, 9, 0);
  EXPECT_EQ(u, -7.0);
  // A null argument also returns 0 but writes nothing, so a result of 0 alone doesn't prove that a
  // point was stored.
  EXPECT_EQ(V::plane_line_intersection(&P1, &P2, &Q, nullptr, &out, &u), 0);
  Expect_Point(out, 9, 9, 9, 0);
}

TEST(SphereLine, CountsAndOrder) {
  tag_POYNT centre{0, 0, 0};
  const struct {
    tag_POYNT a, b;
    int count;
    tag_POYNT p1, p2;
  } cases[] = {
      {{-2, 0, 0}, {2, 0, 0}, 2, {1, 0, 0}, {-1, 0, 0}},
      {{-2, 1, 0}, {2, 1, 0}, 1, {0, 1, 0}, {0, 0, 0}},
      {{-2, 2, 0}, {2, 2, 0}, 0, {0, 0, 0}, {0, 0, 0}},
      {{0.5, 0, 0}, {0.5, 0, 0}, 0, {0, 0, 0}, {0, 0, 0}},  // the two points coincide
      {{3, 0, 0}, {4, 0, 0}, 2, {1, 0, 0}, {-1, 0, 0}},     // the infinite line counts
  };
  // The point further along from a to b comes first. For the first line the parameters are 0.75
  // and 0.25, so x = -2 + 4 × 0.75 = 1 precedes -1. A tangent fills point1 only, and coinciding
  // input points give a count of 0.
  for (const auto& c : cases) {
    tag_SPHERE_LINE_INTERSECT r;
    r.count = 9;
    r.point2 = {9, 9, 9};
    V::sphere_line_intersection(&c.a, &c.b, &centre, 1.0, &r);
    ASSERT_EQ(r.count, c.count);
    if (c.count >= 1) Expect_Point(r.point1, c.p1.x, c.p1.y, c.p1.z);
    if (c.count == 2) Expect_Point(r.point2, c.p2.x, c.p2.y, c.p2.z);
    if (c.count < 2) Expect_Point(r.point2, 0, 0, 0, 0);  // zero-filled
  }
  // An off-origin centre.
  tag_POYNT a{5, -10, 3}, b{5, 10, 3}, c2{5, 1, 3};
  tag_SPHERE_LINE_INTERSECT r;
  V::sphere_line_intersection(&a, &b, &c2, 2.0, &r);
  ASSERT_EQ(r.count, 2);
  Expect_Point(r.point1, 5, 3, 3);
  Expect_Point(r.point2, 5, -1, 3);
}

TEST(PointInTriangle, InsideBorderOutsideAndOffPlane) {
  tag_POYNT A{0, 0, 0}, B{4, 0, 0}, C{0, 4, 0};
  const struct {
    tag_POYNT p;
    int in;
  } cases[] = {
      {{0, 0, 0}, 1},        {{4, 0, 0}, 1},        {{0, 4, 0}, 1},      {{4.0 / 3, 4.0 / 3, 0}, 1},
      {{2, 2, 0}, 1},        {{2, 0, 0}, 1},        {{2.01, 2, 0}, 0},   {{-0.01, 1, 0}, 0},
      {{1, -0.01, 0}, 0},    {{5, 5, 0}, 0},        {{1, 1, 1e-6}, 0},   {{1, 1, 1e-8}, 1},
  };
  // Corners and edges count as inside. The plane has a small tolerance: a height of 1e-8 is
  // accepted and 1e-6 is refused.
  for (const auto& c : cases) EXPECT_EQ(V::Is_Point_In_Triangle(&c.p, &A, &B, &C), c.in) << c.p.x << "," << c.p.y;
  tag_POYNT D{8, 0, 0}, P{2, 0, 0};
  EXPECT_EQ(V::Is_Point_In_Triangle(&P, &A, &B, &D), 0);  // degenerate triangle
  EXPECT_EQ(V::Is_Point_In_Triangle(&P, &A, nullptr, &C), 0);
}

TEST(PointToSegment, FootDistanceAndParameter) {
  tag_POYNT A{0, 0, 0}, B{2, 0, 0}, foot{9, 9, 9};
  double dist = -1, u = -1;
  tag_POYNT P{0, 1, 0};
  EXPECT_EQ(V::Distance_From_Point_To_Line(&P, &A, &B, &foot, &dist, &u), 1);
  EXPECT_EQ(u, 0.0);
  EXPECT_EQ(dist, 1.0);
  Expect_Point(foot, 0, 0, 0, 0);

  P = {1.5, -2, 0};
  // u is the share of the way from A to B, here 1.5 / 2 = 0.75, and the distance is measured to
  // the foot at (1.5, 0, 0).
  EXPECT_EQ(V::Distance_From_Point_To_Line(&P, &A, &B, &foot, &dist, &u), 1);
  EXPECT_EQ(u, 0.75);
  EXPECT_EQ(dist, 2.0);

  // Past the end: u is stored, foot and dist are not.
  P = {3, 1, 0};
  foot = {9, 9, 9};
  dist = -1;
  // A caller may use u after a result of 0, but foot and dist hold new values only when the result
  // is 1.
  EXPECT_EQ(V::Distance_From_Point_To_Line(&P, &A, &B, &foot, &dist, &u), 0);
  EXPECT_EQ(u, 1.5);
  EXPECT_EQ(dist, -1.0);
  Expect_Point(foot, 9, 9, 9, 0);

  // A segment of no length gives 0 and a parameter of 0 instead of NaN.
  EXPECT_EQ(V::Distance_From_Point_To_Line(&P, &A, &A, &foot, &dist, &u), 0);
  EXPECT_EQ(u, 0.0);
}

TEST(TwoSegments, CrossParallelBeyondAndSkew) {
  const struct {
    tag_POYNT p1, p2, p3, p4;
    int meet;
    tag_POYNT at;
    double ua, ub;
  } cases[] = {
      {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, {1, 1, 0}, 0.5, 0.5},
      {{0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, 0}, 1, {1, 0, 0}, 0.25, 0.25},
      {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 5, 0}, 1, {2, 0, 0}, 1.0, 0.0},   // touching ends
      {{0, 0, 0}, {2, 2, 0}, {1, 0, 0}, {3, 2, 0}, 0, {}, 0, 0},              // parallel
      {{0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {4, 0, 0}, 0, {}, 0, 0},              // would meet beyond an end
      {{0, 0, 0}, {2, 2, 0}, {0, 2, 1e-3}, {2, 0, 1e-3}, 0, {}, 0, 0},        // skew, 1e-3 apart
      {{0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {2, 0, 0}, 0, {}, 0, 0},              // zero-length segment
  };
  // Both parameters must lie within 0 to 1, ends included. In the fifth case the lines cross at
  // (2, 2, 0), where ua would be 2, so the segments don't meet. On a result of 0 the outputs keep
  // their earlier values.
  for (const auto& c : cases) {
    tag_POYNT out{9, 9, 9};
    double ua = -1, ub = -1;
    ASSERT_EQ(V::Do_Two_Lines_Intersect(&c.p1, &c.p2, &c.p3, &c.p4, &out, &ua, &ub), c.meet);
    if (c.meet) {
      Expect_Point(out, c.at.x, c.at.y, c.at.z);
      EXPECT_NEAR(ua, c.ua, 1e-12);
      EXPECT_NEAR(ub, c.ub, 1e-12);
    } else {
      Expect_Point(out, 9, 9, 9, 0);
      EXPECT_EQ(ua, -1.0);
    }
  }
}

TEST(GeoDistance, HaversineOnKnownPairs) {
  const struct {
    const char* pair;
    double lat1, lon1, lat2, lon2, metres, tol;
  } cases[] = {
      {"one degree on the equator", 0, 0, 0, 1, 111194.93, 0.01},
      {"same place", 48.8566, 2.3522, 48.8566, 2.3522, 0.0, 0.0},
      {"London-Paris", 51.5074, -0.1278, 48.8566, 2.3522, 343556.06, 0.5},
      {"New York-Los Angeles", 40.7128, -74.0060, 34.0522, -118.2437, 3935746.25, 0.5},
      {"Sydney-Tokyo", -33.8688, 151.2093, 35.6762, 139.6503, 7825818.62, 0.5},
      {"Sydney-London", -33.8688, 151.2093, 51.5074, -0.1278, 16993933.46, 1.0},
      {"antipodes on the equator", 0, 0, 0, 180, 20015086.80, 0.01},
      {"antipodes off the equator", -12, 0, 12, -180, 20015086.80, 0.01},
      {"pole to pole", 90, 0, -90, 0, 20015086.80, 0.01},
  };
  // The expected lengths fit a sphere of radius 6371000 m: one degree is 6371000 × π / 180 =
  // 111194.93, and half the circumference is 20015086.80. At opposite points the haversine term
  // reaches 1, where a rounding excess could produce NaN, and a NaN would fail the comparison.
  // Swapping the ends must not change the distance.
  for (const auto& c : cases) {
    double d = V::Calculate_geoDistance(c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_NEAR(d, c.metres, c.tol) << c.pair;
    EXPECT_NEAR(V::Calculate_geoDistance(c.lat2, c.lon2, c.lat1, c.lon1), d, 1e-6) << c.pair;
  }
}

}  // namespace
