// Traced outlines made short: straight runs of unit steps become one
// segment, one-pixel stair steps become diagonals and nearly straight
// corners go. Every pass marks corners as repeats of a neighbour in place;
// one compaction then closes the gaps. The first and last corner of a path
// never move: a chain's ends are junctions, which every outline through them
// keeps, and a closed outline keeps its start.
#include <algorithm>
#include <cmath>
#include <vector>

#include "extrude/bitmap_chains.h"
#include "geometry/geometry_part.h"
#include "geometry/math_types.h"

namespace {
constexpr double kStraightAngle = 177.9;
constexpr double kShortAngle = 161.0;
constexpr double kShortFactor = 0.03;

bool Unit_Step(int dx, int dy) { return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1)); }

// The one-pixel steps of a staircase whose corner is cut, y up: one step
// across and on along the other axis, or on and one step across.
bool Cut_Step(int a, int b, int c, int d) {
  return (a == -1 && b == 0 && c == 0 && d > 0) || (a == 0 && b < 0 && c == -1 && d == 0) ||
         (a == 1 && b == 0 && c == 0 && d > 0) || (a == 0 && b < 0 && c == 1 && d == 0) ||
         (a < -1 && b == 0 && c == 0 && d == 1) || (a == 0 && b == -1 && c < 0 && d == 0) ||
         (a > 0 && b == 0 && c == 0 && d == 1) || (a == 0 && b == -1 && c > 0 && d == 0);
}

double Angle_At(const TCorner& p0, const TCorner& p1, const TCorner& p2) {
  tag_DVECTOR a{double(p0.x - p1.x), double(p0.y - p1.y), 0}, b{double(p2.x - p1.x), double(p2.y - p1.y), 0};
  TGeometryPart::Unit_DVector(&a);
  TGeometryPart::Unit_DVector(&b);
  return TGeometryPart::Angle_Between_DVectors(&a, &b);
}

double Length(const TCorner& p, const TCorner& q) { return std::hypot(double(q.x - p.x), double(q.y - p.y)); }
}  // namespace

void Reduce_Traced_Path(std::vector<TCorner>& p, size_t minimum, TReduction reduction, double perimeter) {
  // A pass that moved no corner leaves nothing for the compaction to close.
  bool moved = false;
  auto moveTo = [&moved](TCorner& a, const TCorner& b) { a = b, moved = true; };
  auto compact = [&] {
    if (moved) p.erase(std::unique(p.begin(), p.end()), p.end());
    moved = false;
    return p.size();
  };
  if (compact() < minimum || p.size() < 3) return;
  // Straight runs of one unit step collapse onto their far end.
  for (size_t i = 0; i + 2 < p.size();) {
    const int dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
    if (!(Unit_Step(dx, dy) && p[i + 2].x - p[i + 1].x == dx && p[i + 2].y - p[i + 1].y == dy)) {
      ++i;
      continue;
    }
    size_t e = i + 1;
    while (e + 1 != p.size() && p[e + 1].x - p[e].x == dx && p[e + 1].y - p[e].y == dy) ++e;
    for (size_t k = i + 1; k < e; ++k) moveTo(p[k], p[e]);
    i = e;
  }
  if (compact() < minimum || reduction == TReduction::kStraight) return;
  // One-pixel steps of a staircase: the corner is cut.
  for (size_t i = 0; i + 2 < p.size();) {
    if (Cut_Step(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y, p[i + 2].x - p[i + 1].x, p[i + 2].y - p[i + 1].y)) {
      moveTo(p[i + 1], p[i + 2]);
      i += 2;
    } else {
      ++i;
    }
  }
  if (compact() < minimum || reduction == TReduction::kSteps) return;
  // Walks that drop corners for which `drops` holds, repeated until a walk drops none.
  auto dropCorners = [&](auto drops) {
    while (p.size() >= minimum) {
      for (size_t i = 0; i + 2 < p.size();) {
        if (drops(p[i], p[i + 1], p[i + 2])) {
          moveTo(p[i + 1], p[i]);
          i += 2;
        } else {
          ++i;
        }
      }
      const size_t before = p.size();
      if (compact() == before) break;
    }
  };
  dropCorners([](const TCorner& p0, const TCorner& p1, const TCorner& p2) { return Angle_At(p0, p1, p2) > kStraightAngle; });
  if (p.size() < minimum) return;
  // Short segments may bend more before their corner counts.
  if (!(perimeter > 0))
    for (size_t i = 0; i + 1 < p.size(); ++i) perimeter += Length(p[i], p[i + 1]);
  const double limit = kShortFactor * perimeter;
  dropCorners([&](const TCorner& p0, const TCorner& p1, const TCorner& p2) {
    return Angle_At(p0, p1, p2) > kShortAngle && Length(p0, p1) < limit && Length(p1, p2) < limit;
  });
}
