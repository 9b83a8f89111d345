// The flat normal of a triangle and the unit vector: plain math that needs
// no core state.
#pragma once

#include <cmath>
#include <initializer_list>

struct tag_FNORMAL;
struct tag_FVECTOR;

// The unit normal of A, B, C as the view and the writers use it; a null
// point gives (0, -1, 0).
tag_FNORMAL Get_Normal(tag_FVECTOR* pointA, tag_FVECTOR* pointB, tag_FVECTOR* pointC);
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
