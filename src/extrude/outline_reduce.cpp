// Traced outlines made short: straight runs of unit steps become one
// segment, one-pixel stair steps become diagonals and nearly straight
// corners go. Every pass marks vertices as repeats of a neighbour in place;
// one compaction then closes the gaps. A vertex marked (`mark` 1) is a
// corner where regions touch: it never moves, so that every outline through
// it still meets the others there.
#include <cmath>

#include "app/vexabase.h"
#include "extrude/tmold.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/paged_at.h"

namespace {
constexpr double kEps = 1e-12;
constexpr double kStraightAngle = 177.9;
constexpr double kShortAngle = 161.0;
constexpr double kShortFactor = 0.03;
constexpr int kMinReduced = 6;

bool Near_Equal(double a, double b) { return std::fabs(a - b) < kEps; }
bool UnitStep(double dx, double dy) {
  return (Near_Equal(dx, 0) && (Near_Equal(dy, 1) || Near_Equal(dy, -1))) || (Near_Equal(dy, 0) && (Near_Equal(dx, 1) || Near_Equal(dx, -1)));
}
}  // namespace

int TExtrude::Reduce_Bitmap_Points(tag_DXF_DATA* chunk, int shorten) {
  const int n = chunk->vertexCount;
  if (n <= 0) return 0;
  auto skipped = [&](const tag_FVECTOR* p, const tag_FVECTOR* ref) {
    return p->x < 0 || (Near_Equal(p->x, ref->x) && Near_Equal(p->y, ref->y));
  };
  const auto P = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
  int kept = 1;
  const tag_FVECTOR* ref = P(0);
  for (int i = 1; i < n; ++i) {
    const tag_FVECTOR* p = P(i);
    if (skipped(p, ref)) continue;
    ++kept;
    ref = p;
  }
  const int result = shorten ? kept - 1 : kept;
  if (result == n) return result;
  int w = 0;
  for (int i = 1; i < n; ++i) {
    const tag_FVECTOR* p = P(i);
    tag_FVECTOR* at = P(w);
    if (skipped(p, at)) {
      // A corner moved onto a marked one stands for it.
      if (p->x >= 0) at->mark |= p->mark;
      continue;
    }
    tag_FVECTOR* to = P(++w);
    to->x = p->x;
    to->y = p->y;
    to->mark = p->mark;
  }
  for (int i = result < 0 ? 0 : result; i < n; ++i) {
    tag_FVECTOR* p = P(i);
    p->x = p->y = -1;
    p->mark = 0;
  }
  if (shorten) chunk->vertexCount = result;
  return result;
}

int TExtrude::Reduce_Bitmap_Outline(tag_DXF_DATA* chunk) {
  // The count stays until the last step, so the array's layout does too.
  const auto at = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
  // A pass that moved no corner leaves nothing for the compaction to close.
  bool moved = false;
  auto moveTo = [&moved](tag_FVECTOR* p, const tag_FVECTOR* q) { p->x = q->x, p->y = q->y, moved = true; };
  auto compact = [&](int m) {
    if (!moved) return m;
    moved = false;
    return Reduce_Bitmap_Points(chunk, 0);
  };
  auto angleAt = [](const tag_FVECTOR* p0, const tag_FVECTOR* p1, const tag_FVECTOR* p2) {
    tag_DVECTOR a{p0->x - p1->x, p0->y - p1->y, 0}, b{p2->x - p1->x, p2->y - p1->y, 0};
    TGeometryPart::Unit_DVector(&a);
    TGeometryPart::Unit_DVector(&b);
    return TGeometryPart::Angle_Between_DVectors(&a, &b);
  };
  int m = 0;
  if (chunk->vertexCount >= kMinReduced) m = Reduce_Bitmap_Points(chunk, 0);
  if (m >= kMinReduced) {
    // Straight runs of one unit step collapse onto their far end.
    for (int i = 0; i < m - 2;) {
      tag_FVECTOR *p0 = at(i), *p1 = at(i + 1), *p2 = at(i + 2);
      const double dx = p1->x - p0->x, dy = p1->y - p0->y;
      if (!(UnitStep(dx, dy) && Near_Equal(p2->x - p1->x, dx) && Near_Equal(p2->y - p1->y, dy))) {
        ++i;
        continue;
      }
      int e = i + 1;
      while (e != m - 1 && !at(e)->mark && Near_Equal(at(e + 1)->x - at(e)->x, dx) && Near_Equal(at(e + 1)->y - at(e)->y, dy)) ++e;
      for (int k = i + 1; k < e; ++k) moveTo(at(k), at(e));
      i = e;
    }
    m = compact(m);
  }
  if (m >= kMinReduced) {
    // One-pixel steps of a staircase: the corner is cut.
    for (int i = 0; i < m - 2;) {
      tag_FVECTOR *p0 = at(i), *p1 = at(i + 1), *p2 = at(i + 2);
      const double a = p1->x - p0->x, b = p1->y - p0->y, c = p2->x - p1->x, d = p2->y - p1->y;
      const bool cut = (Near_Equal(a, -1) && b == 0 && c == 0 && d > 0) || (a == 0 && b < 0 && Near_Equal(c, -1) && d == 0) ||
                       (Near_Equal(a, 1) && b == 0 && c == 0 && d > 0) || (a == 0 && b < 0 && Near_Equal(c, 1) && d == 0) ||
                       (a < -1 && b == 0 && c == 0 && Near_Equal(d, 1)) || (a == 0 && Near_Equal(b, -1) && c < 0 && d == 0) ||
                       (a > 0 && b == 0 && c == 0 && Near_Equal(d, 1)) || (a == 0 && Near_Equal(b, -1) && c > 0 && d == 0);
      if (cut && !p1->mark) {
        moveTo(p1, p2);
        i += 2;
      } else {
        ++i;
      }
    }
    m = compact(m);
  }
  // Walks that drop corners P1 for which `drops` holds, repeated until a walk drops none.
  auto dropCorners = [&](auto drops) {
    while (m >= kMinReduced) {
      for (int i = 0; i < m - 2;) {
        tag_FVECTOR *p0 = at(i), *p1 = at(i + 1), *p2 = at(i + 2);
        if (!p1->mark && drops(p0, p1, p2)) {
          moveTo(p1, p0);
          i += 2;
        } else {
          ++i;
        }
      }
      const int before = m;
      m = compact(m);
      if (m == before) break;
    }
  };
  dropCorners([&](const tag_FVECTOR* p0, const tag_FVECTOR* p1, const tag_FVECTOR* p2) {
    return angleAt(p0, p1, p2) > kStraightAngle;
  });
  if (m >= kMinReduced) {
    // Short segments may bend more before their corner counts.
    double perimeter = 0;
    for (int i = 0; i + 1 < m; ++i) perimeter += std::hypot(at(i + 1)->x - at(i)->x, at(i + 1)->y - at(i)->y);
    const double limit = kShortFactor * perimeter;
    dropCorners([&](const tag_FVECTOR* p0, const tag_FVECTOR* p1, const tag_FVECTOR* p2) {
      return angleAt(p0, p1, p2) > kShortAngle && std::hypot(p1->x - p0->x, p1->y - p0->y) < limit &&
             std::hypot(p2->x - p1->x, p2->y - p1->y) < limit;
    });
  }
  return Reduce_Bitmap_Points(chunk, 1);
}
