// What the COLLADA build's files share: how much of a primitive list its
// index array really holds, and a vertex's placement.
#pragma once

#include <algorithm>
#include <cstdint>

#include "formats/collada/dae_records.h"
#include "formats/collada/rwdae.h"
#include "model/records.h"

namespace dae {
inline int Slots(const tag_DAE_PRIMITIVE& p) {
  int most = 0;
  for (auto& in : p.inputs) most = std::max(most, in->offset);
  return most + 1;
}

// Elements per corner and how many elements of `cornersEach` corners the
// index array really holds: a count the indexes cannot fill is cut to them.
struct Shape {
  int64_t count = 0;
  int64_t stride = 0;
};
inline Shape Fixed_Shape(const tag_DAE_PRIMITIVE& p, int cornersEach) {
  Shape s;
  const int64_t n = int64_t(p.indexes.size());
  if (p.count <= 0 || n <= 0) return s;
  s.count = p.count;
  s.stride = n / (int64_t(cornersEach) * s.count);
  if (s.stride < 1) {
    s.stride = Slots(p);
    s.count = n / (int64_t(cornersEach) * s.stride);
  }
  return s;
}
// For a polylist: the stride and how many of its polygons the indexes hold.
// A build asks several times: the answer is kept with the lists it is for.
inline Shape Poly_Shape(const tag_DAE_PRIMITIVE& p) {
  tag_DAE_PRIMITIVE::Shape_Kept& kept = p.shapeKept;
  if (kept.indexes == p.indexes.data() && kept.indexCount == p.indexes.size() && kept.vcounts == p.vcounts.data() &&
      kept.vcountCount == p.vcounts.size() && kept.indexes)
    return {kept.count, kept.stride};
  Shape s;
  const int64_t n = int64_t(p.indexes.size());
  int64_t corners = 0;
  for (int k : p.vcounts) corners += std::max(k, 0);
  if (corners <= 0 || n <= 0 || p.vcounts.empty()) return s;
  s.stride = n / corners;
  if (s.stride < 1) s.stride = Slots(p);
  int64_t used = 0;
  for (int k : p.vcounts) {
    used += int64_t(std::max(k, 0)) * s.stride;
    if (used > n) break;
    ++s.count;
  }
  kept = {p.indexes.data(), p.indexes.size(), p.vcounts.data(), p.vcounts.size(), s.count, s.stride};
  return s;
}
}  // namespace dae

// In line: the build places every vertex it makes.
inline void TRwdae::Place_Position(const double matrix[4][4], tag_FVECTOR* p) {
  const double x = p->x, y = p->y, z = p->z;
  p->x = matrix[0][0] * x + matrix[0][1] * y + matrix[0][2] * z + matrix[0][3];
  p->y = matrix[1][0] * x + matrix[1][1] * y + matrix[1][2] * z + matrix[1][3];
  p->z = matrix[2][0] * x + matrix[2][1] * y + matrix[2][2] * z + matrix[2][3];
}

// X_UP (x, y, z) -> (y, z, x); Y_UP (x, y, z) -> (x, -z, y); Z_UP as it is.
inline void TRwdae::Turn_Position(tag_FVECTOR* p) const {
  const double x = p->x, y = p->y, z = p->z;
  if (upAxis == 0)
    p->x = y, p->y = z, p->z = x;
  else if (upAxis == 1)
    p->y = -z, p->z = y;
}
