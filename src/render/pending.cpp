// Stand-ins for services of other subsystems that the renderer calls and
// whose owners have not landed in this tree. Each keeps its name and call;
// none pretends to have done its work.
#include <cmath>
#include <string>

#include "app/vexabase.h"

// The view computes the object axes' points from the object page's origin
// and lengths; until it does, the table stays as it is.
void TVexaBase::aka_Draw_Object_Axes() { VexaUi()->Event("aka_Draw_Object_Axes"); }

// Mesh operations emit the legacy reduction's triangles; without a
// reduction there is nothing to emit.
void TVexaBase::Display_Polygon_Reduce_Legacy(tag_DXF_LAYER*, int) {}

// The main window's filmstrip timer.
void TVexaBase::StartFilmstripTimer() { VexaUi()->Event("StartFilmstripTimer"); }

// Context help and the value buttons belong to the interface framework.
void TVexaBase::StartContextHelp() {
  helpMode = 1;
  VexaUi()->Event("StartContextHelp");
}
void TVexaBase::MainForm_DoContextSensitiveHelp(int topic) {
  std::string e = "MainForm_DoContextSensitiveHelp " + std::to_string(topic);
  VexaUi()->Event(e.c_str());
}
void TVexaBase::ScrollButton_Capture(void*, int) { VexaUi()->Event("ScrollButton_Capture"); }
void TVexaBase::Do_ScrollButton_Move() { VexaUi()->Event("Do_ScrollButton_Move"); }
void TVexaBase::Do_ScrollButton_Stop() {
  VexaUi()->Event("Do_ScrollButton_Stop");
  scrollButtonId = 0;
}

// The keypad views and the camera drag belong to the main window and the view.
void TVexaBase::Cm_Show_Front() { VexaUi()->Event("Cm_Show_Front"); }
void TVexaBase::Cm_Show_Back() { VexaUi()->Event("Cm_Show_Back"); }
void TVexaBase::Cm_Show_Left() { VexaUi()->Event("Cm_Show_Left"); }
void TVexaBase::Cm_Show_Right() { VexaUi()->Event("Cm_Show_Right"); }
void TVexaBase::Cm_Show_Top() { VexaUi()->Event("Cm_Show_Top"); }
void TVexaBase::Cm_Show_Bottom() { VexaUi()->Event("Cm_Show_Bottom"); }
void TVexaBase::MainForm_StartRotateCamera(int, int, void*) { VexaUi()->Event("MainForm_StartRotateCamera"); }

// ---- the view's roaming-camera services ------------------------------------------------------
namespace {
tag_VIEW_CAMERA* Camera(TVexaBase* core, int n) {
  tag_OBJECT_DATA* m = core->currentModel;
  if (!m || n < 0 || n >= m->roamingCameras.GetCount()) return nullptr;
  auto* c = static_cast<tag_VIEW_CAMERA*>(m->roamingCameras.GetItem(n));
  return n == 0 && !c ? &m->mainCamera : c;
}
}  // namespace

int TVexaBase::Get_Roaming_Data(int n, tag_POYNT* eye, tag_POYNT* center, tag_POYNT* up, int shown) {
  tag_VIEW_CAMERA* c = Camera(this, n);
  if (!c || !eye || !center || !up || (n > 0 && c->cameraType != kCameraRoaming)) return 0;
  if (n > 0) {
    const double* e = shown ? c->drawEye : c->roamEye;
    const double* t = shown ? c->drawCenter : c->roamCenter;
    const double* u = shown ? c->drawUp : c->roamUp;
    *eye = {e[0], e[1], e[2]};
    *center = {t[0], t[1], t[2]};
    *up = {u[0], u[1], u[2]};
    return 1;
  }
  // The work area's own camera: the eye at its distance from the pivot,
  // turned about the pivot as the view turns.
  double R[4][4], T[4][4];
  Matrix_Init(R);
  Init_Set_Matrix_Rotate_Z(T, c->rotateZ, 1);
  Matrix_Multiply(R, T, R);
  Init_Set_Matrix_Rotate_X(T, c->rotateX, 1);
  Matrix_Multiply(R, T, R);
  Init_Set_Matrix_Rotate_Y(T, c->rotateY, 1);
  Matrix_Multiply(R, T, R);
  const double back[3] = {0, -c->cameraDistance, 0};
  double e[3];
  for (int r = 0; r < 3; ++r) e[r] = R[0][r] * back[0] + R[1][r] * back[1] + R[2][r] * back[2];
  *center = {c->pivotPoint[0], c->pivotPoint[1], c->pivotPoint[2]};
  *eye = {c->pivotPoint[0] + e[0], c->pivotPoint[1] + e[1], c->pivotPoint[2] + e[2]};
  const double a = c->rotateY * M_PI / 180.0;
  *up = {-std::sin(a), std::cos(a), 0};
  return 1;
}

int TVexaBase::Set_Roaming_Data(tag_VIEW_CAMERA* c, tag_POYNT eye, tag_POYNT center, tag_POYNT up) {
  tag_OBJECT_DATA* m = currentModel;
  if (!m || !m->firstDXF || !c || c == &m->mainCamera) return 0;
  const double e[3] = {eye.x, eye.y, eye.z}, t[3] = {center.x, center.y, center.z}, u[3] = {up.x, up.y, up.z};
  for (int k = 0; k < 3; ++k) {
    c->homeEye[k] = c->roamEye[k] = c->drawEye[k] = e[k];
    c->homeCenter[k] = c->roamCenter[k] = c->drawCenter[k] = t[k];
    c->homeUp[k] = c->roamUp[k] = c->drawUp[k] = u[k];
  }
  const double d[3] = {t[0] - e[0], t[1] - e[1], t[2] - e[2]};
  const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(L >= 0.001)) return 1;
  for (int k = 0; k < 3; ++k) c->roamDirection[k] = d[k];
  c->maxDistance = L;
  c->minDistance = 0.001 * L;
  c->cameraDistance = c->homeDistance = L;
  c->rotateX = c->rotateY = c->rotateZ = 0;
  c->fieldOfView = roamingFieldOfView;
  if (c == m->currentCamera) MainForm_OGL_RenderScene();
  return 1;
}

int TVexaBase::Switch_OGL_Camera(int n) {
  tag_OBJECT_DATA* m = currentModel;
  if (!m || n < 0 || n >= m->roamingCameras.GetCount()) return 0;
  auto* c = static_cast<tag_VIEW_CAMERA*>(m->roamingCameras.GetItem(n));
  m->currentCamera = c ? c : &m->mainCamera;
  MainForm_OGL_RenderScene();
  return 1;
}

int TVexaBase::Get_Rotation_Lock(int n, int axis, int* locked, int* constrained, double* from, double* to) {
  tag_VIEW_CAMERA* c = Camera(this, n);
  if (!c || axis < 0 || axis > 2 || !locked || !constrained || !from || !to) return 0;
  const int32_t* locks[3] = {&c->lockX, &c->lockY, &c->lockZ};
  const int32_t* limits[3] = {&c->constrainX, &c->constrainY, &c->constrainZ};
  const double* mins[3] = {&c->minAngleX, &c->minAngleY, &c->minAngleZ};
  const double* maxs[3] = {&c->maxAngleX, &c->maxAngleY, &c->maxAngleZ};
  *locked = *locks[axis], *constrained = *limits[axis], *from = *mins[axis], *to = *maxs[axis];
  return 1;
}

int TVexaBase::Set_Rotation_Lock(int n, int axis, int locked, int constrained, double from, double to) {
  tag_VIEW_CAMERA* c = Camera(this, n);
  if (!c || axis < 0 || axis > 2) return 0;
  int32_t* locks[3] = {&c->lockX, &c->lockY, &c->lockZ};
  int32_t* limits[3] = {&c->constrainX, &c->constrainY, &c->constrainZ};
  double* mins[3] = {&c->minAngleX, &c->minAngleY, &c->minAngleZ};
  double* maxs[3] = {&c->maxAngleX, &c->maxAngleY, &c->maxAngleZ};
  double* lockAngles[3] = {&c->lockAngleX, &c->lockAngleY, &c->lockAngleZ};
  const double angles[3] = {c->rotateX, c->rotateY, c->rotateZ};
  *locks[axis] = locked, *limits[axis] = constrained, *mins[axis] = from, *maxs[axis] = to;
  *lockAngles[axis] = angles[axis];
  return 1;
}

int TVexaBase::Get_Roaming_FieldOfView(int n, double* fov) {
  tag_VIEW_CAMERA* c = Camera(this, n);
  if (!c || !fov) return 0;
  *fov = c->fieldOfView;
  return 1;
}

int TVexaBase::Set_Roaming_FieldOfView(int n, double fov) {
  tag_VIEW_CAMERA* c = Camera(this, n);
  if (!c) return 0;
  c->fieldOfView = fov;
  return 1;
}
