// The camera fit, the zoom steps, the view's keys and the rotation and zoom
// drags, as start state + input -> camera state.
#include <cmath>

#include "geometry/geometry_part.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

class CameraMoves : public ViewTest {
protected:
  tag_VIEW_CAMERA& cam() { return *m->currentCamera; }
  void Box(std::array<double, 3> lo, std::array<double, 3> hi) { Add_Box(*core, Add_Layer(*core, "box"), lo, hi); }
  int Traces(const char* name) { return int(std::count(ui.trace.begin(), ui.trace.end(), name)); }
};

TEST_F(CameraMoves, FitOfAFlatBoxAndWhatARefitKeeps) {
  Add_Mesh(*core, Add_Layer(*core, "flat"), {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}}, {{0, 1, 2}, {0, 2, 3}});
  OpenView(64, 48);
  EXPECT_NEAR(cam().cameraDistance, 23.523, 5e-4);
  EXPECT_EQ(cam().homeDistance, cam().cameraDistance);
  EXPECT_EQ(cam().rotateX, 90);
  EXPECT_EQ(cam().rotateY, 0);
  EXPECT_EQ(cam().fieldOfView, 30);
  EXPECT_EQ(m->viewSetupState, 1);
  EXPECT_EQ(m->viewOpen, 1);
  // A second fit keeps pivot, distance and angles.
  cam().rotateX = 40, cam().cameraDistance = 7, cam().pivotPoint[0] = 3;
  core->View().aka_View_3D();
  EXPECT_EQ(cam().rotateX, 40);
  EXPECT_EQ(cam().cameraDistance, 7);
  EXPECT_EQ(cam().pivotPoint[0], 3);
  // Refit of the distance only.
  m->viewSetupState = 2;
  core->View().aka_View_3D();
  EXPECT_EQ(cam().rotateX, 40);
  EXPECT_NEAR(cam().cameraDistance, 23.523, 5e-4);
  // A grid always looks from 25 degrees.
  m->viewSetupState = 1;
  m->demActive = 1;
  core->View().aka_View_3D();
  EXPECT_EQ(cam().rotateX, 25);
  m->demActive = 0;  // the chunks are a mesh, not a grid's proxy
}

// A solid whose outlines are held for extrusion is fitted at 60 degrees; a
// solid without them straight on.
TEST_F(CameraMoves, FitOfAnExtrusionTiltsTheView) {
  Box({0, 0, 0}, {4, 2, 1});
  for (int held : {0, 1}) {
    m->OutlinesHeld = held;
    core->View().aka_Close_Viewer(0);
    m->viewSetupState = 0;
    OpenView(64, 48);
    EXPECT_EQ(cam().rotateX, held ? 60 : 0) << held;
  }
  m->OutlinesHeld = 0;
}

TEST_F(CameraMoves, RedrawDispatchNeedsAnOpenView) {
  Box({0, 0, 0}, {1, 1, 1});
  OpenView(32, 32);
  core->View().aka_Close_Viewer(0);
  ui.trace.clear();
  core->View().Render_View();
  EXPECT_EQ(Traces("Display_Camera_Settings"), 0);
  EXPECT_EQ(Traces("MainForm_SoftImage_Update"), 0);
}

TEST_F(CameraMoves, ZoomStepsAndAutomaticSpeed) {
  Box({0, 0, 0}, {1, 1, 1});
  OpenView(32, 32);
  cam().homeDistance = cam().cameraDistance = 10;
  core->set.view.zoomSpeed = 5;
  core->set.view.zoomSpeedAutomatic = 1;
  for (int i = 9; i >= 1; --i) {
    core->View().DoZoom(0);
    EXPECT_NEAR(cam().cameraDistance, i, 1e-12);
  }
  EXPECT_EQ(core->set.view.zoomSpeed, 5);
  core->View().DoZoom(0);
  EXPECT_NEAR(cam().cameraDistance, 0.9, 1e-12);
  EXPECT_EQ(core->set.view.zoomSpeed, 4);
  core->View().DoZoom(0);
  EXPECT_NEAR(cam().cameraDistance, 0.8, 1e-12);
  // Without the automatic speed a work-area camera passes the pivot.
  core->set.view.zoomSpeedAutomatic = 0;
  core->set.view.zoomSpeed = 5;
  for (int i = 0; i < 3; ++i) core->View().DoZoom(0);
  EXPECT_LT(cam().cameraDistance, 0);
  EXPECT_EQ(TViewPart::Pick_Zoom_Factor(0), 0.000001);
  EXPECT_EQ(TViewPart::Pick_Zoom_Factor(7), 0.000001);
  // Measuring freezes the zoom.
  core->set.view.measureMode = kMeasureContinue;
  double d = cam().cameraDistance;
  core->View().DoZoom(1);
  EXPECT_EQ(cam().cameraDistance, d);
}

TEST_F(CameraMoves, KeysAsATable) {
  Box({-1, -1, -1}, {1, 1, 1});
  OpenView(64, 64);
  struct Case {
    std::vector<unsigned> keys;
    double rotateZ;
    double pivotShiftX;  // pixels the pivot appears to move, sign only
  } cases[] = {
      {{37}, 0, -10}, {{16, 37}, 0, -100}, {{39}, 0, 10}, {{18, 37}, -1, 0}, {{18, 16, 37}, -10, 0}, {{18, 39}, 1, 0},
  };
  for (const Case& c : cases) {
    cam().rotateX = cam().rotateY = cam().rotateZ = 0;
    cam().rotateSpeed = 1;
    core->Geometry().Set_objPivotPoint_To_objCenterPoint();
    core->Geometry().Set_viewpoint();
    core->Geometry().Matrix_Calculate(0);
    tag_FVECTOR p{};
    p.x = cam().pivotPoint[0], p.y = cam().pivotPoint[1], p.z = cam().pivotPoint[2];
    for (unsigned k : c.keys) core->View().aka_HandleKeyDown(k);
    for (unsigned k : c.keys) core->View().aka_HandleKeyUp(k);
    EXPECT_EQ(cam().rotateZ, c.rotateZ);
    // The old pivot is now drawn the other way by the pan.
    core->Geometry().Matrix_Calculate(0);
    tag_SVECTOR s{};
    core->Geometry().Matrix_Point_Multiply(&p, &s, core->Geometry().viewMatrix);
    EXPECT_NEAR(s.sx - core->Geometry().viewCentreX, -c.pivotShiftX, 1.0);
  }
  // Keypad * goes back to the fitted distance and keeps the angles; Reset
  // also zeroes them and the field of view.
  cam().rotateX = 30, cam().fieldOfView = 50, cam().cameraDistance = 3;
  core->View().aka_HandleKeyDown(106);
  EXPECT_EQ(cam().cameraDistance, cam().homeDistance);
  EXPECT_EQ(cam().rotateX, 30);
  cam().cameraDistance = 3;
  core->View().DoZoom(3);
  EXPECT_EQ(cam().cameraDistance, cam().homeDistance);
  EXPECT_EQ(cam().rotateX, 0);
  EXPECT_EQ(cam().fieldOfView, 30);
  core->View().aka_HandleKeyDown(104);  // keypad 8: the top view
  EXPECT_EQ(cam().rotateX, 90);
  EXPECT_EQ(cam().rotateZ, 0);
}

TEST_F(CameraMoves, DollyMovesThePivotAlongTheViewingAxis) {
  Box({-1, -1, -1}, {1, 1, 1});
  OpenView(64, 64);
  core->set.view.zoomSpeed = 5;
  const double before = cam().pivotPoint[1];
  core->View().aka_HandleKeyDown(18);
  core->View().aka_HandleKeyDown(38);
  // Looking along +y: the pivot goes one zoom step deeper.
  EXPECT_NEAR(cam().pivotPoint[1] - before, 0.1 * cam().homeDistance, 1e-9);
  EXPECT_EQ(cam().viewPoint[1], cam().pivotPoint[1]);
}

TEST_F(CameraMoves, RotateDragStartMovesAndStop) {
  Box({-1, -1, -1}, {1, 1, 1});
  OpenView(64, 64);
  cam().rotateX = 10, cam().rotateY = 0, cam().rotateZ = 20;
  core->View().Rotate_Camera_Start(30, 30);
  EXPECT_EQ(core->View().viewMouseActive, 1);
  EXPECT_EQ(core->View().rotateDragging, 1);
  EXPECT_EQ(cam().baseRotateX, 10);
  EXPECT_EQ(cam().dragRotateZ, 20);
  core->View().Rotate_Camera_Move(35, 32);  // 5 pixels across turns about Z, 2 down about X
  EXPECT_EQ(cam().dragRotateX, 2);
  EXPECT_EQ(cam().dragRotateZ, 5);
  core->View().Rotate_Camera_Move(40, 32);
  core->View().Rotate_Camera_Stop();
  EXPECT_EQ(core->View().viewMouseActive, 0);
  EXPECT_EQ(core->View().rotateDragging, 0);
  // Two steps about Z, one about X, on top of where the drag started.
  double r[4][4], want[4][4], a[4][4], b[4][4], c[4][4];
  auto rotation = [&](double x, double y, double z, double out[4][4]) {
    TGeometryPart::Init_Set_Matrix_Rotate_X(a, x, 1);
    TGeometryPart::Init_Set_Matrix_Rotate_Y(b, y, 1);
    TGeometryPart::Init_Set_Matrix_Rotate_Z(c, z, 1);
    TGeometryPart::Matrix_Multiply(out, a, c);
    TGeometryPart::Matrix_Multiply(out, b, out);
  };
  rotation(cam().rotateX, cam().rotateY, cam().rotateZ, r);
  double step1[4][4], step2[4][4], start[4][4];
  rotation(10, 0, 20, start);
  rotation(2, 0, 5, step1);
  rotation(0, 0, 5, step2);
  TGeometryPart::Matrix_Multiply(want, step1, start);
  TGeometryPart::Matrix_Multiply(want, step2, want);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(r[i][j], want[i][j], 1e-9);
}

TEST_F(CameraMoves, ZoomDragStepsOncePerMove) {
  Box({-1, -1, -1}, {1, 1, 1});
  OpenView(64, 64);
  core->set.view.zoomSpeedAutomatic = 0;
  const double d = cam().cameraDistance, step = 0.1 * cam().homeDistance;
  core->View().Zoom_Camera_Start(10, 10);
  core->View().Zoom_Camera_Move(-200);
  EXPECT_NEAR(cam().cameraDistance, d - step, 1e-12);
  core->View().Zoom_Camera_Move(1);
  EXPECT_NEAR(cam().cameraDistance, d, 1e-12);
  core->View().Zoom_Camera_Move(0);
  EXPECT_NEAR(cam().cameraDistance, d, 1e-12);
  core->View().Zoom_Camera_Stop();
  EXPECT_EQ(core->View().viewMouseActive, 0);
}

}  // namespace
