// 4x4 matrices: constructors, product, affine inverse and the steps of the
// view matrix.
#include <cmath>
#include <cstring>
#include <numbers>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"

namespace {

// Builds the matrices that carry points from model space to view space and back, then applies them
// to single points and projects those to pixels. The view builders fill the same member step
// matrices and multiply them together, so after a call those hold only the last chain built. A
// point goes through Transform_SVector first, because Project_SVector reads the tx, ty and tz it
// leaves behind.
constexpr double kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Clears rounding residue such as the 6e-17 that cos(90°) yields. Project_SVector depends on this,
// since it compares the depth with exactly 0.0.
double Snap(double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; }

// Floor of a screen coordinate, limited first so that far-off points stay
// representable.
int Draw_Floor(double v) {
  // NaN would pass both limits below, as its comparisons are false, and converting it to int is
  // undefined.
  if (std::isnan(v)) return 0;
  if (v < -2000000000.0) v = -2000000000.0;
  // The limit stays about 147 million below the int maximum, so callers can still add 10000
  // without overflow.
  if (v > 2000000000.0) v = 2000000000.0;
  return static_cast<int>(std::floor(v));
}

// Sets the rotation entries of an identity matrix for rows/columns i and j.
// flag 1: m[i][i] = c, m[i][j] = −s, m[j][i] = s, m[j][j] = c; flag 0 the transpose.
void Rotate(double m[4][4], int i, int j, double degrees, int flag) {
  TGeometryPart::Matrix_Init(m);
  double r = Radians(degrees);
  double s = std::sin(r), c = std::cos(r);
  // Negating the sine alone gives the transpose, which equals a rotation by −degrees.
  if (!flag) s = -s;
  m[i][i] = c;
  m[i][j] = -s;
  m[j][i] = s;
  m[j][j] = c;
}

}  // namespace

// The size comes from kIdentity because m is a pointer here and sizeof(m) would give only the
// pointer's size.
void TGeometryPart::Matrix_Init(double m[4][4]) { std::memcpy(m, kIdentity, sizeof(kIdentity)); }

void TGeometryPart::Init_Set_Matrix_Translate(double m[4][4], double x, double y, double z) {
  Matrix_Init(m);
  m[0][3] = x;
  m[1][3] = y;
  m[2][3] = z;
}

// A zero factor is accepted, but affine_matrix4_inverse then refuses the result.
void TGeometryPart::Init_Set_Matrix_Scale(double m[4][4], double x, double y, double z) {
  Matrix_Init(m);
  m[0][0] = x;
  m[1][1] = y;
  m[2][2] = z;
}

// With flag 1 and 90 degrees, m[1][2] is −1 and m[2][1] is 1, so (0, 1, 0) turns to (0, 0, 1).
void TGeometryPart::Init_Set_Matrix_Rotate_X(double m[4][4], double degrees, int flag) {
  Rotate(m, 1, 2, degrees, flag);
}

// About Y the standard rotation has +s above the diagonal (m[0][2]).
void TGeometryPart::Init_Set_Matrix_Rotate_Y(double m[4][4], double degrees, int flag) {
  Rotate(m, 2, 0, degrees, flag);
}

void TGeometryPart::Init_Set_Matrix_Rotate_Z(double m[4][4], double degrees, int flag) {
  Rotate(m, 0, 1, degrees, flag);
}

void TGeometryPart::Matrix_Multiply(double out[4][4], const double A[4][4], const double B[4][4]) {
  // Through a temporary, so out may be A or B.
  double t[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += A[i][k] * B[k][j];
      t[i][j] = sum;
    }
  std::memcpy(out, t, sizeof(t));
}

// Returns 1 on success. On 0 the out matrix is left untouched. The bottom row of in is not read
// but taken as 0 0 0 1, and out may be the same matrix as in.
int TGeometryPart::affine_matrix4_inverse(const double in[4][4], double out[4][4]) {
  // Determinant of the 3x3 block, positive and negative triple products
  // summed apart to judge how close to singular it is.
  double pos = 0.0, neg = 0.0;
  auto add = [&pos, &neg](double v) {
    if (v >= 0.0)
      pos += v;
    else
      neg += v;
  };
  add(in[0][0] * in[1][1] * in[2][2]);
  add(in[1][0] * in[2][1] * in[0][2]);
  add(in[2][0] * in[0][1] * in[1][2]);
  add(-in[2][0] * in[1][1] * in[0][2]);
  add(-in[1][0] * in[0][1] * in[2][2]);
  add(-in[0][0] * in[2][1] * in[1][2]);
  double det = pos + neg;
  // pos − neg is the sum of the magnitudes, so the test is relative: a uniform scale of 1e-5 has
  // det 1e-15 but ratio 1 and is inverted. The zero test comes first because an all-zero block
  // would give 0/0, and NaN would pass the comparison.
  if (det == 0.0 || std::fabs(det / (pos - neg)) < 1e-15) return 0;

  double r[4][4];
  // Cofactors in transposed order over the determinant.
  r[0][0] = (in[1][1] * in[2][2] - in[2][1] * in[1][2]) / det;
  r[0][1] = -(in[0][1] * in[2][2] - in[2][1] * in[0][2]) / det;
  r[0][2] = (in[0][1] * in[1][2] - in[1][1] * in[0][2]) / det;
  r[1][0] = -(in[1][0] * in[2][2] - in[2][0] * in[1][2]) / det;
  r[1][1] = (in[0][0] * in[2][2] - in[2][0] * in[0][2]) / det;
  r[1][2] = -(in[0][0] * in[1][2] - in[1][0] * in[0][2]) / det;
  r[2][0] = (in[1][0] * in[2][1] - in[2][0] * in[1][1]) / det;
  r[2][1] = -(in[0][0] * in[2][1] - in[2][0] * in[0][1]) / det;
  r[2][2] = (in[0][0] * in[1][1] - in[1][0] * in[0][1]) / det;
  // The new translation is −R⁻¹·t, so the 3x3 block must be finished first. A scale of 2 with
  // translation 6 inverts to 0.5 and −3.
  for (int i = 0; i < 3; ++i)
    r[i][3] = -(r[i][0] * in[0][3] + r[i][1] * in[1][3] + r[i][2] * in[2][3]);
  r[3][0] = r[3][1] = r[3][2] = 0.0;
  r[3][3] = 1.0;
  std::memcpy(out, r, sizeof(r));
  return 1;
}

void TGeometryPart::Build_View_Chain(int mode, const double t1[3], const double angles[3], const double t2[3]) {
  Init_Set_Matrix_Translate(firstTranslateMatrix, t1[0], t1[1], t1[2]);
  Init_Set_Matrix_Rotate_X(rotateXMatrix, angles[0], kRotateStandard);
  Init_Set_Matrix_Rotate_Y(rotateYMatrix, angles[1], kRotateStandard);
  Init_Set_Matrix_Rotate_Z(rotateZMatrix, angles[2], kRotateStandard);
  Init_Set_Matrix_Translate(secondTranslateMatrix, t2[0], t2[1], t2[2]);

  // Each next step is multiplied in from the left: T2 · Ry · Rx · Rz · T1.
  double m[4][4];
  Matrix_Init(m);
  Matrix_Multiply(m, firstTranslateMatrix, m);
  Matrix_Multiply(m, rotateZMatrix, m);
  Matrix_Multiply(m, rotateXMatrix, m);
  Matrix_Multiply(m, rotateYMatrix, m);
  Matrix_Multiply(m, secondTranslateMatrix, m);
  // Here m is a local array, so sizeof covers all 16 doubles. A group rotation leaves viewMatrix
  // as it was.
  std::memcpy(mode == kGroupRotationView ? groupRotationMatrix : viewMatrix, m, sizeof(m));

  // The rotations without translations; other modes keep the one from the last camera view.
  if (mode == kCameraView) {
    Matrix_Init(viewRotationMatrix);
    Matrix_Multiply(viewRotationMatrix, rotateZMatrix, viewRotationMatrix);
    Matrix_Multiply(viewRotationMatrix, rotateXMatrix, viewRotationMatrix);
    Matrix_Multiply(viewRotationMatrix, rotateYMatrix, viewRotationMatrix);
  }
}

// Yields T(viewpoint) · Rz · Rx · Ry · T(0, −distance, 0). This undoes a view chain made with t1 =
// −viewpoint, angles (−a0, −a1, a2) and t2 = (0, distance, 0).
void TGeometryPart::Build_Reverse_View_Matrix(const double viewpoint[3], double distance, const double angles[3]) {
  Init_Set_Matrix_Translate(firstTranslateMatrix, 0.0, -distance, 0.0);
  Init_Set_Matrix_Rotate_X(rotateXMatrix, -angles[0], kRotateTransposed);
  Init_Set_Matrix_Rotate_Y(rotateYMatrix, -angles[1], kRotateTransposed);
  Init_Set_Matrix_Rotate_Z(rotateZMatrix, angles[2], kRotateTransposed);
  Init_Set_Matrix_Translate(secondTranslateMatrix, viewpoint[0], viewpoint[1], viewpoint[2]);

  Matrix_Init(reverseViewMatrix);
  Matrix_Multiply(reverseViewMatrix, firstTranslateMatrix, reverseViewMatrix);
  Matrix_Multiply(reverseViewMatrix, rotateYMatrix, reverseViewMatrix);
  Matrix_Multiply(reverseViewMatrix, rotateXMatrix, reverseViewMatrix);
  Matrix_Multiply(reverseViewMatrix, rotateZMatrix, reverseViewMatrix);
  Matrix_Multiply(reverseViewMatrix, secondTranslateMatrix, reverseViewMatrix);
}

// Overwrites the same reverseViewMatrix as Build_Reverse_View_Matrix, so the later call wins. Here
// secondTranslateMatrix is applied first and firstTranslateMatrix last.
void TGeometryPart::Build_Fast_Reverse_View_Matrix(double distance, const double angles[3]) {
  Init_Set_Matrix_Translate(firstTranslateMatrix, 0.0, distance, 0.0);
  Init_Set_Matrix_Rotate_X(rotateXMatrix, -angles[0], kRotateStandard);
  Init_Set_Matrix_Rotate_Y(rotateYMatrix, -angles[1], kRotateStandard);
  Init_Set_Matrix_Rotate_Z(rotateZMatrix, angles[2], kRotateStandard);
  Init_Set_Matrix_Translate(secondTranslateMatrix, 0.0, -distance, 0.0);

  // A rotation about the view-space point (0, distance, 0).
  Matrix_Init(reverseViewMatrix);
  Matrix_Multiply(reverseViewMatrix, secondTranslateMatrix, reverseViewMatrix);
  Matrix_Multiply(reverseViewMatrix, rotateYMatrix, reverseViewMatrix);
  Matrix_Multiply(reverseViewMatrix, rotateXMatrix, reverseViewMatrix);
  Matrix_Multiply(reverseViewMatrix, rotateZMatrix, reverseViewMatrix);
  Matrix_Multiply(reverseViewMatrix, firstTranslateMatrix, reverseViewMatrix);
}

// Only the t fields are written, so the same point can be transformed again with another matrix.
void TGeometryPart::Transform_SVector(tag_SVECTOR* s, const double m[4][4]) {
  if (!s) return;
  double x = s->x, y = s->y, z = s->z;
  s->tx = Snap(m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3]);
  s->ty = Snap(m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3]);
  s->tz = Snap(m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]);
}

void TGeometryPart::Project_SVector(tag_SVECTOR* s, int variant, int parallel, double cameraDistance, double scaleX,
                                double scaleY) {
  if (!s) return;
  if (s->ty != 0.0) {
    // A parallel view divides by one fixed distance, so size does not change with depth.
    double d = parallel ? cameraDistance : s->ty;
    if (variant == 0) {
      s->sx = Draw_Floor(s->tx / d * scaleX + viewCentreX);
      // Screen y grows downwards while tz grows upwards, hence the subtraction. Flooring after it
      // matters: with centre 100 and offset 2.5 this gives 97, the other variant 98.
      s->sy = Draw_Floor(viewCentreY - s->tz / d * scaleY);
    } else {
      s->sx = Draw_Floor(s->tx / d * scaleX) + viewCentreX;
      s->sy = viewCentreY - Draw_Floor(s->tz / d * scaleY);
    }
  } else if (variant == 0) {
    // No depth: park the point well outside the view.
    s->sx = Draw_Floor(s->tx) + 10000;
    s->sy = Draw_Floor(s->tz) + 10000;
  } else {
    // These points share one spot beyond the clip corner, wherever tx and tz lie.
    s->sx = clipRight + 10000;
    s->sy = clipBottom + 10000;
  }
}
