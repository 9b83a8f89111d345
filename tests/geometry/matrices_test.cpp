/*
 * Checks how the 4×4 matrices are built, multiplied and inverted, then how they combine into the
 * view, group and reverse matrices and how a transformed point becomes a pixel. Matrices act on
 * column vectors, so in a product the right-hand factor is applied first. The static functions
 * need only arrays, while the view tests use matrices and settings kept in the shared geometry
 * object, so a build call must come before its matrix is read. In view space y is the depth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "support/checks.h"
#include "support/core_test.h"

namespace {

using V = TGeometryPart;

// Runs a point through the real transform and returns the transformed fields. That transform sets
// a tiny y to exactly 0, so small errors in y can vanish here.
tag_POYNT Apply(const double m[4][4], tag_POYNT p) {
  tag_SVECTOR s{};
  s.x = p.x;
  s.y = p.y;
  s.z = p.z;
  V::Transform_SVector(&s, m);
  return {s.tx, s.ty, s.tz};
}

void Expect_Identity(const double m[4][4], double tol) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m[i][j], i == j ? 1.0 : 0.0, tol) << i << "," << j;
}

TEST(Matrices, RotationsMapTheAxesRightHanded) {
  using Ctor = void (*)(double[4][4], double, int);
  const struct {
    Ctor ctor;
    tag_POYNT in, out;
  } cases[] = {
      {V::Init_Set_Matrix_Rotate_X, {0, 1, 0}, {0, 0, 1}},
      {V::Init_Set_Matrix_Rotate_X, {0, 0, 1}, {0, -1, 0}},
      {V::Init_Set_Matrix_Rotate_Y, {0, 0, 1}, {1, 0, 0}},
      {V::Init_Set_Matrix_Rotate_Y, {1, 0, 0}, {0, 0, -1}},
      {V::Init_Set_Matrix_Rotate_Z, {1, 0, 0}, {0, 1, 0}},
      {V::Init_Set_Matrix_Rotate_Z, {0, 1, 0}, {-1, 0, 0}},
  };
  // Each case turns an axis by 90 degrees, so turning the other way must give exactly the opposite
  // vector, which lets one table serve both flags.
  for (const auto& c : cases) {
    double m[4][4];
    c.ctor(m, 90, 1);
    Expect_Point(Apply(m, c.in), c.out.x, c.out.y, c.out.z);
    // Flag 0 is the transpose: the rotation the other way.
    c.ctor(m, 90, 0);
    Expect_Point(Apply(m, c.in), -c.out.x, -c.out.y, -c.out.z);
    EXPECT_EQ(m[3][3], 1.0);
    EXPECT_EQ(m[0][3] + m[1][3] + m[2][3], 0.0);
  }
}

TEST(Matrices, TranslateScaleAndProductOrder) {
  double t[4][4], s[4][4], m[4][4];
  V::Init_Set_Matrix_Translate(t, 1, 2, 3);
  V::Init_Set_Matrix_Scale(s, 2, 3, 4);
  // Both matrices alone send (1, 1, 1) to (2, 3, 4), so only the products reveal the order: 1 × 2
  // + 1 = 3 when scaling comes first, (1 + 1) × 2 = 4 when moving does.
  Expect_Point(Apply(t, {1, 1, 1}), 2, 3, 4);
  Expect_Point(Apply(s, {1, 1, 1}), 2, 3, 4);
  // T·S scales first, then moves.
  V::Matrix_Multiply(m, t, s);
  Expect_Point(Apply(m, {1, 1, 1}), 3, 5, 7);
  V::Matrix_Multiply(m, s, t);
  Expect_Point(Apply(m, {1, 1, 1}), 4, 9, 16);

  // out may be either input.
  double a[4][4], b[4][4], expected[4][4];
  V::Init_Set_Matrix_Rotate_Z(a, 30, 1);
  V::Init_Set_Matrix_Translate(b, 5, -1, 2);
  V::Matrix_Multiply(expected, a, b);
  V::Matrix_Multiply(a, a, b);
  EXPECT_EQ(std::memcmp(a, expected, sizeof(a)), 0);
  // The previous product overwrote a, so it is rebuilt before b is tested as the output.
  V::Init_Set_Matrix_Rotate_Z(a, 30, 1);
  V::Matrix_Multiply(b, a, b);
  EXPECT_EQ(std::memcmp(b, expected, sizeof(b)), 0);
}

TEST(Matrices, AffineInverse) {
  double m[4][4], inv[4][4], prod[4][4];
  V::Init_Set_Matrix_Translate(m, 1, 2, 3);
  ASSERT_EQ(V::affine_matrix4_inverse(m, inv), 1);
  double t[4][4];
  V::Init_Set_Matrix_Translate(t, -1, -2, -3);
  // The inverse of a plain move is expected exactly. The comparison is by value, so -0 passes as
  // 0.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(inv[i][j], t[i][j]);

  // A general affine matrix times its inverse is the identity.
  double r[4][4], s[4][4];
  V::Init_Set_Matrix_Rotate_X(r, 33, 1);
  V::Init_Set_Matrix_Scale(s, 2, 0.5, -3);
  V::Matrix_Multiply(m, r, s);
  // Here t still holds the move by (-1, -2, -3), and m is both input and output. The mirrored
  // scale gives a determinant of 2 × 0.5 × -3 = -3, so a negative one must be invertible.
  V::Matrix_Multiply(m, t, m);
  ASSERT_EQ(V::affine_matrix4_inverse(m, inv), 1);
  V::Matrix_Multiply(prod, inv, m);
  Expect_Identity(prod, 1e-12);

  // A zero column, or a tiny determinant next to large products, is singular;
  // out is left alone.
  double sentinel[4][4];
  V::Init_Set_Matrix_Scale(sentinel, 7, 7, 7);
  std::memcpy(inv, sentinel, sizeof(inv));
  V::Init_Set_Matrix_Scale(m, 1, 0, 1);
  EXPECT_EQ(V::affine_matrix4_inverse(m, inv), 0);
  // With 9 in the corner the determinant would be 0; the extra 1e-14 makes it about -3e-14, beside
  // products such as 3 × 4 × 8 = 96. The singularity test must therefore weigh the determinant
  // against such products, not just compare it with 0.
  double nearly[4][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9.00000000000001, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(V::affine_matrix4_inverse(nearly, inv), 0);
  EXPECT_EQ(std::memcmp(inv, sentinel, sizeof(inv)), 0);
}

class ViewMatrices : public CoreTest {};

TEST_F(ViewMatrices, ChainMovesTurnsAndPushesOut) {
  // Viewpoint (0, 0, 0), distance 10, angles (90, 0, 0).
  const double t1[3] = {0, 0, 0}, angles[3] = {90, 0, 0}, t2[3] = {0, 10, 0};
  core->Geometry().Build_View_Chain(0, t1, angles, t2);
  Expect_Point(Apply(core->Geometry().viewMatrix, {1, 2, 3}), 1, 7, 2);
  // The rotation part alone, without the moves.
  Expect_Point(Apply(core->Geometry().viewRotationMatrix, {1, 2, 3}), 1, -3, 2);

  // Order of the steps: −viewpoint, then Z, X, Y, then the distance.
  const double vp[3] = {-1, -2, -3}, turn[3] = {10, 20, 30};
  core->Geometry().Build_View_Chain(0, vp, turn, t2);
  double expected[4][4], step[4][4];
  V::Init_Set_Matrix_Translate(expected, -1, -2, -3);
  // Each step is multiplied on the left of what is already there, so it acts after the earlier
  // ones.
  V::Init_Set_Matrix_Rotate_Z(step, 30, 1);
  V::Matrix_Multiply(expected, step, expected);
  V::Init_Set_Matrix_Rotate_X(step, 10, 1);
  V::Matrix_Multiply(expected, step, expected);
  V::Init_Set_Matrix_Rotate_Y(step, 20, 1);
  V::Matrix_Multiply(expected, step, expected);
  V::Init_Set_Matrix_Translate(step, 0, 10, 0);
  V::Matrix_Multiply(expected, step, expected);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(core->Geometry().viewMatrix[i][j], expected[i][j], 1e-12);

  // Mode 2 leaves the view matrices alone; with no angles it is the identity.
  double before[4][4];
  std::memcpy(before, core->Geometry().viewMatrix, sizeof(before));
  const double centre[3] = {4, 5, 6}, minus[3] = {-4, -5, -6}, none[3] = {0, 0, 0};
  core->Geometry().Build_View_Chain(2, minus, none, centre);
  Expect_Identity(core->Geometry().groupRotationMatrix, 1e-12);
  EXPECT_EQ(std::memcmp(before, core->Geometry().viewMatrix, sizeof(before)), 0);
  // A group turn happens about its centre.
  const double quarter[3] = {0, 0, 90};
  core->Geometry().Build_View_Chain(2, minus, quarter, centre);
  // Relative to the centre the point is (1, 0, 0). A quarter turn makes that (0, 1, 0), and moving
  // back gives (4, 6, 6).
  Expect_Point(Apply(core->Geometry().groupRotationMatrix, {5, 5, 6}), 4, 6, 6);
}

TEST_F(ViewMatrices, ReverseMatricesUndoTheViewOnlyWithoutXYTurns) {
  const double vp[3] = {1, -2, 3};
  double prod[4][4];

  const double minusVp[3] = {-1, 2, -3}, push[3] = {0, 12, 0};
  const double zOnly[3] = {0, 0, 35};
  core->Geometry().Build_View_Chain(0, minusVp, zOnly, push);
  core->Geometry().Build_Reverse_View_Matrix(vp, 12, zOnly);
  V::Matrix_Multiply(prod, core->Geometry().reverseViewMatrix, core->Geometry().viewMatrix);
  Expect_Identity(prod, 1e-12);

  // An X turn breaks the match, so the reverse matrix must not be used as a general inverse of the
  // view.
  const double tilted[3] = {90, 0, 0};
  core->Geometry().Build_View_Chain(0, minusVp, tilted, push);
  core->Geometry().Build_Reverse_View_Matrix(vp, 12, tilted);
  V::Matrix_Multiply(prod, core->Geometry().reverseViewMatrix, core->Geometry().viewMatrix);
  EXPECT_GT(std::fabs(prod[1][1] - 1.0), 0.5);

  // The fast form turns about the viewpoint's place in view space.
  const double turn[3] = {25, -40, 70};
  core->Geometry().Build_Fast_Reverse_View_Matrix(8, turn);
  // The centre of the turn, at depth 8, must stay put, and a point one unit from it must remain
  // one unit away.
  Expect_Point(Apply(core->Geometry().reverseViewMatrix, {0, 8, 0}), 0, 8, 0, 1e-9);
  tag_POYNT moved = Apply(core->Geometry().reverseViewMatrix, {1, 8, 0});
  EXPECT_NEAR(std::hypot(moved.x, moved.y - 8, moved.z), 1.0, 1e-12);
}

TEST_F(ViewMatrices, ProjectionVariantsAndDepthZero) {
  core->Geometry().viewCentreX = 100;
  core->Geometry().viewCentreY = 50;
  core->Geometry().clipRight = 198;
  core->Geometry().clipBottom = 98;
  const struct {
    double tx, ty, tz;
    int parallel;
    int ax, ay, bx, by;
  } cases[] = {
      // 1.25 / 2 × 200 = 125; −0.375 / 2 × 200 = −37.5, floored whole (A) or as offset (B).
      {1.25, 2, -0.375, 0, 225, 87, 225, 88},
      {-0.5, 4, 0.5, 0, 75, 25, 75, 25},
      // Parallel: divided by the camera distance 8 whatever the depth.
      {1, 2, 1, 1, 125, 25, 125, 25},
      {1, 50, 1, 1, 125, 25, 125, 25},
      // Depth 0: parked outside the view.
      {3.7, 0, -2.2, 0, 10003, 9997, 10198, 10098},
  };
  // The second argument selects the rounding. Screen y grows downwards, so 50 + 37.5 = 87.5 is
  // floored to 87 in one form, while the other floors the offset -37.5 to -38 and gives 88. Points
  // at depth 0 land at 10000 plus the floored coordinates in the first form and 10000 past
  // clipRight and clipBottom in the second.
  for (const auto& c : cases) {
    tag_SVECTOR s{};
    s.tx = c.tx;
    s.ty = c.ty;
    s.tz = c.tz;
    core->Geometry().Project_SVector(&s, 0, c.parallel, 8.0, 200.0, 200.0);
    EXPECT_EQ(s.sx, c.ax) << c.tx;
    EXPECT_EQ(s.sy, c.ay) << c.tz;
    core->Geometry().Project_SVector(&s, 1, c.parallel, 8.0, 200.0, 200.0);
    EXPECT_EQ(s.sx, c.bx) << c.tx;
    EXPECT_EQ(s.sy, c.by) << c.tz;
  }

  // Depths below 1e-6 snap to 0 in the transform and take the parked path.
  double m[4][4];
  V::Init_Set_Matrix_Translate(m, 0, -1, 0);
  tag_SVECTOR s{};
  s.x = 3.7;
  s.y = 1.0000000001;
  s.z = -2.2;
  V::Transform_SVector(&s, m);
  EXPECT_EQ(s.ty, 0.0);
  core->Geometry().Project_SVector(&s, 0, 0, 10.0, 200.0, 200.0);
  EXPECT_EQ(s.sx, 10003);
  EXPECT_EQ(s.sy, 9997);

  // Points far off screen are limited instead of overflowing.
  s.tx = 1e20;
  s.ty = 1e-3;
  core->Geometry().Project_SVector(&s, 0, 0, 10.0, 200.0, 200.0);
  EXPECT_EQ(s.sx, 2000000000);
}

}  // namespace
