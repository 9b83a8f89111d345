// The top of extruded solids as their triangles leave it: the triangles whose
// corners all lie at the highest z, how many of them face down, and how many
// points of the top, a tenth apart and off every pixel line, lie inside two
// of them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

using TTriangle3 = std::array<std::array<double, 3>, 3>;

struct TTopCover {
  int faces = 0, facingDown = 0, coveredTwice = 0;
};

// `up` is +1 where a face that faces up turns counter-clockwise seen from
// above (a file's triangles), -1 where it turns clockwise (the model's).
inline TTopCover Top_Cover(const std::vector<TTriangle3>& triangles, double up) {
  TTopCover out;
  double top = -HUGE_VAL;
  for (const TTriangle3& t : triangles)
    for (const auto& p : t) top = std::max(top, p[2]);
  std::map<std::pair<long, long>, int> covered;
  for (const TTriangle3& t : triangles) {
    if (t[0][2] != top || t[1][2] != top || t[2][2] != top) continue;
    ++out.faces;
    const double turn = (t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[2][0] - t[0][0]) * (t[1][1] - t[0][1]);
    out.facingDown += up * turn < -1e-9;
    const double x0 = std::min({t[0][0], t[1][0], t[2][0]}), x1 = std::max({t[0][0], t[1][0], t[2][0]});
    const double y0 = std::min({t[0][1], t[1][1], t[2][1]}), y1 = std::max({t[0][1], t[1][1], t[2][1]});
    for (long i = long(std::floor(x0 * 10)); i <= long(std::ceil(x1 * 10)); ++i)
      for (long j = long(std::floor(y0 * 10)); j <= long(std::ceil(y1 * 10)); ++j) {
        const double x = (double(i) + 0.437) / 10, y = (double(j) + 0.291) / 10;
        auto side = [&](int a, int b) {
          return (t[size_t(b)][0] - t[size_t(a)][0]) * (y - t[size_t(a)][1]) -
                 (t[size_t(b)][1] - t[size_t(a)][1]) * (x - t[size_t(a)][0]);
        };
        const double s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
        if ((s0 < 0 && s1 < 0 && s2 < 0) || (s0 > 0 && s1 > 0 && s2 > 0)) ++covered[{i, j}];
      }
  }
  for (const auto& [at, n] : covered) out.coveredTwice += n > 1;
  return out;
}
