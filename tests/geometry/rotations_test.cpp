#include <gtest/gtest.h>

#include <cmath>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"

namespace {

using V = TGeometryPart;
const double kHalfRoot2 = std::sqrt(0.5);

// The rotation of an order code as the product of single-axis matrices,
// first letter applied first.
void Order_Matrix(int order, const tag_EULERANGLES& e, double m[4][4]) {
  static const int axes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  const double angle[3] = {e.x, e.y, e.z};
  V::Matrix_Init(m);
  for (int k = 0; k < 3; ++k) {
    double r[4][4];
    int axis = axes[order][k];
    if (axis == 0) V::Init_Set_Matrix_Rotate_X(r, angle[0], 1);
    if (axis == 1) V::Init_Set_Matrix_Rotate_Y(r, angle[1], 1);
    if (axis == 2) V::Init_Set_Matrix_Rotate_Z(r, angle[2], 1);
    V::Matrix_Multiply(m, r, m);
  }
}

void Expect_Same_Rotation(const double a[4][4], const double b[4][4], double tol = 1e-9) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], tol) << i << "," << j;
}

void Expect_Quat(const tag_QUAT& q, double x, double y, double z, double w, double tol = 1e-9) {
  EXPECT_NEAR(q.x, x, tol);
  EXPECT_NEAR(q.y, y, tol);
  EXPECT_NEAR(q.z, z, tol);
  EXPECT_NEAR(q.w, w, tol);
}

const tag_EULERANGLES kAngleSets[] = {
    {90, 0, 0}, {10, 20, 30}, {-45, 60, 170}, {0, 90, 0}, {30, -89, 45}, {-120, 5, -60}, {179, 45, -179},
};

TEST(EulerToQuaternion, MatchesTheMatrixProductInAllSixOrders) {
  for (int order = 0; order < 6; ++order)
    for (const auto& e : kAngleSets) {
      SCOPED_TRACE(::testing::Message() << "order " << order << " angles " << e.x << "," << e.y << "," << e.z);
      tag_QUAT q = V::EulerAngles_To_Quaternion(order, &e);
      EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0, 1e-9);
      double fromQuat[4][4], expected[4][4];
      V::Quaternion_To_Matrix(&q, fromQuat);
      Order_Matrix(order, e, expected);
      Expect_Same_Rotation(fromQuat, expected, 1e-6);
    }

  tag_EULERANGLES quarterX{90, 0, 0}, none{0, 0, 0};
  Expect_Quat(V::EulerAngles_To_Quaternion(0, &quarterX), kHalfRoot2, 0, 0, kHalfRoot2);
  tag_QUAT identity = V::EulerAngles_To_Quaternion(3, &none);
  EXPECT_EQ(identity.x, 0.0);
  EXPECT_EQ(identity.w, 1.0);
}

TEST(MatrixToEuler, RoundTripsAndGimbalLock) {
  using Back = tag_EULERANGLES (*)(const double[4][4]);
  const struct {
    int order;
    Back back;
  } routines[] = {{0, V::XYZ_Matrix_To_EulerAngles}, {2, V::YXZ_Matrix_To_EulerAngles}, {4, V::ZXY_Matrix_To_EulerAngles}};
  const tag_EULERANGLES angles[] = {{10, 20, 30}, {-45, 60, 170}, {-120, 5, -60}, {30, -89.5, 45}, {0, 0, 0}};
  const int middleAxis[6] = {1, 2, 0, 2, 0, 1};

  for (const auto& r : routines)
    for (const auto& e : angles) {
      // The routine's middle angle sits on the order's middle axis.
      tag_EULERANGLES in = e;
      double* slot[3] = {&in.x, &in.y, &in.z};
      std::swap(*slot[1], *slot[middleAxis[r.order]]);
      SCOPED_TRACE(::testing::Message() << "order " << r.order << " angles " << in.x << "," << in.y << "," << in.z);
      tag_QUAT q = V::EulerAngles_To_Quaternion(r.order, &in);
      double m[4][4];
      V::Quaternion_To_Matrix(&q, m);
      tag_EULERANGLES out = r.back(m);
      EXPECT_NEAR(out.x, in.x, 1e-6);
      EXPECT_NEAR(out.y, in.y, 1e-6);
      EXPECT_NEAR(out.z, in.z, 1e-6);
    }

  // Gimbal lock: the middle angle at ±90 leaves one outer angle at 0 and
  // puts the whole turn into the other; the rotation is kept.
  for (const auto& r : routines)
    for (double middle : {90.0, -90.0}) {
      tag_EULERANGLES in{40, 15, 25};
      double* slot[3] = {&in.x, &in.y, &in.z};
      *slot[middleAxis[r.order]] = middle;
      double m[4][4], rebuilt[4][4];
      Order_Matrix(r.order, in, m);
      tag_EULERANGLES out = r.back(m);
      double* outSlot[3] = {&out.x, &out.y, &out.z};
      EXPECT_NEAR(*outSlot[middleAxis[r.order]], middle, 1e-6) << r.order;
      Order_Matrix(r.order, out, rebuilt);
      Expect_Same_Rotation(rebuilt, m, 1e-6);
    }

  double m[4][4];
  V::Init_Set_Matrix_Rotate_Y(m, 90, 1);
  tag_EULERANGLES e = V::XYZ_Matrix_To_EulerAngles(m);
  EXPECT_EQ(e.x, 0.0);
  EXPECT_NEAR(e.y, 90.0, 1e-12);
  EXPECT_EQ(e.z, 0.0);
  V::Matrix_Init(m);
  e = V::XYZ_Matrix_To_EulerAngles(m);
  EXPECT_EQ(e.x + e.y + e.z, 0.0);
  // Entries a hair outside ±1 are limited, not turned into NaN.
  V::Init_Set_Matrix_Rotate_Y(m, -90, 1);
  m[2][0] = 1.0000000000000002;
  e = V::XYZ_Matrix_To_EulerAngles(m);
  EXPECT_NEAR(e.y, -90.0, 1e-9);
}

TEST(MatrixToEuler, YxzBuilderMatchesItsProduct) {
  for (const auto& e : kAngleSets) {
    double m[4][4], expected[4][4];
    V::EulerAngles_To_YXZ_Matrix(&e, m);
    Order_Matrix(2, e, expected);
    Expect_Same_Rotation(m, expected, 1e-12);
    EXPECT_EQ(m[3][3], 1.0);
    EXPECT_EQ(m[0][3], 0.0);
  }
}

TEST(EulerCheck, PrefersOuterAnglesAwayFrom180) {
  const struct {
    int order;
    tag_EULERANGLES in, out;
  } cases[] = {
      {0, {180, 30, 180}, {0, 150, 0}},
      {0, {180, 0, 90}, {180, 0, 90}},            // middle 0: both outer angles must be 180
      {0, {180, 0, 180}, {0, 180, 0}},
      {0, {-180, 0, -180}, {0, 180, 0}},
      {0, {10, -30, 180}, {-170, -150, 0}},       // a < 0 becomes −180 − a
      {5, {180, 30, 20}, {0, 150, -160}},         // ZYX: z first, x last
      {2, {30, 180, 20}, {150, 0, -160}},         // YXZ: y first, z last; x is the middle
      {4, {30, 20, 180}, {150, -160, 0}},         // ZXY: z first, y last
      {1, {20, 180, 30}, {-160, 0, 150}},         // XZY: x first, y last; z is the middle
      {0, {5e-7, -5e-7, 1e-6}, {0, 0, 1e-6}},     // tiny angles snap to 0
      {6, {180, 30, 180}, {180, 30, 180}},        // unknown order: unchanged
  };
  for (const auto& c : cases) {
    tag_EULERANGLES e = c.in;
    V::Check_EulerAngles_From_Matrix(c.order, &e);
    EXPECT_NEAR(e.x, c.out.x, 1e-12) << c.order;
    EXPECT_NEAR(e.y, c.out.y, 1e-12) << c.order;
    EXPECT_NEAR(e.z, c.out.z, 1e-12) << c.order;
    // The switched solution is the same rotation.
    if (c.order <= 5) {
      double a[4][4], b[4][4];
      Order_Matrix(c.order, c.in, a);
      Order_Matrix(c.order, e, b);
      Expect_Same_Rotation(a, b, 1e-5);
    }
  }
}

TEST(Quaternions, ProductNormalAndMatrixConversions) {
  tag_QUAT id{0, 0, 0, 1};
  tag_QUAT q{0.1, -0.2, 0.3, 0.9};
  V::Normalize_Quaternion(&q);
  tag_QUAT copy = q;
  V::Multiply_Quaternions(&id, &q, &q);  // out may be an input
  Expect_Quat(q, copy.x, copy.y, copy.z, copy.w, 0);
  V::Multiply_Quaternions(&q, &id, &q);
  Expect_Quat(q, copy.x, copy.y, copy.z, copy.w, 0);

  // The first argument is applied first: X then Z differs from Z then X.
  tag_EULERANGLES ex{90, 0, 0}, ez{0, 0, 90}, xz{90, 0, 90};
  tag_QUAT qx = V::EulerAngles_To_Quaternion(0, &ex), qz = V::EulerAngles_To_Quaternion(0, &ez), both;
  V::Multiply_Quaternions(&qx, &qz, &both);
  tag_QUAT expected = V::EulerAngles_To_Quaternion(1, &xz);  // XZY with y = 0: X first, then Z
  Expect_Quat(both, expected.x, expected.y, expected.z, expected.w);

  // Normalising snaps tiny components; a zero quaternion becomes the identity.
  tag_QUAT tiny{1e-7, 0, 0, 2};
  V::Normalize_Quaternion(&tiny);
  Expect_Quat(tiny, 0, 0, 0, 1, 1e-12);
  EXPECT_EQ(tiny.x, 0.0);
  tag_QUAT zero{0, 0, 0, 0};
  V::Normalize_Quaternion(&zero);
  Expect_Quat(zero, 0, 0, 0, 1, 0);

  // Matrix to quaternion: both branches, and back again (up to sign).
  double m[4][4];
  V::Init_Set_Matrix_Rotate_X(m, 180, 1);
  Expect_Quat(V::Matrix_To_Quaternion(m), 1, 0, 0, 0);
  for (int order = 0; order < 6; ++order)
    for (const auto& e : {tag_EULERANGLES{10, 20, 30}, tag_EULERANGLES{170, -60, 100}, tag_EULERANGLES{0, 180, 0},
                          tag_EULERANGLES{0, 0, -179}}) {
      tag_QUAT in = V::EulerAngles_To_Quaternion(order, &e);
      V::Quaternion_To_Matrix(&in, m);
      tag_QUAT out = V::Matrix_To_Quaternion(m);
      double sign = (in.x * out.x + in.y * out.y + in.z * out.z + in.w * out.w) < 0 ? -1.0 : 1.0;
      Expect_Quat(out, sign * in.x, sign * in.y, sign * in.z, sign * in.w, 1e-6);
    }
}

TEST(Quaternions, AxisAngle) {
  tag_QUAT aa{0, 0, 1, 90};
  Expect_Quat(V::AxisAngle_To_Quaternion(&aa), 0, 0, kHalfRoot2, kHalfRoot2);
  aa = {0, 0, 2, 90};  // the axis is not made unit first
  Expect_Quat(V::AxisAngle_To_Quaternion(&aa), 0, 0, 2 / std::sqrt(5.0), 1 / std::sqrt(5.0));

  tag_QUAT id{0, 0, 0, 1};
  Expect_Quat(V::Quaternion_To_AxisAngle(&id), 0, 0, 0, 0, 0);
  aa = {1, 0, 0, 60};
  tag_QUAT q = V::AxisAngle_To_Quaternion(&aa);
  Expect_Quat(V::Quaternion_To_AxisAngle(&q), 1, 0, 0, 60);
  // Within about 0.0115 degrees of no turn, the vector part itself is the axis.
  aa = {0, 1, 0, 0.01};
  q = V::AxisAngle_To_Quaternion(&aa);
  tag_QUAT back = V::Quaternion_To_AxisAngle(&q);
  EXPECT_NEAR(back.y, q.y, 1e-15);
  EXPECT_NEAR(back.w, 0.01, 1e-6);
  // w a hair above 1 does not make the angle NaN.
  tag_QUAT over{0, 0, 0, 1.0000000000000002};
  EXPECT_EQ(V::Quaternion_To_AxisAngle(&over).w, 0.0);
}

TEST(Quaternions, Slerp) {
  tag_EULERANGLES e90{0, 0, 90}, e45{0, 0, 45}, e10{10, 0, 0};
  tag_QUAT a{0, 0, 0, 1}, b = V::EulerAngles_To_Quaternion(0, &e90), out;
  V::Slerp_Quaternion(&a, &b, 0.0, &out);
  Expect_Quat(out, a.x, a.y, a.z, a.w);
  V::Slerp_Quaternion(&a, &b, 1.0, &out);
  Expect_Quat(out, b.x, b.y, b.z, b.w);
  V::Slerp_Quaternion(&a, &b, 0.5, &out);
  tag_QUAT half = V::EulerAngles_To_Quaternion(0, &e45);
  Expect_Quat(out, half.x, half.y, half.z, half.w);
  tag_QUAT c = V::EulerAngles_To_Quaternion(0, &e10);
  V::Slerp_Quaternion(&c, &c, 0.3, &out);  // equal keys blend linearly
  Expect_Quat(out, c.x, c.y, c.z, c.w);

  // The keys are brought onto the shorter way first.
  tag_QUAT negB{-b.x, -b.y, -b.z, -b.w};
  V::Check_Before_Slerp(&a, &negB);
  Expect_Quat(negB, b.x, b.y, b.z, b.w, 0);
  V::Check_Before_Slerp(&a, &negB);
  Expect_Quat(negB, b.x, b.y, b.z, b.w, 0);

  // Nearly opposite keys blend towards a perpendicular quaternion.
  tag_QUAT opposite{0, 0, 0, -1};
  V::Slerp_Quaternion(&a, &opposite, 0.5, &out);
  Expect_Quat(out, 0, 0, kHalfRoot2, kHalfRoot2);
  V::Slerp_Quaternion(&a, &opposite, 0.0, &out);
  Expect_Quat(out, 0, 0, 0, 1);
}

}  // namespace
