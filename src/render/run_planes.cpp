// A face of normal n turns its back on an eye e exactly when n . e < n . p
// for its points p, so a run ordered by n . p shows its hidden faces as a
// tail: cuts of that order let a frame stop sending where they begin.
#include "render/run_planes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {
constexpr int kCuts = 8;
constexpr int kFacesToCut = 2048;  // a run of fewer is not worth the draws it would add

double Least_Offset(const float* n, const float* corners) {
  double least = 0;
  for (int k = 0; k < 3; ++k) {
    const float* c = corners + 3 * k;
    const double d = double(n[0]) * c[0] + double(n[1]) * c[1] + double(n[2]) * c[2];
    least = k == 0 || d < least ? d : least;
  }
  return least;
}

struct TRunSpan {
  int faces = 0;
  double lo = 0, hi = 0;
  int Cuts() const { return faces >= kFacesToCut && hi > lo ? kCuts : 1; }
  int Cut_Of(double d) const { return Cuts() == 1 ? 0 : std::min(kCuts - 1, int((d - lo) / (hi - lo) * kCuts)); }
};
}  // namespace

void Put_Faces_In_Plane_Runs(TVexaOGL::TListArrays& a, const std::vector<uint8_t>& run,
                             const std::vector<std::array<float, 3>>& normals, const std::vector<uint8_t>& shared,
                             std::vector<float>& scratch) {
  if (run.empty()) return;
  const size_t faces = run.size();
  std::vector<double> offset(faces);
  std::vector<TRunSpan> spans(normals.size());
  for (size_t f = 0; f < faces; ++f) {
    TRunSpan& s = spans[run[f]];
    offset[f] = Least_Offset(normals[run[f]].data(), &a.xyz[f * 9]);
    s.lo = s.faces == 0 || offset[f] < s.lo ? offset[f] : s.lo;
    s.hi = s.faces == 0 || offset[f] > s.hi ? offset[f] : s.hi;
    ++s.faces;
  }
  // Where each cut of each run starts, and its least offset.
  const size_t keys = normals.size() * kCuts;
  std::vector<int> at(keys + 1, 0);
  std::vector<double> least(keys, 0);
  // Each face's cut, kept for the move: a division a face is not worth twice.
  std::vector<uint32_t> cutOf(faces);
  for (size_t f = 0; f < faces; ++f) {
    const size_t key = size_t(run[f]) * kCuts + size_t(spans[run[f]].Cut_Of(offset[f]));
    cutOf[f] = uint32_t(key);
    if (at[key + 1]++ == 0 || offset[f] < least[key]) least[key] = offset[f];
  }
  std::vector<double>().swap(offset);
  for (size_t k = 0; k < keys; ++k) at[k + 1] += at[k];
  // Made whole before the arrays change: a failed allocation leaves them as they were.
  std::vector<int> ends;
  std::vector<float> runNormals;
  std::vector<double> nearest;
  std::vector<uint8_t> runShared;
  for (size_t k = 0; k < keys; ++k) {
    if (at[k + 1] == at[k]) continue;
    ends.push_back(3 * at[k + 1]);
    runNormals.insert(runNormals.end(), normals[k / kCuts].begin(), normals[k / kCuts].end());
    nearest.push_back(least[k]);
    runShared.push_back(k / kCuts < shared.size() ? shared[k / kCuts] : 0);
  }
  if (ends.size() > 1) {
    scratch.resize(faces * 9);
    for (size_t f = 0; f < faces; ++f) std::copy_n(&a.xyz[f * 9], 9, &scratch[size_t(at[cutOf[f]]++) * 9]);
    std::copy(scratch.begin(), scratch.begin() + std::ptrdiff_t(faces * 9), a.xyz.begin());
  }
  a.runEnds.swap(ends), a.runNormals.swap(runNormals), a.runNearest.swap(nearest), a.runShared.swap(runShared);
  std::copy_n(normals[run.back()].data(), 3, a.lastNormal);
  std::vector<float>().swap(a.normals);
  a.facesOwnRuns = true;
}
