// The holes of traced regions joined into the outlines round them by
// bridges, in time of the corners rather than of their square: while an
// outline takes its holes it is a linked ring, and a grid of cells over its
// box lists the sides and corners in each, so that a bridge is found and
// checked among the sides near it, not along the whole grown ring. Corners
// are whole pixel corners here: the products below are exact.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/vexabase.h"
#include "extrude/tmold.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Twice the area a chunk's ring encloses, positive counter-clockwise.
double Twice_Area(const tag_DXF_DATA* c) {
  const auto P = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  double a = 0;
  for (int i = 0, j = c->vertexCount - 1; i < c->vertexCount; j = i++) a += P(j)->x * P(i)->y - P(i)->x * P(j)->y;
  return a;
}

bool Bitmap_Box_Inside(const TBitmapBox& in, const TBitmapBox& out) {
  return in.minX > out.minX && in.maxX < out.maxX && in.minY > out.minY && in.maxY < out.maxY;
}

// Items listed by cell, each cell's a chain through one array.
struct TCellLists {
  std::vector<int32_t> head;
  std::vector<std::array<int32_t, 2>> entries;  // item, next entry
  void Reset(size_t cells) {
    head.assign(cells, -1);
    entries.clear();
  }
  void Add(int32_t cell, int32_t item) {
    entries.push_back({item, head[size_t(cell)]});
    head[size_t(cell)] = int32_t(entries.size() - 1);
  }
  template <class F>
  void Each(int32_t cell, F f) const {
    for (int32_t e = head[size_t(cell)]; e >= 0; e = entries[size_t(e)][1]) f(entries[size_t(e)][0]);
  }
};

// One outline taking its holes.
class TRegionJoiner {
 public:
  // Starts on `outline`, whose box is `box`, with room for about `items`
  // corners and sides in all.
  void Begin(tag_DXF_DATA* outline, const TBitmapBox& box, int64_t items);
  // Whether the hole lies inside the ring (holes joined into it count as
  // outside), by its first corner that is not on a side.
  bool Holds(const tag_DXF_DATA* hole);
  // The hole joined into the ring by a bridge from its leftmost corner;
  // false, the hole left as an outline of its own, when no bridge is clear.
  bool Join(tag_DXF_DATA* hole);
  // The ring written back into the outline; the joined holes' chunks freed.
  void Finish(TVexaBase& v);
  int Fallbacks() const { return fallbacks_; }

 private:
  struct TCorner {
    tag_FVECTOR at;
    int32_t next, prev;
  };
  struct TSide {
    int32_t a, b;
  };
  double X(int32_t k) const { return corners_[size_t(k)].at.x; }
  double Y(int32_t k) const { return corners_[size_t(k)].at.y; }
  int32_t Column(double x) const { return int32_t(std::clamp<double>(std::floor((x - x0_) / step_), 0, columns_ - 1)); }
  int32_t Row(double y) const { return int32_t(std::clamp<double>(std::floor((y - y0_) / step_), 0, rows_ - 1)); }
  int32_t Cell(double x, double y) const { return Row(y) * columns_ + Column(x); }
  // Every cell that side (a, b) passes, as a closed segment.
  template <class F>
  void Cells_Along(double ax, double ay, double bx, double by, F f) const;
  int32_t Add_Corner(const tag_FVECTOR& at, bool listed);
  void Add_Side(int32_t a, int32_t b);
  // A new stamp for a query's sides, each met once.
  uint32_t Stamp();
  // Whether the segment from a to b touches no side but where a side ends at a or b.
  bool Clear(double ax, double ay, double bx, double by);
  // Whether direction (dx, dy) leaves corner k into the region.
  bool Takes(int32_t k, double dx, double dy) const;
  // The corner of the ring at (x, y) that direction (dx, dy) leaves into the region, or -1.
  int32_t Pass_At(double x, double y, double dx, double dy) const;
  // The places a bridge from (ax, ay) may go to, the likeliest first.
  void Places_From(double ax, double ay, std::vector<std::array<double, 2>>* places);
  // Every corner of the ring left of ax, the nearest first.
  void All_Places_From(double ax, double ay, std::vector<std::array<double, 2>>* places) const;
  bool Try_Bridge(int32_t hole, int32_t holeEnd, double ax, double ay, double px, double py);

  tag_DXF_DATA* outline_ = nullptr;
  bool ccw_ = true;
  double x0_ = 0, y0_ = 0, step_ = 1;
  int32_t columns_ = 1, rows_ = 1;
  std::vector<TCorner> corners_;
  std::vector<TSide> sides_;
  std::vector<uint8_t> inRing_;  // per corner: on the ring (a hole left alone is not)
  TCellLists sideCells_, cornerCells_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
  std::vector<tag_DXF_DATA*> joined_;
  std::vector<std::array<double, 2>> places_;
  int fallbacks_ = 0;
};

void TRegionJoiner::Begin(tag_DXF_DATA* outline, const TBitmapBox& box, int64_t items) {
  outline_ = outline;
  ccw_ = Twice_Area(outline) > 0;
  corners_.clear(), sides_.clear(), inRing_.clear(), joined_.clear();
  seen_.clear(), stamp_ = 0;
  // About two items a cell, in whole pixels.
  x0_ = box.minX, y0_ = box.minY;
  const double w = std::max(1.0, box.maxX - box.minX), h = std::max(1.0, box.maxY - box.minY);
  const double cells = std::clamp<double>(double(items) / 2, 1, 1 << 22);
  step_ = std::max(1.0, std::ceil(std::sqrt(w * h / cells)));
  while ((std::floor(w / step_) + 1) * (std::floor(h / step_) + 1) > 4 * cells + 16) step_ *= 2;
  columns_ = int32_t(std::floor(w / step_)) + 1, rows_ = int32_t(std::floor(h / step_)) + 1;
  sideCells_.Reset(size_t(columns_) * size_t(rows_));
  cornerCells_.Reset(size_t(columns_) * size_t(rows_));
  const int n = outline->vertexCount;
  const auto P = Paged_At<tag_FVECTORS>{outline->vertexs, n}.Now();
  for (int i = 0; i < n; ++i) Add_Corner(*P(i), true);
  for (int i = 0; i < n; ++i) {
    corners_[size_t(i)].next = i + 1 < n ? i + 1 : 0;
    corners_[size_t(i)].prev = i ? i - 1 : n - 1;
    Add_Side(i, corners_[size_t(i)].next);
  }
}

template <class F>
void TRegionJoiner::Cells_Along(double ax, double ay, double bx, double by, F f) const {
  if (ay > by) std::swap(ax, bx), std::swap(ay, by);
  const int32_t r0 = Row(ay), r1 = Row(by);
  for (int32_t r = r0; r <= r1; ++r) {
    // The segment's stretch within the row, widened a little: a cell it
    // only touches is listed too.
    const double lo = std::max(ay, y0_ + r * step_), hi = std::min(by, y0_ + (r + 1) * step_);
    double xl = ax, xh = bx;
    if (by > ay) xl = ax + (lo - ay) * (bx - ax) / (by - ay), xh = ax + (hi - ay) * (bx - ax) / (by - ay);
    if (xl > xh) std::swap(xl, xh);
    for (int32_t c = Column(xl - 1e-7), c1 = Column(xh + 1e-7); c <= c1; ++c) f(r * columns_ + c);
  }
}

int32_t TRegionJoiner::Add_Corner(const tag_FVECTOR& at, bool listed) {
  const int32_t k = int32_t(corners_.size());
  corners_.push_back({at, k, k});
  inRing_.push_back(listed ? 1 : 0);
  if (listed) cornerCells_.Add(Cell(at.x, at.y), k);
  return k;
}

void TRegionJoiner::Add_Side(int32_t a, int32_t b) {
  const int32_t s = int32_t(sides_.size());
  sides_.push_back({a, b});
  seen_.push_back(0);
  Cells_Along(X(a), Y(a), X(b), Y(b), [&](int32_t cell) { sideCells_.Add(cell, s); });
}

uint32_t TRegionJoiner::Stamp() {
  if (++stamp_ == 0) std::fill(seen_.begin(), seen_.end(), 0), stamp_ = 1;
  return stamp_;
}

bool TRegionJoiner::Holds(const tag_DXF_DATA* hole) {
  const auto H = Paged_At<tag_FVECTORS>{hole->vertexs, hole->vertexCount}.Now();
  for (int k = 0; k < hole->vertexCount; ++k) {
    const double x = H(k)->x, y = H(k)->y;
    bool inside = false, on = false;
    const uint32_t stamp = Stamp();
    // A ray to the left meets only sides listed in the row's cells up to x.
    const int32_t row = Row(y);
    for (int32_t c = Column(x); c >= 0 && !on; --c)
      sideCells_.Each(row * columns_ + c, [&](int32_t s) {
        if (on || seen_[size_t(s)] == stamp) return;
        seen_[size_t(s)] = stamp;
        const int32_t a = sides_[size_t(s)].a, b = sides_[size_t(s)].b;
        const double px = X(a), py = Y(a), qx = X(b), qy = Y(b);
        const double cross = Cross(qx - px, qy - py, x - px, y - py);
        if (cross == 0 && std::min(px, qx) <= x && x <= std::max(px, qx) && std::min(py, qy) <= y && y <= std::max(py, qy))
          on = true;
        else if ((py > y) != (qy > y) && (qy > py ? cross < 0 : cross > 0))
          inside = !inside;
      });
    if (!on) return inside;
  }
  return true;
}

bool TRegionJoiner::Clear(double ax, double ay, double bx, double by) {
  const uint32_t stamp = Stamp();
  bool clear = true;
  auto side = [&](int32_t s) {
    if (!clear || seen_[size_t(s)] == stamp) return;
    seen_[size_t(s)] = stamp;
    const double px = X(sides_[size_t(s)].a), py = Y(sides_[size_t(s)].a);
    const double qx = X(sides_[size_t(s)].b), qy = Y(sides_[size_t(s)].b);
    const double o1 = Cross(bx - ax, by - ay, px - ax, py - ay), o2 = Cross(bx - ax, by - ay, qx - ax, qy - ay);
    if (o1 == 0 && o2 == 0) {
      // Along the bridge's line: a blocker when it covers more than a point of it.
      const bool alongX = std::fabs(bx - ax) >= std::fabs(by - ay);
      const double s0 = alongX ? std::min(ax, bx) : std::min(ay, by), s1 = alongX ? std::max(ax, bx) : std::max(ay, by);
      const double t0 = alongX ? std::min(px, qx) : std::min(py, qy), t1 = alongX ? std::max(px, qx) : std::max(py, qy);
      clear = std::min(s1, t1) <= std::max(s0, t0);
      return;
    }
    auto at = [](double x, double y, double ux, double uy) { return x == ux && y == uy; };
    // A side that ends where the bridge ends meets it only there.
    if (at(px, py, ax, ay) || at(px, py, bx, by) || at(qx, qy, ax, ay) || at(qx, qy, bx, by)) return;
    const double o3 = Cross(qx - px, qy - py, ax - px, ay - py), o4 = Cross(qx - px, qy - py, bx - px, by - py);
    auto within = [](double a, double b, double c) { return std::min(a, b) <= c && c <= std::max(a, b); };
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) clear = false;
    // A corner on the bridge, or the bridge's end on a side.
    else if (o1 == 0 && within(ax, bx, px) && within(ay, by, py)) clear = false;
    else if (o2 == 0 && within(ax, bx, qx) && within(ay, by, qy)) clear = false;
    else if (o3 == 0 && within(px, qx, ax) && within(py, qy, ay)) clear = false;
    else if (o4 == 0 && within(px, qx, bx) && within(py, qy, by)) clear = false;
  };
  Cells_Along(ax, ay, bx, by, [&](int32_t cell) {
    if (clear) sideCells_.Each(cell, side);
  });
  return clear;
}

bool TRegionJoiner::Takes(int32_t k, double dx, double dy) const {
  const TCorner& c = corners_[size_t(k)];
  // The inside runs from the side out of the corner round to the side
  // into it: counter-clockwise for a counter-clockwise ring.
  double ax = X(c.next) - c.at.x, ay = Y(c.next) - c.at.y, bx = X(c.prev) - c.at.x, by = Y(c.prev) - c.at.y;
  if (!ccw_) std::swap(ax, bx), std::swap(ay, by);
  const bool convex = Cross(ax, ay, bx, by) > 0;
  const bool afterA = Cross(ax, ay, dx, dy) > 0, beforeB = Cross(dx, dy, bx, by) > 0;
  return convex ? afterA && beforeB : afterA || beforeB;
}

int32_t TRegionJoiner::Pass_At(double x, double y, double dx, double dy) const {
  int32_t pass = -1;
  cornerCells_.Each(Cell(x, y), [&](int32_t k) {
    if (pass < 0 && X(k) == x && Y(k) == y && Takes(k, dx, dy)) pass = k;
  });
  return pass;
}

void TRegionJoiner::Places_From(double ax, double ay, std::vector<std::array<double, 2>>* places) {
  places->clear();
  // The nearest side a ray to the left meets.
  double hit = -1e300;
  int32_t best = -1;
  const uint32_t stamp = Stamp();
  const int32_t row = Row(ay);
  for (int32_t c = Column(ax); c >= 0 && hit < x0_ + (c + 1) * step_; --c)
    sideCells_.Each(row * columns_ + c, [&](int32_t s) {
      if (seen_[size_t(s)] == stamp) return;
      seen_[size_t(s)] = stamp;
      const int32_t a = sides_[size_t(s)].a, b = sides_[size_t(s)].b;
      const double py = Y(a), qy = Y(b);
      if (std::min(py, qy) > ay || std::max(py, qy) < ay) return;
      const double x = py == qy ? std::max(X(a), X(b)) : X(a) + (ay - py) * (X(b) - X(a)) / (qy - py);
      if (x < ax && x > hit) hit = x, best = s;
    });
  if (best < 0 || !inRing_[size_t(sides_[size_t(best)].a)]) return;
  const int32_t a = sides_[size_t(best)].a, b = sides_[size_t(best)].b;
  // A corner on the ray is seen from the hole.
  for (int32_t k : {a, b})
    if (Y(k) == ay && X(k) == hit) {
      places->push_back({X(k), Y(k)});
      return;
    }
  // Else the side's end on the left, unless a corner inside the triangle of
  // the hole's corner, the ray's end and that end hides it: then the one of
  // those that the ray turns least to reach.
  const int32_t end = X(a) < X(b) || (X(a) == X(b) && std::fabs(Y(a) - ay) <= std::fabs(Y(b) - ay)) ? a : b;
  const double ex = X(end), ey = Y(end);
  const double hx = hit, hy = ay;
  auto inside = [&](double x, double y) {
    const double d0 = Cross(hx - ax, hy - ay, x - ax, y - ay), d1 = Cross(ex - hx, ey - hy, x - hx, y - hy),
                 d2 = Cross(ax - ex, ay - ey, x - ex, y - ey);
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
  };
  const double lx = std::min({ax, hx, ex}), hxMax = std::max({ax, hx, ex});
  const double ly = std::min({ay, hy, ey}), hyMax = std::max({ay, hy, ey});
  for (int32_t r = Row(ly); r <= Row(hyMax); ++r)
    for (int32_t c = Column(lx); c <= Column(hxMax); ++c)
      cornerCells_.Each(r * columns_ + c, [&](int32_t k) {
        const double x = X(k), y = Y(k);
        if (x < ax && !(x == ex && y == ey) && inside(x, y)) places->push_back({x, y});
      });
  // Least turn from the ray first, the nearer of equal turns first.
  std::sort(places->begin(), places->end(), [&](const auto& p, const auto& q) {
    const double tp = std::fabs(ay - p[1]) * (ax - q[0]), tq = std::fabs(ay - q[1]) * (ax - p[0]);
    return tp != tq ? tp < tq : p[0] != q[0] ? p[0] > q[0] : p[1] < q[1];
  });
  places->erase(std::unique(places->begin(), places->end()), places->end());
  places->push_back({ex, ey});
}

void TRegionJoiner::All_Places_From(double ax, double ay, std::vector<std::array<double, 2>>* places) const {
  places->clear();
  for (size_t k = 0; k < corners_.size(); ++k)
    if (inRing_[k] && corners_[k].at.x < ax) places->push_back({corners_[k].at.x, corners_[k].at.y});
  auto d = [&](const std::array<double, 2>& p) { return (p[0] - ax) * (p[0] - ax) + (p[1] - ay) * (p[1] - ay); };
  std::sort(places->begin(), places->end(), [&](const auto& p, const auto& q) { return d(p) != d(q) ? d(p) < d(q) : p < q; });
  places->erase(std::unique(places->begin(), places->end()), places->end());
}

bool TRegionJoiner::Try_Bridge(int32_t hole, int32_t holeEnd, double ax, double ay, double px, double py) {
  if (!Clear(ax, ay, px, py)) return false;
  const int32_t to = Pass_At(px, py, ax - px, ay - py);
  if (to < 0) return false;
  // The hole's pass at its corner that the bridge leaves by.
  int32_t from = -1;
  for (int32_t k = hole; k < holeEnd && from < 0; ++k)
    if (X(k) == ax && Y(k) == ay && Takes(k, px - ax, py - ay)) from = k;
  if (from < 0) return false;
  // to -> from ... round the hole ... -> from' -> to' -> what followed to.
  const int32_t after = corners_[size_t(to)].next, before = corners_[size_t(from)].prev;
  const tag_FVECTOR fromAt = corners_[size_t(from)].at, toAt = corners_[size_t(to)].at;
  const int32_t from2 = Add_Corner(fromAt, true), to2 = Add_Corner(toAt, true);
  for (int32_t k = hole; k < holeEnd; ++k) inRing_[size_t(k)] = 1, cornerCells_.Add(Cell(X(k), Y(k)), k);
  corners_[size_t(to)].next = from, corners_[size_t(from)].prev = to;
  corners_[size_t(before)].next = from2, corners_[size_t(from2)].prev = before;
  corners_[size_t(from2)].next = to2, corners_[size_t(to2)].prev = from2;
  corners_[size_t(to2)].next = after, corners_[size_t(after)].prev = to2;
  Add_Side(to, from);
  Add_Side(from2, to2);
  return true;
}

bool TRegionJoiner::Join(tag_DXF_DATA* hole) {
  const int n = hole->vertexCount;
  if (n < 3 || !hole->vertexs) return false;
  // A hole is traced the same way round as its outline. Joined so, the
  // ring would wind twice round the hole: it goes the other way.
  const bool turn = (Twice_Area(hole) > 0) == ccw_;
  const auto H = Paged_At<tag_FVECTORS>{hole->vertexs, n}.Now();
  const int32_t first = int32_t(corners_.size());
  for (int i = 0; i < n; ++i) Add_Corner(*H(turn ? n - 1 - i : i), false);  // copied from the chunk's blocks
  const int32_t end = int32_t(corners_.size());
  int32_t left = first;
  for (int32_t k = first; k < end; ++k) {
    corners_[size_t(k)].next = k + 1 < end ? k + 1 : first;
    corners_[size_t(k)].prev = k > first ? k - 1 : end - 1;
    if (X(k) < X(left) || (X(k) == X(left) && Y(k) < Y(left))) left = k;
  }
  const double ax = X(left), ay = Y(left);
  bool joined = false;
  Places_From(ax, ay, &places_);
  for (const auto& p : places_)
    if ((joined = Try_Bridge(first, end, ax, ay, p[0], p[1]))) break;
  if (!joined) {
    // A place the ray does not show: the ring's corners, nearest first.
    ++fallbacks_;
    All_Places_From(ax, ay, &places_);
    for (const auto& p : places_)
      if ((joined = Try_Bridge(first, end, ax, ay, p[0], p[1]))) break;
  }
  // Its sides as traced (the bridge's corners lie where they did); a hole
  // left alone still stands in the way of later bridges.
  for (int32_t k = first; k < end; ++k) Add_Side(k, k + 1 < end ? k + 1 : first);
  if (joined) joined_.push_back(hole);
  return joined;
}

void TRegionJoiner::Finish(TVexaBase& v) {
  if (joined_.empty()) return;
  tag_OBJECT_DATA* m = v.currentModel;
  int V = 0;
  for (int32_t k = 0;;) {
    ++V;
    k = corners_[size_t(k)].next;
    if (k == 0) break;
  }
  tag_FVECTORS* vs = v.Storage().Alloc_Vertex_Array(V);
  tag_EDGES* es = vs ? v.Storage().Alloc_Edge_Array(V) : nullptr;
  if (!es) {
    // The holes stay outlines of their own.
    v.Storage().Free_Vertex_Array(vs);
    joined_.clear();
    return;
  }
  int i = 0;
  for (int32_t k = 0; i < V; k = corners_[size_t(k)].next, ++i) {
    if (tag_FVECTOR* to = Get_Vertex(vs, i)) *to = corners_[size_t(k)].at;
    if (tag_EDGE* e = Get_Edge(es, i)) e->startVertex = i, e->endVertex = i + 1 < V ? i + 1 : 0;
  }
  v.Storage().Free_Vertexs(outline_);
  v.Storage().Free_Edges(outline_);
  outline_->vertexs = vs, outline_->vertexCount = outline_->vertexSize = V;
  outline_->edges = es, outline_->edgeCount = outline_->edgeSize = V;
  v.View().aka_Set_Surface_Maximums(outline_);
  for (tag_DXF_DATA* h : joined_) m->firstDXF = v.Storage().Free_One_DXF_Data(h, m->firstDXF);
  m->drawDXF = m->firstDXF;
  joined_.clear();
}
}  // namespace

// The outline division's joining by hole marks, in time of the outlines
// rather than of their square: the boxes, sorted by their left edge (whole
// pixel corners, so exactly), show which can lie inside which. As there, the
// innermost outer outline of a nest takes its holes first, each the first
// in that order whose box lies inside its box; a hole that cannot be joined
// stays an outline of its own.
void TExtrude::Join_Bitmap_Holes(std::vector<TBitmapBox>& boxes) {
  TVexaBase& v = *vexa_;
  // Sorted in place: a stable sort's buffer would be as large again.
  std::sort(boxes.begin(), boxes.end(), [](const TBitmapBox& a, const TBitmapBox& b) {
    if (a.minX != b.minX) return a.minX < b.minX;
    return a.minY != b.minY ? a.minY < b.minY : a.order < b.order;
  });
  const size_t n = boxes.size();
  auto open = [&](size_t k) { return boxes[k].outer && !boxes[k].done; };
  size_t holes = 0, joined = 0;
  for (const TBitmapBox& b : boxes) holes += b.outer ? 0 : 1;
  auto shown = std::chrono::steady_clock::now();
  // A region of thousands of holes takes a while, and so do hundreds of
  // thousands of outlines without any: say how far, and let the user stop.
  auto report = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (now - shown <= std::chrono::milliseconds(250)) return;
    shown = now;
    char text[96];
    std::snprintf(text, sizeof text, "Joining Holes: %zu of %zu", joined, holes);
    v.Display_InMsg1(text);
    v.Model().CheckCancelAbort();
  };
  TRegionJoiner joiner;
  // The nest being walked: each outer outline lies inside the one below it.
  // A box can hold only boxes that start left of its right edge.
  std::vector<size_t> nest;
  size_t next = 0;  // where the walk goes on
  for (size_t first = 0; first < n && v.errorCount == 0;) {
    report();
    if (nest.empty()) {
      while (first < n && !open(first)) ++first;
      if (first == n) break;
      nest.push_back(first);
      next = first + 1;
    }
    for (; next < n && boxes[next].minX < boxes[nest.back()].maxX; ++next)
      if (open(next) && Bitmap_Box_Inside(boxes[next], boxes[nest.back()])) nest.push_back(next);
    // The innermost takes its holes one by one, the first in order each time.
    const size_t a = nest.back();
    auto candidate = [&](size_t h) {
      const TBitmapBox& hole = boxes[h];
      return !hole.outer && !hole.done && hole.chunk && Bitmap_Box_Inside(hole, boxes[a]);
    };
    int64_t items = 0;
    for (size_t h = a + 1; h < n && boxes[h].minX < boxes[a].maxX; ++h)
      if (candidate(h)) items += 2 + 2 * int64_t(boxes[h].chunk->vertexCount);
    if (items > 0) {
      joiner.Begin(boxes[a].chunk, boxes[a], items + 2 * int64_t(boxes[a].chunk->vertexCount));
      for (size_t h = a + 1; h < n && boxes[h].minX < boxes[a].maxX && v.errorCount == 0; ++h) {
        TBitmapBox& hole = boxes[h];
        if (!candidate(h) || !joiner.Holds(hole.chunk)) continue;
        if (joiner.Join(hole.chunk)) hole.chunk = nullptr;
        hole.done = true;
        ++joined;
        report();
      }
      joiner.Finish(v);
    }
    boxes[a].done = true;
    // The walk goes on inside the outline below, after this one.
    nest.pop_back();
    next = a + 1;
  }
}
