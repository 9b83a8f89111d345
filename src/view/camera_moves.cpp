// Camera moves of the core: the zoom with its speed table and automatic
// speed change, the roaming distance limits, pans, and the rotation and zoom
// drags that the main window starts and feeds.
#include "app/dialogs_part.h"
#include "geometry/geometry_part.h"
#include "render/render_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {

// Each factor is the share of homeDistance that one zoom step moves, indexed by the zoom speed 0
// to 5: with a homeDistance of 200, speed 5 moves 20 units and speed 4 moves 2.
constexpr double kZoomFactors[6] = {0.000001, 0.00001, 0.0001, 0.001, 0.01, 0.1};
enum ZoomMode { kZoomIn = 0, kZoomOut = 1, kZoomHome = 2, kZoomReset = 3 };

bool MeasuringRuns(int measureMode) { return measureMode == kMeasureOn || measureMode == kMeasureContinue; }

}  // namespace

// A speed outside 1 to 5 takes the finest factor, so a value from the settings can't index past
// the table.
double TViewPart::Pick_Zoom_Factor(int speed) {
  return speed >= 1 && speed <= 5 ? kZoomFactors[speed] : kZoomFactors[0];
}

// Besides answering the factor, this may store a new zoomSpeed in the settings, at most one level
// per call. The answer already belongs to the new speed, so the caller's step and the stored speed
// agree.
double TViewPart::GetZoomFactor(int direction) {
  double f = Pick_Zoom_Factor(core.set.view.zoomSpeed);
  const tag_VIEW_CAMERA* c = core.currentModel->currentCamera;
  if (!c || !core.set.view.zoomSpeedAutomatic) return f;
  // Near the pivot a step switches to the next finer speed, far out to the next coarser one.
  if (direction == kZoomIn && core.set.view.zoomSpeed > 0) {
    double g = Pick_Zoom_Factor(core.set.view.zoomSpeed - 1);
    // The step gets finer before it could bring the camera to the pivot. With homeDistance 100 at
    // speed 5 a step is 10 and the next finer one 1: at distance 11, 1 >= 11 - 10 holds, so the
    // speed drops to 4 and the camera moves to 10 instead of 1.
    if (c->homeDistance * g >= c->cameraDistance - c->homeDistance * f) {
      --core.set.view.zoomSpeed;
      core.MainForm_UpdateMenuItems();
      return g;
    }
  } else if (direction == kZoomOut && core.set.view.zoomSpeed < 5) {
    double g = Pick_Zoom_Factor(core.set.view.zoomSpeed + 1);
    // The coarser step is taken once the present step would carry the camera beyond the length of
    // that coarser step: with homeDistance 100 at speed 4, distance 9.5 gives 10.5 > 10, so speed
    // 5 applies and the camera goes to 19.5.
    if (c->cameraDistance + c->homeDistance * f > c->homeDistance * g) {
      ++core.set.view.zoomSpeed;
      core.MainForm_UpdateMenuItems();
      return g;
    }
  }
  return f;
}

void TViewPart::DoZoom(int mode) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_CAMERA* c = m->currentCamera;
  if (!m->viewOpen || m->displayLayerCount <= 0 || !c) return;
  if (MeasuringRuns(core.set.view.measureMode) || m->demActive == 2) return;
  // Only the in and out steps use the factor; for home and reset the call leaves the speed alone.
  double f = GetZoomFactor(mode);
  if (mode == kZoomReset) {
    // A roaming camera goes back to its design set of eye, centre and up; the zoom speed and the
    // angles below are reset for a main camera only.
    if (c->cameraType == kCameraRoaming) {
      Set_Roaming_Data(c, {c->homeEye[0], c->homeEye[1], c->homeEye[2]},
                       {c->homeCenter[0], c->homeCenter[1], c->homeCenter[2]},
                       {c->homeUp[0], c->homeUp[1], c->homeUp[2]});
    } else {
      c->fieldOfView = 30.0;
      c->rotateSpeed = 1.0;
      c->cameraDistance = c->homeDistance;
      c->rotateX = c->rotateY = c->rotateZ = 0.0;
      core.set.view.zoomSpeed = 5;
      // These two tools start with X at 90, so this has to come after the angles are zeroed.
      if (m->toolMode == kToolBevels || m->toolMode == kToolOutlines) c->rotateX = 90.0;
      core.Geometry().Set_objPivotPoint_To_objCenterPoint();
      core.Geometry().Set_viewpoint();
    }
  } else if (mode == kZoomHome) {
    // Home restores the distance and the speed only; the angles, the field of view and the pivot
    // stay as they are.
    c->cameraDistance = c->homeDistance;
    core.set.view.zoomSpeed = 5;
    core.MainForm_UpdateMenuItems();
  } else if (mode == kZoomOut || mode == kZoomIn) {
    c->cameraDistance += mode == kZoomOut ? c->homeDistance * f : -c->homeDistance * f;
    Check_Roaming_cameraDistance();
  }
  TVexaBase::tag_AREA_UI& ui = core.AreaUi(m);
  if (ui.alignMode) {
    greyPaint = 0;
    Render_View();
    ui.alignMode = 1;
    core.Dialogs().LayerEditDlg_SetAlignEdits();
  } else {
    if (m->triangleToolMode) greyPaint = 0;
    Render_View();
  }
  core.Display_Camera_Settings();
}

void TViewPart::Check_Roaming_cameraDistance() {
  tag_VIEW_CAMERA* c = core.currentModel->currentCamera;
  if (!c || c->cameraType != kCameraRoaming) return;
  // Lock 1 keeps the lower limit, 2 the upper and 3 both; with any other value the distance is
  // free. The upper limit is applied last, so it wins if the two contradict each other.
  if ((core.set.view.roamingZoomLock == 1 || core.set.view.roamingZoomLock == 3) && c->cameraDistance < c->minDistance)
    c->cameraDistance = c->minDistance;
  if ((core.set.view.roamingZoomLock == 2 || core.set.view.roamingZoomLock == 3) && c->cameraDistance > c->maxDistance)
    c->cameraDistance = c->maxDistance;
}

void TViewPart::Pan_Camera_Move(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->viewOpen || m->displayLayerCount <= 0 || m->demActive == 2) return;
  // The pan is the move since the preceding call. The position is stored before Do_Pan_Camera
  // decides, so a pan refused there isn't added to the next one.
  int dx = x - dragLastX, dy = y - dragLastY;
  dragLastX = x;
  dragLastY = y;
  Do_Pan_Camera(dx, dy);
}

void TViewPart::Do_Pan_Camera(int dx, int dy) {
  tag_OBJECT_DATA* m = core.currentModel;
  const tag_VIEW_CAMERA* c = m->currentCamera;
  if (!m->viewOpen || m->displayLayerCount <= 0 || m->demActive == 2 || !c) return;
  if (c->cameraType != kCameraMain || (dx == 0 && dy == 0)) return;
  if (core.set.view.reversePanDirection) dx = -dx, dy = -dy;
  if (m->openGLViewShown)
    core.Render().MainForm_OGL_Camera_PanPivotPoint(dx, -dy);
  else
    aka_Soft_Camera_Pan_PivotPoint(dx, dy);
  // A demActive of 2 was turned away above, which leaves the mesh and the 3D grid to redraw.
  if (m->demActive == 0)
    Draw_Mesh();
  else if (m->demActive == 1)
    Draw_DEM_3D();
}

void TViewPart::Soft_Find_ObjPivotPoint(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || !m->viewOpen || m->demActive == 2 || m->avMode >= kAvPlaying || m->openGLViewShown ||
      core.set.view.objectPivotSet || m->toolMode == kToolBevels)
    return;
  // The clicked place, at the pivot's depth, becomes the pivot and moves to the centre.
  aka_Soft_Camera_Pan_PivotPoint(x - core.Geometry().viewCentreX, y - core.Geometry().viewCentreY);
  Render_View();
}

void TViewPart::Rotate_Camera_Start(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_CAMERA* c = m->currentCamera;
  // With buttonRotate set, the drag may start even while viewOpen is 0; Rotate_Camera_Move still
  // insists on an open view.
  if ((!m->viewOpen && !buttonRotate) || !c || m->displayLayerCount <= 0 || m->demActive == 2) return;
  core.errorCount = 0;
  core.viewAbort = 0;
  dragLastX = x;
  dragLastY = y;
  if (!buttonRotate) viewMouseActive = 1;
  if (m->avMode >= kAvPlaying) core.Dialogs().AvatarDlg_StopAvTimer();
  aka_Init_FastProjections();
  c->baseRotateX = c->dragRotateX = c->rotateX;
  c->baseRotateY = c->dragRotateY = c->rotateY;
  c->baseRotateZ = c->dragRotateZ = c->rotateZ;
  if (!m->demActive && !m->openGLViewShown && m->avMode < kAvPlaying) aka_Set_Dwg_Dib_Colors();
  panDragging = 0;
  zoomDragging = 0;
  // A rotation by button leaves rotateDragging as it was, which is why the move and stop methods
  // accept either flag.
  if (!buttonRotate) rotateDragging = 1;
}

void TViewPart::Rotate_Camera_Move(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_CAMERA* c = m->currentCamera;
  if ((!rotateDragging && !buttonRotate) || !c || !m->viewOpen || m->displayLayerCount <= 0 || m->demActive == 2)
    return;
  const double s = c->rotateSpeed;
  double step[3] = {0, 0, 0};
  // A chosen axis takes the horizontal move alone. Otherwise a plain drag turns X by the vertical
  // and Z by the horizontal move: at rotateSpeed 0.5, 10 pixels right and 4 down give Z 5 and X 2
  // degrees.
  if (rotateAxis >= 1 && rotateAxis <= 3)
    step[rotateAxis - 1] = (x - dragLastX) * s;
  else if (rightDragging)
    step[1] = (x - dragLastX) * s;
  else
    step[0] = (y - dragLastY) * s, step[2] = (x - dragLastX) * s;
  // Under these tools only the turn about Y is left.
  if (m->toolMode == kToolBevels || m->toolMode == kToolOutlines) step[0] = step[2] = 0.0;
  // From here to the end of the drag the rotate fields hold the step of one move, not the total.
  // The base angles therefore get the starting angles on the first move and what the preceding
  // move left on later ones.
  c->baseRotateX = c->rotateX;
  c->baseRotateY = c->rotateY;
  c->baseRotateZ = c->rotateZ;
  c->rotateX = c->dragRotateX = step[0];
  c->rotateY = c->dragRotateY = step[1];
  c->rotateZ = c->dragRotateZ = step[2];
  if (cameraLocalAxes && (step[0] != 0.0 || step[1] != 0.0 || step[2] != 0.0)) {
    // Local axes: the step turns the arrows about the object's own axes.
    aka_Init_FastArrows();
    // The base angles stand in the rotate fields just while the arrows turn; zeroing them
    // afterwards keeps the same turn from being carried into the next move's base.
    c->rotateX = c->baseRotateX;
    c->rotateY = c->baseRotateY;
    c->rotateZ = c->baseRotateZ;
    aka_Rotate_FastArrows();
    c->rotateX = c->rotateY = c->rotateZ = 0.0;
  }
  dragLastX = x;
  dragLastY = y;
  aka_Draw_FastPolygons();
}

void TViewPart::Rotate_Camera_Stop() {
  tag_OBJECT_DATA* m = core.currentModel;
  if ((!rotateDragging && !buttonRotate) || !m->currentCamera || !m->viewOpen || m->displayLayerCount <= 0 ||
      m->demActive == 2)
    return;
  // The rotate fields hold no more than the last step at this point, so the angles are fetched
  // before the full view is rendered from them.
  Get_Rotations_From_Fast();
  viewMouseActive = 0;
  Render_View();
  if (m->avMode >= kAvPlaying) core.Dialogs().AvatarDlg_StartAvTimer();
  rotateAxis = 0;
  rotateDragging = 0;
  buttonRotate = 0;
}

void TViewPart::Zoom_Camera_Start(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->viewOpen || m->displayLayerCount <= 0 || m->demActive == 2) return;
  core.errorCount = 0;
  core.viewAbort = 0;
  dragLastX = x;
  dragLastY = y;
  viewMouseActive = 1;
  if (m->avMode >= kAvPlaying) core.Dialogs().AvatarDlg_StopAvTimer();
  panDragging = 0;
  rotateDragging = 0;
  zoomDragging = 1;
}

void TViewPart::Zoom_Camera_Move(int dy) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->viewOpen || m->displayLayerCount <= 0 || m->demActive == 2) return;
  if (core.set.view.reverseZoomDirection) dy = -dy;
  // One step per call, whatever the size of the move.
  if (dy < 0)
    DoZoom(kZoomIn);
  else if (dy > 0)
    DoZoom(kZoomOut);
}

void TViewPart::Zoom_Camera_Stop() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->viewOpen || m->displayLayerCount <= 0 || m->demActive == 2) return;
  // No closing render is needed, as DoZoom renders after each step it takes.
  viewMouseActive = 0;
  if (m->avMode >= kAvPlaying) core.Dialogs().AvatarDlg_StartAvTimer();
}
