// Lines of the software view written as palette indexes straight into the
// back bitmap's rows. All arithmetic is integer with division toward zero;
// products are formed in 64 bits because ends may lie up to 2e9 pixels away.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/geometry_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {
constexpr double kNearPlane = 0.001;

// a - (a - b) * (c - d) / (e - f), the interpolation of the line formulas.
int64_t Lerp(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f) {
  __int128 q = __int128(a - b) * (c - d) / (e - f);
  return a - int64_t(q);
}

bool StrictlyInside(const TVexaBase* v, int x, int y) {
  return x > v->View().viewLeft && x < v->View().viewRight && y > v->View().viewTop && y < v->View().viewBottom;
}
}  // namespace

void TViewBase::Draw_CanvasLine(int x1, int y1, int x2, int y2) {
  const TVexaBase* v = core;
  const int64_t L = v->View().clipLeft, T = v->View().clipTop, R = std::min(v->Geometry().clipRight, backWidth - 1),
                B = std::min(v->Geometry().clipBottom, backHeight - 1);
  const uint8_t pen = uint8_t(currentPen);
  auto put = [&](int64_t x, int64_t y) {
    if (uint8_t* row = Row(int(y))) row[x] = pen;
  };
  if (y1 == y2) {
    if (y1 < T || y1 > B) return;
    if (x1 > x2) std::swap(x1, x2);
    if (x2 < L) return;
    for (int64_t x = std::max<int64_t>(x1, L), e = std::min<int64_t>(x2, R); x <= e; ++x) put(x, y1);
    return;
  }
  if (x1 == x2) {
    if (x1 < L || x1 > R) return;
    for (int64_t y = std::max<int64_t>(std::min(y1, y2), T), e = std::min<int64_t>(std::max(y1, y2), B); y <= e; ++y)
      put(x1, y);
    return;
  }
  // A line wholly outside the clip rows or columns writes nothing.
  if (std::llabs(int64_t(x1) - x2) < std::llabs(int64_t(y1) - y2)) {
    for (int64_t y = std::max<int64_t>(std::min(y1, y2), T), e = std::min<int64_t>(std::max(y1, y2), B); y <= e; ++y) {
      int64_t x = Lerp(x1, x2, y1, y, y1, y2);
      if (x >= L && x <= R) put(x, y);
    }
  } else {
    for (int64_t x = std::max<int64_t>(std::min(x1, x2), L), e = std::min<int64_t>(std::max(x1, x2), R); x <= e; ++x) {
      int64_t y = Lerp(y1, y2, x1, x, x1, x2);
      if (y >= T && y <= B) put(x, y);
    }
  }
}

void TViewBase::Draw_Line(int x1, int y1, int x2, int y2) {
  const TVexaBase* v = core;
  int64_t a = x1, b = y1, c = x2, d = y2;
  // The tests use the view rectangle, the replacement values the clip rectangle.
  if (a == c) {
    b = std::clamp<int64_t>(b, v->View().clipTop, v->Geometry().clipBottom);
    d = std::clamp<int64_t>(d, v->View().clipTop, v->Geometry().clipBottom);
  } else {
    if (a < v->View().viewLeft || a > v->View().viewRight) {
      int64_t edge = a < v->View().viewLeft ? v->View().clipLeft : v->Geometry().clipRight;
      b = Lerp(b, d, a, edge, a, c);
      a = edge;
    }
    if (a != c && (c < v->View().viewLeft || c > v->View().viewRight)) {
      int64_t edge = c < v->View().viewLeft ? v->View().clipLeft : v->Geometry().clipRight;
      d = Lerp(b, d, a, edge, a, c);
      c = edge;
    }
  }
  if (b == d) {
    a = std::clamp<int64_t>(a, v->View().clipLeft, v->Geometry().clipRight);
    c = std::clamp<int64_t>(c, v->View().clipLeft, v->Geometry().clipRight);
  } else {
    if (b < v->View().viewTop || b > v->View().viewBottom) {
      int64_t edge = b < v->View().viewTop ? v->View().clipTop : v->Geometry().clipBottom;
      a = Lerp(a, c, b, edge, b, d);
      b = edge;
    }
    if (b != d && (d < v->View().viewTop || d > v->View().viewBottom)) {
      int64_t edge = d < v->View().viewTop ? v->View().clipTop : v->Geometry().clipBottom;
      c = Lerp(a, c, b, edge, b, d);
      d = edge;
    }
  }
  auto fit = [](int64_t t) { return int(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX)); };
  Draw_CanvasLine(fit(a), fit(b), fit(c), fit(d));
}

namespace {
// Both ends outside one side of the view, or both behind the eye.
bool Rejected(const TVexaBase* v, const tag_SVECTOR& A, const tag_SVECTOR& B) {
  return (A.sx <= v->View().viewLeft && B.sx <= v->View().viewLeft) ||
         (A.sx >= v->View().viewRight && B.sx >= v->View().viewRight) ||
         (A.sy <= v->View().viewTop && B.sy <= v->View().viewTop) ||
         (A.sy >= v->View().viewBottom && B.sy >= v->View().viewBottom) || (A.ty <= 0 && B.ty <= 0);
}

// The end behind the eye moves to where the segment crosses the plane at depth 0.001.
void ClipNear(const TGeometryPart& g, const tag_VIEW_SCALE* vs, tag_SVECTOR& A, tag_SVECTOR& B) {
  if (A.ty > 0 && B.ty > 0) return;
  double k = (A.ty - kNearPlane) / (A.ty - B.ty);
  double x = A.tx - (A.tx - B.tx) * k, z = A.tz - (A.tz - B.tz) * k;
  double sx = vs ? vs->scaleX : 0.0, sy = vs ? vs->scaleY : 0.0;
  tag_SVECTOR& behind = A.ty <= 0 ? A : B;
  behind.sx = my_draw_double_to_int(x / kNearPlane * sx + g.viewCentreX);
  behind.sy = my_draw_double_to_int(g.viewCentreY - z / kNearPlane * sy);
}
}  // namespace

void TViewBase::Draw_CheckLine(const tag_FVECTOR* a, const tag_FVECTOR* b, const double m[4][4]) {
  if (!a || !b || a == b) return;
  tag_SVECTOR A{}, B{};
  core->Geometry().Matrix_Point_Multiply(a, &A, m);
  core->Geometry().Matrix_Point_Multiply(b, &B, m);
  // Points that do not project to finite places (NaN in a file) draw nothing.
  if (!std::isfinite(A.tx + A.ty + A.tz + B.tx + B.ty + B.tz) || Rejected(core, A, B)) return;
  const bool direct = StrictlyInside(core, A.sx, A.sy) && StrictlyInside(core, B.sx, B.sy) && A.ty > 0 && B.ty > 0;
  if (!direct) ClipNear(core->Geometry(), Area()->currentViewScale, A, B);
  // The end nearer the top first, so that a to b and b to a set the same pixels.
  const tag_SVECTOR& first = A.sy >= B.sy ? B : A;
  const tag_SVECTOR& second = A.sy >= B.sy ? A : B;
  if (direct)
    Draw_CanvasLine(first.sx, first.sy, second.sx, second.sy);
  else
    Draw_Line(first.sx, first.sy, second.sx, second.sy);
}

void TViewBase::Draw_FastLine(const tag_SVECTOR* a, const tag_SVECTOR* b) {
  if (!a || !b) return;
  tag_SVECTOR A = *a, B = *b;
  if (!std::isfinite(A.tx + A.ty + A.tz + B.tx + B.ty + B.tz) || Rejected(core, A, B)) return;
  const bool direct = StrictlyInside(core, A.sx, A.sy) && StrictlyInside(core, B.sx, B.sy) && A.ty > 0 && B.ty > 0;
  if (!direct) ClipNear(core->Geometry(), Area()->currentViewScale, A, B);
  Draw_CanvasLine(A.sx, A.sy, B.sx, B.sy);
}

void TViewBase::Clear_backTBM() {
  if (!backTBM || core->set.view.drawingSuspended || !Ready()) return;
  const uint8_t fill = core->View().softPaletteMode == 2 ? 244 : 0;
  for (int y = 0; y < backHeight; ++y)
    if (uint8_t* row = Row(y)) std::fill(row, row + backWidth, fill);
}
