/*
 * Exercises the static numeric and vector helpers of TGeometryPart together with Scale_Normal and
 * the vexa_geom plane, area and coplanarity functions. Most tests run a table of inputs against
 * hand-worked results, then probe the limits: null pointers, zero lengths, collinear points and
 * non-finite numbers. Outputs are often preloaded with 9s, so a result that was never written
 * shows up as a failure. Expectations use exact equality where the arithmetic has an exact answer
 * and a small tolerance elsewhere. Two local helpers, SV and Coplanar, turn plain coordinates and
 * point lists into the forms the tested functions take.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_helpers.h"
#include "geometry/geometry_part.h"

namespace {

using V = TGeometryPart;

TEST(FixedPoint, ConvertsAndSaturates) {
  // The integers hold 16 fraction bits, so one unit is 1/65536 and 98304 / 65536 = 1.5.
  EXPECT_EQ(V::Imagine_Int32_To_Double(98304), 1.5);
  EXPECT_EQ(V::Imagine_Int32_To_Double(-65536), -1.0);
  const struct {
    double in;
    int out;
  } cases[] = {
      {1.5, 98304},          {-1.5, -98304},        {40000.0, 2147483647},
      {-40000.0, INT32_MIN}, {1.0 / 131072.0, 0},   // truncated toward zero
      {-0.9 / 65536.0, 0},   {std::nan(""), 0},     {std::numeric_limits<double>::infinity(), 2147483647},
  };
  // 40000 * 65536 = 2621440000 is above the largest int, 2147483647, so it is held at that limit.
  // 1/131072 scales to 0.5 and -0.9/65536 to -0.9, and both must drop to 0, which rounding to
  // nearest would not give for the second. NaN has no nearest integer and is expected as 0.
  for (const auto& c : cases) EXPECT_EQ(V::Double_To_Imagine_Int32(c.in), c.out) << c.in;
}

TEST(NanScrubbers, ReplaceOnlyNonFiniteValues) {
  const float inf = std::numeric_limits<float>::infinity();
  // The largest float and the smallest denormal are finite, so they must come through unchanged; a
  // scrubber that flushed tiny values would fail here.
  float floats[] = {inf, -inf, std::nanf(""), -std::nanf(""), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min(), -2.5f};
  const float expected[] = {0.0f, 0.0f, 0.0f, 0.0f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), -2.5f};
  for (size_t i = 0; i < std::size(floats); ++i) {
    float f = floats[i];
    V::Check_Float1_For_NAN(&f);
    EXPECT_EQ(f, expected[i]) << i;
    // EXPECT_EQ treats -0 and +0 as equal, so the sign bit needs its own check.
    EXPECT_FALSE(std::signbit(f) && f == 0.0f) << "scrubbed value is +0";
  }

  // Multi-value forms touch exactly their count.
  float f3[4] = {inf, 1.0f, std::nanf(""), inf};
  V::Check_Float3_For_NAN(f3);
  EXPECT_EQ(f3[0], 0.0f);
  EXPECT_EQ(f3[1], 1.0f);
  EXPECT_EQ(f3[2], 0.0f);
  // The array has one element more than the function handles; the infinity left in it proves that
  // nothing past the third value was written.
  EXPECT_TRUE(std::isinf(f3[3]));
  float f2[3] = {inf, inf, inf};
  V::Check_Float2_For_NAN(f2);
  EXPECT_EQ(f2[1], 0.0f);
  EXPECT_TRUE(std::isinf(f2[2]));

  double d3[4] = {std::nan(""), -std::numeric_limits<double>::infinity(), 7.0, std::nan("")};
  V::Check_Double3_For_NAN(d3);
  EXPECT_EQ(d3[0], 0.0);
  EXPECT_EQ(d3[1], 0.0);
  EXPECT_EQ(d3[2], 7.0);
  EXPECT_TRUE(std::isnan(d3[3]));
  double d = std::numeric_limits<double>::denorm_min();
  V::Check_Double1_For_NAN(&d);
  EXPECT_EQ(d, std::numeric_limits<double>::denorm_min());

  // Null pointers are ignored.
  V::Check_Double1_For_NAN(nullptr);
  V::Check_Double3_For_NAN(nullptr);
  V::Check_Float1_For_NAN(nullptr);
  V::Check_Float2_For_NAN(nullptr);
  V::Check_Float3_For_NAN(nullptr);
}

TEST(CheckAngle, BringsIntoHalfOpenRange) {
  const struct {
    double in, out;
  } cases[] = {
      {540, 180},     {-180, 180},   {-540, 180},         {-179.9999995, 180}, {360, 0},
      {720, 0},       {-360, 0},     {190, -170},         {-190, 170},         {-180.0000005, 179.9999995},
      {180, 180},     {0, 0},        {45.5, 45.5},        {-45.5, -45.5},      {3600090, 90},
      {-3600090, -90}, {1e300, 0},   {1e17, -80},
  };
  // The range is above -180 up to and including 180, so -180 itself becomes 180. The input
  // -179.9999995 also gives 180, far outside the 1e-9 tolerance of its own value, so angles that
  // close to -180 are snapped. 1e17 leaves 280 after whole turns, and 280 - 360 = -80.
  for (const auto& c : cases) EXPECT_NEAR(V::Check_Angle(c.in), c.out, 1e-9) << c.in;
  // Angles that would never leave the stepping loop come back as 0.
  EXPECT_EQ(V::Check_Angle(std::numeric_limits<double>::infinity()), 0.0);
  EXPECT_EQ(V::Check_Angle(-std::numeric_limits<double>::infinity()), 0.0);
  EXPECT_EQ(V::Check_Angle(std::nan("")), 0.0);
}

TEST(Vectors, UnitLengthDotCrossAngle) {
  tag_DVECTOR v{3, 4, 0};
  EXPECT_EQ(V::Length_DVector(&v), 5.0);
  V::Unit_DVector(&v);
  EXPECT_DOUBLE_EQ(v.x, 0.6);
  EXPECT_DOUBLE_EQ(v.y, 0.8);
  EXPECT_EQ(v.z, 0.0);
  // A length of 1e-15 counts as zero, so the result is the zero vector and not the unit vector (1,
  // 0, 0).
  for (tag_DVECTOR tiny : {tag_DVECTOR{0, 0, 0}, tag_DVECTOR{1e-15, 0, 0}}) {
    V::Unit_DVector(&tiny);
    EXPECT_EQ(tiny.x, 0.0);
    EXPECT_EQ(tiny.y, 0.0);
    EXPECT_EQ(tiny.z, 0.0);
  }
  // Components that end up below 1e-14 after the division snap to 0.
  tag_DVECTOR lopsided{1.0, 1e-15, 0};
  V::Unit_DVector(&lopsided);
  EXPECT_EQ(lopsided.y, 0.0);
  EXPECT_EQ(lopsided.x, 1.0);

  tag_DVECTOR x{1, 0, 0}, y{0, 1, 0}, mx{-1, 0, 0}, zero{0, 0, 0}, out{9, 9, 9};
  // The 9s in `out` make sure that the zeros for x and y are really written.
  V::Cross_DVectors(&x, &y, &out);
  EXPECT_EQ(out.x, 0.0);
  EXPECT_EQ(out.y, 0.0);
  EXPECT_EQ(out.z, 1.0);
  EXPECT_EQ(V::Dot_DVectors(&x, &mx), -1.0);
  EXPECT_EQ(V::Angle_Between_DVectors(&x, &y), 90.0);
  EXPECT_EQ(V::Angle_Between_DVectors(&x, &mx), 180.0);
  EXPECT_EQ(V::Angle_Between_DVectors(&x, &x), 0.0);
  EXPECT_EQ(V::Angle_Between_DVectors(&x, &zero), 0.0);
  // The angle is about 1e-8 radians, or 5.7e-7 degrees, and has to come back as exactly 0.
  tag_DVECTOR nearly{1, 1e-8, 0};  // under 1e-5 degrees
  EXPECT_EQ(V::Angle_Between_DVectors(&x, &nearly), 0.0);

  // Null pointers give the fixed defaults and write nothing.
  EXPECT_EQ(V::Length_DVector(nullptr), 0.0);
  EXPECT_EQ(V::Dot_DVectors(&x, nullptr), 0.0);
  EXPECT_EQ(V::Angle_Between_DVectors(nullptr, &x), 0.0);
  // `out` still holds z = 1 from the product of x and y above, so finding it there again shows
  // that the null call left it alone.
  V::Cross_DVectors(&x, nullptr, &out);
  EXPECT_EQ(out.z, 1.0);
  V::Unit_DVector(nullptr);
}

TEST(Normals, PointToTheClockwiseSide) {
  tag_POYNT A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0}, D{2, 0, 0};
  // Seen from +z the corners A, B, C run counter-clockwise, so the normal points down, to z = -1.
  tag_POYNT n = V::Calculate_DNormal(&A, &B, &C);
  EXPECT_EQ(n.x, 0.0);
  EXPECT_EQ(n.y, 0.0);
  EXPECT_EQ(n.z, -1.0);
  // With a corner missing the result is the fixed vector (0, -1, 0).
  tag_POYNT def = V::Calculate_DNormal(&A, nullptr, &C);
  EXPECT_EQ(def.y, -1.0);
  EXPECT_EQ(def.x + def.z, 0.0);
  tag_DVECTOR collinear = vexa_geom::Triangle_Normal(A, B, D);
  EXPECT_EQ(collinear.x, 0.0);
  EXPECT_EQ(collinear.y, 0.0);
  EXPECT_EQ(collinear.z, 0.0);
}

// A normal under factors far apart (1e308 beside 1) was squared to nothing
// and left as it stood, off the scaled surface by up to 90 degrees: it
// follows every factor, as n / f with the product's sign, made unit length.
TEST(Normals, ScaledByFactorsFarApartFollowTheSurface) {
  const struct {
    double f[3];
    float n[3];
  } cases[] = {
      {{1, 1, 10}, {0.6f, 0, 0.8f}},       {{2, 3, 4}, {0.48f, 0.6f, 0.64f}}, {{-1, 1, 1}, {0.6f, 0.8f, 0}},
      {{1e308, 1, 1}, {0.6f, 0.8f, 0}},    {{1e200, 1e-200, 1}, {0.6f, 0.8f, 0}},
      {{-1e308, 1e-300, 1}, {0.36f, 0.48f, 0.8f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.f[0]) + " " + std::to_string(c.f[1]) + " " + std::to_string(c.f[2]));
    const long double product = (long double)c.f[0] * c.f[1] * c.f[2];
    long double want[3], len = 0;
    // For factors (-1, 1, 1) and normal (0.6, 0.8, 0) the product is negative, so x = -0.6 / -1 =
    // 0.6 and y = -0.8.
    for (int k = 0; k < 3; ++k) want[k] = (product < 0 ? -1 : 1) * (long double)c.n[k] / c.f[k];
    // With a factor of 1e-300 a component reaches 4.8e299, whose square is beyond the range of a
    // double. The reference length therefore relies on long double having a wider exponent.
    for (long double w : want) len += w * w;
    float n[3] = {c.n[0], c.n[1], c.n[2]};
    Scale_Normal(c.f, n);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(n[k], double(want[k] / std::sqrt(len)), 1e-6) << k;
  }
  // A zero factor lays the normal along its axis.
  float flat[3] = {0.6f, 0.8f, 0};
  const double zero[3] = {1, 0, 1};
  Scale_Normal(zero, flat);
  EXPECT_EQ(flat[0], 0.0f);
  EXPECT_EQ(flat[1], 1.0f);
  EXPECT_EQ(flat[2], 0.0f);
}

tag_SVECTOR SV(double x, double y, double z) {
  tag_SVECTOR s{};
  s.tx = x;
  s.ty = y;
  s.tz = z;
  return s;
}

TEST(Planes, EquationAndHeight) {
  tag_SVECTOR P1 = SV(0, 0, 0), P2 = SV(1, 0, 0), P3 = SV(0, 1, 0);
  tag_PLANE_EQ p{9, 9, 9, 9};
  V::Get_Plane_Equation(&P1, &P2, &P3, &p);
  EXPECT_EQ(p.a, 0.0);
  EXPECT_EQ(p.b, 0.0);
  EXPECT_EQ(p.c, 1.0);  // the opposite winding from the triangle normal
  EXPECT_EQ(p.d, 0.0);

  tag_SVECTOR Q1 = SV(0, 0, 5), Q2 = SV(4, 0, 5), Q3 = SV(0, 4, 5);
  V::Get_Plane_Equation(&Q1, &Q2, &Q3, &p);
  EXPECT_EQ(p.c, 1.0);
  EXPECT_EQ(p.d, -5.0);
  // The height solves c * z + d = 0 here, because a and b are 0: z = 5 / 1, whatever x and y are.
  EXPECT_EQ(V::Get_Z_using_Plane_Equation(10, 20, &p), 5.0);

  // Collinear or coincident points give the empty plane.
  tag_SVECTOR C2 = SV(2, 0, 0);
  V::Get_Plane_Equation(&P1, &P2, &C2, &p);
  EXPECT_EQ(p.a + p.b + p.c + p.d, 0.0);
  EXPECT_EQ(p.c, 0.0);

  // A tilted plane x + z = 2 gives z = 2 − x.
  tag_PLANE_EQ tilted{1 / std::sqrt(2.0), 0, 1 / std::sqrt(2.0), -2 / std::sqrt(2.0)};
  EXPECT_NEAR(V::Get_Z_using_Plane_Equation(0.5, 7, &tilted), 1.5, 1e-12);
  tag_PLANE_EQ vertical{1, 0, 0, -3};
  // A plane with c = 0 has no single height over a point, and dividing by c is impossible, so 0 is
  // the agreed answer.
  EXPECT_EQ(V::Get_Z_using_Plane_Equation(1, 1, &vertical), 0.0);
  V::Get_Plane_Equation(nullptr, &P2, &P3, &p);
}

TEST(Triangles, HeronAreaAndQuadConvexity) {
  const struct {
    tag_POYNT a, b, c;
    double area;
  } areas[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5},
      {{0, 0, 0}, {3, 0, 0}, {0, 0, 4}, 6.0},
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 0.0},  // collinear
      {{1, 2, 3}, {1, 2, 3}, {0, 0, 0}, 0.0},  // two equal points
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 0.0},
  };
  // For the second row the sides are 3, 4 and 5 with half sum 6, and sqrt(6 * 3 * 2 * 1) = 6.
  for (const auto& c : areas) EXPECT_NEAR(vexa_geom::Triangle_Area(c.a, c.b, c.c), c.area, 1e-12);

  const struct {
    tag_POYNT a, b, c, d;
    int convex;
  } quads[] = {
      {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 1},      // square
      {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 1, 0}, 1},      // parallelogram
      {{0, 0, 0}, {1, 0.5, 0}, {2, 0, 0}, {1, 2, 0}, 0},    // dart
      {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 0},      // bow tie
      {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}, 0},      // strongly bent
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0},      // side of zero length
  };
  for (const auto& q : quads) EXPECT_EQ(vexa_geom::Quad_Convex(q.a, q.b, q.c, q.d), q.convex);
}

// Feeds a vector to Points_In_Same_Plane through its point callback and passes the int result on
// unchanged.
int Coplanar(const std::vector<tag_POYNT>& pts, double tol, tag_PLANE_EQ* out) {
  return vexa_geom::Points_In_Same_Plane(
      static_cast<int>(pts.size()),
      [&pts](int i, tag_POYNT* p) {
        // Returning false tells the caller that there is no such point.
        if (i < 0 || i >= static_cast<int>(pts.size())) return false;
        *p = pts[i];
        return true;
      },
      tol, out);
}

TEST(Coplanarity, FlatAxesOctantsAndRefusals) {
  tag_PLANE_EQ out{9, 9, 9, 9};
  EXPECT_EQ(Coplanar({{0, 0, 0}, {1, 1, 1}}, 0.01, &out), 0);
  EXPECT_EQ(out.a + out.b + out.c + out.d, 0.0);
  // The 9s go back in so that the zeros checked next must come from the second refusal, not from
  // the first.
  out = {9, 9, 9, 9};
  EXPECT_EQ(Coplanar({{0, 0, 0}, {0.0005, 0, 0}, {0, 0.0005, 0.0004}}, 0.01, &out), 0);
  EXPECT_EQ(out.a + out.b + out.c + out.d, 0.0);

  // Square in z = 5.
  ASSERT_EQ(Coplanar({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}}, 1e-6, &out), 1);
  EXPECT_EQ(out.a, 0.0);
  EXPECT_EQ(out.b, 0.0);
  EXPECT_EQ(out.c, 1.0);
  EXPECT_EQ(out.d, -5.0);

  // Flat in x and in y.
  ASSERT_EQ(Coplanar({{2, 0, 0}, {2, 3, 0}, {2, 3, 3}, {2, 0, 3}}, 1e-6, &out), 1);
  EXPECT_EQ(out.a, 1.0);
  EXPECT_EQ(out.d, -2.0);
  ASSERT_EQ(Coplanar({{0, -1, 0}, {3, -1, 0}, {3, -1, 3}, {0, -1, 3}}, 1e-6, &out), 1);
  // For y = -1 the plane is -y - 1 = 0, so b and d are both -1; the normal is not always turned to
  // the positive side.
  EXPECT_EQ(out.b, -1.0);
  EXPECT_EQ(out.d, -1.0);

  // A slanted square through the octant representatives, and the same with
  // one corner lifted off the plane.
  std::vector<tag_POYNT> slanted = {{0, 0, 0}, {2, 0, 2}, {2, 2, 2}, {0, 2, 0}, {1, 1, 1}};
  ASSERT_EQ(Coplanar(slanted, 1e-6, &out), 1);
  // The points satisfy x = z, so a and c have equal size and opposite signs. Which of them is
  // negative is left open.
  EXPECT_NEAR(std::fabs(out.a), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(out.a, -out.c, 1e-12);
  EXPECT_EQ(out.b, 0.0);
  // Raising this corner by 0.2 puts it 0.2 * sqrt(0.5), about 0.14, off the plane of the other
  // four: above the 0.01 tolerance, below 0.5.
  slanted[4].z = 1.2;
  out = {9, 9, 9, 9};
  EXPECT_EQ(Coplanar(slanted, 0.01, &out), 0);
  EXPECT_EQ(out.c, 0.0);
  // A large tolerance lets the same lifted corner pass.
  EXPECT_EQ(Coplanar(slanted, 0.5, &out), 1);

  // A flat set too thin to give a unit normal (extents 0.001 × 0.0005).
  EXPECT_EQ(Coplanar({{0, 0, 0}, {0.001, 0, 0}, {0, 0.0005, 0}, {0.0011, 0.0005, 0}}, 0.1, &out), 0);

  // A missing point refuses the test.
  EXPECT_EQ(vexa_geom::Points_In_Same_Plane(
                5, [](int i, tag_POYNT* p) { return i < 3 ? (*p = {double(i), double(i * i), 0}, true) : false; },
                0.1, &out),
            0);
  // These three points do span a plane, so the refusal comes from the missing output alone.
  EXPECT_EQ(Coplanar({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0.1, nullptr), 0);
}

}  // namespace
