// Reduced chains checked against the boundaries near them. Each reduced
// segment stands for a piece of the chain's pixel edges and sweeps the
// area between them over from one of the chain's regions to the other. It
// must stay inside those two regions: touch no boundary edge or corner but
// the piece's own, and enclose with the piece no corner of another
// boundary (a region swallowed whole). Reduced segments of two chains
// inside the same regions must not cross either. A chain that fails is
// reduced less: without its nearly straight corners, then to its straight
// runs, which lie on its pixel edges and can cross nothing.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "extrude/bitmap_chain_work.h"

namespace {
int64_t Floor_Div(int64_t a, int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int64_t Gcd(int64_t a, int64_t b) {
  while (b) a %= b, std::swap(a, b);
  return a;
}

// The ends and turns: what straight runs alone leave of a path.
size_t Straight_Count(const TCorner* p, size_t n) {
  size_t turns = 2;
  for (size_t k = 1; k + 1 < n; ++k)
    turns += p[k].x - p[k - 1].x != p[k + 1].x - p[k].x || p[k].y - p[k - 1].y != p[k + 1].y - p[k].y;
  return turns;
}

// The corners and unit edges of the piece of a chain a reduced segment stands for.
class TPiece {
 public:
  TPiece(const TChainWork& w, const TCorner* s, size_t n) : w_(w), s_(s), n_(n) {
    if (n_ <= kFew) return;
    for (size_t k = 0; k < n_; ++k) corners_.push_back(w_.Corner_At(s_[k]));
    for (size_t k = 0; k + 1 < n_; ++k) edges_.push_back(Edge_Key(s_[k], s_[k + 1]));
    std::sort(corners_.begin(), corners_.end());
    std::sort(edges_.begin(), edges_.end());
  }
  bool Has_Corner(TCorner p) const {
    if (n_ > kFew) return std::binary_search(corners_.begin(), corners_.end(), w_.Corner_At(p));
    for (size_t k = 0; k < n_; ++k)
      if (s_[k] == p) return true;
    return false;
  }
  bool Has_Edge(TCorner a, TCorner b) const {
    if (n_ > kFew) return std::binary_search(edges_.begin(), edges_.end(), Edge_Key(a, b));
    for (size_t k = 0; k + 1 < n_; ++k)
      if ((s_[k] == a && s_[k + 1] == b) || (s_[k] == b && s_[k + 1] == a)) return true;
    return false;
  }

 private:
  static constexpr size_t kFew = 16;
  uint64_t Edge_Key(TCorner a, TCorner b) const {
    const TCorner low = a.y < b.y || (a.y == b.y && a.x < b.x) ? a : b;
    return uint64_t(w_.Corner_At(low)) * 2 + (a.y == b.y ? 0 : 1);
  }
  const TChainWork& w_;
  const TCorner* s_;
  size_t n_;
  std::vector<uint64_t> corners_, edges_;
};

// Whether the segment from the piece's first corner to its last touches no
// boundary but the piece's own and encloses with it no boundary corner.
bool Sweep_Clear(const TChainWork& w, const TCorner* s, size_t n) {
  if (n <= 2) return true;
  const TPiece piece(w, s, n);
  const TCorner q0 = s[0], q1 = s[n - 1];
  const int64_t dx = q1.x - q0.x, dy = q1.y - q0.y;
  auto foreignCorner = [&](int64_t x, int64_t y) {
    const TCorner p{int32_t(x), int32_t(y)};
    return (w.corners[w.Corner_At(p)] & kBoundaryCorner) && !piece.Has_Corner(p);
  };
  auto foreignEdge = [&](int64_t x, int64_t y, int d) {
    const TCorner p{int32_t(x), int32_t(y)};
    return w.Boundary_Edge(p, d) && !piece.Has_Edge(p, {p.x + kStepX[d], p.y + kStepY[d]});
  };
  // The corners it passes through, then the edges it crosses between them.
  const int64_t g = Gcd(std::llabs(dx), std::llabs(dy));
  for (int64_t t = 1; t < g; ++t)
    if (foreignCorner(q0.x + t * dx / g, q0.y + t * dy / g)) return false;
  if (dx == 0 || dy == 0) {
    const int d = Step_Direction(q0, q1);
    for (TCorner p = q0; !(p == q1); p = {p.x + kStepX[d], p.y + kStepY[d]})
      if (foreignEdge(p.x, p.y, d)) return false;
  } else {
    for (int64_t x = std::min(q0.x, q1.x) + 1; x < std::max(q0.x, q1.x); ++x) {
      const int64_t num = (x - q0.x) * dy;
      if (num % dx) {
        const int64_t y = q0.y + Floor_Div(dx > 0 ? num : -num, std::llabs(dx));
        if (foreignEdge(x, y, 1)) return false;
      }
    }
    for (int64_t y = std::min(q0.y, q1.y) + 1; y < std::max(q0.y, q1.y); ++y) {
      const int64_t num = (y - q0.y) * dx;
      if (num % dy) {
        const int64_t x = q0.x + Floor_Div(dy > 0 ? num : -num, std::llabs(dy));
        if (foreignEdge(x, y, 0)) return false;
      }
    }
  }
  // Corners strictly inside the piece and the segment, row by row: a point
  // is inside when an odd number of their sides cross the row to its right.
  int minX = q0.x, maxX = q0.x, minY = q0.y, maxY = q0.y;
  for (size_t k = 1; k < n; ++k)
    minX = std::min(minX, s[k].x), maxX = std::max(maxX, s[k].x), minY = std::min(minY, s[k].y), maxY = std::max(maxY, s[k].y);
  if (maxX - minX < 2 || maxY - minY < 2) return true;
  std::vector<std::pair<int32_t, int32_t>> rises;  // the piece's vertical edges: lower row, column
  for (size_t k = 0; k + 1 < n; ++k)
    if (s[k].x == s[k + 1].x) rises.push_back({std::min(s[k].y, s[k + 1].y), s[k].x});
  std::sort(rises.begin(), rises.end());
  std::vector<double> across;
  auto rise = rises.begin();
  for (int32_t y = minY + 1; y < maxY; ++y) {
    across.clear();
    while (rise != rises.end() && rise->first < y) ++rise;
    for (auto r = rise; r != rises.end() && r->first == y; ++r) across.push_back(r->second);
    if ((q0.y > y) != (q1.y > y)) across.push_back(q0.x + double(y - q0.y) * double(dx) / double(dy));
    std::sort(across.begin(), across.end());
    for (size_t i = 0; i + 1 < across.size(); i += 2)
      for (int64_t x = int64_t(std::floor(across[i])) + 1; double(x) < across[i + 1]; ++x)
        if (foreignCorner(x, y)) return false;
  }
  return true;
}

// Whether every reduced segment of the path is clear of the boundaries
// near it, each against the piece of the original it stands for.
bool Reduced_Clear(const TChainWork& w, const TCorner* original, size_t n, const TCorner* cut, size_t m) {
  size_t k = 0;
  for (size_t s = 0; s + 1 < m; ++s) {
    size_t end = k + 1;
    while (end < n && !(original[end] == cut[s + 1])) ++end;
    if (end == n || !Sweep_Clear(w, original + k, end - k + 1)) return false;
    k = end;
  }
  return true;
}

int Orient(TCorner a, TCorner b, TCorner c) {
  const int64_t v = int64_t(b.x - a.x) * (c.y - a.y) - int64_t(b.y - a.y) * (c.x - a.x);
  return (v > 0) - (v < 0);
}

// Whether two segments meet anywhere but at an end they share.
bool Segments_Cross(TCorner p1, TCorner p2, TCorner q1, TCorner q2) {
  const int o1 = Orient(p1, p2, q1), o2 = Orient(p1, p2, q2);
  if (o1 == 0 && o2 == 0) {
    // On one line: they overlap unless they only touch end to end.
    const bool byX = p1.x != p2.x;
    auto along = [byX](TCorner p) { return byX ? p.x : p.y; };
    const int lo = std::max(std::min(along(p1), along(p2)), std::min(along(q1), along(q2)));
    const int hi = std::min(std::max(along(p1), along(p2)), std::max(along(q1), along(q2)));
    return lo < hi;
  }
  if (o1 * o2 > 0 || Orient(q1, q2, p1) * Orient(q1, q2, p2) > 0) return false;
  return !(p1 == q1 || p1 == q2 || p2 == q1 || p2 == q2);
}

// Calls `at` with every pixel of the picture whose closed square the
// segment meets: two segments that meet share one.
template <class At>
void For_Pixels(const TChainWork& w, TCorner a, TCorner b, At at) {
  auto cell = [&](int64_t x, int64_t y) {
    if (x >= 0 && y >= 0 && x < w.W && y < w.H) at(size_t(y) * size_t(w.W) + size_t(x));
  };
  if (a.x == b.x || a.y == b.y) {
    const bool vertical = a.x == b.x;
    const int lo = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x), hi = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
    for (int t = lo - 1; t <= hi; ++t)
      for (int side : {-1, 0}) vertical ? cell(a.x + side, t) : cell(t, a.y + side);
    return;
  }
  if (a.x > b.x) std::swap(a, b);
  const int64_t dx = b.x - a.x, dy = b.y - a.y;
  for (int64_t x = a.x; x < b.x; ++x) {
    // The segment's rows over the column, as fractions of dx.
    const int64_t y0 = int64_t(a.y) * dx + (x - a.x) * dy, y1 = y0 + dy;
    const int64_t lo = std::min(y0, y1), hi = std::max(y0, y1);
    for (int64_t y = -Floor_Div(-lo, dx) - 1; y <= Floor_Div(hi, dx); ++y) cell(x, y);
  }
}
}  // namespace

void TChainWork::Check_Sweeps() {
  for (TCandidate& c : candidates) {
    const TCorner* original = originals.data() + c.original;
    if (Reduced_Clear(*this, original, c.originalCount, reduced.data() + c.reduced, c.reducedCount)) continue;
    // Without its nearly straight corners, when that still reduces it.
    cut.assign(original, original + c.originalCount);
    Reduce_Traced_Path(cut, c.minimum, TReduction::kSteps, c.perimeter);
    c.reduction = TReduction::kStraight;
    if (cut.size() >= Straight_Count(original, c.originalCount) ||
        !Reduced_Clear(*this, original, c.originalCount, cut.data(), cut.size()))
      continue;
    c.reduction = TReduction::kSteps;
    c.reduced = uint32_t(reduced.size());
    c.reducedCount = uint32_t(cut.size());
    reduced.insert(reduced.end(), cut.begin(), cut.end());
  }
}

void TChainWork::Check_Crossings() {
  struct TEntry {
    int32_t next;
    uint32_t candidate, segment;
  };
  std::vector<int32_t> heads(size_t(W) * size_t(H), -1);
  std::vector<TEntry> entries;
  for (uint32_t i = 0; i < candidates.size(); ++i) {
    TCandidate& c = candidates[i];
    if (c.reduction == TReduction::kStraight) continue;
    const TCorner* p = reduced.data() + c.reduced;
    bool crossed = false;
    for (uint32_t s = 0; s + 1 < c.reducedCount && !crossed; ++s)
      For_Pixels(*this, p[s], p[s + 1], [&](size_t pixel) {
        for (int32_t e = heads[pixel]; e >= 0 && !crossed; e = entries[size_t(e)].next) {
          const TEntry& other = entries[size_t(e)];
          const TCandidate& o = candidates[other.candidate];
          if (o.reduction == TReduction::kStraight) continue;
          const TCorner* q = reduced.data() + o.reduced;
          crossed = Segments_Cross(p[s], p[s + 1], q[other.segment], q[other.segment + 1]);
        }
        entries.push_back({heads[pixel], i, s});
        heads[pixel] = int32_t(entries.size() - 1);
      });
    if (crossed) c.reduction = TReduction::kStraight;
  }
}
