// Euler angles, rotation matrices and quaternions.
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"

namespace {

// Converts rotations between Euler angles in degrees, 4x4 matrices and quaternions, and multiplies
// and blends quaternions. Matrices act on column vectors, and an order code from 0 to 5 says which
// axis turns first, in the middle and last. The three matrix readers finish with the same
// adjustment of their angles, each under its own order code, and the three conversions to a
// quaternion finish with the same normalising step.
constexpr double kDegreesPerRadian = 57.29577951308232;

double To_Radians(double degrees) { return (degrees * std::numbers::pi) / 180.0; }

double Degrees(double radians) { return (radians * 180.0) / std::numbers::pi; }

// The test is false for NaN, so NaN passes through unchanged. Negative zero comes back as plain
// zero.
double Snap_Tiny(double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; }

double Atan2_Degrees(double y, double x) {
  double r = std::atan2(y, x);
  return std::isnan(r) ? 0.0 : Degrees(r);
}

// The entry that gives the middle angle, limited to the arc-sine's domain.
// The two bounds differ on purpose.
double Limit_Sine(double v) {
  if (v > 1.0) return 1.0;
  // An entry such as -0.9999999999999995 becomes -1, so the middle angle is exactly 90 degrees in
  // size instead of about two millionths short.
  if (v < -0.999999999999999) return -1.0;
  return v;
}

// Axis (0 x, 1 y, 2 z) of the first, middle and last rotation per order code.
constexpr int kOrderAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

double& Angle(tag_EULERANGLES* e, int axis) { return axis == 0 ? e->x : axis == 1 ? e->y : e->z; }

// The two signs are matched differently: +180 must be exact, while -180 may be off by less than
// 1e-12.
bool Is_180(double a) { return a == 180.0 || std::fabs(a + 180.0) < 1e-12; }

}  // namespace

// Builds Rz * Rx * Ry, so the y turn reaches a vector first, then x, then z;
// YXZ_Matrix_To_EulerAngles reads the angles back. Only the upper 3x3 is written here, and a null
// e leaves the matrix as Matrix_Init set it.
void TGeometryPart::EulerAngles_To_YXZ_Matrix(const tag_EULERANGLES* e, double m[4][4]) {
  Matrix_Init(m);
  if (!e) return;
  double cx = std::cos(To_Radians(e->x)), sx = std::sin(To_Radians(e->x));
  double cy = std::cos(To_Radians(e->y)), sy = std::sin(To_Radians(e->y));
  double cz = std::cos(To_Radians(e->z)), sz = std::sin(To_Radians(e->z));
  m[0][0] = cz * cy - sz * sx * sy;
  m[0][1] = -sz * cx;
  m[0][2] = cz * sy + sz * sx * cy;
  m[1][0] = sz * cy + cz * sx * sy;
  m[1][1] = cz * cx;
  m[1][2] = sz * sy - cz * sx * cy;
  m[2][0] = -cx * sy;
  m[2][1] = sx;
  m[2][2] = cx * cy;
}

tag_EULERANGLES TGeometryPart::XYZ_Matrix_To_EulerAngles(const double m[4][4]) {
  tag_EULERANGLES e{};
  // In a matrix Rz * Ry * Rx this entry is -sin(y), so the arc-sine gives the middle angle between
  // -90 and 90 and its cosine k is not negative.
  double middle = -std::asin(Limit_Sine(m[2][0]));
  e.y = middle * kDegreesPerRadian;
  double k = std::cos(middle);
  // Both outer angles come from entries scaled by k. Below 0.005, with the middle angle within
  // about 0.29 degrees of ±90, those entries are too small to trust and the outer axes nearly
  // coincide, so one angle is set to zero and the other carries the whole turn.
  if (std::fabs(k) > 0.005) {
    e.x = Atan2_Degrees(m[2][1] / k, m[2][2] / k);
    e.z = Atan2_Degrees(m[1][0] / k, m[0][0] / k);
  } else {
    e.z = 0.0;
    e.x = -Atan2_Degrees(m[1][2], m[1][1]);
  }
  Check_EulerAngles_From_Matrix(0, &e);
  return e;
}

tag_EULERANGLES TGeometryPart::YXZ_Matrix_To_EulerAngles(const double m[4][4]) {
  tag_EULERANGLES e{};
  double middle = std::asin(Limit_Sine(m[2][1]));
  e.x = middle * kDegreesPerRadian;
  double k = std::cos(middle);
  if (std::fabs(k) > 0.005) {
    e.y = -Atan2_Degrees(m[2][0] / k, m[2][2] / k);
    e.z = -Atan2_Degrees(m[0][1] / k, m[1][1] / k);
  } else {
    e.z = 0.0;
    e.y = Atan2_Degrees(m[0][2], m[0][0]);
  }
  // The code must name the order the matrix was read in: 2 is y, x, z in kOrderAxes. Another code
  // would treat the wrong angle as the middle one.
  Check_EulerAngles_From_Matrix(2, &e);
  return e;
}

tag_EULERANGLES TGeometryPart::ZXY_Matrix_To_EulerAngles(const double m[4][4]) {
  tag_EULERANGLES e{};
  double middle = -std::asin(Limit_Sine(m[1][2]));
  e.x = middle * kDegreesPerRadian;
  double k = std::cos(middle);
  if (std::fabs(k) > 0.005) {
    e.y = Atan2_Degrees(m[0][2] / k, m[2][2] / k);
    e.z = Atan2_Degrees(m[1][0] / k, m[1][1] / k);
  } else {
    e.y = 0.0;
    e.z = -Atan2_Degrees(m[0][1], m[0][0]);
  }
  Check_EulerAngles_From_Matrix(4, &e);
  return e;
}

void TGeometryPart::Check_EulerAngles_From_Matrix(int order, tag_EULERANGLES* e) {
  if (!e || order < 0 || order > 5) return;
  // These are references into *e, so the changes below land in the caller's angles whatever the
  // order.
  double& first = Angle(e, kOrderAxes[order][0]);
  double& middle = Angle(e, kOrderAxes[order][1]);
  double& last = Angle(e, kOrderAxes[order][2]);

  // Prefer the solution whose outer angles do not sit at ±180.
  bool swap;
  // With a middle angle of zero both outer angles must sit at the same ±180: (180, 0, 180) becomes
  // (0, 180, 0), but (180, 0, 0) stays, since swapping would only move the half turn to the other
  // two angles.
  if (middle == 0.0)
    swap = (first == 180.0 && last == 180.0) ||
           (std::fabs(first + 180.0) < 1e-12 && std::fabs(last + 180.0) < 1e-12);
  else
    swap = Is_180(first) || Is_180(last);
  if (swap) {
    // The same rotation is reached by turning both outer angles by 180 and mirroring the middle
    // one. For (180, 20, 30) this line gives (0, 160, 150), and negating the outer two gives (0,
    // 160, -150), still within ±180.
    for (double* a : {&first, &middle, &last}) *a = *a < 0.0 ? -180.0 - *a : 180.0 - *a;
    first = -first;
    last = -last;
  }
  e->x = Snap_Tiny(e->x);
  e->y = Snap_Tiny(e->y);
  e->z = Snap_Tiny(e->z);
}

void TGeometryPart::Normalize_Quaternion(tag_QUAT* q) {
  if (!q) return;
  double len = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
  // Written as a negated test so that a NaN length also ends in the identity, as does a length
  // that overflows to infinity.
  if (!(len > 0.0) || !std::isfinite(len)) {
    // Dividing by a zero length would turn every later rotation into NaN.
    *q = {0.0, 0.0, 0.0, 1.0};
    return;
  }
  q->x = Snap_Tiny(q->x / len);
  q->y = Snap_Tiny(q->y / len);
  q->z = Snap_Tiny(q->z / len);
  q->w = Snap_Tiny(q->w / len);
}

void TGeometryPart::Multiply_Quaternions(const tag_QUAT* a, const tag_QUAT* b, tag_QUAT* out) {
  if (!a || !b || !out) return;
  // b on the left: the rotation a is applied first. Inputs are read in full
  // before out is written, so out may be a or b.
  tag_QUAT A = *a, B = *b;
  out->w = Snap_Tiny(B.w * A.w - B.x * A.x - B.y * A.y - B.z * A.z);
  out->x = Snap_Tiny(B.w * A.x + A.w * B.x + B.y * A.z - B.z * A.y);
  out->y = Snap_Tiny(B.w * A.y + A.w * B.y + B.z * A.x - B.x * A.z);
  out->z = Snap_Tiny(B.w * A.z + A.w * B.z + B.x * A.y - B.y * A.x);
}

tag_QUAT TGeometryPart::EulerAngles_To_Quaternion(int order, const tag_EULERANGLES* e) {
  tag_QUAT out{0.0, 0.0, 0.0, 1.0};
  if (!e || order < 0 || order > 5) return out;
  double hx = To_Radians(e->x) / 2.0, hy = To_Radians(e->y) / 2.0, hz = To_Radians(e->z) / 2.0;
  const tag_QUAT axis[3] = {{std::sin(hx), 0.0, 0.0, std::cos(hx)},
                            {0.0, std::sin(hy), 0.0, std::cos(hy)},
                            {0.0, 0.0, std::sin(hz), std::cos(hz)}};
  // Multiply_Quaternions applies its first argument first, so the axes are passed in turning
  // order. Order 0 yields z * y * x, matching the matrix that XYZ_Matrix_To_EulerAngles reads.
  Multiply_Quaternions(&axis[kOrderAxes[order][0]], &axis[kOrderAxes[order][1]], &out);
  Multiply_Quaternions(&out, &axis[kOrderAxes[order][2]], &out);
  Normalize_Quaternion(&out);
  return out;
}

tag_QUAT TGeometryPart::Matrix_To_Quaternion(const double m[4][4]) {
  double q[3] = {0.0, 0.0, 0.0};
  double w;
  double tr = m[0][0] + m[1][1] + m[2][2];
  if (tr > 0.0) {
    // Here s is 2w, so 0.5 / s is 1 / (4w), the factor that turns differences of mirrored entries
    // into x, y and z. The identity has trace 3, s = 2 and w = 1.
    double s = std::sqrt(tr + 1.0);
    w = s / 2.0;
    s = 0.5 / s;
    q[0] = (m[2][1] - m[1][2]) * s;
    q[1] = (m[0][2] - m[2][0]) * s;
    q[2] = (m[1][0] - m[0][1]) * s;
  } else {
    // With a small trace w may be near zero and unfit to divide by, so the largest diagonal entry
    // picks the component to solve first; for a rotation matrix s is then at least 1. A half turn
    // about z has diagonal -1, -1, 1: i = 2, s = 2, z = 1 and w = 0.
    int i = 0;
    if (m[1][1] > m[0][0]) i = 1;
    if (m[2][2] > m[i][i]) i = 2;
    int j = (i + 1) % 3, k = (j + 1) % 3;
    double s = std::sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1.0);
    q[i] = s * 0.5;
    if (s != 0.0) s = 0.5 / s;
    w = (m[k][j] - m[j][k]) * s;
    q[j] = (m[j][i] + m[i][j]) * s;
    q[k] = (m[k][i] + m[i][k]) * s;
  }
  tag_QUAT out{q[0], q[1], q[2], w};
  Normalize_Quaternion(&out);
  return out;
}

// The formulas hold for unit quaternions and the length is not checked, so normalise first. With z
// = w = 0.7071, a quarter turn about z, m[0][1] is -1 and m[1][0] is 1.
void TGeometryPart::Quaternion_To_Matrix(const tag_QUAT* q, double m[4][4]) {
  Matrix_Init(m);
  if (!q) return;
  double x = q->x, y = q->y, z = q->z, w = q->w;
  m[0][0] = 1.0 - 2.0 * (y * y + z * z);
  m[0][1] = 2.0 * (x * y - z * w);
  m[0][2] = 2.0 * (x * z + y * w);
  m[1][0] = 2.0 * (x * y + z * w);
  m[1][1] = 1.0 - 2.0 * (x * x + z * z);
  m[1][2] = 2.0 * (y * z - x * w);
  m[2][0] = 2.0 * (x * z - y * w);
  m[2][1] = 2.0 * (y * z + x * w);
  m[2][2] = 1.0 - 2.0 * (x * x + y * y);
}

// The argument holds an axis in x, y, z and an angle in degrees in w. The axis must have unit
// length, because normalising at the end would otherwise change the angle: (0, 0, 2) with 90
// degrees would turn by about 127.
tag_QUAT TGeometryPart::AxisAngle_To_Quaternion(const tag_QUAT* axisAngle) {
  tag_QUAT out{0.0, 0.0, 0.0, 1.0};
  if (!axisAngle) return out;
  double h = To_Radians(axisAngle->w) / 2.0;
  double s = std::sin(h);
  out = {axisAngle->x * s, axisAngle->y * s, axisAngle->z * s, std::cos(h)};
  Normalize_Quaternion(&out);
  return out;
}

tag_QUAT TGeometryPart::Quaternion_To_AxisAngle(const tag_QUAT* q) {
  tag_QUAT out{0.0, 0.0, 0.0, 0.0};
  if (!q) return out;
  // Rounding can leave w a hair beyond ±1, where acos has no value.
  double w = q->w > 1.0 ? 1.0 : q->w < -1.0 ? -1.0 : q->w;
  double theta = 2.0 * std::acos(w);
  double s = std::sin(theta / 2.0);
  // For almost no turn, or almost a full one, the axis is undefined, so the tiny x, y, z are
  // passed on undivided and are not a unit axis.
  if (std::fabs(s) < 0.0001) s = 1.0;
  out = {q->x / s, q->y / s, q->z / s, Degrees(theta)};
  return out;
}

// A quaternion and its negative are the same rotation, so b can be flipped in place.
// Slerp_Quaternion does not do this itself; call this first when the short way is wanted.
void TGeometryPart::Check_Before_Slerp(const tag_QUAT* a, tag_QUAT* b) {
  if (!a || !b) return;
  // Take the shorter way round.
  if (a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w < 0.0) *b = {-b->x, -b->y, -b->z, -b->w};
}

void TGeometryPart::Slerp_Quaternion(const tag_QUAT* a, const tag_QUAT* b, double t, tag_QUAT* out) {
  if (!a || !b || !out) return;
  tag_QUAT A = *a, B = *b;
  double c = A.x * B.x + A.y * B.y + A.z * B.z + A.w * B.w;
  double s0 = 1.0 - t, s1 = t;
  tag_QUAT other = B;
  if (1.0 + c > 0.0001) {
    // Nearly equal inputs keep the plain weights 1 - t and t, because sinOmega would be close to
    // zero. Past both tests c lies strictly inside ±0.9999, which also keeps acos in its domain.
    // For c = 0 and t = 0.5 both weights are 0.7071.
    if (1.0 - c > 0.0001) {
      double omega = std::acos(c);
      double sinOmega = std::sin(omega);
      s0 = std::sin((1.0 - t) * omega) / sinOmega;
      s1 = std::sin(t * omega) / sinOmega;
    }
  } else {
    // Nearly opposite: blend towards a quaternion perpendicular to b.
    other = {-B.y, B.x, -B.w, B.z};
    s0 = std::sin((1.0 - t) * std::numbers::pi / 2.0);
    s1 = std::sin(t * std::numbers::pi / 2.0);
  }
  out->x = s0 * A.x + s1 * other.x;
  out->y = s0 * A.y + s1 * other.y;
  out->z = s0 * A.z + s1 * other.z;
  out->w = s0 * A.w + s1 * other.w;
}
