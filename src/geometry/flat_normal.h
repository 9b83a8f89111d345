// The flat normal of a triangle, a normal under a scale and the unit
// vector: plain math that needs no core state.
#pragma once

#include <cmath>
#include <initializer_list>

struct tag_FNORMAL;
struct tag_FVECTOR;

// The unit normal of A, B, C as the view and the writers use it; a null
// point gives (0, -1, 0).
tag_FNORMAL Get_Normal(tag_FVECTOR* pointA, tag_FVECTOR* pointB, tag_FVECTOR* pointC);
// The same of corners a, b, c (x, y, z each): (C - A) x (B - A) made unit
// length, tiny components snapped to 0, a degenerate triangle's zero.
// Inline: the view's lists of a traced photograph take ten million faces.
inline void Flat_Normal(const double a[3], const double b[3], const double c[3], float n[3]) {
  const double cx = c[0] - a[0], cy = c[1] - a[1], cz = c[2] - a[2];
  const double bx = b[0] - a[0], by = b[1] - a[1], bz = b[2] - a[2];
  double v[3] = {cy * bz - cz * by, cz * bx - cx * bz, cx * by - cy * bx};
  // Square to an axis (a traced picture's every face): the length is the one
  // component's size exactly, short of overflow, and divides it to 1.
  if ((v[0] == 0) + (v[1] == 0) + (v[2] == 0) == 2) {
    const double along = v[0] + v[1] + v[2];
    if (std::fabs(along) > 1e-14 && std::fabs(along) < 1e150) {
      n[0] = n[1] = n[2] = 0.0f;
      n[v[0] != 0 ? 0 : v[1] != 0 ? 1 : 2] = std::copysign(1.0f, float(along));
      return;
    }
  }
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int k = 0; k < 3; ++k) {
    v[k] = len > 1e-14 ? v[k] / len : 0.0;
    n[k] = std::fabs(v[k]) < 1e-14 ? 0.0f : float(v[k]);
  }
}
// The matrix that carries a surface's normals when its points go through
// the 3 x 3 matrix a: a's cofactor matrix (det a times its inverse
// transpose), taken of a over its largest entry so that products of huge
// factors stay finite. It keeps the corners' order, so where det a < 0 the
// corners are reversed as well (which negates n first), as a mirror does.
inline void Normal_Matrix(const double a[3][3], double out[3][3]) {
  double big = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) big = std::fmax(big, std::fabs(a[r][c]));
  const double s = big > 0 && std::isfinite(big) ? big : 1.0;
  double g[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) g[r][c] = a[r][c] / s;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      out[r][c] = g[r1][c1] * g[r2][c2] - g[r1][c2] * g[r2][c1];
    }
}
inline double Determinant3(const double a[3][3]) {
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}
// n through a normal matrix, made unit length; a result with no direction
// leaves n as it was.
template <class T>
inline void Turn_Normal(const double cof[3][3], T n[3]) {
  double v[3];
  for (int r = 0; r < 3; ++r) v[r] = cof[r][0] * double(n[0]) + cof[r][1] * double(n[1]) + cof[r][2] * double(n[2]);
  // Over the largest component before squaring, so that a tiny one is not lost.
  const double top = std::fmax(std::fabs(v[0]), std::fmax(std::fabs(v[1]), std::fabs(v[2])));
  if (!(top > 0) || !std::isfinite(top)) return;
  for (double& x : v) x /= top;
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int k = 0; k < 3; ++k) n[k] = T(v[k] / len);
}
// A surface normal after the surface is scaled by f per axis: the diagonal
// case of the normal matrix, taken over the smallest factor so that factors
// far apart (1e308 beside 1) neither overflow nor vanish.
template <class T>
inline void Scale_Normal(const double f[3], T n[3]) {
  if (!std::isfinite(f[0]) || !std::isfinite(f[1]) || !std::isfinite(f[2])) return;
  double cof[3][3] = {};
  if (f[0] != 0 && f[1] != 0 && f[2] != 0) {
    const double small = std::fmin(std::fabs(f[0]), std::fmin(std::fabs(f[1]), std::fabs(f[2])));
    const double sign = ((f[0] < 0) != (f[1] < 0)) != (f[2] < 0) ? -1.0 : 1.0;
    for (int k = 0; k < 3; ++k) cof[k][k] = sign * (small / f[k]);
  } else {
    // A zero factor flattens: the normal is along its axis.
    const double big = std::fmax(std::fabs(f[0]), std::fmax(std::fabs(f[1]), std::fabs(f[2])));
    if (!(big > 0)) return;
    const double g[3] = {f[0] / big, f[1] / big, f[2] / big};
    cof[0][0] = g[1] * g[2], cof[1][1] = g[0] * g[2], cof[2][2] = g[0] * g[1];
  }
  Turn_Normal(cof, n);
}
// Makes x, y, z unit length, tiny components snapped to 0; a zero vector
// stays zero. Inline: per-corner loops over millions of faces call it.
inline void UnitVector(double* x, double* y, double* z) {
  if (!x || !y || !z) return;
  const double len = std::sqrt(*x * *x + *y * *y + *z * *z);
  if (len > 0) {
    for (double* v : {x, y, z}) {
      *v /= len;
      if (std::fabs(*v) < 0.0001) *v = 0.0;
    }
  } else {
    *x = *y = *z = 0.0;
  }
}
