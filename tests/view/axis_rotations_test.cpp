// Camera angles from the three axis images: angles to axes and back give the
// same orientation, on and off the axes, whatever base and drag angles the
// camera holds; locks, limits and the roaming path.
#include <cmath>
#include <random>

#include "geometry/geometry_part.h"
#include "model/model_fixture.h"
#include "view/view_part.h"

namespace {

using AxisRotations = CoreModelTest;

// Degrees about the three axes. One type serves for input, solved result, drag base and expected
// triple.
struct Angles {
  double x, y, z;
};

// R = Ry(Y) · Rx(X) · Rz(Z), as the view matrix turns.
void Rotation(Angles a, double r[4][4]) {
  double rx[4][4], ry[4][4], rz[4][4];
  TGeometryPart::Init_Set_Matrix_Rotate_X(rx, a.x, 1);
  TGeometryPart::Init_Set_Matrix_Rotate_Y(ry, a.y, 1);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(rz, a.z, 1);
  TGeometryPart::Matrix_Multiply(r, rx, rz);
  // r is both an operand and the destination here, so this helper relies on Matrix_Multiply
  // allowing the overlap.
  TGeometryPart::Matrix_Multiply(r, ry, r);
}

// Turns the angles into a matrix, hands its columns to Calculate_Axis_Rotations as the three axis
// images and returns the angles that come back.
Angles Solve(TVexaBase* core, Angles a, int general) {
  double r[4][4];
  Rotation(a, r);
  tag_SVECTOR axis[3] = {};
  // Column i of r is where unit axis i lands after the rotation, so the indices run down the rows.
  for (int i = 0; i < 3; ++i) axis[i].x = r[0][i], axis[i].y = r[1][i], axis[i].z = r[2][i];
  // The start value lies far outside the expected angles, so an output that is never written can't
  // pass for a result.
  Angles out{1e9, 1e9, 1e9};
  core->View().Calculate_Axis_Rotations(&axis[0], &axis[1], &axis[2], &out.x, &out.y, &out.z, general);
  return out;
}

// Largest gap between matching elements of the two rotation matrices. Orientations are compared
// instead of triples because different triples can turn alike: (0, 0, 180) and (180, 180, 0) give
// the same matrix.
double Difference(Angles a, Angles b) {
  double ra[4][4], rb[4][4], d = 0;
  Rotation(a, ra);
  Rotation(b, rb);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) d = std::fmax(d, std::fabs(ra[i][j] - rb[i][j]));
  return d;
}

TEST_F(AxisRotations, AnglesToAxesToAnglesKeepTheOrientation) {
  tag_VIEW_CAMERA* cam = m->currentCamera;
  const double grid[] = {-180, -135, -90, -60, -45, 0, 30, 45, 90, 120, 135, 180};
  const Angles bases[] = {{0, 0, 0}, {0, 30, 40}, {30, 40, 0}, {30, 0, 40}, {90, 0, 0}, {180, 0, 0},
                          {0, 0, 180}, {180, 30, 0}};
  int checked = 0;
  for (double x : grid)
    for (double y : grid)
      for (double z : grid)
        for (const Angles& b : bases)
          for (int general : {0, 1}) {
            // The base is where a drag started; the drag step is what it added.
            cam->baseRotateX = b.x, cam->baseRotateY = b.y, cam->baseRotateZ = b.z;
            // Base plus drag adds up to the tested angle, even when the drag exceeds a full half
            // turn: x = -180 from base 180 is a drag of -360.
            cam->dragRotateX = x - b.x, cam->dragRotateY = y - b.y, cam->dragRotateZ = z - b.z;
            Angles got = Solve(core, {x, y, z}, general);
            EXPECT_LT(Difference(got, {x, y, z}), 1e-6)
                << "angles " << x << " " << y << " " << z << " base " << b.x << " " << b.y << " " << b.z
                << " general " << general << " gave " << got.x << " " << got.y << " " << got.z;
            ++checked;
          }
  // The fixed seed keeps a failing triple reproducible from run to run.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> angle(-180, 180);
  for (int i = 0; i < 2000; ++i) {
    Angles a{angle(random), angle(random), angle(random)};
    cam->baseRotateX = cam->baseRotateY = cam->baseRotateZ = 0;
    cam->dragRotateX = cam->dragRotateY = cam->dragRotateZ = 0;
    // Components within a hundredth of a degree of an axis are snapped onto it
    // (near X = ±90 a snapped component moves the result up to twice that).
    ASSERT_LT(Difference(Solve(core, a, 0), a), 5e-4) << a.x << " " << a.y << " " << a.z;
  }
  // Guards against loops that quietly shrink: 12 * 12 * 12 angles, 8 bases and 2 modes make 27648
  // checks.
  EXPECT_GT(checked, 20000);
}

// Pins the exact triple, where several would describe the same orientation. A half turn about Y
// comes back as 180 with general 0 and as -180 with general 1. The pair 0.005 and 0.02 lies on
// either side of the hundredth-degree snap: the first becomes 0, the second survives.
TEST_F(AxisRotations, ChosenTriplesForTheSpecialOrientations) {
  struct Case {
    Angles in;
    int general;
    Angles out;
  } cases[] = {
      {{0, 0, 0}, 0, {0, 0, 0}},         {{20, -130, 45}, 0, {20, -130, 45}}, {{0, 0, 30}, 0, {0, 0, 30}},
      {{0, 0, 0.005}, 0, {0, 0, 0}},     {{0, 0, 0.02}, 0, {0, 0, 0.02}},     {{0, 180, 0}, 0, {0, 180, 0}},
      {{0, 180, 0}, 1, {0, -180, 0}},    {{0, 0, 180}, 0, {180, 180, 0}},     {{0, 0, 180}, 1, {180, -180, 0}},
      {{180, 0, 0}, 0, {180, 0, 0}},     {{90, 0, 0}, 0, {90, 0, 0}},
  };
  for (const Case& c : cases) {
    Angles got = Solve(core, c.in, c.general);
    EXPECT_NEAR(got.x, c.out.x, 1e-9) << c.in.x << " " << c.in.y << " " << c.in.z;
    EXPECT_NEAR(got.y, c.out.y, 1e-9) << c.in.x << " " << c.in.y << " " << c.in.z;
    EXPECT_NEAR(got.z, c.out.z, 1e-9) << c.in.x << " " << c.in.y << " " << c.in.z;
  }
}

TEST_F(AxisRotations, ComponentsAreSnappedBeforeTheTable) {
  // Nearly the identity: 1.0000001 counts as 1, 0.0001 as 0.
  tag_SVECTOR x{}, y{}, z{};
  x.x = 1.0000001, x.y = 0.0001;
  y.y = 1.0;
  z.z = -0.9999999999999995 * -1;
  // Nonzero start values, so the zeros below must have been written by the call.
  double ax = 9, ay = 9, az = 9;
  core->View().Calculate_Axis_Rotations(&x, &y, &z, &ax, &ay, &az, 0);
  EXPECT_EQ(ax, 0.0);
  EXPECT_EQ(ay, 0.0);
  EXPECT_EQ(az, 0.0);
  // Nothing is written without a camera or with a null argument.
  m->currentCamera = nullptr;
  core->View().Calculate_Axis_Rotations(&x, &y, &z, &ax, &ay, &az, 0);
  EXPECT_EQ(ax, 0.0);
  m->currentCamera = &m->mainCamera;
  // This input solves to 0, so a surviving 5 shows that the null argument stopped the write.
  ax = 5;
  core->View().Calculate_Axis_Rotations(&x, nullptr, &z, &ax, &ay, &az, 0);
  EXPECT_EQ(ax, 5.0);
}

TEST_F(AxisRotations, LocksAndLimitsApplyOnlyToTheCameraDrag) {
  tag_VIEW_CAMERA* cam = m->currentCamera;
  cam->lockX = 1;
  cam->lockAngleX = 15;
  // With general 0 the lock replaces X by 15 and Z is solved again around it, giving asin(sin 30 *
  // cos 15) instead of 30. With general 1 the same axes return 0 and 30 as if no lock were set.
  Angles got = Solve(core, {0, 0, 30}, 0);
  EXPECT_EQ(got.x, 15.0);
  EXPECT_NEAR(got.z, std::asin(0.5 * std::cos(15 * M_PI / 180)) * 180 / M_PI, 1e-9);  // about 28.879
  EXPECT_NEAR(got.z, 28.879, 1e-3);
  got = Solve(core, {0, 0, 30}, 1);
  EXPECT_NEAR(got.x, 0, 1e-12);
  EXPECT_NEAR(got.z, 30, 1e-9);
  cam->lockX = 0;
  cam->constrainY = 1;
  cam->minAngleY = -45, cam->maxAngleY = 45;
  EXPECT_NEAR(Solve(core, {0, 60, 0}, 0).y, 45, 1e-12);
  // Axis number 1 selects the Y limits, so -50 is raised to -45. Number 3 hands its value back
  // unchanged.
  EXPECT_EQ(core->View().Lock_Constrain_Axis_Rotation(1, -50), -45);
  EXPECT_EQ(core->View().Lock_Constrain_Axis_Rotation(3, -50), -50);
}

TEST_F(AxisRotations, RoamingCameraAddsBaseAndDragWithinAHalfTurn) {
  ASSERT_EQ(core->View().Add_Roaming_Cameras(1), 2);
  tag_VIEW_CAMERA* cam = static_cast<tag_VIEW_CAMERA*>(m->roamingCameras.GetItem(1));
  m->currentCamera = cam;
  // The sums leave the half-turn range and wrap: 170 + 30 = 200 becomes -160, and -170 - 30 = -200
  // becomes 160. The axes passed to Solve have no influence on the result.
  cam->baseRotateX = 170, cam->baseRotateZ = -170;
  cam->dragRotateX = 30, cam->dragRotateZ = -30;
  for (int general : {0, 1}) {
    Angles got = Solve(core, {10, 20, 30}, general);
    EXPECT_EQ(got.x, -160.0);
    EXPECT_EQ(got.y, 0.0);
    EXPECT_EQ(got.z, 160.0);
  }
  cam->constrainZ = 1;
  cam->minAngleZ = -90, cam->maxAngleZ = 90;
  // Z is wrapped before it is limited: -200 becomes 160 and is cut to 90, whereas limiting first
  // would give -90. Unlike the lock on the main camera, this limit also holds with general 1.
  EXPECT_EQ(Solve(core, {0, 0, 0}, 1).z, 90.0);
}

}  // namespace
