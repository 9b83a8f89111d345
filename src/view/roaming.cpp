// Roaming cameras: a camera with an eye and a look-at point that walks
// through the model in the ground plane (XY), rises and sinks, turns about
// the vertical and looks up and down. Every operation acts on the current
// work area and answers 1 when it acted, 0 when it refused (changing nothing).
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// Keeps walking cameras as an eye, a centre and horizontal direction vectors, and changes them
// together. Setting the data fills the stored sets and then derives the direction vectors and
// distances, on which the later moves depend. Moves shift the eye, centre and view point by the
// same amount, turns swing the centre and view point round the eye, and both end in a redraw. The
// rotations built here overwrite the geometry part's shared matrices, so those must not be
// expected to survive a call.
constexpr double kMoveEpsilon = 1e-12;
constexpr double kMinEyeCentre = 0.001;

void Copy(double to[3], const tag_POYNT& p) { to[0] = p.x, to[1] = p.y, to[2] = p.z; }
tag_POYNT Poynt_Of(const double p[3]) { return {p[0], p[1], p[2]}; }

// Rz(angle) applied to a vector in place.
void TurnZ(double v[3], double degrees) {
  // Positive degrees turn counterclockwise seen from above: (0, 1) by 90 becomes (-1, 0). The
  // height is left alone.
  double r = degrees * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
  double x = v[0] * c - v[1] * s, y = v[0] * s + v[1] * c;
  v[0] = x, v[1] = y;
}

void Apply(const double m[4][4], const double p[3], double out[3]) {
  // The result is gathered apart because callers pass the same array as input and output; writing
  // directly would feed the new x into the sums for y and z.
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3];
  std::memcpy(out, r, sizeof r);
}

}  // namespace

// Gives null for an index outside the list, so callers need only one check.
tag_VIEW_CAMERA* TViewPart::Roaming_Camera_At(int camera) {
  TMy_Pointer_List& list = core.currentModel->roamingCameras;
  if (camera < 0 || camera >= list.GetCount()) return nullptr;
  return static_cast<tag_VIEW_CAMERA*>(list.GetItem(camera));
}

// The moves go through this gate: without a loaded model, or with another kind of camera current,
// they refuse before touching anything.
tag_VIEW_CAMERA* TViewPart::Current_Roaming_Camera() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF || !m->currentCamera || m->currentCamera->cameraType != kCameraRoaming) return nullptr;
  return m->currentCamera;
}

// Index 0 is handled as the ordinary camera, whose eye is computed from its angles; higher indexes
// must be roaming cameras and simply return a stored set. asDrawn has no effect on index 0.
int TViewPart::Get_Roaming_Data(int camera, tag_POYNT* eye, tag_POYNT* centre, tag_POYNT* up, int asDrawn) {
  tag_VIEW_CAMERA* c = Roaming_Camera_At(camera);
  if (!c || !eye || !centre || !up) return 0;
  if (camera > 0 && c->cameraType != kCameraRoaming) return 0;
  if (camera > 0) {
    *eye = Poynt_Of(asDrawn ? c->drawEye : c->roamEye);
    *centre = Poynt_Of(asDrawn ? c->drawCenter : c->roamCenter);
    *up = Poynt_Of(asDrawn ? c->drawUp : c->roamUp);
    return 1;
  }
  // The ordinary camera: the eye lies D back along the viewing axis, turned back by the angles.
  const double* p = c->viewPoint;
  // The view point is moved to the origin, the negated angles are applied about Z, X and Y, and
  // the point is moved back. Each step is multiplied in front of the product so far, so the order
  // of the list is the order in which they act.
  core.Geometry().Init_Set_Matrix_Translate(core.Geometry().firstTranslateMatrix, -p[0], -p[1], -p[2]);
  core.Geometry().Init_Set_Matrix_Rotate_Z(core.Geometry().rotateZMatrix, -c->rotateZ, kRotateStandard);
  core.Geometry().Init_Set_Matrix_Rotate_X(core.Geometry().rotateXMatrix, -c->rotateX, kRotateStandard);
  core.Geometry().Init_Set_Matrix_Rotate_Y(core.Geometry().rotateYMatrix, -c->rotateY, kRotateStandard);
  core.Geometry().Init_Set_Matrix_Translate(core.Geometry().secondTranslateMatrix, p[0], p[1], p[2]);
  double m[4][4];
  core.Geometry().Matrix_Init(m);
  for (const auto* step : {&core.Geometry().firstTranslateMatrix, &core.Geometry().rotateZMatrix, &core.Geometry().rotateXMatrix, &core.Geometry().rotateYMatrix,
                           &core.Geometry().secondTranslateMatrix})
    core.Geometry().Matrix_Multiply(m, *step, m);
  // With all angles zero, a view point of (5, 20, 3) and a distance of 8, the eye comes out at (5,
  // 12, 3).
  double back[3] = {p[0], p[1] - c->cameraDistance, p[2]}, e[3];
  Apply(m, back, e);
  *eye = Poynt_Of(e);
  *centre = Poynt_Of(p);
  double r = c->rotateY * std::numbers::pi / 180.0;
  *up = {-std::sin(r), std::cos(r), 0.0};
  return 1;
}

// Overwrites the home, walking and drawn sets alike, so earlier walking is forgotten. The redraw
// happens only when the camera is the current one.
int TViewPart::Set_Roaming_Data(tag_VIEW_CAMERA* camera, tag_POYNT eye, tag_POYNT centre, tag_POYNT up) {
  if (!core.currentModel->firstDXF || !camera || camera->cameraType != kCameraRoaming) return 0;
  for (double* e : {camera->homeEye, camera->roamEye, camera->drawEye}) Copy(e, eye);
  for (double* c : {camera->homeCenter, camera->roamCenter, camera->drawCenter}) Copy(c, centre);
  for (double* u : {camera->homeUp, camera->roamUp, camera->drawUp}) Copy(u, up);
  // Eye and centre too close keep the old walking parameters; the sets are stored all the same.
  if (Calculate_Roaming_Parameters(camera) && camera == core.currentModel->currentCamera) Render_View();
  return 1;
}

// Derives the walking state from roamEye and roamCenter, and must run after they are set. It also
// puts the angles, field of view and speeds back to their starting values, so a field of view set
// for this camera earlier is lost.
int TViewPart::Calculate_Roaming_Parameters(tag_VIEW_CAMERA* camera) {
  if (!core.currentModel->firstDXF || !camera || camera->cameraType != kCameraRoaming) return 0;
  double d[3];
  for (int k = 0; k < 3; ++k) d[k] = camera->roamCenter[k] - camera->roamEye[k];
  double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Written as a negated comparison so that a NaN length is refused too. Nothing has been stored
  // yet at this point.
  if (!(length >= kMinEyeCentre)) return 0;
  std::memcpy(camera->roamDirection, d, sizeof d);
  camera->maxDistance = length;
  camera->minDistance = 0.001 * length;

  // Only the ground-plane part of the direction counts, so walking ahead stays level even when the
  // camera looks up or down.
  tag_DVECTOR heading = {d[0], d[1], 0.0}, north = {0.0, 1.0, 0.0};
  core.Geometry().Unit_DVector(&heading);
  double a = core.Geometry().Angle_Between_DVectors(&heading, &north);
  // The angle between two vectors carries no sign, so headings east of north are made negative to
  // turn clockwise. Facing east gives -90: ahead (0, 1) becomes (1, 0) and right (1, 0) becomes
  // (0, -1), which is south.
  if (heading.x > 0) a = -a;
  const double ahead[3] = {0, 1, 0}, right[3] = {1, 0, 0}, left[3] = {-1, 0, 0};
  std::memcpy(camera->aheadVector, ahead, sizeof ahead);
  std::memcpy(camera->rightVector, right, sizeof right);
  std::memcpy(camera->leftVector, left, sizeof left);
  for (double* v : {camera->aheadVector, camera->rightVector, camera->leftVector}) TurnZ(v, a);

  camera->homeDistance = camera->cameraDistance = length;
  camera->rotateX = camera->rotateY = camera->rotateZ = 0.0;
  camera->fieldOfView = core.set.view.roamingFieldOfView;
  camera->rotateSpeed = 1.0;
  // This one is a setting of the whole view, not of the camera, and changes even when the camera
  // is not current.
  core.set.view.zoomSpeed = 5;
  // Both points start at the home eye, not at the centre.
  std::memcpy(camera->pivotPoint, camera->homeEye, sizeof camera->pivotPoint);
  std::memcpy(camera->viewPoint, camera->homeEye, sizeof camera->viewPoint);
  return 1;
}

void TViewPart::Rotate_Roaming_Direction_Vectors(tag_VIEW_CAMERA* camera, double angle) {
  if (!core.currentModel->firstDXF || !camera || camera->cameraType != kCameraRoaming) return;
  for (double* v : {camera->aheadVector, camera->rightVector, camera->leftVector}) TurnZ(v, angle);
}

// Turns about the vertical through the eye, so the eye stays put and the centre keeps its height
// and its distance from it. The direction vectors are not touched; Move_Roaming_Turn passes both
// routines the same angle to keep them in step.
void TViewPart::Rotate_Roaming_Eye_Center(tag_VIEW_CAMERA* camera, double angle) {
  if (!core.currentModel->firstDXF || !camera || camera->cameraType != kCameraRoaming) return;
  const double* e = camera->roamEye;
  core.Geometry().Init_Set_Matrix_Translate(core.Geometry().firstTranslateMatrix, -e[0], -e[1], -e[2]);
  core.Geometry().Init_Set_Matrix_Rotate_Z(core.Geometry().rotateZMatrix, angle, kRotateStandard);
  core.Geometry().Init_Set_Matrix_Translate(core.Geometry().secondTranslateMatrix, e[0], e[1], e[2]);
  double m[4][4];
  core.Geometry().Matrix_Multiply(m, core.Geometry().rotateZMatrix, core.Geometry().firstTranslateMatrix);
  core.Geometry().Matrix_Multiply(m, core.Geometry().secondTranslateMatrix, m);
  Apply(m, camera->roamCenter, camera->roamCenter);
  Apply(m, camera->viewPoint, camera->viewPoint);
}

// Adding one offset to all three points keeps the viewing direction and distance. A negligible
// step moves nothing but still redraws and counts as done.
int TViewPart::Move_Roaming_AheadBack(double step) {
  tag_VIEW_CAMERA* c = Current_Roaming_Camera();
  if (!c) return 0;
  if (std::fabs(step) > kMoveEpsilon)
    for (double* p : {c->roamEye, c->roamCenter, c->viewPoint})
      for (int k = 0; k < 3; ++k) p[k] += step * c->aheadVector[k];
  Render_View();
  return 1;
}

int TViewPart::Move_Roaming_RightLeft(double step) {
  tag_VIEW_CAMERA* c = Current_Roaming_Camera();
  if (!c) return 0;
  if (std::fabs(step) > kMoveEpsilon) {
    // The sign picks the vector and only the size scales it: facing north, -2 adds 2 times (-1, 0,
    // 0).
    const double* way = step > 0 ? c->rightVector : c->leftVector;
    for (double* p : {c->roamEye, c->roamCenter, c->viewPoint})
      for (int k = 0; k < 3; ++k) p[k] += std::fabs(step) * way[k];
  }
  Render_View();
  return 1;
}

int TViewPart::Move_Roaming_UpDown(double step) {
  tag_VIEW_CAMERA* c = Current_Roaming_Camera();
  if (!c) return 0;
  if (std::fabs(step) > kMoveEpsilon)
    for (double* p : {c->roamEye, c->roamCenter, c->viewPoint}) p[2] += step;
  Render_View();
  return 1;
}

int TViewPart::Move_Roaming_Turn(double angle) {
  tag_VIEW_CAMERA* c = Current_Roaming_Camera();
  if (!c) return 0;
  if (std::fabs(angle) > kMoveEpsilon) {
    // A positive angle turns to the right: clockwise seen from above.
    Rotate_Roaming_Direction_Vectors(c, -angle);
    Rotate_Roaming_Eye_Center(c, -angle);
  }
  Render_View();
  return 1;
}

// The step is a height, not an angle. The eye stays where it is, so a level centre 10 ahead raised
// by 10 makes the camera look up at 45 degrees, and the distance to the centre grows.
int TViewPart::Move_Roaming_Look_Up_Down(double step) {
  tag_VIEW_CAMERA* c = Current_Roaming_Camera();
  if (!c) return 0;
  if (std::fabs(step) > kMoveEpsilon) {
    c->roamCenter[2] += step;
    c->viewPoint[2] += step;
  }
  Render_View();
  return 1;
}

int TViewPart::Switch_OGL_Camera(int camera) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (camera < 0 || camera >= m->roamingCameras.GetCount()) return 0;
  tag_VIEW_CAMERA* c = Roaming_Camera_At(camera);
  // An empty list entry falls back to the main camera, so currentCamera is never left null here.
  m->currentCamera = c ? c : &m->mainCamera;
  Render_View();
  return 1;
}

// Axis 0, 1 and 2 stand for X, Y and Z. All four outputs are required, and none is written on
// refusal.
int TViewPart::Get_Rotation_Lock(int camera, int axis, int* lock, int* constrain, double* from, double* to) {
  tag_VIEW_CAMERA* c = Roaming_Camera_At(camera);
  if (!c || axis < 0 || axis > 2 || !lock || !constrain || !from || !to) return 0;
  const int32_t locks[3] = {c->lockX, c->lockY, c->lockZ};
  const int32_t constrains[3] = {c->constrainX, c->constrainY, c->constrainZ};
  const double lo[3] = {c->minAngleX, c->minAngleY, c->minAngleZ};
  const double hi[3] = {c->maxAngleX, c->maxAngleY, c->maxAngleZ};
  *lock = locks[axis];
  *constrain = constrains[axis];
  *from = lo[axis];
  *to = hi[axis];
  return 1;
}

int TViewPart::Set_Rotation_Lock(int camera, int axis, int lock, int constrain, double from, double to) {
  tag_VIEW_CAMERA* c = Roaming_Camera_At(camera);
  if (!c || axis < 0 || axis > 2) return 0;
  int32_t* locks[3] = {&c->lockX, &c->lockY, &c->lockZ};
  int32_t* constrains[3] = {&c->constrainX, &c->constrainY, &c->constrainZ};
  double* lo[3] = {&c->minAngleX, &c->minAngleY, &c->minAngleZ};
  double* hi[3] = {&c->maxAngleX, &c->maxAngleY, &c->maxAngleZ};
  double* lockAngle[3] = {&c->lockAngleX, &c->lockAngleY, &c->lockAngleZ};
  // The present angle is recorded with the lock, whether the lock is being switched on or off.
  const double present[3] = {c->rotateX, c->rotateY, c->rotateZ};
  *locks[axis] = lock;
  *constrains[axis] = constrain;
  *lo[axis] = from;
  *hi[axis] = to;
  *lockAngle[axis] = present[axis];
  return 1;
}

int TViewPart::Get_Roaming_FieldOfView(int camera, double* fieldOfView) {
  tag_VIEW_CAMERA* c = Roaming_Camera_At(camera);
  if (!c || !fieldOfView) return 0;
  *fieldOfView = c->fieldOfView;
  return 1;
}

// Stores the value without redrawing; the caller sees to that.
int TViewPart::Set_Roaming_FieldOfView(int camera, double fieldOfView) {
  tag_VIEW_CAMERA* c = Roaming_Camera_At(camera);
  if (!c) return 0;
  c->fieldOfView = fieldOfView;
  return 1;
}

int TViewPart::Set_Camera_Viewpoint(double x, double y, double z) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.set.view.measureMode == kMeasureOn || core.set.view.measureMode == kMeasureContinue) return 0;
  if (!m->firstDXF || !m->viewOpen || m->demActive == 2 || core.set.view.objectPivotSet || m->toolMode == kToolBevels ||
      !m->currentCamera)
    return 0;
  tag_VIEW_CAMERA* c = m->currentCamera;
  // A roaming camera is given a new point to look at, while any other gets a new pivot.
  double* target = c->cameraType == kCameraRoaming ? c->roamCenter : c->pivotPoint;
  target[0] = x, target[1] = y, target[2] = z;
  core.Geometry().Set_viewpoint();
  // State 2 was refused above; 0 and 1 choose between the two drawings.
  if (m->demActive == 0)
    Draw_Mesh();
  else if (m->demActive == 1)
    Draw_DEM();
  return 1;
}
