// Triangulation by a sweep: corners are visited from top to bottom (equal
// heights left to right, equal places by position) and the sweep adds the
// diagonals that remove every split and merge corner; the pieces so made,
// monotone in y, are triangulated in ring_monotone.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory_resource>
#include <set>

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
  bool Before(int a, int b) const { return Before_In_Sweep(r_.At(a), r_.At(b)); }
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
      if (Before_In_Sweep(p.a, q.a)) {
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
  bool Check(const std::vector<int32_t>& triangles) const;

  const Ring& r_;
  const int n_;
  std::vector<Kind> kind_;
  std::vector<int> order_;
  std::vector<std::pair<int, int>> diagonals_;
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
  return Classify() && Diagonals() && Triangulate_Monotone_Pieces(r_, &diagonals_, triangles) && Check(*triangles);
}

}  // namespace

bool Triangulate_By_Sweep(const Ring& ring, std::vector<int32_t>* triangles) {
  return Sweep(ring).Run(triangles);
}

}  // namespace vexa_ring
