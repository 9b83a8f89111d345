// Roaming cameras walking through a model, the ordinary camera as eye and
// centre, camera switching and locks; the stage settings' normalisation.
#include <cmath>
#include <functional>

#include "edit/edit_part.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// Walks, locks and zooms a roaming camera through the core's view part, then checks how stage
// settings are normalised. Camera 0 is the work area's ordinary `mainCamera` and 1 is `cam`, made
// in `SetUp`. A test gives `cam` its eye and centre with `Set_Roaming_Data`, then makes it current
// with `Switch_OGL_Camera`, since walking is refused while the ordinary camera is current. The
// home points keep the design, while the roam points move with each step.
class Roaming : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    Add_Box(*core, Add_Layer(*core, "box"), {-1, -1, -1}, {1, 1, 1});
    OpenView(64, 48);
    // Asking for one camera answers 2, and the new one is item 1. If this fails, `cam` stays null,
    // but the framework then skips the test body.
    ASSERT_EQ(core->View().Add_Roaming_Cameras(1), 2);
    cam = static_cast<tag_VIEW_CAMERA*>(m->roamingCameras.GetItem(1));
  }
  void Expect(const double p[3], double x, double y, double z) {
    EXPECT_NEAR(p[0], x, 1e-9);
    EXPECT_NEAR(p[1], y, 1e-9);
    EXPECT_NEAR(p[2], z, 1e-9);
  }
  tag_VIEW_CAMERA* cam = nullptr;
};

TEST_F(Roaming, SetUpFromEyeAndCentre) {
  // A value other than 5, so the check at the end shows that the set-up call changed it.
  core->set.view.zoomSpeed = 2;
  ASSERT_EQ(core->View().Set_Roaming_Data(cam, {0, 0, 0}, {0, 10, 0}, {0, 1, 0}), 1);
  Expect(cam->aheadVector, 0, 1, 0);
  // Ahead crossed with the z axis: (0, 1, 0) x (0, 0, 1) is (1, 0, 0).
  Expect(cam->rightVector, 1, 0, 0);
  Expect(cam->leftVector, -1, 0, 0);
  EXPECT_EQ(cam->maxDistance, 10);
  // A thousandth of the distance from eye to centre, 10 / 1000.
  EXPECT_NEAR(cam->minDistance, 0.01, 1e-15);
  EXPECT_EQ(cam->cameraDistance, 10);
  EXPECT_EQ(cam->fieldOfView, core->set.view.roamingFieldOfView);
  EXPECT_EQ(core->set.view.zoomSpeed, 5);
  // Refusals: the work area's own camera, no camera.
  EXPECT_EQ(core->View().Set_Roaming_Data(&m->mainCamera, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}), 0);
  EXPECT_EQ(core->View().Set_Roaming_Data(nullptr, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}), 0);
  // Eye on the centre: the sets are stored, the walking parameters stay, nothing is drawn.
  ui.events.clear();
  ui.trace.clear();
  // Made current so that a redraw, if one were made, would show in the lists just cleared.
  m->currentCamera = cam;
  // Eye and centre coincide, so there is no direction to make a unit vector from; the call still
  // answers 1.
  EXPECT_EQ(core->View().Set_Roaming_Data(cam, {5, 5, 5}, {5, 5, 5}, {0, 0, 1}), 1);
  Expect(cam->homeEye, 5, 5, 5);
  EXPECT_EQ(cam->maxDistance, 10);
  EXPECT_TRUE(ui.events.empty());
  EXPECT_TRUE(ui.trace.empty());
}

TEST_F(Roaming, MovesAsATable) {
  ASSERT_EQ(core->View().Set_Roaming_Data(cam, {0, 0, 0}, {0, 10, 0}, {0, 1, 0}), 1);
  ASSERT_EQ(core->View().Move_Roaming_AheadBack(1), 0);  // the ordinary camera is current
  ASSERT_EQ(core->View().Switch_OGL_Camera(1), 1);
  enum Move { kTurn, kAhead, kLook, kSide, kUp };
  // Each row starts where the one before ended, so the rows cannot be reordered. Turning by 90
  // takes the centre clockwise from +y to +x. Looking up by 3 raises the centre alone, and the
  // next step ahead stays level. Facing +x, a side step of -0.5 goes left, to y = 0.5. The last
  // step is too small to show but is still accepted.
  struct Step {
    Move move;
    double amount;
    double eye[3], centre[3];
  } steps[] = {
      {kTurn, 90, {0, 0, 0}, {10, 0, 0}},     {kAhead, 2, {2, 0, 0}, {12, 0, 0}},
      {kLook, 3, {2, 0, 0}, {12, 0, 3}},      {kAhead, 1, {3, 0, 0}, {13, 0, 3}},
      {kSide, -0.5, {3, 0.5, 0}, {13, 0.5, 3}}, {kUp, 2, {3, 0.5, 2}, {13, 0.5, 5}},
      {kAhead, 1e-13, {3, 0.5, 2}, {13, 0.5, 5}},
  };
  auto move = [this](Move k, double a) {
    switch (k) {
      case kTurn: return core->View().Move_Roaming_Turn(a);
      case kAhead: return core->View().Move_Roaming_AheadBack(a);
      case kLook: return core->View().Move_Roaming_Look_Up_Down(a);
      case kSide: return core->View().Move_Roaming_RightLeft(a);
      // Stands for `kUp`, and gives the lambda a result on every path.
      default: return core->View().Move_Roaming_UpDown(a);
    }
  };
  for (const Step& s : steps) {
    EXPECT_EQ(move(s.move, s.amount), 1);
    Expect(cam->roamEye, s.eye[0], s.eye[1], s.eye[2]);
    Expect(cam->roamCenter, s.centre[0], s.centre[1], s.centre[2]);
  }
  // Level, although the centre is now 3 above the eye: looking up does not tilt the walking
  // direction.
  Expect(cam->aheadVector, 1, 0, 0);
  Expect(cam->homeCenter, 0, 10, 0);  // the design set never moves
  // There is no camera 2; going back to 0 makes the ordinary camera current again.
  ASSERT_EQ(core->View().Switch_OGL_Camera(2), 0);
  ASSERT_EQ(core->View().Switch_OGL_Camera(0), 1);
  EXPECT_EQ(m->currentCamera, &m->mainCamera);
}

TEST_F(Roaming, OrdinaryCameraAsEyeCentreAndUp) {
  tag_VIEW_CAMERA& c = m->mainCamera;
  c.viewPoint[0] = c.viewPoint[1] = c.viewPoint[2] = 0;
  c.cameraDistance = 10;
  c.rotateX = c.rotateY = c.rotateZ = 0;
  tag_POYNT eye{}, centre{}, up{};
  ASSERT_EQ(core->View().Get_Roaming_Data(0, &eye, &centre, &up, 0), 1);
  EXPECT_NEAR(eye.y, -10, 1e-12);
  EXPECT_NEAR(up.y, 1, 1e-12);
  // Carries the eye from (0, -10, 0) to (0, 0, 10), straight above the view point.
  c.rotateX = 90;
  ASSERT_EQ(core->View().Get_Roaming_Data(0, &eye, &centre, &up, 0), 1);
  // Needs a tolerance: the cosine of 90 degrees computed in doubles is not exactly zero.
  EXPECT_NEAR(eye.x, 0, 1e-12);
  EXPECT_NEAR(eye.y, 0, 1e-12);
  EXPECT_NEAR(eye.z, 10, 1e-12);
  EXPECT_EQ(core->View().Get_Roaming_Data(2, &eye, &centre, &up, 0), 0);
  EXPECT_EQ(core->View().Get_Roaming_Data(0, nullptr, &centre, &up, 0), 0);
}

TEST_F(Roaming, LocksFieldOfViewAndViewpoint) {
  int lock = 0, constrain = 0;
  double from = 0, to = 0;
  m->mainCamera.rotateY = 33;
  // The second argument picks the axis, and 3 is out of range; 1 is y, as the angle locked below
  // shows.
  EXPECT_EQ(core->View().Set_Rotation_Lock(0, 3, 1, 0, 0, 0), 0);
  EXPECT_EQ(core->View().Set_Rotation_Lock(0, 1, 1, 1, 50, -50), 1);
  // The lock keeps the angle the camera had when it was set.
  EXPECT_EQ(m->mainCamera.lockAngleY, 33);
  ASSERT_EQ(core->View().Get_Rotation_Lock(0, 1, &lock, &constrain, &from, &to), 1);
  EXPECT_EQ(lock, 1);
  EXPECT_EQ(from, 50);  // stored as given
  EXPECT_EQ(core->View().Set_Roaming_FieldOfView(1, -20), 1);
  double fov = 0;
  ASSERT_EQ(core->View().Get_Roaming_FieldOfView(1, &fov), 1);
  // A negative angle comes back unchanged, with no clamping.
  EXPECT_EQ(fov, -20);

  ASSERT_EQ(core->View().Set_Roaming_Data(cam, {0, 0, 0}, {0, 10, 0}, {0, 1, 0}), 1);
  ASSERT_EQ(core->View().Switch_OGL_Camera(1), 1);
  // Planted so that the zero at the end shows that a new viewpoint clears the turn.
  cam->rotateX = 12;
  core->set.view.measureMode = kMeasureOn;
  // Refused while measuring is on, and the centre stays at y = 10; once measuring is paused the
  // same call moves it to 4, which is also the new distance from the eye at the origin.
  EXPECT_EQ(core->View().Set_Camera_Viewpoint(0, 4, 0), 0);
  EXPECT_EQ(cam->roamCenter[1], 10);
  core->set.view.measureMode = kMeasurePause;
  EXPECT_EQ(core->View().Set_Camera_Viewpoint(0, 4, 0), 1);
  EXPECT_EQ(cam->roamCenter[1], 4);
  EXPECT_EQ(cam->cameraDistance, 4);
  EXPECT_EQ(cam->rotateX, 0);
}

// A roaming camera's field of view, turn and distance went back to their
// set-up values whenever its work area was left and taken again.
TEST_F(Roaming, AWorkAreaTakenAgainKeepsItsRoamingCameraAsLeft) {
  ASSERT_EQ(core->View().Set_Roaming_Data(cam, {0, -8, 0}, {0, 0, 0}, {0, 0, 1}), 1);
  ASSERT_EQ(core->View().Switch_OGL_Camera(1), 1);
  ASSERT_EQ(core->View().Set_Roaming_FieldOfView(1, 40), 1);
  // All differ from what the set-up gave; the distance, for one, was 8.
  cam->rotateX = 12, cam->rotateZ = -7, cam->cameraDistance = 5;
  // The index of the current work area, from its place in the array, needed to come back to it.
  const int area = int(m - core->workAreas);
  core->SwitchObjData(area + 1);
  core->SwitchObjData(area);
  ASSERT_EQ(core->currentModel, m);
  ASSERT_EQ(m->currentCamera, cam);
  EXPECT_EQ(cam->fieldOfView, 40);
  EXPECT_EQ(cam->rotateX, 12);
  EXPECT_EQ(cam->rotateZ, -7);
  EXPECT_EQ(cam->cameraDistance, 5);
  Expect(cam->roamEye, 0, -8, 0);
}

// Moving or scaling the model on the Object page, or turning it, put a
// roaming camera's field of view and turn back to their set-up values.
TEST_F(Roaming, MovingScalingOrTurningTheModelKeepsTheRoamingCameraAsLeft) {
  ASSERT_EQ(core->View().Set_Roaming_Data(cam, {0, -8, 0}, {0, 0, 0}, {0, 0, 1}), 1);
  ASSERT_EQ(core->View().Switch_OGL_Camera(1), 1);
  const struct {
    const char* name;
    std::function<void()> step;
  } steps[] = {
      {"move", [&] { core->Edit().Object_SetMinPosition(1, 5, 5, 5); }},
      {"scale", [&] { core->Edit().Object_SetMinPosition(3, 2, 2, 2); }},
      {"turn", [&] { core->Edit().Object_DoRotation(2, M_PI / 2, 1); }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    // Planted anew for each step, so a loss in one cannot hide or cause a failure in the next.
    ASSERT_EQ(core->View().Set_Roaming_FieldOfView(1, 40), 1);
    cam->rotateX = 12, cam->rotateZ = -7;
    s.step();
    ASSERT_EQ(m->currentCamera, cam);
    EXPECT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->rotateX, 12);
    EXPECT_EQ(cam->rotateZ, -7);
  }
}

TEST_F(Roaming, ZoomStopsAtTheRoamingLimits) {
  ASSERT_EQ(core->View().Set_Roaming_Data(cam, {0, 0, 0}, {0, 10, 0}, {0, 1, 0}), 1);
  ASSERT_EQ(core->View().Switch_OGL_Camera(1), 1);
  // Without automatic speed the steps do not adapt to the scene, and fifteen are enough to cross
  // the range from 10 down to 0.01 and back.
  core->set.view.zoomSpeedAutomatic = 0;
  for (int i = 0; i < 15; ++i) core->View().DoZoom(0);
  EXPECT_NEAR(cam->cameraDistance, cam->minDistance, 1e-12);
  for (int i = 0; i < 15; ++i) core->View().DoZoom(1);
  EXPECT_EQ(cam->cameraDistance, cam->maxDistance);
  // With the lock off the same zooming in passes the lower limit and goes on through the centre to
  // a negative distance.
  core->set.view.roamingZoomLock = 0;
  for (int i = 0; i < 15; ++i) core->View().DoZoom(0);
  EXPECT_LT(cam->cameraDistance, 0);
}

using StageParameters = CoreModelTest;

TEST_F(StageParameters, NormalisedAsATable) {
  struct Case {
    double spacing, width, depth, ox, oy;
    // A spacing of zero, near zero or NAN becomes 1, and signs are dropped. A width under two
    // squares grows to two, and an origin past the stage is pulled back to its edge, 30 to 20. A
    // spacing of 0.1 on 100 x 100 would make a million squares, so it becomes 0.5: 200 x 200 is
    // exactly 40000, which is still allowed.
    double outSpacing, outWidth, outDepth, outOx;
  } cases[] = {
      {0, 20, 20, 0, 0, 1, 20, 20, 0},         {0.00005, 20, 20, 0, 0, 1, 20, 20, 0},
      {-2, 20, 20, 0, 0, 2, 20, 20, 0},        {1, 1, 20, 0, 0, 1, 2, 20, 0},
      {1, 20, 20, 30, 0, 1, 20, 20, 20},       {1, -20, 20, -5, 0, 1, 20, 20, 5},
      {0.1, 100, 100, 0, 0, 0.5, 100, 100, 0}, {0.5, 100, 100, 0, 0, 0.5, 100, 100, 0},
      {0.001, 1000, 1000, 0, 0, 5, 1000, 1000, 0},
      {NAN, 20, 20, 0, 0, 1, 20, 20, 0},
  };
  TVexaBase& v = *core;
  for (const Case& c : cases) {
    v.set.view.stageGridSpacing = c.spacing, v.set.view.stageWidth = c.width, v.set.view.stageDepth = c.depth;
    v.set.view.stageOriginX = c.ox, v.set.view.stageOriginY = c.oy;
    v.View().Check_Stage_Parameters();
    EXPECT_NEAR(v.set.view.stageGridSpacing, c.outSpacing, 1e-9) << c.spacing << " " << c.width;
    EXPECT_EQ(v.set.view.stageWidth, c.outWidth);
    EXPECT_EQ(v.set.view.stageDepth, c.outDepth);
    EXPECT_EQ(v.set.view.stageOriginX, c.outOx);
    // Counts whole squares along each side, to check the limit apart from the table's own numbers.
    double squares = std::floor(v.set.view.stageWidth / v.set.view.stageGridSpacing) * std::floor(v.set.view.stageDepth / v.set.view.stageGridSpacing);
    EXPECT_LE(squares, 40000);
  }
}

}  // namespace
