// The pieces a ring is cut into by diagonals, each triangulated with one
// stack: a piece monotone in y is walked down both its chains at once, and
// every corner is joined to the corners on the stack that it can see.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "geometry/ring_triangulate.h"

namespace vexa_ring {

namespace {

class Pieces {
 public:
  explicit Pieces(const Ring& ring) : r_(ring), n_(ring.n) {}
  bool Run(std::vector<std::pair<int, int>>* diagonals, std::vector<int32_t>* triangles);

 private:
  int Next(int i) const { return i + 1 < n_ ? i + 1 : 0; }
  bool Before(int a, int b) const { return Before_In_Sweep(r_.At(a), r_.At(b)); }
  bool Triangulate_Piece(const std::vector<int>& piece, std::vector<int32_t>* triangles);

  const Ring& r_;
  const int n_;
  std::vector<int> sorted_, stack_;  // one piece's corners in sweep order, and the stack
  std::vector<uint8_t> onLeft_;
};

bool Pieces::Run(std::vector<std::pair<int, int>>* diagonalsIn, std::vector<int32_t>* triangles) {
  std::vector<std::pair<int, int>>& diagonals_ = *diagonalsIn;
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
  std::vector<int> to(static_cast<size_t>(start[size_t(n_)]));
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

bool Pieces::Triangulate_Piece(const std::vector<int>& piece, std::vector<int32_t>* triangles) {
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

}  // namespace

bool Triangulate_Monotone_Pieces(const Ring& ring, std::vector<std::pair<int, int>>* diagonals,
                                 std::vector<int32_t>* triangles) {
  return Pieces(ring).Run(diagonals, triangles);
}

}  // namespace vexa_ring
