// A face of normal n turns its back on an eye e exactly when n . e < n . p
// for its points p, so a run ordered by n . p shows its hidden faces as a
// tail: slices of that order let a frame stop sending where they begin.
#include "render/run_planes.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace {
constexpr int kSlices = 8;
constexpr size_t kFacesToSlice = 2048;  // a run of fewer is not worth the draws it would add

double Least_Offset(const float* n, const float* corners) {
  double least = 0;
  for (int k = 0; k < 3; ++k) {
    const float* c = corners + 3 * k;
    const double d = double(n[0]) * c[0] + double(n[1]) * c[1] + double(n[2]) * c[2];
    least = k == 0 || d < least ? d : least;
  }
  return least;
}
}  // namespace

void Split_Runs_By_Plane(TVexaOGL::TListArrays& a) {
  if (!a.facesOwnRuns || a.primitive != GL_TRIANGLES || !a.normals.empty()) return;
  std::vector<int> ends;
  std::vector<float> normals;
  std::vector<double> nearest;
  std::vector<double> offset;
  std::vector<float> moved;
  for (size_t r = 0, from = 0; r < a.runEnds.size(); from = size_t(a.runEnds[r++])) {
    const float* n = &a.runNormals[3 * r];
    const size_t faces = (size_t(a.runEnds[r]) - from) / 3;
    offset.resize(faces);
    double lo = 0, hi = 0;
    for (size_t f = 0; f < faces; ++f) {
      offset[f] = Least_Offset(n, &a.xyz[(from + 3 * f) * 3]);
      lo = f == 0 || offset[f] < lo ? offset[f] : lo;
      hi = f == 0 || offset[f] > hi ? offset[f] : hi;
    }
    const int slices = faces >= kFacesToSlice && hi > lo ? kSlices : 1;
    auto slice_of = [&](double d) { return std::min(slices - 1, int((d - lo) / (hi - lo) * slices)); };
    std::array<size_t, kSlices + 1> at{};
    std::array<double, kSlices> least{};
    std::array<bool, kSlices> seen{};
    for (size_t f = 0; f < faces; ++f) {
      const int s = slices == 1 ? 0 : slice_of(offset[f]);
      ++at[size_t(s) + 1];
      if (!seen[size_t(s)] || offset[f] < least[size_t(s)]) least[size_t(s)] = offset[f], seen[size_t(s)] = true;
    }
    for (int s = 0; s < slices; ++s) at[size_t(s) + 1] += at[size_t(s)];
    for (int s = 0; s < slices; ++s) {
      if (!seen[size_t(s)]) continue;
      ends.push_back(int(from + 3 * at[size_t(s) + 1]));
      normals.insert(normals.end(), n, n + 3);
      nearest.push_back(least[size_t(s)]);
    }
    if (slices == 1) continue;
    // Each face's nine floats to its slice, in their order within it.
    moved.resize(faces * 9);
    for (size_t f = 0; f < faces; ++f) {
      const size_t to = at[size_t(slice_of(offset[f]))]++;
      std::copy_n(&a.xyz[(from + 3 * f) * 3], 9, &moved[to * 9]);
    }
    std::copy(moved.begin(), moved.end(), a.xyz.begin() + std::ptrdiff_t(from * 3));
  }
  a.runEnds = std::move(ends);
  a.runNormals = std::move(normals);
  a.runNearest = std::move(nearest);
}
