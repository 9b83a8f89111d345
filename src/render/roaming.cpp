// A roaming camera: its design eye and centre turned by its present tilt and
// turn, the eye moved along the line of sight by its zoom, loaded as a
// double-precision look-at matrix.
#include <GL/gl.h>

#include <cmath>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "render/vexaogl.h"

void TVexaOGL::Setup_Roaming() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  tag_VIEW_CAMERA* cam = m ? m->currentCamera : nullptr;
  if (!cam || cam->cameraType == kCameraMain) return;
  const double* E = cam->roamEye;
  const double* C = cam->roamCenter;
  double M[4][4], T[4][4];
  TGeometryPart::Matrix_Init(M);
  TGeometryPart::Init_Set_Matrix_Translate(T, -E[0], -E[1], -E[2]);
  TGeometryPart::Matrix_Multiply(M, T, M);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(T, -cam->rotateZ, kRotateStandard);
  TGeometryPart::Matrix_Multiply(M, T, M);
  TGeometryPart::Init_Set_Matrix_Rotate_X(T, -cam->rotateX, kRotateStandard);
  TGeometryPart::Matrix_Multiply(M, T, M);
  TGeometryPart::Init_Set_Matrix_Translate(T, E[0], E[1], E[2]);
  TGeometryPart::Matrix_Multiply(M, T, M);
  double Cp[3];
  for (int r = 0; r < 3; ++r) Cp[r] = M[r][0] * C[0] + M[r][1] * C[1] + M[r][2] * C[2] + M[r][3];
  for (int k = 0; k < 3; ++k) cam->drawCenter[k] = Cp[k];
  // A camera never given an eye and a centre apart has no length to zoom
  // along: it looks from its eye.
  const double L = cam->maxDistance;
  const double f = L < 0.001 ? 0.0 : (L - cam->cameraDistance) / L;
  double Ep[3];
  for (int k = 0; k < 3; ++k) Ep[k] = E[k] + (Cp[k] - E[k]) * f;
  for (int k = 0; k < 3; ++k) cam->drawEye[k] = Ep[k];
  double U[3];
  if (std::fabs(cam->rotateY) > 1e-12) {
    const double a = -cam->rotateY * M_PI / 180.0;
    U[0] = std::sin(a), U[1] = std::cos(a), U[2] = 0;
  } else {
    for (int k = 0; k < 3; ++k) U[k] = cam->roamUp[k];
  }
  for (int k = 0; k < 3; ++k) cam->drawUp[k] = U[k];
  const double eye[3] = {Ep[0], Ep[2], -Ep[1]};
  const double center[3] = {Cp[0], Cp[2], -Cp[1]};
  double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Do_Roaming(matrix, eye, center, U);
  glLoadMatrixd(matrix);
}

void TVexaOGL::Do_Roaming(double* matrix, const double* eye, const double* center, const double* up) {
  if (!matrix || !eye || !center || !up) return;
  double F[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
  NormalizeVector(F);
  double S[3];
  ComputeNormalOfPlane(S, F, up);
  NormalizeVector(S);
  double Up[3];
  ComputeNormalOfPlane(Up, S, F);
  double B[16] = {};
  B[0] = S[0], B[4] = S[1], B[8] = S[2];
  B[1] = Up[0], B[5] = Up[1], B[9] = Up[2];
  B[2] = -F[0], B[6] = -F[1], B[10] = -F[2];
  B[15] = 1;
  double R[16];
  MultiplyMatrices4by4OpenGL_DOUBLE(R, matrix, B);
  glhTranslatef2(R, -eye[0], -eye[1], -eye[2]);
  for (int i = 0; i < 16; ++i) matrix[i] = R[i];
}
