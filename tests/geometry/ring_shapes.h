// Rings for the polygon builder's tests and its benchmark, corners in the
// XY plane, counter-clockwise.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "geometry/math_types.h"

namespace ring_shapes {

constexpr double kPi = 3.14159265358979323846;

// Corners at radius `outer` and `inner` by turns, or anywhere between the
// two when a generator is given.
inline std::vector<tag_POYNT> Star(int n, double inner, double outer, std::mt19937* rng = nullptr) {
  std::vector<tag_POYNT> p;
  std::uniform_real_distribution<double> r(inner, outer);
  for (int i = 0; i < n; ++i) {
    double a = 2 * kPi * i / n;
    double radius = rng ? r(*rng) : (i % 2 ? inner : outer);
    p.push_back({radius * std::cos(a), radius * std::sin(a), 0});
  }
  return p;
}

// A comb: teeth along the top of a bar, corners counter-clockwise.
inline std::vector<tag_POYNT> Comb(int teeth) {
  std::vector<tag_POYNT> p = {{0, 0, 0}, {double(2 * teeth), 0, 0}};
  for (int t = teeth - 1; t >= 0; --t) {
    p.push_back({2.0 * t + 2, 1, 0});
    p.push_back({2.0 * t + 1.5, 3, 0});
    p.push_back({2.0 * t + 1, 1, 0});
  }
  p.push_back({0, 1, 0});
  return p;
}

// A unit circle whose corners were written with six decimals: nearly
// straight corners, some turning the wrong way.
inline std::vector<tag_POYNT> Circle_Six_Decimals(int n) {
  std::vector<tag_POYNT> p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    p.push_back({std::round(std::cos(a) * 1e6) / 1e6, std::round(std::sin(a) * 1e6) / 1e6, 0});
  }
  return p;
}

// A strip wound three times round: out along one side, back along the other.
inline std::vector<tag_POYNT> Spiral(int n) {
  std::vector<tag_POYNT> p(static_cast<size_t>(n));
  const int half = n / 2;
  for (int i = 0; i < half; ++i) {
    const double t = 6 * kPi * i / half, r = 1 + t;
    p[size_t(i)] = {r * std::cos(t), r * std::sin(t), 0};
    p[size_t(n - 1 - i)] = {(r + 0.5) * std::cos(t), (r + 0.5) * std::sin(t), 0};
  }
  if (n % 2) p[size_t(half)] = {p[size_t(half - 1)].x + 0.25, p[size_t(half - 1)].y, 0};
  return p;
}

// A disc with two round holes, each reached by a bridge that the ring runs
// both ways; the corners at either end of a bridge come twice.
inline std::vector<tag_POYNT> Two_Holes(int outer, int hole) {
  auto on = [](double cx, double r, double a) { return tag_POYNT{cx + r * std::cos(a), r * std::sin(a), 0}; };
  std::vector<tag_POYNT> p;
  auto ring = [&](double cx, double r, int count, double from, int step) {
    for (int k = 0; k < count; ++k) p.push_back(on(cx, r, from + step * 2 * kPi * k / count));
  };
  for (int k = 0; k <= outer / 2; ++k) p.push_back(on(0, 1, 2 * kPi * k / outer));
  ring(-0.4, 0.2, hole, kPi, -1);
  p.push_back(on(-0.4, 0.2, kPi));
  p.push_back(on(0, 1, kPi));
  for (int k = outer / 2 + 1; k < outer; ++k) p.push_back(on(0, 1, 2 * kPi * k / outer));
  p.push_back(on(0, 1, 0));
  ring(0.4, 0.2, hole, 0, -1);
  p.push_back(on(0.4, 0.2, 0));
  return p;
}

}  // namespace ring_shapes
