// Turning a chunk about a point: into the plane whose normal is a given
// direction (which becomes +Z), and back by the angles that reported.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"

namespace {
constexpr double kAxisSnap = 1e-4;
constexpr double kZero = 1e-8;
// About X a turn by a gives y' = y cos a + z sin a, z' = -y sin a + z cos a
// (likewise about Y and Z): the library's transposed sense.
constexpr TRotateSense kSense = kRotateTransposed;

// out = a * b for the 4 x 4 matrices of the geometry library.
void Times(double out[4][4], const double a[4][4], const double b[4][4]) {
  double r[4][4];
  TGeometryPart::Matrix_Multiply(r, a, b);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = r[i][j];
}

void Transform(tag_DXF_DATA* c, const double M[4][4], bool snap) {
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    if (!v) continue;
    const double x = v->x, y = v->y, z = v->z;
    double* p[3] = {&v->x, &v->y, &v->z};
    for (int r = 0; r < 3; ++r) {
      *p[r] = M[r][0] * x + M[r][1] * y + M[r][2] * z + M[r][3];
      if (snap && std::fabs(*p[r]) < kZero) *p[r] = 0;
    }
  }
}
}  // namespace

void TMeshopsPart::Forward_Rotate_Object(tag_DXF_DATA* dxf, tag_POYNT origin, tag_POYNT angles) {
  if (!dxf) return;
  double M[4][4], T[4][4];
  core.Geometry().Matrix_Init(M);
  // Moved to the origin, turned about Z, then X, then Y, and moved back.
  core.Geometry().Init_Set_Matrix_Translate(T, -origin.x, -origin.y, -origin.z);
  Times(M, T, M);
  core.Geometry().Init_Set_Matrix_Rotate_Z(T, angles.z, kSense);
  Times(M, T, M);
  core.Geometry().Init_Set_Matrix_Rotate_X(T, angles.x, kSense);
  Times(M, T, M);
  core.Geometry().Init_Set_Matrix_Rotate_Y(T, angles.y, kSense);
  Times(M, T, M);
  core.Geometry().Init_Set_Matrix_Translate(T, origin.x, origin.y, origin.z);
  Times(M, T, M);
  Transform(dxf, M, false);
}

void TMeshopsPart::Reverse_Rotate_Object(tag_DXF_DATA* dxf, tag_POYNT origin, tag_DVECTOR direction, tag_POYNT* angles) {
  if (angles) *angles = {0, 0, 0};
  if (!dxf || !angles) return;
  double ux = direction.x, uy = direction.y, uz = direction.z;
  UnitVector(&ux, &uy, &uz);
  auto clamp = [](double k) { return std::max(-1.0, std::min(1.0, k)); };
  double ax = 0, ay = 0;
  if (std::fabs(ux) < kAxisSnap) {
    ax = uz >= 0 ? -std::asin(clamp(uy)) : -std::acos(clamp(uy)) - std::numbers::pi / 2;
  } else if (std::fabs(uy) < kAxisSnap) {
    ay = uz >= 0 ? std::asin(clamp(ux)) : std::acos(clamp(ux)) + std::numbers::pi / 2;
  } else if (uz >= 0) {
    ax = -std::asin(clamp(uy));
    ay = std::asin(clamp(ux / std::cos(ax)));
  } else {
    const double a = -std::acos(clamp(uy));
    ay = std::asin(clamp(ux / std::sin(a)));
    ax = a - std::numbers::pi / 2;
  }
  *angles = {ax * 180 / std::numbers::pi, ay * 180 / std::numbers::pi, 0};
  double M[4][4], T[4][4];
  core.Geometry().Matrix_Init(M);
  // Moved to the origin, turned about Y, then X, and moved back.
  core.Geometry().Init_Set_Matrix_Translate(T, -origin.x, -origin.y, -origin.z);
  Times(M, T, M);
  core.Geometry().Init_Set_Matrix_Rotate_Y(T, angles->y, kSense);
  Times(M, T, M);
  core.Geometry().Init_Set_Matrix_Rotate_X(T, angles->x, kSense);
  Times(M, T, M);
  core.Geometry().Init_Set_Matrix_Translate(T, origin.x, origin.y, origin.z);
  Times(M, T, M);
  Transform(dxf, M, true);
}
