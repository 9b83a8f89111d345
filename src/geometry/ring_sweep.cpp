// Triangulation by a sweep: corners are visited from top to bottom (equal
// heights left to right, equal places by position), the sweep adds the
// diagonals that remove every split and merge corner, and each of the
// pieces so made, monotone in y, is triangulated with one stack.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory_resource>
#include <set>
#include <utility>

#include "geometry/ring_triangulate.h"

namespace vexa_ring {

double Twice_Area(const Ring& ring) {
  // About the first corner, so that far-off coordinates keep their digits.
  double sum = 0;
  const double x0 = ring.n ? ring.x[0] : 0, y0 = ring.n ? ring.y[0] : 0;
  for (int i = 1; i + 1 < ring.n; ++i)
    sum += (ring.x[i] - x0) * (ring.y[i + 1] - y0) - (ring.x[i + 1] - x0) * (ring.y[i] - y0);
  return sum;
}

namespace {

enum Kind : uint8_t { kStart, kEnd, kSplit, kMerge, kLeftChain, kRightChain };

class Sweep {
 public:
  explicit Sweep(const Ring& ring) : r_(ring), n_(ring.n) {}

  bool Run(std::vector<int32_t>* triangles);

 private:
  int Next(int i) const { return i + 1 < n_ ? i + 1 : 0; }
  int Prev(int i) const { return i ? i - 1 : n_ - 1; }
  // a comes before b in the sweep.
  bool Before(int a, int b) const { return Before(r_.At(a), r_.At(b)); }
  static bool Before(const Corner& a, const Corner& b) {
    if (a.y != b.y) return a.y > b.y;
    if (a.x != b.x) return a.x < b.x;
    return a.id < b.id;
  }
  // The edges that have the inside to their right are kept, left to right,
  // each with its upper and lower corner, so that comparing two reads only
  // the tree's own nodes. A key whose lower corner has no position stands for
  // its upper corner when one is looked up.
  struct Edge {
    Corner a, b;
  };
  // On the edge's line counts as right of it: a corner of a bridge lies on
  // its other side's edge, outside the inside that edge bounds.
  static bool Left_Of(const Edge& e, const Corner& v) { return vexa_ring::Orient(e.a, e.b, v) > 0; }
  struct Less {
    bool operator()(const Edge& p, const Edge& q) const {
      if (p.b.id < 0) return !Left_Of(q, p.a);
      if (q.b.id < 0) return Left_Of(p, q.a);
      if (p.a.id == q.a.id) return false;
      double o;
      if (Before(p.a, q.a)) {
        if ((o = vexa_ring::Orient(p.a, p.b, q.a)) != 0) return o > 0;
        if ((o = vexa_ring::Orient(p.a, p.b, q.b)) != 0) return o > 0;
      } else {
        if ((o = vexa_ring::Orient(q.a, q.b, p.a)) != 0) return o < 0;
        if ((o = vexa_ring::Orient(q.a, q.b, p.b)) != 0) return o < 0;
      }
      return p.a.id < q.a.id;
    }
  };
  bool Classify();
  bool Diagonals();
  bool Pieces(std::vector<int32_t>* triangles);
  bool Triangulate_Piece(const std::vector<int>& piece, std::vector<int32_t>* triangles);
  bool Check(const std::vector<int32_t>& triangles) const;

  const Ring& r_;
  const int n_;
  std::vector<Kind> kind_;
  std::vector<int> order_;
  std::vector<std::pair<int, int>> diagonals_;
  std::vector<int> sorted_, stack_;  // one piece's corners in sweep order, and the stack
  std::vector<uint8_t> onLeft_;
};

bool Sweep::Classify() {
  kind_.resize(static_cast<size_t>(n_));
  for (int v = 0; v < n_; ++v) {
    const int p = Prev(v), q = Next(v);
    const bool pBelow = Before(v, p), qBelow = Before(v, q);
    const double turn = r_.Orient(p, v, q);
    if (pBelow == qBelow) {
      // A corner that folds straight back: inside on neither side or both.
      if (turn == 0) return false;
      kind_[size_t(v)] = pBelow ? (turn > 0 ? kStart : kSplit) : (turn > 0 ? kEnd : kMerge);
    } else {
      kind_[size_t(v)] = pBelow ? kRightChain : kLeftChain;
    }
  }
  // Sorted with their coordinates beside them: no look-up per comparison.
  struct Key {
    double y, x;
    int i;
  };
  std::vector<Key> keys(static_cast<size_t>(n_));
  for (int i = 0; i < n_; ++i) keys[size_t(i)] = {r_.y[i], r_.x[i], i};
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.y != b.y) return a.y > b.y;
    if (a.x != b.x) return a.x < b.x;
    return a.i < b.i;
  });
  order_.resize(static_cast<size_t>(n_));
  for (int i = 0; i < n_; ++i) order_[size_t(i)] = keys[size_t(i)].i;
  return true;
}

bool Sweep::Diagonals() {
  std::pmr::unsynchronized_pool_resource pool;
  using Status = std::pmr::set<Edge, Less>;
  Status status(&pool);
  std::vector<Status::iterator> where(static_cast<size_t>(n_));
  std::vector<uint8_t> held(size_t(n_), 0);
  std::vector<int> helper(size_t(n_), -1);
  auto insert = [&](int e) {
    auto [it, added] = status.insert({r_.At(e), r_.At(Next(e))});
    if (!added) return false;
    where[size_t(e)] = it;
    held[size_t(e)] = 1;
    helper[size_t(e)] = e;
    return true;
  };
  auto erase = [&](int e) {
    if (!held[size_t(e)]) return false;
    status.erase(where[size_t(e)]);
    held[size_t(e)] = 0;
    return true;
  };
  auto leftOf = [&](int v) {
    auto it = status.lower_bound({r_.At(v), {0, 0, -1}});
    return it == status.begin() ? -1 : std::prev(it)->a.id;
  };
  auto joinMerge = [&](int v, int e) {
    const int h = helper[size_t(e)];
    if (kind_[size_t(h)] == kMerge) diagonals_.emplace_back(v, h);
  };
  for (int v : order_) {
    const int p = Prev(v);
    switch (kind_[size_t(v)]) {
      case kStart:
        if (!insert(v)) return false;
        break;
      case kEnd:
        if (!held[size_t(p)]) return false;
        joinMerge(v, p);
        erase(p);
        break;
      case kSplit: {
        const int j = leftOf(v);
        if (j < 0) return false;
        diagonals_.emplace_back(v, helper[size_t(j)]);
        helper[size_t(j)] = v;
        if (!insert(v)) return false;
        break;
      }
      case kMerge: {
        if (!held[size_t(p)]) return false;
        joinMerge(v, p);
        erase(p);
        const int j = leftOf(v);
        if (j < 0) return false;
        joinMerge(v, j);
        helper[size_t(j)] = v;
        break;
      }
      case kLeftChain:
        if (!held[size_t(p)]) return false;
        joinMerge(v, p);
        erase(p);
        if (!insert(v)) return false;
        break;
      case kRightChain: {
        const int j = leftOf(v);
        if (j < 0) return false;
        joinMerge(v, j);
        helper[size_t(j)] = v;
        break;
      }
    }
  }
  return status.empty();
}

bool Sweep::Pieces(std::vector<int32_t>* triangles) {
  // Each corner's diagonals, counter-clockwise from its outgoing side.
  std::vector<int> start(size_t(n_) + 1, 0);
  for (auto& [a, b] : diagonals_) {
    if (a == b) return false;
    if (a > b) std::swap(a, b);
  }
  std::sort(diagonals_.begin(), diagonals_.end());
  diagonals_.erase(std::unique(diagonals_.begin(), diagonals_.end()), diagonals_.end());
  for (const auto& [a, b] : diagonals_) ++start[size_t(a) + 1], ++start[size_t(b) + 1];
  for (int i = 0; i < n_; ++i) start[size_t(i) + 1] += start[size_t(i)];
  std::vector<int> to(size_t(start[size_t(n_)]));
  {
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& [a, b] : diagonals_) to[size_t(fill[size_t(a)]++)] = b, to[size_t(fill[size_t(b)]++)] = a;
  }
  std::vector<std::pair<double, int>> around;
  for (int v = 0; v < n_; ++v) {
    const int s = start[size_t(v)], e = start[size_t(v) + 1];
    if (e - s < 2) continue;
    const int q = Next(v);
    const double ox = r_.x[q] - r_.x[v], oy = r_.y[q] - r_.y[v];
    around.clear();
    for (int i = s; i < e; ++i) {
      const int w = to[size_t(i)];
      const double dx = r_.x[w] - r_.x[v], dy = r_.y[w] - r_.y[v];
      const double a = std::atan2(ox * dy - oy * dx, ox * dx + oy * dy);
      around.emplace_back(a < 0 ? a + 2 * 3.14159265358979323846 : a, w);
    }
    std::sort(around.begin(), around.end());
    for (int i = s; i < e; ++i) to[size_t(i)] = around[size_t(i - s)].second;
  }

  // Half-edges: the side from corner v is v; diagonal slot k is n + k. The
  // piece on the left of an arriving half-edge goes on along the half-edge
  // just clockwise of it.
  std::vector<uint8_t> walked(size_t(n_) + to.size(), 0);
  std::vector<int> piece;
  auto head = [&](int h) { return h < n_ ? Next(h) : to[size_t(h - n_)]; };
  auto slotOf = [&](int v, int target) {
    for (int k = start[size_t(v)]; k < start[size_t(v) + 1]; ++k)
      if (to[size_t(k)] == target) return k;
    return -1;
  };
  std::vector<int> tail(to.size());
  for (int v = 0; v < n_; ++v)
    for (int k = start[size_t(v)]; k < start[size_t(v) + 1]; ++k) tail[size_t(k)] = v;
  const int64_t halfEdges = int64_t(walked.size());
  for (int64_t first = 0; first < halfEdges; ++first) {
    if (walked[size_t(first)]) continue;
    piece.clear();
    int h = int(first);
    for (int64_t steps = 0;; ++steps) {
      if (steps > halfEdges) return false;
      if (walked[size_t(h)]) {
        if (h != first) return false;
        break;
      }
      walked[size_t(h)] = 1;
      const int from = h < n_ ? h : tail[size_t(h - n_)];
      const int at = head(h);
      piece.push_back(from);
      // Position of the arrival among `at`'s directions: its outgoing side,
      // its diagonals, its incoming side last.
      const int s = start[size_t(at)], count = start[size_t(at) + 1] - s;
      int arrival;
      if (h < n_) {
        arrival = count + 1;
      } else {
        const int k = slotOf(at, from);
        if (k < 0) return false;
        arrival = k - s + 1;
      }
      h = arrival == 1 ? at : n_ + s + arrival - 2;
    }
    if (piece.size() < 3 || !Triangulate_Piece(piece, triangles)) return false;
  }
  return true;
}

bool Sweep::Triangulate_Piece(const std::vector<int>& piece, std::vector<int32_t>* triangles) {
  const int k = int(piece.size());
  auto emit = [&](int a, int b, int c) {
    triangles->push_back(a);
    triangles->push_back(b);
    triangles->push_back(c);
  };
  if (k == 3) {
    emit(piece[0], piece[1], piece[2]);
    return true;
  }
  int top = 0, bottom = 0;
  for (int i = 1; i < k; ++i) {
    if (Before(piece[size_t(i)], piece[size_t(top)])) top = i;
    if (Before(piece[size_t(bottom)], piece[size_t(i)])) bottom = i;
  }
  // Counter-clockwise from the top the left chain runs down to the bottom,
  // the right chain back up; merged, they give the order of the sweep.
  std::vector<int>& sorted = sorted_;
  std::vector<uint8_t>& onLeft = onLeft_;
  std::vector<int>& stack = stack_;
  sorted.clear();
  onLeft.clear();
  int l = top, r = top == 0 ? k - 1 : top - 1;
  auto at = [&](int i) { return piece[size_t(i)]; };
  auto step = [&](int i, int d) { return (i + d + k) % k; };
  sorted.push_back(at(top));
  onLeft.push_back(1);
  l = step(top, 1);
  while (int(sorted.size()) < k) {
    const bool leftDone = l == step(bottom, 1), rightDone = r == bottom;
    bool takeLeft = rightDone || (!leftDone && Before(at(l), at(r)));
    if (leftDone && rightDone) return false;
    if (takeLeft) {
      sorted.push_back(at(l));
      onLeft.push_back(1);
      l = step(l, 1);
    } else {
      sorted.push_back(at(r));
      onLeft.push_back(0);
      r = step(r, -1);
    }
  }
  // Each chain must run down in sweep order, else the piece is not monotone.
  for (int i = top, j = step(top, 1); i != bottom; i = j, j = step(j, 1))
    if (!Before(at(i), at(j))) return false;
  for (int i = top, j = step(top, -1); i != bottom; i = j, j = step(j, -1))
    if (!Before(at(i), at(j))) return false;

  stack.assign({0, 1});
  for (int j = 2; j < k - 1; ++j) {
    const int u = sorted[size_t(j)];
    if (onLeft[size_t(j)] != onLeft[size_t(stack.back())]) {
      for (size_t i = 0; i + 1 < stack.size(); ++i) emit(u, sorted[size_t(stack[i])], sorted[size_t(stack[i + 1])]);
      stack.assign({j - 1, j});
    } else {
      int last = stack.back();
      stack.pop_back();
      while (!stack.empty()) {
        const int a = sorted[size_t(stack.back())], b = sorted[size_t(last)];
        const double turn = onLeft[size_t(j)] ? r_.Orient(a, b, u) : r_.Orient(u, b, a);
        if (!(turn > 0)) break;
        emit(u, b, a);
        last = stack.back();
        stack.pop_back();
      }
      stack.push_back(last);
      stack.push_back(j);
    }
  }
  const int u = sorted[size_t(k - 1)];
  for (size_t i = 0; i + 1 < stack.size(); ++i) emit(u, sorted[size_t(stack[i])], sorted[size_t(stack[i + 1])]);
  return true;
}

// Every triangle turns the ring's way (a flat one within rounding) and
// together they have its area.
bool Sweep::Check(const std::vector<int32_t>& triangles) const {
  if (int64_t(triangles.size()) != 3 * int64_t(n_ - 2)) return false;
  double minX = r_.x[0], maxX = minX, minY = r_.y[0], maxY = minY;
  for (int i = 1; i < n_; ++i) {
    minX = std::min(minX, r_.x[i]), maxX = std::max(maxX, r_.x[i]);
    minY = std::min(minY, r_.y[i]), maxY = std::max(maxY, r_.y[i]);
  }
  const double extent = std::max(maxX - minX, maxY - minY);
  const double flat = 1e-14 * extent * extent;
  double sum = 0;
  for (size_t t = 0; t < triangles.size(); t += 3) {
    int c[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
    std::sort(c, c + 3);
    if (c[0] == c[1] || c[1] == c[2]) return false;
    const double o = r_.Orient(c[0], c[1], c[2]);
    if (o < -flat) return false;
    sum += o;
  }
  const double area = Twice_Area(r_);
  return std::fabs(sum - area) <= 1e-8 * std::fabs(area);
}

bool Sweep::Run(std::vector<int32_t>* triangles) {
  triangles->clear();
  if (n_ < 3) return false;
  triangles->reserve(3 * size_t(n_ - 2));
  return Classify() && Diagonals() && Pieces(triangles) && Check(*triangles);
}

}  // namespace

bool Triangulate_By_Sweep(const Ring& ring, std::vector<int32_t>* triangles) {
  return Sweep(ring).Run(triangles);
}

}  // namespace vexa_ring
