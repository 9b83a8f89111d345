// The Camera menu: pivot, centring, zoom and rotation speed, local axes.
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "geometry/math_types.h"
#include "io/io_part.h"
#include "mainwindow/mainwindow_part.h"
#include "render/render_part.h"
#include "ui/ui_part.h"
#include "view/camera.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// Measuring holds the camera still while it runs or continues.
bool C1(const TVexaBase& c) { return c.Io().measureLocationsMode != 1 && c.Io().measureLocationsMode != 3; }
// The common gate of this menu: a loaded model, an open view and demActive other than 2. It reads
// m directly, so the current model must exist.
bool C2(const tag_OBJECT_DATA* m) { return m->firstDXF && m->viewOpen && m->demActive != 2; }
// The camera pointer is tested before its type, and Center relies on this check when it writes
// viewPoint without another one.
bool C3(const tag_OBJECT_DATA* m) { return m->currentCamera && m->currentCamera->cameraType == 0; }

// The software view's centring: the pivot moves, at its own depth, onto the
// screen column (axis 0) or row (axis 1) of the model centre.
void Soft_Camera_CenterX_Z(TVexaBase& c, int axis) {
  tag_OBJECT_DATA* m = c.currentModel;
  if (!C2(m) || !m->currentCamera) return;
  // The view matrix has to be current before the two multiplications below, because both points go
  // through it.
  c.Geometry().Matrix_Calculate(kCameraView);
  tag_SVECTOR centre{}, pivot{};
  centre.x = m->modelCentre[0], centre.y = m->modelCentre[1], centre.z = m->modelCentre[2];
  const double* p = m->currentCamera->pivotPoint;
  pivot.x = p[0], pivot.y = p[1], pivot.z = p[2];
  c.Geometry().Matrix_SPoint_Multiply(&centre, c.Geometry().viewMatrix);
  c.Geometry().Matrix_SPoint_Multiply(&pivot, c.Geometry().viewMatrix);
  // The pan is the screen distance from pivot to centre along one axis, the other staying 0. With
  // centre.sx 400 and pivot.sx 310 the call gets (90, 0).
  if (axis == 0)
    c.View().aka_Soft_Camera_Pan_PivotPoint(centre.sx - pivot.sx, 0);
  else
    c.View().aka_Soft_Camera_Pan_PivotPoint(0, centre.sy - pivot.sy);
}

// Shared body of Center X and Center Z. It needs a camera of type 0 and does nothing while
// measuring holds the camera.
void Center(TVexaBase& c, int axis) {
  tag_OBJECT_DATA* m = c.currentModel;
  if (!C1(c) || !C3(m) || !C2(m)) return;
  // Axis 0 is component 0 and axis 1 is component 2, so Center Z changes viewPoint[2] and never
  // viewPoint[1].
  const int k = axis == 0 ? 0 : 2;
  // The first matching case wins: rotation about the origin comes before the bevel tool, and that
  // before the choice of view. The first two write the component k themselves, while the last two
  // pass on the axis number, not k.
  if (c.Geometry().rotateAboutOrigin)
    m->currentCamera->viewPoint[k] = c.Ui().moveOrigin[k];
  else if (m->toolMode == kToolBevels)
    m->currentCamera->viewPoint[k] = 0.0;
  else if (m->openGLViewShown)
    c.Render().MainForm_OGL_Camera_CenterX_Z(axis);
  else
    Soft_Camera_CenterX_Z(c, axis);
  c.View().Render_View();
}

// Speeds are stored from zero: the menu's speeds 1 to 6 arrive here as 0 to 5. The automatic flag
// is left as it is.
void Zoom_Speed(TVexaBase& c, int speed) {
  if (!C2(c.currentModel)) return;
  c.set.view.zoomSpeed = speed;
  c.MainForm_UpdateMenuItems();
}
}  // namespace

void TCommandsPart::Cm_Camera_Center_Pivot() {
  if (!Cm_Gate(kCmd_Camera_Center_Pivot)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  // Unlike Center, this accepts a camera of any type, since only the pivot is written.
  if (!C1(core) || !m->currentCamera || !C2(m)) return;
  const double* pivot = m->currentCamera->pivotPoint;
  // The old pivot is copied before the loop, because pivot points into the very array the loop
  // overwrites. Without the copy the OpenGL call would receive the new position.
  const tag_POYNT old{pivot[0], pivot[1], pivot[2]};
  for (int i = 0; i < 3; ++i) m->currentCamera->pivotPoint[i] = m->modelCentre[i];
  // The OpenGL side also corrects the distance so that the picture stays put.
  if (m->openGLViewShown) core.MainWindow().MainForm_OGL_Set_ObjPivotPoint(old);
  // Runs for both kinds of view, once the pivot has its final value and before anything is drawn.
  core.Geometry().Set_viewpoint();
  // C2 has already turned away demActive 2, so 0 draws the mesh and 1 the terrain.
  if (m->demActive == 0)
    core.View().Draw_Mesh();
  else if (m->demActive == 1)
    core.View().Draw_DEM_3D();
}

void TCommandsPart::Cm_Camera_Center_X() {
  if (Cm_Gate(kCmd_Camera_Center_X)) Center(core, 0);
}
void TCommandsPart::Cm_Camera_Center_Z() {
  if (Cm_Gate(kCmd_Camera_Center_Z)) Center(core, 1);
}

// The gate stands leftmost so that help and customise mode are served even with no model loaded;
// the state tests run only after it passes. DoZoom takes 0 for in, 1 for out and 3 for reset.
void TCommandsPart::Cm_Camera_Zoom_In() {
  if (Cm_Gate(kCmd_Camera_Zoom_In) && C1(core) && C2(core.currentModel)) core.View().DoZoom(0);
}
void TCommandsPart::Cm_Camera_Zoom_Out() {
  if (Cm_Gate(kCmd_Camera_Zoom_Out) && C1(core) && C2(core.currentModel)) core.View().DoZoom(1);
}

void TCommandsPart::Cm_Camera_Reset() {
  if (!Cm_Gate(kCmd_Camera_Reset) || !C1(core)) return;
  // Without a usable model the zoom is skipped, but the menu items are still refreshed.
  if (C2(core.currentModel)) core.View().DoZoom(3);
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Camera_Zoom_Speed_Automatic() {
  if (!Cm_Gate(kCmd_Camera_Zoom_Speed_Automatic) || !C2(core.currentModel)) return;
  core.set.view.zoomSpeedAutomatic = !core.set.view.zoomSpeedAutomatic;
  core.MainForm_UpdateMenuItems();
}
void TCommandsPart::Cm_Camera_Zoom_Speed_1() {
  if (Cm_Gate(kCmd_Camera_Zoom_Speed_1)) Zoom_Speed(core, 0);
}
void TCommandsPart::Cm_Camera_Zoom_Speed_2() {
  if (Cm_Gate(kCmd_Camera_Zoom_Speed_2)) Zoom_Speed(core, 1);
}
void TCommandsPart::Cm_Camera_Zoom_Speed_3() {
  if (Cm_Gate(kCmd_Camera_Zoom_Speed_3)) Zoom_Speed(core, 2);
}
void TCommandsPart::Cm_Camera_Zoom_Speed_4() {
  if (Cm_Gate(kCmd_Camera_Zoom_Speed_4)) Zoom_Speed(core, 3);
}
void TCommandsPart::Cm_Camera_Zoom_Speed_5() {
  if (Cm_Gate(kCmd_Camera_Zoom_Speed_5)) Zoom_Speed(core, 4);
}
void TCommandsPart::Cm_Camera_Zoom_Speed_6() {
  if (Cm_Gate(kCmd_Camera_Zoom_Speed_6)) Zoom_Speed(core, 5);
}

void TCommandsPart::Cm_Camera_Rotate_Speed() {
  if (!Cm_Gate(kCmd_Camera_Rotate_Speed)) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!C2(m) || !m->currentCamera) return;
  double& speed = m->currentCamera->rotateSpeed;
  // Any value other than exactly 1.0 goes to 1.0 first: 0.5 becomes 1.0, then 0.1, then 1.0 again.
  // The speed belongs to the camera, whereas the zoom speed is a view setting.
  speed = speed == 1.0 ? 0.1 : 1.0;
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Camera_Lock_Pivot() {
  if (!Cm_Gate(kCmd_Camera_Lock_Pivot)) return;
  // Needs no model: the flag belongs to the view part, so it can be switched with nothing loaded.
  core.View().pivotLocked = !core.View().pivotLocked;
  core.MainForm_UpdateMenuItems();
}

void TCommandsPart::Cm_Camera_Local_World_Axis_Switch() {
  if (!Cm_Gate(kCmd_Camera_Local_World_Axis_Switch)) return;
  core.View().cameraLocalAxes = !core.View().cameraLocalAxes;
  core.MainForm_UpdateMenuItems();
}
