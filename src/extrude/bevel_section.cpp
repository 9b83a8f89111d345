// Whether a bevel set's profiles make a solid. Across one straight side of an
// outline the solid is the region bounded by the lower profile (from its
// deepest step up to the base), the upper profile (from the base up), and
// the caps, which run from the profiles' ends into the outline. When that
// boundary crosses itself the walls and caps overlap; when it encloses
// nothing the solid has no thickness.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "extrude/tmold.h"

namespace {
using Point = std::array<double, 2>;  // inset, height

double Cross(Point o, Point a, Point b) { return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]); }

// Whether segments ab and cd meet, touching included: turns within
// `nearArea` of none and places within `near` of each other count as one.
bool Meet(Point a, Point b, Point c, Point d, double near, double nearArea) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  auto side = [nearArea](double x) { return x > nearArea ? 1 : x < -nearArea ? -1 : 0; };
  const int s1 = side(d1), s2 = side(d2), s3 = side(d3), s4 = side(d4);
  if (s1 * s2 < 0 && s3 * s4 < 0) return true;
  auto within = [near](Point p, Point q, Point r) {
    return std::min(p[0], q[0]) - near <= r[0] && r[0] <= std::max(p[0], q[0]) + near &&
           std::min(p[1], q[1]) - near <= r[1] && r[1] <= std::max(p[1], q[1]) + near;
  };
  return (s1 == 0 && within(c, d, a)) || (s2 == 0 && within(c, d, b)) || (s3 == 0 && within(a, b, c)) ||
         (s4 == 0 && within(a, b, d));
}
}  // namespace

TExtrude::Section TExtrude::Bevel_Section(const tag_IFF_EXTRUSION* s) {
  if (!s || !s->StepWidth || !s->StepHeight) return Section::kSolid;
  const int n = s->TotalBevels;
  if (n <= 0 || s->ArraySize < 2 * int64_t(n) + 2) return Section::kSolid;
  const int U = s->UpperBevels == 1 ? std::clamp(s->UpperCount, 0, n) : 0;
  const int L = s->LowerBevels == 1 ? std::clamp(s->LowerCount, 0, n) : 0;
  if (U == 0 && L == 0) return Section::kSolid;  // a flat copy
  std::vector<Point> lower{{0, 0}}, upper{{0, 0}};
  for (int k = 1; k <= L; ++k)
    lower.push_back({lower.back()[0] + s->StepWidth[n + k], lower.back()[1] + s->StepHeight[n + k]});
  for (int k = 1; k <= U; ++k) upper.push_back({upper.back()[0] + s->StepWidth[k], upper.back()[1] + s->StepHeight[k]});
  double far = 0, size = 0;
  for (const auto* side : {&lower, &upper})
    for (const Point& p : *side) {
      if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return Section::kCrossed;
      far = std::max(far, p[0]);
      size = std::max({size, std::fabs(p[0]), std::fabs(p[1])});
    }
  // The boundary from the bottom cap's inner end round to the top cap's,
  // the caps reaching past every step into the outline.
  far += 1 + size;
  std::vector<Point> path;
  auto add = [&](Point p) {
    if (path.empty() || p != path.back()) path.push_back(p);
  };
  const bool bottom = s->LowerFaces == 1, top = s->UpperFaces == 1;
  if (bottom) add({far, lower.back()[1]});
  for (size_t k = lower.size(); k-- > 0;) add(lower[k]);
  for (const Point& p : upper) add(p);
  if (top) add({far, upper.back()[1]});
  const bool closed = bottom && top;
  if (closed && path.size() > 1 && path.front() == path.back()) path.pop_back();
  const double near = 1e-9 * std::max(1.0, size), nearArea = near * std::max(1.0, size);
  const size_t P = path.size();
  if (closed) {
    double area = 0;
    for (size_t i = 0; i < P; ++i) area += Cross({0, 0}, path[i], path[(i + 1) % P]);
    if (!(std::fabs(area) > nearArea)) return Section::kFlat;
  }
  const size_t segments = closed ? P : P - 1;
  for (size_t i = 0; i < segments; ++i)
    for (size_t j = i + 1; j < segments; ++j) {
      const Point a = path[i], b = path[(i + 1) % P], c = path[j], d = path[(j + 1) % P];
      const bool nextTo = j == i + 1 || (closed && i == 0 && j == P - 1);
      if (!nextTo) {
        if (Meet(a, b, c, d, near, nearArea)) return Section::kCrossed;
        continue;
      }
      // Neighbours share a corner: they may not run back over each other.
      const Point shared = j == i + 1 ? b : a, one = j == i + 1 ? a : b, other = j == i + 1 ? d : c;
      const double turn = Cross(shared, one, other);
      const double along = (one[0] - shared[0]) * (other[0] - shared[0]) + (one[1] - shared[1]) * (other[1] - shared[1]);
      if (std::fabs(turn) <= nearArea && along > 0) return Section::kCrossed;
    }
  return Section::kSolid;
}

double TExtrude::Bevel_Reach(const tag_IFF_EXTRUSION* s) {
  if (!s || !s->StepWidth) return 0;
  const int n = s->TotalBevels;
  if (n <= 0 || s->ArraySize < 2 * int64_t(n) + 2) return 0;
  const int U = s->UpperBevels == 1 ? std::clamp(s->UpperCount, 0, n) : 0;
  const int L = s->LowerBevels == 1 ? std::clamp(s->LowerCount, 0, n) : 0;
  double reach = 0;
  for (const auto& [first, count] : {std::pair{1, U}, std::pair{n + 1, L}}) {
    double inset = 0;
    for (int k = 0; k < count; ++k) reach = std::max(reach, inset += s->StepWidth[first + k]);
  }
  return std::isfinite(reach) ? reach : 0;
}
