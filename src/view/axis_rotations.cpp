// Camera angles from the images of the three world axes. The angles (X, Y, Z)
// describe R = Ry(Y) · Rx(X) · Rz(Z), as the view matrix is built. Where
// several triples give one orientation on the axes, a fixed table picks the
// one that matches the camera's base and drag angles, so a drag that ends on
// an axis does not jump between equivalent angle sets.
#include <cmath>
#include <initializer_list>

#include "app/vexabase.h"
#include "view/view_part.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1e-12;
constexpr double kSnap = 0.00017453292519943296;  // a hundredth of a degree, in radians
constexpr double kLowClamp = -0.999999999999999;

bool Eq(double a, double b) { return std::fabs(a - b) < kTol; }
bool Ne(double a, double b) { return std::fabs(a - b) > kTol; }

double Degrees(double radians) { return radians * 180.0 / kPi; }

double SnapComponent(double v) {
  if (v > 1.0) v = 1.0;
  if (v < kLowClamp) v = -1.0;
  if (std::fabs(v) < kSnap) v = 0.0;
  return v;
}

double ClampSine(double s) {
  if (s > 1.0) return 1.0;
  if (s < kLowClamp) return -1.0;
  return s;
}

// Arcsine in degrees; a tiny one counts as 0.
double AsinTiny(double s) {
  double r = std::asin(ClampSine(s));
  return std::fabs(r) < kSnap ? 0.0 : Degrees(r);
}

double Flip(double a) {
  if (a > 0) return 180.0 - a;
  if (a < 0) return -180.0 - a;
  return 180.0;
}

// Kinds of an angle triple: K1 (0, *, *), K2 (*, *, 0), K3 (*, 0, *), the stars non-zero.
bool K1(const double t[3]) { return Eq(t[0], 0) && Ne(t[1], 0) && Ne(t[2], 0); }
bool K2(const double t[3]) { return Ne(t[0], 0) && Ne(t[1], 0) && Eq(t[2], 0); }
bool K3(const double t[3]) { return Ne(t[0], 0) && Eq(t[1], 0) && Ne(t[2], 0); }

// v turned about the unit axis u by t radians.
void Turn(double v[3], const double u[3], double t) {
  double c = std::cos(t), s = std::sin(t);
  double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  for (int k = 0; k < 3; ++k) v[k] = v[k] * c + cross[k] * s + u[k] * dot * (1.0 - c);
}

double Wrap180(double a) {
  while (a > 180.0) a -= 360.0;
  while (a < -180.0) a += 360.0;
  return a;
}

// The turns a known pose of the axes gives outright, and which of the three
// angles must be measured from the axes instead. B and D are the camera's
// base and drag angles, which pick one of several equivalent triples.
struct AxisRotationPose {
  double X = 0, Y = 0, Z = 0;
  bool mx = false, my = false, mz = false;
};

AxisRotationPose Axis_Rotation_Pose(const tag_SVECTOR& xAxis, const tag_SVECTOR& yAxis, const tag_SVECTOR& zAxis,
                                    const double B[3], const double D[3]) {
  const double x1 = xAxis.x, x2 = xAxis.y, x3 = xAxis.z;
  const double y1 = yAxis.x, y2 = yAxis.y, y3 = yAxis.z;
  const double z1 = zAxis.x, z2 = zAxis.y, z3 = zAxis.z;
  const bool bdK1 = K1(B) || K1(D), bdK2 = K2(B) || K2(D), bdK3 = K3(B) || K3(D);
  AxisRotationPose pose;
  double &X = pose.X, &Y = pose.Y, &Z = pose.Z;
  bool &mx = pose.mx, &my = pose.my, &mz = pose.mz;
  if (Eq(x1, 1) && Eq(y2, 1) && Eq(z3, 1)) {
    // no turn
  } else if (Eq(x1, -1) && Eq(y2, 1) && Eq(z3, -1)) {
    if ((Eq(B[1], 0) && Eq(B[2], 180)) || K3(D))
      X = 180, Z = 180;
    else
      Y = 180;
  } else if (Eq(x3, -1) && Eq(y1, 1) && Eq(z2, -1)) {
    // (90, 90, 0) and (90, 0, -90) both give these axes.
    if (bdK2)
      X = 90, Y = 90;
    else
      X = 90, Z = -90;
  } else if (Eq(x2, 1) && Eq(y1, 1) && Eq(z3, -1) && bdK1) {
    Y = 180, Z = 90;
  } else if (Eq(x2, -1) && Eq(y1, -1) && Eq(z3, -1) && bdK1) {
    Y = 180, Z = -90;
  } else if (Eq(x1, 1) && Eq(y2, -1) && Eq(z3, -1) && bdK1) {
    Y = 180, Z = 180;
  } else if (Eq(x1, -1) && Eq(y2, -1) && Eq(z3, 1)) {
    X = 180, Y = 180;
  } else if (K1(B) && Eq(z3, -1)) {
    Y = 180, mz = true;
  } else if (K2(B) && Eq(x1, -1)) {
    Y = 180, mx = true;
  } else if (Eq(x3, 0) && Eq(y3, 0) && Ne(z3, -1)) {
    mz = true;
  } else if (Eq(y1, -1) && Eq(z1, 0)) {
    if (Eq(x3, 1) && Eq(z2, -1))
      X = 90, Y = -90;
    else if (Eq(x3, -1) && Eq(z2, 1))
      X = -90, Y = 90;
    else
      Z = 90, mx = true;  // X about the x axis, for any turn of the x image in the yz plane
  } else if (Eq(x1, 1) && Eq(y1, 0) && Eq(z1, 0)) {
    if (Eq(y2, 1) && Eq(z3, -1))
      Y = 180;
    else if (Eq(z2, 1))
      X = -90;
    else if (Eq(z2, -1))
      X = 90;
    else
      mx = true;
  } else if (Eq(x2, 0) && Eq(y2, 1) && Eq(z2, 0)) {
    my = true;
  } else if (Eq(x2, 0) && Eq(y2, 0) && Eq(z2, -1)) {
    X = 90;
    if (bdK3)
      mz = true;
    else if (Eq(y1, 1))
      Y = -90;
    else if (Eq(y3, -1))
      Y = 180;
    else
      my = true;
  } else if (Eq(x2, 0) && Eq(y2, -1) && Eq(z2, 0)) {
    my = true;
    if ((Eq(B[0], 180) && Eq(B[2], 0)) || (Eq(D[0], 180) && Ne(D[1], 0) && Eq(D[2], 0)))
      X = 180;
    else
      Z = 180;
  } else if (Eq(x2, 0) && Eq(y2, 0) && Eq(z2, 1)) {
    X = -90;
    if (bdK3) {
      mz = true;
    } else if (Eq(B[0], 90) && Eq(B[2], 0)) {
      if (Eq(y1, 1))
        Y = -90;
      else if (Ne(y1, 0))
        my = true;
      else
        Y = x1 < 0 ? 180 : 0;  // the x image lies on the x axis itself
    } else if (Eq(x1, -1) && Eq(y3, 1)) {
      Y = 180;
    } else {
      my = true;
    }
  } else if (Eq(x1, -1) && Eq(y1, 0) && Eq(z1, 0)) {
    mx = true;
    if (bdK2)
      Y = 180;
    else
      Z = 180;
  } else if (Eq(x3, 0) && Eq(y3, 0) && Eq(z3, -1)) {
    mz = true;
    if (bdK1)
      Y = 180;
    else
      X = 180;
  } else {
    mx = std::fabs(z2) >= kTol;
    my = std::fabs(z1) >= kTol;
    mz = std::fabs(x2) >= kTol;
  }
  return pose;
}

}  // namespace

double TViewPart::Lock_Constrain_Axis_Rotation(int axis, double angle) {
  const tag_VIEW_CAMERA* c = core.currentModel ? core.currentModel->currentCamera : nullptr;
  if (!c || axis < 0 || axis > 2) return angle;
  const int32_t lock[3] = {c->lockX, c->lockY, c->lockZ};
  const int32_t constrain[3] = {c->constrainX, c->constrainY, c->constrainZ};
  const double lockAngle[3] = {c->lockAngleX, c->lockAngleY, c->lockAngleZ};
  const double lo[3] = {c->minAngleX, c->minAngleY, c->minAngleZ};
  const double hi[3] = {c->maxAngleX, c->maxAngleY, c->maxAngleZ};
  if (lock[axis]) return lockAngle[axis];
  if (constrain[axis]) {
    if (angle < lo[axis]) angle = lo[axis];
    if (angle > hi[axis]) angle = hi[axis];
  }
  return angle;
}

void TViewPart::Calculate_Axis_Rotations(tag_SVECTOR* xAxis, tag_SVECTOR* yAxis, tag_SVECTOR* zAxis,
                                         double* angleX, double* angleY, double* angleZ, int general) {
  if (!xAxis || !yAxis || !zAxis || !angleX || !angleY || !angleZ) return;
  const tag_VIEW_CAMERA* cam = core.currentModel ? core.currentModel->currentCamera : nullptr;
  if (!cam) return;
  const int32_t locked[3] = {cam->lockX || cam->constrainX, cam->lockY || cam->constrainY,
                             cam->lockZ || cam->constrainZ};

  if (cam->cameraType != kCameraMain) {
    double r[3] = {cam->baseRotateX + cam->dragRotateX, cam->baseRotateY + cam->dragRotateY,
                   cam->baseRotateZ + cam->dragRotateZ};
    for (int k = 0; k < 3; ++k) {
      r[k] = Wrap180(r[k]);
      if (locked[k]) r[k] = Lock_Constrain_Axis_Rotation(k, r[k]);
    }
    *angleX = r[0], *angleY = r[1], *angleZ = r[2];
    return;
  }

  for (tag_SVECTOR* s : {xAxis, yAxis, zAxis}) {
    s->x = SnapComponent(s->x);
    s->y = SnapComponent(s->y);
    s->z = SnapComponent(s->z);
  }
  const double x1 = xAxis->x, x2 = xAxis->y;
  const double y1 = yAxis->x, y2 = yAxis->y, y3 = yAxis->z;
  const double z1 = zAxis->x, z2 = zAxis->y, z3 = zAxis->z;

  double B[3] = {cam->baseRotateX, cam->baseRotateY, cam->baseRotateZ};
  double D[3] = {cam->dragRotateX, cam->dragRotateY, cam->dragRotateZ};
  if (general)
    for (int k = 0; k < 3; ++k) B[k] = D[k] = 0.0;
  const AxisRotationPose pose = Axis_Rotation_Pose(*xAxis, *yAxis, *zAxis, B, D);
  double X = pose.X, Y = pose.Y, Z = pose.Z;
  bool mx = pose.mx, my = pose.my, mz = pose.mz;
  if (general) mx = my = mz = true;

  if (mx) {
    X = -AsinTiny(z2);
    if (Eq(x1, 1) && y2 < 0 && Ne(X, 90) && Ne(X, -90)) {
      X = Flip(X);
    } else if (Eq(x2, 0) && (Ne(Y, 0) || my)) {
      if (y2 < 0) X = Flip(X);
    } else if (Eq(z1, 0) && (Ne(Z, 0) || mz) && z3 < 0) {
      X = Flip(X);
    }
  }
  if (!general && locked[0]) X = Lock_Constrain_Axis_Rotation(0, X);

  if (my) {
    if (Eq(X, 90) && !mz) {
      Y = AsinTiny(y1);
      if (y1 > 0 && y3 < 0)
        Y = 180.0 - Y;
      else if (y1 < 0 && y3 < 0)
        Y = -180.0 - Y;
    } else if (Eq(X, -90) && !mz) {
      Y = -AsinTiny(y1);
      if (y1 < 0 && y3 > 0)
        Y = 180.0 - Y;
      else if (y1 > 0 && y3 > 0)
        Y = -180.0 - Y;
    } else {
      double cx = std::cos(X * kPi / 180.0);
      Y = AsinTiny(z1 / cx);
      if (Ne(Y, 90) && Ne(Y, -90) && z3 / cx < 0) Y = Y > 0 ? 180.0 - Y : -180.0 - Y;
    }
  }
  if (!general && locked[1]) Y = Lock_Constrain_Axis_Rotation(1, Y);

  if (Eq(y2, 1) && Eq(z3, -1)) mz = false;
  if (mz) {
    double v[3] = {xAxis->x, xAxis->y, xAxis->z};
    static constexpr double kYAxis[3] = {0, 1, 0}, kXAxis[3] = {1, 0, 0};
    Turn(v, kYAxis, -Y * kPi / 180.0);
    Turn(v, kXAxis, -X * kPi / 180.0);
    xAxis->x = v[0], xAxis->y = v[1], xAxis->z = v[2];
    Z = Degrees(std::asin(ClampSine(v[1])));
    if (v[0] < 0) Z = Z < 0 ? -180.0 - Z : 180.0 - Z;
  }
  if (!general && locked[2]) Z = Lock_Constrain_Axis_Rotation(2, Z);

  *angleX = X, *angleY = Y, *angleZ = Z;
}
