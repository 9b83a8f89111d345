// Bevel insets: every ring of an outline's solid moved inwards by its step's
// inset distance along one mitre vector per outline vertex, the ends of open
// lines squared, small loops of self-crossing rings collapsed, and inset caps
// kept as the outline divides them while that division still holds, mended
// where the inset turned some of its triangles over, else triangulated
// afresh. A cap that still does not face as the outline does and cover its
// ring once, or whose ring crosses itself, is noted with its place: the
// Extrude Outlines dialog refuses such a bevel.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "extrude/extrude_build.h"
#include "extrude/tmold.h"
#include "geometry/polygon_chunk.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace {
constexpr double kSame = 1e-12;      // equal coordinates, equal directions
constexpr double kParallel = 0.001;  // parallel slopes; an inset that counts
constexpr double kTiny = 1e-6;       // a ring edge too short for the crossing test

struct P2 {
  double x, y;
};

P2 Unit(double x, double y) {
  const double len = std::sqrt(x * x + y * y);
  return len > 1e-14 ? P2{x / len, y / len} : P2{0, 0};
}

bool Same(double a, double b) { return std::fabs(a - b) < kSame; }

// The slope of the side from a to b; 0 for a vertical side.
double Slope(const P2& a, const P2& b) { return Same(a.x, b.x) ? 0.0 : (b.y - a.y) / (b.x - a.x); }

// The point at unit distance from both sides at p, on their inner side.
P2 Mitre(const P2& P, const P2& p, const P2& N, const P2& nPrev, const P2& nNext) {
  const bool prevV = Same(P.x, p.x), prevH = Same(P.y, p.y);
  const bool nextV = Same(p.x, N.x), nextH = Same(p.y, N.y);
  const double s1 = Slope(P, p), s2 = Slope(p, N);
  if ((prevV && nextV) || (prevH && nextH)) return {p.x + nPrev.x, p.y + nPrev.y};
  if (prevV && nextH) return {p.x + nPrev.x, p.y + nNext.y};
  if (prevH && nextV) return {p.x + nNext.x, p.y + nPrev.y};
  if (prevV) {
    const double mx = p.x + nPrev.x;
    const P2 Q{N.x + nNext.x, N.y + nNext.y};
    return {mx, Q.y - (Q.x - mx) * s2};
  }
  if (prevH) {
    const double my = p.y + nPrev.y;
    const P2 Q{N.x + nNext.x, N.y + nNext.y};
    return {Q.x - (Q.y - my) / s2, my};
  }
  if (nextV) {
    const double mx = p.x + nNext.x;
    const P2 Q{p.x + nPrev.x, p.y + nPrev.y};
    return {mx, Q.y - (Q.x - mx) * s1};
  }
  if (nextH) {
    const double my = p.y + nNext.y;
    const P2 Q{p.x + nPrev.x, p.y + nPrev.y};
    return {Q.x - (Q.y - my) / s1, my};
  }
  if (std::fabs(s1 - s2) < kParallel) return {p.x + nPrev.x, p.y + nPrev.y};
  const P2 A{p.x + nPrev.x, p.y + nPrev.y}, B{N.x + nNext.x, N.y + nNext.y};
  const double mx = (B.y - A.y + A.x * s1 - B.x * s2) / (s1 - s2);
  return {mx, B.y - (B.x - mx) * s2};
}

P2 At(const tag_FVECTOR* v) { return {v->x, v->y}; }

// The unit normal of the side p-q of a faced outline, turned towards the
// centroid c of the face on that side.
P2 Side_Normal(const P2& p, const P2& q, const P2* c) {
  if (!c) {
    const P2 d = Unit(q.x - p.x, q.y - p.y);
    return {-d.y, d.x};
  }
  if (Same(p.x, q.x)) return {c->x > p.x ? 1.0 : -1.0, 0};
  if (Same(p.y, q.y)) return {0, c->y > p.y ? 1.0 : -1.0};
  const P2 d = Unit(q.x - p.x, q.y - p.y);
  P2 n{-d.y, d.x};
  const double lineY = p.y + (c->x - p.x) * (q.y - p.y) / (q.x - p.x);
  if ((c->y > lineY && n.y < 0) || (c->y < lineY && n.y > 0)) n = {-n.x, -n.y};
  return n;
}

// For every vertex of a faced outline: its first two edges in edge order,
// and for every edge the last face that uses it.
struct Faced_Links {
  std::vector<int> firstEdges;  // two per vertex, -1 when missing
  std::vector<int> lastFace;    // per edge, -1 when no face uses it
};

Faced_Links Link_Faced(tag_DXF_DATA* o, int V) {
  Faced_Links links;
  links.firstEdges.assign(size_t(2) * size_t(V), -1);
  links.lastFace.assign(size_t(o->edgeCount > 0 ? o->edgeCount : 0), -1);
  const auto E = Paged_At<tag_EDGES>{o->edges, o->edgeCount}.Now();
  for (int e = 0; e < o->edgeCount; ++e) {
    const tag_EDGE* edge = E(e);
    if (!edge) continue;
    for (int end : {edge->startVertex, edge->endVertex}) {
      if (end < 0 || end >= V) continue;
      int* slot = &links.firstEdges[size_t(2) * size_t(end)];
      if (slot[0] < 0)
        slot[0] = e;
      else if (slot[1] < 0 && slot[0] != e)
        slot[1] = e;
    }
  }
  const auto F = Paged_At<tag_CONNECTS>{o->faces, o->faceCount}.Now();
  for (int f = 0; f < o->faceCount; ++f)
    if (const tag_CONNECT* face = F(f))
      for (int e : face->edges)
        if (e >= 0 && e < o->edgeCount) links.lastFace[size_t(e)] = f;
  return links;
}

// The offset vector at outline vertex i: it moves both neighbouring sides
// inwards by one unit.
P2 Offset_At(TExtrudeBuild& b, int i, const Faced_Links* links) {
  const P2 p = At(b.in[size_t(i)]);
  P2 M = p;
  if (!b.faced) {
    if (b.V < 2) return {0, 0};
    if (i == 0 || i == b.V - 1) {
      const P2 from = At(b.in[size_t(i == 0 ? 0 : b.V - 2)]), to = At(b.in[size_t(i == 0 ? 1 : b.V - 1)]);
      const P2 d = Unit(to.x - from.x, to.y - from.y);
      M = {p.x + b.sign * -d.y, p.y + b.sign * d.x};
    } else {
      const P2 P = At(b.in[size_t(i - 1)]), N = At(b.in[size_t(i + 1)]);
      const P2 d1 = Unit(p.x - P.x, p.y - P.y), d2 = Unit(N.x - p.x, N.y - p.y);
      const P2 nPrev{b.sign * -d1.y, b.sign * d1.x}, nNext{b.sign * -d2.y, b.sign * d2.x};
      M = Mitre(P, p, N, nPrev, nNext);
    }
  } else {
    const int e1 = links->firstEdges[size_t(2) * size_t(i)], e2 = links->firstEdges[size_t(2) * size_t(i) + 1];
    if (e1 < 0 || e2 < 0) return {0, 0};  // a vertex with one side has no inner side
    const auto E = Paged_At<tag_EDGES>{b.outline->edges, b.outline->edgeCount}.Now();
    const auto F = Paged_At<tag_CONNECTS>{b.outline->faces, b.outline->faceCount}.Now();
    auto other = [&](int e) {
      const tag_EDGE* edge = E(e);
      return edge->startVertex == i ? edge->endVertex : edge->startVertex;
    };
    int prevEdge = e1, nextEdge = e2;
    int n1 = other(e1), n2 = other(e2);
    if (n1 < 0 || n1 >= b.V || n2 < 0 || n2 >= b.V) return {0, 0};
    if (i < n1 || (n1 < i && n2 < i && n1 < n2)) std::swap(prevEdge, nextEdge), std::swap(n1, n2);
    auto centroid = [&](int e, P2* c) -> P2* {
      const int f = links->lastFace[size_t(e)];
      const tag_CONNECT* face = f >= 0 ? F(f) : nullptr;
      if (!face) return nullptr;
      double x = 0, y = 0;
      for (int k = 0; k < 3; ++k) {
        const int w = face->verts[k];
        if (w < 0 || w >= b.V) return nullptr;
        x += b.in[size_t(w)]->x, y += b.in[size_t(w)]->y;
      }
      *c = {x / 3, y / 3};
      return c;
    };
    P2 c1, c2;
    const P2 P = At(b.in[size_t(n1)]), N = At(b.in[size_t(n2)]);
    const P2 nPrev = Side_Normal(p, P, centroid(prevEdge, &c1));
    const P2 nNext = Side_Normal(p, N, centroid(nextEdge, &c2));
    M = Mitre(P, p, N, nPrev, nNext);
  }
  const P2 o{M.x - p.x, M.y - p.y};
  return std::isfinite(o.x) && std::isfinite(o.y) ? o : P2{0, 0};
}
}  // namespace

void Find_Side_Sign(TExtrudeBuild& b) {
  b.sign = 1;
  for (int i = 0; i + 2 < b.V; ++i) {
    const P2 p0 = At(b.in[size_t(i)]), p1 = At(b.in[size_t(i + 1)]), p2 = At(b.in[size_t(i + 2)]);
    const P2 u = Unit(p0.x - p1.x, p0.y - p1.y), w = Unit(p2.x - p1.x, p2.y - p1.y);
    if (std::fabs(u.x - w.x) < kSame && std::fabs(u.y - w.y) < kSame) continue;
    b.sign = u.x * w.y - w.x * u.y < 0 ? 1 : -1;
    return;
  }
}

void Inset_Rings(TExtrudeBuild& b) {
  tag_IFF_EXTRUSION* s = b.set;
  Faced_Links links;
  if (b.faced) links = Link_Faced(b.outline, b.V);
  for (int i = 0; i < b.V; ++i) {
    const P2 o = Offset_At(b, i, b.faced ? &links : nullptr);
    const P2 p = At(b.in[size_t(i)]);
    for (int r = 0; r < b.R; ++r) {
      const int k = s->RingStep[r];
      if (k <= 0) continue;
      s->InsetX[k] = p.x + o.x * s->InsetDistance[k];
      s->InsetY[k] = p.y + o.y * s->InsetDistance[k];
      tag_FVECTOR* q = b.Out(r, i);
      q->x = s->InsetX[k];
      q->y = s->InsetY[k];
    }
  }
}

void Square_Line_Ends(TExtrudeBuild& b) {
  if (b.V < 2) return;
  for (int end = 0; end < 2; ++end) {
    const int i = end == 0 ? 0 : b.V - 1, j = end == 0 ? 1 : b.V - 2;
    const P2 a = At(b.in[size_t(i)]), c = At(b.in[size_t(j)]);
    if (Same(a.x, c.x)) {
      for (int r = 0; r < b.R; ++r) b.Out(r, i)->x = b.Out(r, j)->x;
      continue;
    }
    if (Same(a.y, c.y)) {
      for (int r = 0; r < b.R; ++r) b.Out(r, i)->y = b.Out(r, j)->y;
      continue;
    }
    const P2 d = Unit(c.x - a.x, c.y - a.y);
    for (int r = 0; r < b.R; ++r) {
      tag_FVECTOR *s = b.Out(r, i), *t = b.Out(r, j);
      const P2 e = Unit(t->x - s->x, t->y - s->y);
      if (!(std::fabs(e.x - d.x) > kSame && std::fabs(e.y - d.y) > kSame)) continue;
      // The end moves along the line from the outline's end through it, to
      // where the ring's last side runs parallel to the outline's.
      const double g = s->x - a.x, h = s->y - a.y;
      const double den = d.y * g - d.x * h;
      const double y =
          std::fabs(den) > kSame ? (d.y * g * s->y - d.y * h * (s->x - t->x) - d.x * h * t->y) / den : 0.0;
      // A ring end level with the outline's end meets that side's parallel
      // through t; the general form would divide by zero there.
      const double x = std::fabs(h) > kSame ? s->x - (s->y - y) * g / h : t->x + (y - t->y) * d.x / d.y;
      if (std::isfinite(x) && std::isfinite(y)) s->x = x, s->y = y;
    }
  }
}

int TExtrude::Check_Edge() {
  tag_EDGE_CHECK& k = check_;
  const tag_FVECTOR &A = *k.A, &C = *k.C, &D = *k.D;
  const double x1min = k.minX1, x1max = k.maxX1, y1min = k.minY1, y1max = k.maxY1;
  const double x2min = std::min(C.x, D.x), x2max = std::max(C.x, D.x);
  const double y2min = std::min(C.y, D.y), y2max = std::max(C.y, D.y);
  const double ex = k.dx1, ey = k.dy1, gx = C.x - D.x, gy = C.y - D.y;
  double& x = k.crossX;
  double& y = k.crossY;
  x = y = 0;
  if ((x1min < x2min && x1max < x2min) || (x1min > x2max && x1max > x2max) || (y1min < y2min && y1max < y2min) ||
      (y1min > y2max && y1max > y2max))
    return 0;
  auto in = [](double lo, double hi, double value) { return lo <= value && value <= hi; };
  if (ex != 0) {
    if (ey == 0) {
      y = y1min;
      if (gy == 0) {
        x = x1max > x2max ? (x1min + x2max) / 2 : (x1max + x2min) / 2;
        return 1;
      }
      if (gx != 0) {
        x = std::fabs(gy) <= 1e-9 ? C.x : C.x - (C.y - y1min) * gx / gy;
        return x1min < x && x < x1max ? 1 : 0;
      }
      x = x2min;
      return 1;
    }
    if (gx == 0) {
      y = std::fabs(ex) <= 1e-9 ? A.y : A.y - (A.x - x2min) * ey / ex;
      if (in(y2min, y2max, y)) {
        x = x2min;
        return 1;
      }
      x = 0;
      return 0;
    }
    if (gy != 0) {
      if (!(std::fabs(ex / ey - gx / gy) > 1e-12)) return 0;
      const double u = ex * gy - gx * ey;
      y = std::fabs(u) <= 1e-12 ? 0.0 : (ey * gy * (C.x - A.x) - gx * ey * C.y + ex * gy * A.y) / u;
      x = C.x - (C.y - y) * gx / gy;
      return in(x1min, x1max, x) && in(x2min, x2max, x) && in(y1min, y1max, y) && in(y2min, y2max, y) ? 1 : 0;
    }
    x = std::fabs(ey) <= 1e-9 ? A.x : A.x - (A.y - y2min) * ex / ey;
    y = y2min;
    return in(x2min, x2max, x) ? 1 : 0;
  }
  if (gx == 0) {
    x = x1min;
    y = y1max > y2max ? (y1min + y2max) / 2 : (y1max + y2min) / 2;
    return 1;
  }
  if (gy != 0) {
    if (!in(x2min, x2max, x1min)) return 0;
    x = x1min;
    y = std::fabs(gx) <= 1e-9 ? C.y : C.y - (C.x - x1min) * gy / gx;
    return y1min < y && y < y1max ? 1 : 0;
  }
  x = x1min;
  y = y2min;
  return 1;
}

namespace {
// The ring's sides in a grid of their boxes, so that a side meets only the
// sides near it. Cells are about two sides long and only the occupied ones
// are kept: a sorted table of (cell, side) for the sides as they first lay,
// and a map for sides entered again after their ends moved. Entries are only
// added; every candidate is tested on its present box.
class TSideGrid {
public:
  TSideGrid(double x0, double y0, double cell) : x0_(x0), y0_(y0), cell_(cell) {}
  void Add(int side, double xa, double ya, double xb, double yb) {
    const int64_t c0 = Cell(std::min(xa, xb), x0_), c1 = Cell(std::max(xa, xb), x0_);
    const int64_t r0 = Cell(std::min(ya, yb), y0_), r1 = Cell(std::max(ya, yb), y0_);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > 16) {
      wide_.push_back(side);
      return;
    }
    for (int64_t r = r0; r <= r1; ++r)
      for (int64_t c = c0; c <= c1; ++c) {
        if (sealed_)
          later_[Key(c, r)].push_back(side);
        else
          first_.push_back({Key(c, r), side});
      }
  }
  // A side two cells long mostly lies in four of them.
  void Reserve(size_t sides) { first_.reserve(4 * sides); }
  void Seal() {
    Sort_Cells();
    Index_Cells();
    sealed_ = true;
  }
  // Sides after `after` whose cells the box touches, in order, each once.
  void Near(double xmin, double xmax, double ymin, double ymax, int after, std::vector<int>* out,
            std::vector<int>* seen, int stamp) const {
    out->clear();
    auto take = [&](int s) {
      if (s > after && (*seen)[size_t(s)] != stamp) (*seen)[size_t(s)] = stamp, out->push_back(s);
    };
    const int64_t c0 = Cell(xmin, x0_), c1 = Cell(xmax, x0_), r0 = Cell(ymin, y0_), r1 = Cell(ymax, y0_);
    // A box over a great many cells takes every side instead.
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > 4096) {
      for (const auto& e : first_) take(e.second);
      for (const auto& [key, sides] : later_)
        for (int s : sides) take(s);
    } else {
      for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
          const uint64_t key = Key(c, r);
          for (size_t i = First_Of(key); i < first_.size() && first_[i].first == key; ++i) take(first_[i].second);
          if (auto more = later_.find(key); more != later_.end())
            for (int s : more->second) take(s);
        }
    }
    for (int s : wide_) take(s);
    std::sort(out->begin(), out->end());
  }

private:
  int64_t Cell(double v, double origin) const {
    const double c = std::floor((v - origin) / cell_);
    return c > -1e9 && c < 1e9 ? int64_t(c) : 0;
  }
  // The sides were entered in order, so a stable sort by cell alone gives
  // each cell its sides in order: sixteen bits a pass, skipping the digits
  // every cell shares.
  void Sort_Cells() {
    if (first_.size() < 4096) {
      std::sort(first_.begin(), first_.end());
      return;
    }
    std::vector<std::pair<uint64_t, int>> spare(first_.size());
    std::vector<size_t> at(size_t(1) << 16);
    for (int shift = 0; shift < 64; shift += 16) {
      std::fill(at.begin(), at.end(), 0);
      for (const auto& e : first_) ++at[(e.first >> shift) & 0xFFFF];
      if (at[(first_[0].first >> shift) & 0xFFFF] == first_.size()) continue;
      size_t sum = 0;
      for (size_t& x : at) sum += std::exchange(x, sum);
      for (const auto& e : first_) spare[at[(e.first >> shift) & 0xFFFF]++] = e;
      first_.swap(spare);
    }
  }
  // Where each occupied cell's entries start, by open addressing on the
  // cell: a search of the whole table per cell cost more than the tests.
  void Index_Cells() {
    if (first_.size() >= UINT32_MAX) return;
    size_t cells = 0;
    for (size_t i = 0; i < first_.size(); ++i) cells += i == 0 || first_[i].first != first_[i - 1].first;
    size_t size = 16;
    while (size < 2 * cells) size *= 2;
    starts_.assign(size, UINT32_MAX);
    for (size_t i = 0; i < first_.size(); ++i) {
      if (i > 0 && first_[i].first == first_[i - 1].first) continue;
      size_t at = Slot(first_[i].first);
      while (starts_[at] != UINT32_MAX) at = (at + 1) & (size - 1);
      starts_[at] = uint32_t(i);
    }
  }
  // The first entry of the cell, or past the end when it holds none.
  size_t First_Of(uint64_t key) const {
    if (starts_.empty())
      return size_t(std::lower_bound(first_.begin(), first_.end(), std::make_pair(key, INT32_MIN)) - first_.begin());
    for (size_t at = Slot(key);; at = (at + 1) & (starts_.size() - 1)) {
      const uint32_t i = starts_[at];
      if (i == UINT32_MAX) return first_.size();
      if (first_[i].first == key) return i;
    }
  }
  size_t Slot(uint64_t key) const {
    key ^= key >> 31;
    key *= 0x9E3779B97F4A7C15ull;
    return size_t(key >> 32) & (starts_.size() - 1);
  }
  static uint64_t Key(int64_t c, int64_t r) { return uint64_t(uint32_t(int32_t(c))) << 32 | uint32_t(int32_t(r)); }
  double x0_, y0_, cell_;
  bool sealed_ = false;
  std::vector<std::pair<uint64_t, int>> first_;
  std::vector<uint32_t> starts_;
  std::unordered_map<uint64_t, std::vector<int>> later_;
  std::vector<int> wide_;
};

// One ring's crossing cleanup: each side against every later side, in order.
void Clean_Ring(TExtrudeBuild& b, int r) {
  tag_EDGE_CHECK& k = b.engine.Edge_Check_Slots();
  const int start = b.Ring_Edge_Start(r), S = b.S;
  const auto E = Paged_At<tag_EDGES>{b.chunk->edges, b.chunk->edgeCount}.Now();
  const auto V = Paged_At<tag_FVECTORS>{b.chunk->vertexs, b.chunk->vertexCount}.Now();
  auto ends = [&](int side, int* a, int* c) {
    const tag_EDGE* e = E(start + side);
    if (!e || !V(e->startVertex) || !V(e->endVertex)) return false;
    *a = std::min(e->startVertex, e->endVertex);
    *c = std::max(e->startVertex, e->endVertex);
    return true;
  };
  int firstA = -1, firstB = -1;
  if (const tag_EDGE* e0 = E(start)) firstA = e0->startVertex, firstB = e0->endVertex;

  const bool indexed = S >= b.plainCleanupBelow;
  std::vector<int> moved;  // vertices whose sides must be entered again in the grid
  auto moveTo = [&](int w) {
    if (tag_FVECTOR* p = V(w)) {
      p->x = k.crossX, p->y = k.crossY;
      if (indexed) moved.push_back(w);
    }
  };
  // The sides at each ring vertex, as lists threaded through two arrays.
  std::vector<int> firstSide, nextSide;
  auto sidesAt = [&](int local, auto each) {
    for (int k = firstSide[size_t(local)]; k >= 0; k = nextSide[size_t(k)]) each(k / 2);
  };
  std::unique_ptr<TSideGrid> grid;
  if (indexed) {
    firstSide.assign(size_t(b.V), -1);
    nextSide.assign(size_t(2) * size_t(S), -1);
    double x0 = 0, y0 = 0;
    bool any = false;
    std::vector<double> lengths;
    lengths.reserve(size_t(S));
    for (int s = 0; s < S; ++s) {
      int a, c;
      if (!ends(s, &a, &c)) continue;
      for (int end = 0; end < 2; ++end) {
        const int w = end ? c : a;
        const int local = w - r * b.V;
        if (local >= 0 && local < b.V) {
          nextSide[size_t(2 * s + end)] = firstSide[size_t(local)];
          firstSide[size_t(local)] = 2 * s + end;
        }
        const tag_FVECTOR* p = V(w);
        if (!any) x0 = p->x, y0 = p->y, any = true;
        x0 = std::min(x0, p->x), y0 = std::min(y0, p->y);
      }
      const double d = std::hypot(V(c)->x - V(a)->x, V(c)->y - V(a)->y);
      if (std::isfinite(d) && d > 0) lengths.push_back(d);
    }
    // Cells twice as long as the middle side.
    double cell = 1;
    if (!lengths.empty()) {
      std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
      cell = 2 * lengths[lengths.size() / 2];
    }
    grid = std::make_unique<TSideGrid>(std::isfinite(x0) ? x0 : 0, std::isfinite(y0) ? y0 : 0, cell);
    grid->Reserve(size_t(S));
    for (int s = 0; s < S; ++s) {
      int a, c;
      if (ends(s, &a, &c)) grid->Add(s, V(a)->x, V(a)->y, V(c)->x, V(c)->y);
    }
    grid->Seal();
  }
  auto reenter = [&]() {
    for (int w : moved) {
      const int local = w - r * b.V;
      if (local < 0 || local >= b.V) continue;
      sidesAt(local, [&](int s) {
        int a, c;
        if (ends(s, &a, &c)) grid->Add(s, V(a)->x, V(a)->y, V(c)->x, V(c)->y);
      });
    }
    moved.clear();
  };
  std::vector<int> candidates, seen(indexed ? size_t(S) : 0, -1);
  int stamp = 0;

  for (int s1 = 0; s1 + 1 < S; ++s1) {
    int a, bb;
    if (!ends(s1, &a, &bb)) continue;
    tag_FVECTOR *A = V(a), *B = V(bb);
    if (std::fabs(A->x - B->x) < kTiny && std::fabs(A->y - B->y) < kTiny) continue;
    k.a1 = a, k.a2 = bb, k.A = A, k.B = B;
    k.minX1 = std::min(A->x, B->x), k.maxX1 = std::max(A->x, B->x);
    k.minY1 = std::min(A->y, B->y), k.maxY1 = std::max(A->y, B->y);
    k.dx1 = A->x - B->x, k.dy1 = A->y - B->y;
    auto test = [&](int s2) {
      int c, d;
      if (!ends(s2, &c, &d)) return false;
      if (c == a || c == bb || d == a || d == bb || c == d) return false;
      k.b1 = c, k.b2 = d, k.C = V(c), k.D = V(d);
      if (!b.engine.Check_Edge()) return false;
      if (bb < c) {
        if (c - bb < 9)
          for (int w = bb; w < d; ++w) moveTo(w);
      } else {
        moveTo(a);
        moveTo(c);
        if (c == firstA || c == firstB)
          for (int w = c + 1; w < a; ++w) moveTo(w);
      }
      return true;
    };
    if (!indexed) {
      for (int s2 = s1 + 1; s2 < S; ++s2) test(s2);
      continue;
    }
    int from = s1;
    for (;;) {
      grid->Near(k.minX1, k.maxX1, k.minY1, k.maxY1, from, &candidates, &seen, ++stamp);
      bool again = false;
      for (int s2 : candidates) {
        from = s2;
        if (test(s2) && !moved.empty()) {
          reenter();
          again = true;
          break;
        }
      }
      if (!again) break;
    }
  }
}
}  // namespace

namespace {
using Tri = std::array<int, 3>;
constexpr int kMendRounds = 8;             // rings of neighbours taken in about a turned triangle
constexpr size_t kMostMendCorners = 4096;  // corners the ear clipping of one mend may hold

double Turn(const std::vector<P2>& at, int a, int b, int c) {
  return (at[size_t(b)].x - at[size_t(a)].x) * (at[size_t(c)].y - at[size_t(a)].y) -
         (at[size_t(b)].y - at[size_t(a)].y) * (at[size_t(c)].x - at[size_t(a)].x);
}

// A counter-clockwise ring of distinct corners cut ear by ear, every ear
// turning left and holding no other corner of the ring. False when no such
// ear is left.
bool Clip_Ears(const std::vector<P2>& at, std::vector<int> ring, std::vector<Tri>* out) {
  while (ring.size() > 3) {
    bool cut = false;
    const size_t n = ring.size();
    for (size_t i = 0; i < n && !cut; ++i) {
      const int a = ring[(i + n - 1) % n], c = ring[i], d = ring[(i + 1) % n];
      if (!(Turn(at, a, c, d) > kSame)) continue;
      bool empty = true;
      for (int q : ring) {
        if (q == a || q == c || q == d) continue;
        if (Turn(at, a, c, q) >= 0 && Turn(at, c, d, q) >= 0 && Turn(at, d, a, q) >= 0) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out->push_back({a, c, d});
      ring.erase(ring.begin() + std::ptrdiff_t(i));
      cut = true;
    }
    if (!cut) return false;
  }
  if (!(Turn(at, ring[0], ring[1], ring[2]) > kSame)) return false;
  out->push_back({ring[0], ring[1], ring[2]});
  return true;
}

uint64_t Side_Key(int a, int c) { return uint64_t(uint32_t(a)) << 32 | uint32_t(c); }

// The triangles marked cut again from the rings of their sides. False when
// those sides do not make rings of distinct corners that turn left, or a
// ring has no ear to cut.
bool Cut_Again(const std::vector<P2>& at, const std::vector<Tri>& tris, const std::vector<uint8_t>& marked,
               std::vector<Tri>* made) {
  std::unordered_map<uint64_t, int> sides;  // the marked triangles' sides, by their ends in order
  for (size_t t = 0; t < tris.size(); ++t)
    if (marked[t])
      for (int k = 0; k < 3; ++k) sides.emplace(Side_Key(tris[t][size_t(k)], tris[t][size_t((k + 1) % 3)]), 0);
  // A side whose reverse is marked too lies inside; the rest run round.
  std::unordered_map<int, int> next;
  for (const auto& [key, unused] : sides) {
    const int a = int(key >> 32), c = int(uint32_t(key));
    if (sides.count(Side_Key(c, a))) continue;
    if (!next.emplace(a, c).second) return false;  // a corner the rings pass twice
  }
  if (next.size() > kMostMendCorners) return false;
  made->clear();
  std::unordered_map<int, int> left = next;
  while (!left.empty()) {
    std::vector<int> ring;
    int a = left.begin()->first;
    while (true) {
      const auto it = left.find(a);
      if (it == left.end()) break;
      ring.push_back(a);
      a = it->second;
      left.erase(it);
    }
    if (a != ring[0] || ring.size() < 3) return false;
    double area = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
      const P2 &p = at[size_t(ring[i])], &q = at[size_t(ring[(i + 1) % ring.size()])];
      area += p.x * q.y - q.x * p.y;
    }
    // A ring turning right is the inner side of marked triangles round others.
    if (!(area > kSame) || !Clip_Ears(at, ring, made)) return false;
  }
  return true;
}

// Sides shared by two triangles turned to their other diagonal, pass after
// pass, wherever that leaves both turning left and a triangle turned over
// is one of them. True when no triangle is left turned over.
bool Flip_Turned(const std::vector<P2>& at, std::vector<Tri>* tris) {
  auto turned = [&](const Tri& t) { return !(Turn(at, t[0], t[1], t[2]) > kSame); };
  auto key = [](int a, int c) { return Side_Key(std::min(a, c), std::max(a, c)); };
  std::unordered_map<uint64_t, std::array<int, 2>> faces;  // a side's two triangles
  for (size_t t = 0; t < tris->size(); ++t)
    for (int k = 0; k < 3; ++k) {
      auto [it, fresh] = faces.try_emplace(key((*tris)[t][size_t(k)], (*tris)[t][size_t((k + 1) % 3)]), std::array<int, 2>{int(t), -1});
      if (!fresh) it->second[1] = int(t);
    }
  for (int pass = 0; pass < 64; ++pass) {
    bool left = false, flipped = false;
    for (size_t t = 0; t < tris->size(); ++t) {
      if (!turned((*tris)[t])) continue;
      left = true;
      for (int k = 0; k < 3; ++k) {
        const Tri T = (*tris)[t];
        const int a = T[size_t(k)], c = T[size_t((k + 1) % 3)], d = T[size_t((k + 2) % 3)];
        const auto it = faces.find(key(a, c));
        if (it == faces.end() || it->second[1] < 0) continue;  // a side of the ring
        const int u = it->second[0] == int(t) ? it->second[1] : it->second[0];
        const Tri U = (*tris)[size_t(u)];
        int e = -1;
        for (int w : U)
          if (w != a && w != c) e = w;
        // The two triangles a-c-d and c-a-e become d-a-e and e-c-d.
        const Tri one{d, a, e}, two{e, c, d};
        if (e < 0 || turned(one) || turned(two)) continue;
        (*tris)[t] = one, (*tris)[size_t(u)] = two;
        faces.erase(key(a, c));
        faces[key(d, e)] = {int(t), u};
        for (auto [p, q, now] : {std::array<int, 3>{a, e, int(t)}, {e, c, u}, {c, d, u}, {d, a, int(t)}}) {
          std::array<int, 2>& pair = faces[key(p, q)];
          for (int& f : pair)
            if (f == int(t) || f == u) f = now;
        }
        flipped = true;
        break;
      }
    }
    if (!left) return true;
    if (!flipped) return false;
  }
  for (const Tri& t : *tris)
    if (turned(t)) return false;
  return true;
}

// Corners an inset brought to one place (the loop of a crossing ring
// collapsed) become the first of them, as the weld makes them one, and the
// triangles between two of them, gone to a line, are dropped. True when
// any was.
bool Join_Same_Places(const std::vector<P2>& at, std::vector<Tri>* tris) {
  auto same = [&](int a, int c) { return at[size_t(a)].x == at[size_t(c)].x && at[size_t(a)].y == at[size_t(c)].y; };
  bool any = false;
  for (const Tri& t : *tris) any = any || same(t[0], t[1]) || same(t[1], t[2]) || same(t[0], t[2]);
  if (!any) return false;
  std::vector<int> order(at.size()), first(at.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::sort(order.begin(), order.end(), [&](int a, int c) {
    const P2 &p = at[size_t(a)], &q = at[size_t(c)];
    return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : a < c;
  });
  for (size_t k = 0; k < order.size(); ++k)
    first[size_t(order[k])] = k > 0 && same(order[k], order[k - 1]) ? first[size_t(order[k - 1])] : order[k];
  std::vector<Tri> kept;
  kept.reserve(tris->size());
  for (Tri t : *tris) {
    for (int& w : t) w = first[size_t(w)];
    if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) kept.push_back(t);
  }
  tris->swap(kept);
  return true;
}

// The outline's own division moved onto ring r. An inset can turn a thin
// triangle over; the triangles about each such one are then cut again from
// the ring of their sides, ring after ring of neighbours taken in until
// every triangle turns as the outline does. The division then covers the
// inset ring once, as it covered the outline, with the same sides: a ring
// joined to its holes and divided afresh has been seen to drop triangles,
// at a cost that grows much faster than the ring. False when the outline's
// faces cannot be read; `tris` are corners of the outline, and `mended`
// says whether they differ from the outline's faces.
// The ring's corners as the cap's tests see them: mirrored where the
// outline turns clockwise, so that a cap turns left; and twice the area the
// outline's division covers there, the ring's.
struct Cap_Frame {
  std::vector<P2> at;
  double mirror = 1, twiceArea = 0;
};

bool Moved_Division(TExtrudeBuild& b, int r, std::vector<Tri>* tris, bool* mended, Cap_Frame* frame) {
  const tag_DXF_DATA* o = b.outline;
  if (!o->faces || o->faceCount != b.F || b.F <= 0) return false;
  const auto F = Paged_At<tag_CONNECTS>{o->faces, o->faceCount}.Now();
  tris->assign(size_t(b.F), Tri{});
  double area = 0;
  for (int f = 0; f < b.F; ++f) {
    const tag_CONNECT* face = F(f);
    if (!face) return false;
    for (int k = 0; k < 3; ++k) {
      const int w = face->verts[k];
      if (w < 0 || w >= b.V) return false;
      (*tris)[size_t(f)][size_t(k)] = w;
    }
    const Tri& t = (*tris)[size_t(f)];
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) return false;
    const P2 p = At(b.in[size_t(t[0])]), q = At(b.in[size_t(t[1])]), u = At(b.in[size_t(t[2])]);
    area += (q.x - p.x) * (u.y - p.y) - (q.y - p.y) * (u.x - p.x);
  }
  if (!(std::fabs(area) > kSame)) return false;
  // Mirrored where the outline turns clockwise, so that every test is of a left turn.
  const double mirror = area > 0 ? 1 : -1;
  frame->mirror = mirror;
  std::vector<P2>& at = frame->at;
  at.resize(size_t(b.V));
  for (int i = 0; i < b.V; ++i) at[size_t(i)] = {mirror * b.Out(r, i)->x, b.Out(r, i)->y};
  frame->twiceArea = 0;
  for (const Tri& t : *tris) frame->twiceArea += Turn(at, t[0], t[1], t[2]);
  auto turned = [&](const Tri& t) { return !(Turn(at, t[0], t[1], t[2]) > kSame); };
  if (Join_Same_Places(at, tris)) *mended = true;
  if (tris->empty()) return false;
  std::vector<uint8_t> marked(tris->size(), 0);
  bool any = false;
  for (size_t t = 0; t < tris->size(); ++t) any |= (marked[t] = turned((*tris)[t]) ? 1 : 0) != 0;
  if (!any) return true;
  // A sliver turned over by the inset mostly comes right when a side it
  // shares is turned to the other diagonal of the two triangles; what is
  // left turned is cut again below.
  {
    std::vector<Tri> flipped = *tris;
    const bool right = Flip_Turned(at, &flipped);
    if (flipped != *tris) tris->swap(flipped), *mended = true;
    if (right) return true;
    for (size_t t = 0; t < tris->size(); ++t) marked[t] = turned((*tris)[t]) ? 1 : 0;
  }
  // Which triangles lie at each corner, to take in neighbours.
  std::vector<std::vector<int>> at_corner(size_t(b.V));
  for (size_t t = 0; t < tris->size(); ++t)
    for (int w : (*tris)[t]) at_corner[size_t(w)].push_back(int(t));
  std::vector<Tri> made;
  for (int round = 0; round < kMendRounds; ++round) {
    std::vector<uint8_t> grown = marked;
    for (size_t t = 0; t < tris->size(); ++t)
      if (marked[t])
        for (int w : (*tris)[t])
          for (int u : at_corner[size_t(w)]) grown[size_t(u)] = 1;
    if (grown == marked) break;
    marked.swap(grown);
    if (!Cut_Again(at, *tris, marked, &made)) continue;
    std::vector<Tri> kept;
    kept.reserve(tris->size());
    for (size_t t = 0; t < tris->size(); ++t)
      if (!marked[t]) kept.push_back((*tris)[t]);
    kept.insert(kept.end(), made.begin(), made.end());
    tris->swap(kept);
    *mended = true;
    return true;
  }
  // The inset turned the ring itself over there (a spur narrower than the
  // bevel at a sharp corner): the division stays as it was moved, folded
  // with the ring but closed, where one made afresh left the place open.
  return true;
}

// Whether a cap of `tris` faces as the outline does (with `ownTurn` as its
// own triangles mostly do) and covers the ring once where its sides do not
// cross: no triangle turned over, and together the area of the ring. Where
// not, `place` gets the middle of a turned triangle, or the ring's first
// corner.
bool Cap_Holds(const Cap_Frame& f, const std::vector<Tri>& tris, bool ownTurn, P2* place) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (const P2& p : f.at) lo = std::min({lo, p.x, p.y}), hi = std::max({hi, p.x, p.y});
  const double size = hi > lo ? hi - lo : 1, near = 1e-9 * size * size;
  // A division made afresh may turn the other way as a whole: the solid's
  // alignment turns it.
  double sense = 1;
  if (ownTurn) {
    double sum = 0;
    for (const Tri& t : tris) sum += Turn(f.at, t[0], t[1], t[2]);
    sense = sum < 0 ? -1 : 1;
  }
  double twice = 0;
  for (const Tri& t : tris) {
    const double turn = sense * Turn(f.at, t[0], t[1], t[2]);
    if (turn < -near) {
      const P2 &a = f.at[size_t(t[0])], &c = f.at[size_t(t[1])], &d = f.at[size_t(t[2])];
      *place = {f.mirror * (a.x + c.x + d.x) / 3, (a.y + c.y + d.y) / 3};
      return false;
    }
    twice += turn;
  }
  if (std::fabs(twice - f.twiceArea) <= near * double(tris.size() + 1)) return true;
  *place = {f.mirror * f.at[0].x, f.at[0].y};
  return false;
}

// Whether two sides of ring r cross, other than at a corner they share or
// a place where they meet: a cap covers such a ring twice there, `place`.
bool Ring_Crosses(TExtrudeBuild& b, int r, P2* place) {
  const int start = b.Ring_Edge_Start(r), S = b.S;
  const auto E = Paged_At<tag_EDGES>{b.chunk->edges, b.chunk->edgeCount}.Now();
  const auto V = Paged_At<tag_FVECTORS>{b.chunk->vertexs, b.chunk->vertexCount}.Now();
  std::vector<std::array<P2, 2>> sides(size_t(std::max(S, 0)));
  std::vector<uint8_t> usable(sides.size(), 0);
  double lo = HUGE_VAL, hi = -HUGE_VAL, length = 0;
  for (int s = 0; s < S; ++s) {
    const tag_EDGE* e = E(start + s);
    const tag_FVECTOR *p = e ? V(e->startVertex) : nullptr, *q = e ? V(e->endVertex) : nullptr;
    if (!p || !q) continue;
    sides[size_t(s)] = {P2{p->x, p->y}, P2{q->x, q->y}};
    usable[size_t(s)] = 1;
    lo = std::min({lo, p->x, p->y}), hi = std::max({hi, p->x, p->y});
    length += std::hypot(q->x - p->x, q->y - p->y);
  }
  if (!(hi > lo)) return false;
  const double near = 1e-9 * (hi - lo) * (hi - lo);
  TSideGrid grid(lo, lo, std::max(2 * length / std::max(S, 1), 1e-9 * (hi - lo)));
  grid.Reserve(sides.size());
  for (int s = 0; s < S; ++s)
    if (usable[size_t(s)]) grid.Add(s, sides[size_t(s)][0].x, sides[size_t(s)][0].y, sides[size_t(s)][1].x, sides[size_t(s)][1].y);
  grid.Seal();
  auto turn = [](const P2& o, const P2& a, const P2& c) { return (a.x - o.x) * (c.y - o.y) - (a.y - o.y) * (c.x - o.x); };
  auto side = [&](double x) { return x > near ? 1 : x < -near ? -1 : 0; };
  std::vector<int> near_sides, seen(sides.size(), -1);
  for (int s = 0; s < S; ++s) {
    if (!usable[size_t(s)]) continue;
    const P2 &a = sides[size_t(s)][0], &c = sides[size_t(s)][1];
    grid.Near(std::min(a.x, c.x), std::max(a.x, c.x), std::min(a.y, c.y), std::max(a.y, c.y), s, &near_sides, &seen, s);
    for (int o : near_sides) {
      const P2 &d = sides[size_t(o)][0], &g = sides[size_t(o)][1];
      const int s1 = side(turn(a, c, d)), s2 = side(turn(a, c, g)), s3 = side(turn(d, g, a)), s4 = side(turn(d, g, c));
      if (s1 * s2 >= 0 || s3 * s4 >= 0) continue;  // apart, meeting or touching
      const double t = turn(d, g, a) / (turn(d, g, a) - turn(d, g, c));
      *place = {a.x + t * (c.x - a.x), a.y + t * (c.y - a.y)};
      return true;
    }
  }
  return false;
}

// The cap of ring r made of the triangles given, in a chunk of its own as a
// division made afresh is; the cap's faces in the chunk and its edges that
// are no side of the ring are blanked.
void Mended_Cap(TExtrudeBuild& b, int r, int firstEdge, int firstFace, const std::vector<Tri>& tris, tag_DXF_DATA* t) {
  TVexaBase& v = b.v;
  tag_DXF_DATA* c = b.chunk;
  std::unordered_map<uint64_t, int> edgeOf;
  std::vector<std::array<int, 2>> edges;
  std::vector<Tri> faceEdges(tris.size());
  for (size_t f = 0; f < tris.size(); ++f)
    for (int k = 0; k < 3; ++k) {
      const int a = tris[f][size_t(k)], d = tris[f][size_t((k + 1) % 3)];
      const auto [it, added] = edgeOf.emplace(Side_Key(std::min(a, d), std::max(a, d)), int(edges.size()));
      if (added) edges.push_back({a, d});
      faceEdges[f][size_t(k)] = it->second;
    }
  t->vertexCount = b.V, t->edgeCount = int(edges.size()), t->faceCount = int(tris.size());
  v.Storage().Alloc_Vertexs(t);
  if (v.errorCount == 0) v.Storage().Alloc_Edges(t);
  if (v.errorCount == 0) v.Storage().Alloc_Connects(t);
  if (v.errorCount || !t->vertexs || !t->edges || !t->faces) return;
  for (int i = 0; i < b.V; ++i) {
    tag_FVECTOR* to = Get_Vertex(t->vertexs, i);
    const tag_FVECTOR* from = b.Out(r, i);
    to->x = from->x, to->y = from->y, to->z = from->z;
  }
  for (size_t e = 0; e < edges.size(); ++e) {
    tag_EDGE* to = Get_Edge(t->edges, int(e));
    to->startVertex = edges[e][0], to->endVertex = edges[e][1];
  }
  for (size_t f = 0; f < tris.size(); ++f) {
    tag_CONNECT* to = Get_Connect(t->faces, int(f));
    for (int k = 0; k < 3; ++k) to->verts[k] = tris[f][size_t(k)], to->edges[k] = faceEdges[f][size_t(k)];
  }
  const auto CE = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  const auto CF = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  for (int e = b.S; e < b.E; ++e)
    if (tag_EDGE* old = CE(firstEdge + e)) old->startVertex = old->endVertex = 0;
  for (int f = 0; f < b.F; ++f)
    if (tag_CONNECT* old = CF(firstFace + f)) old->edges[0] = old->edges[1] = old->edges[2] = 0;
}
// Ring r's cap divided afresh, in a chunk of its own: the ring polygon
// with its own sides; the old cap's inner edges and faces in the chunk are
// blanked. False when no face came of it.
bool Fresh_Cap(TExtrudeBuild& b, int ring, int firstEdge, int firstFace, tag_DXF_DATA* out) {
  TVexaBase& v = b.v;
  tag_DXF_DATA& t = *out;
  const int V = b.V, E = b.E, F = b.F;
  const auto CE = Paged_At<tag_EDGES>{b.chunk->edges, b.chunk->edgeCount}.Now();
  const auto CF = Paged_At<tag_CONNECTS>{b.chunk->faces, b.chunk->faceCount}.Now();
  t.vertexCount = V;
  v.Storage().Alloc_Vertexs(&t);
  TDivideSize size;
  size.Add(V);
  if (!t.vertexs || !Alloc_Divided_Chunk(v, &t, size)) return false;
  for (int i = 0; i < V; ++i) {
    tag_FVECTOR* to = Get_Vertex(t.vertexs, i);
    const tag_FVECTOR* from = b.Out(ring, i);
    to->x = from->x, to->y = from->y, to->z = from->z;
  }
  const int base = ring * V;
  for (int e = 0; e < E; ++e) {
    tag_EDGE* from = CE(firstEdge + e);
    if (!from) continue;
    if (e < V) {
      if (tag_EDGE* to = Get_Edge(t.edges, e))
        to->startVertex = from->startVertex - base, to->endVertex = from->endVertex - base;
    } else {
      from->startVertex = from->endVertex = 0;
    }
  }
  for (int f = 0; f < F; ++f)
    if (tag_CONNECT* old = CF(firstFace + f)) old->edges[0] = old->edges[1] = old->edges[2] = 0;
  // A ring whose sides run corner to corner in order is one simple polygon:
  // the divider's n log n road takes it. Loops (holes joined across a bridge)
  // keep the side-following road, whose cost grows much faster.
  bool inOrder = true;
  for (int e = 0; e < V && inOrder; ++e) {
    const tag_EDGE* side = Get_Edge(t.edges, e);
    inOrder = side && side->startVertex == e && side->endVertex == (e + 1) % V;
  }
  {
    TPolygonDivider divider(v, &t, size.largest, -1, [&](int i) {
      const tag_FVECTOR* p = Get_Vertex(t.vertexs, i);
      return tag_POYNT{p->x, p->y, p->z};
    });
    if (divider.Ready()) {
      tag_LW_COMMON& polygon = divider.Polygon();
      polygon.pointCount = V;
      for (int i = 0; i < V; ++i) polygon.points[i] = uint32_t(i);
      if (inOrder)
        divider.Divide();
      else
        divider.Divide_Loops();
      divider.Finish();
    }
  }
  Settle_Lone_Triangles(v, &t);
  return t.faces && t.faceCount > 0;
}

// A cap chunk's faces as corners of the ring.
std::vector<Tri> Faces_Of(const tag_DXF_DATA& t) {
  std::vector<Tri> tris;
  for (int f = 0; t.faces && f < t.faceCount; ++f)
    if (const tag_CONNECT* face = Get_Connect(t.faces, f)) tris.push_back({face->verts[0], face->verts[1], face->verts[2]});
  return tris;
}

void Free_Cap(TVexaBase& v, tag_DXF_DATA* t) {
  v.Storage().Free_Vertexs(t);
  v.Storage().Free_Edges(t);
  v.Storage().Free_Connects(t);
  *t = tag_DXF_DATA{};
}
}  // namespace

void Find_Swept_Bands(TExtrudeBuild& b) {
  const tag_IFF_EXTRUSION* s = b.set;
  if (!b.faced || b.R < 2 || b.foldRing >= 0 || !b.outline->edges) return;
  const auto OE = Paged_At<tag_EDGES>{b.outline->edges, b.outline->edgeCount}.Now();
  auto width = [&](int r) { return s->RingStep[r] > 0 ? s->InsetDistance[s->RingStep[r]] : 0.0; };
  auto side = [&](int e, int* a, int* c) {
    const tag_EDGE* oe = OE(e);
    if (!oe || oe->startVertex < 0 || oe->startVertex >= b.V || oe->endVertex < 0 || oe->endVertex >= b.V) return false;
    *a = oe->startVertex, *c = oe->endVertex;
    return true;
  };
  // The outline's turn: its inner side is on the left of every side when
  // its sides enclose a positive area.
  double area = 0;
  for (int e = 0, a, c; e < b.S; ++e)
    if (side(e, &a, &c)) area += b.in[size_t(a)]->x * b.in[size_t(c)]->y - b.in[size_t(c)]->x * b.in[size_t(a)]->y;
  const double turn = area > 0 ? 1 : -1;
  auto twice = [](const P2& p, const P2& q, const P2& r) { return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y); };
  // Each band between a ring and the next one away from the base.
  for (int g = 0; g + 1 < b.R; ++g) {
    const int near = g < b.L ? g + 1 : g, far = g < b.L ? g : g + 1;
    const double w = width(far) - width(near);
    if (!(std::fabs(w) > kParallel)) continue;
    const double inward = turn * (w > 0 ? 1 : -1);
    for (int e = 0, a, c; e < b.S; ++e) {
      if (!side(e, &a, &c)) continue;
      const P2 pa = At(b.Out(near, a)), pc = At(b.Out(near, c)), qa = At(b.Out(far, a)), qc = At(b.Out(far, c));
      const P2 tri[2][3] = {{pa, pc, qc}, {pa, qc, qa}};
      for (const auto& t : tri) {
        const double signedTwice = inward * twice(t[0], t[1], t[2]);
        if (signedTwice >= 0) continue;
        double longest = 0;
        for (int k = 0; k < 3; ++k)
          longest = std::max(longest, std::hypot(t[(k + 1) % 3].x - t[k].x, t[(k + 1) % 3].y - t[k].y));
        // Turned over by less than the step's width is the bevel's own
        // corner among pixel steps; deeper, the ring was swept across.
        if (!(-signedTwice > std::fabs(w) * longest)) continue;
        b.foldRing = far > b.L ? b.R - 1 : 0;
        b.foldX = t[2].x, b.foldY = t[2].y;
        b.foldSwept = true;
        return;
      }
    }
  }
}

void Clean_Ring_Crossings(TExtrudeBuild& b) {
  if (!b.chunk->edges || !b.chunk->vertexs) return;
  for (int r = 0; r < b.R; ++r) Clean_Ring(b, r);
}

void Inset_Caps(TExtrudeBuild& b) {
  TVexaBase& v = b.v;
  tag_IFF_EXTRUSION* s = b.set;
  tag_DXF_DATA* c = b.chunk;
  const int n = b.n;
  if (b.F < 3 || b.V < 3) return;
  const bool top = s->UpperFaces == 1 && b.U > 0 && std::fabs(s->InsetDistance[b.U]) > kParallel;
  const bool bottom = s->LowerFaces == 1 && b.L > 0 && std::fabs(s->InsetDistance[n + b.L]) > kParallel;
  if (!top && !bottom) return;
  tag_DXF_DATA caps[2] = {};  // bottom, top: chunks of no list
  auto cap = [&](tag_DXF_DATA& t, int ring, int firstEdge, int firstFace) {
    bool mended = false;
    std::vector<Tri> tris;
    Cap_Frame frame;
    P2 fold{0, 0};
    auto folded = [&] {
      if (b.foldRing < 0) b.foldRing = ring, b.foldX = fold.x, b.foldY = fold.y;
    };
    if (!Moved_Division(b, ring, &tris, &mended, &frame)) {
      Fresh_Cap(b, ring, firstEdge, firstFace, &t);
      return;
    }
    const bool holds = Cap_Holds(frame, tris, false, &fold);
    // A ring whose sides cross has no cap that covers it once.
    const bool crosses = (b.checkCaps || !holds) && Ring_Crosses(b, ring, &fold);
    if (holds || crosses) {
      if (crosses) folded();
      if (mended) Mended_Cap(b, ring, firstEdge, firstFace, tris, &t);
      return;
    }
    // The mend left triangles turned over on a ring that does not cross:
    // divided afresh it takes a cap that holds, or keeps the moved one,
    // folded but closed.
    if (Fresh_Cap(b, ring, firstEdge, firstFace, &t) && Cap_Holds(frame, Faces_Of(t), true, &fold)) return;
    Free_Cap(v, &t);
    folded();
    Mended_Cap(b, ring, firstEdge, firstFace, tris, &t);
  };
  if (bottom) cap(caps[0], 0, 0, 0);
  if (top && v.errorCount == 0) cap(caps[1], b.R - 1, b.Ring_Edge_Start(b.R - 1), b.bottomFaces);

  // The caps join the chunk, the top first; their vertices are copies of
  // the ring's and the weld joins them.
  for (int which : {1, 0}) {
    tag_DXF_DATA& t = caps[which];
    if (v.errorCount || !t.vertexs || !t.edges || !t.faces || t.faceCount <= 0) continue;
    const int nv = c->vertexCount + t.vertexCount, ne = c->edgeCount + t.edgeCount, nf = c->faceCount + t.faceCount;
    tag_FVECTORS* vs = v.Storage().Alloc_Vertex_Array(nv);
    tag_EDGES* es = vs ? v.Storage().Alloc_Edge_Array(ne) : nullptr;
    tag_CONNECTS* fs = es ? v.Storage().Alloc_Connect_Array(nf) : nullptr;
    if (!fs) {
      v.Storage().Free_Vertex_Array(vs);
      v.Storage().Free_Edge_Array(es);
      break;
    }
    for (int e = 0; e < t.edgeCount; ++e)
      if (tag_EDGE* edge = Get_Edge(t.edges, e))
        edge->startVertex += c->vertexCount, edge->endVertex += c->vertexCount;
    for (int f = 0; f < t.faceCount; ++f)
      if (tag_CONNECT* face = Get_Connect(t.faces, f)) {
        for (int k = 0; k < 3; ++k) face->edges[k] += c->edgeCount, face->verts[k] += c->vertexCount;
        if (face->quadMate) face->quadMate += c->faceCount;
        face->extrudePart = which == 1 ? 0 : 5;
      }
    v.Storage().Do_PET_memcpy(0, c->vertexCount, 0, 0, vs, c->vertexs);
    v.Storage().Do_PET_memcpy(0, t.vertexCount, c->vertexCount, 0, vs, t.vertexs);
    v.Storage().Do_PET_memcpy(1, c->edgeCount, 0, 0, es, c->edges);
    v.Storage().Do_PET_memcpy(1, t.edgeCount, c->edgeCount, 0, es, t.edges);
    v.Storage().Do_PET_memcpy(2, c->faceCount, 0, 0, fs, c->faces);
    v.Storage().Do_PET_memcpy(2, t.faceCount, c->faceCount, 0, fs, t.faces);
    v.Storage().Free_Vertexs(c);
    v.Storage().Free_Edges(c);
    v.Storage().Free_Connects(c);
    c->vertexs = vs, c->vertexCount = c->vertexSize = nv;
    c->edges = es, c->edgeCount = c->edgeSize = ne;
    c->faces = fs, c->faceCount = c->faceSize = nf;
  }
  for (tag_DXF_DATA& t : caps) {
    v.Storage().Free_Vertexs(&t);
    v.Storage().Free_Edges(&t);
    v.Storage().Free_Connects(&t);
  }
  // The vertex table pointed into the old array.
  b.out.clear();
}
