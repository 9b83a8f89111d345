// Ear clipping for the rings the sweep refuses (rings that touch or cross
// themselves). Only corners that are not convex can lie in an ear of a
// simple ring, so only they, and the corners of a bridge, go into the grid;
// cutting an ear changes only its two neighbours, so only they are tested
// again.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/ring_triangulate.h"

namespace vexa_ring {

namespace {

class Ears {
 public:
  Ears(const Ring& r, const int32_t* place, const uint8_t* shared, int64_t budget, std::vector<int32_t>* out)
      : r_(r), n_(r.n), place_(place), shared_(shared), budget_(budget), out_(out) {}

  void Run();

 private:
  bool Convex(int i) const { return r_.Orient(prev_[size_t(i)], i, next_[size_t(i)]) > 0; }
  bool Wanted(int i) const { return !Convex(i) || shared_[size_t(i)]; }
  int Cell_Of(double x, double y) const {
    const int cx = std::clamp(int((x - minX_) * scaleX_), 0, cellsX_ - 1);
    const int cy = std::clamp(int((y - minY_) * scaleY_), 0, cellsY_ - 1);
    return cy * cellsX_ + cx;
  }
  void Add(int i);
  void Drop(int i);
  void Refresh(int i) {
    const bool wanted = Wanted(i);
    if (wanted && cellOf_[size_t(i)] < 0) Add(i);
    if (!wanted && cellOf_[size_t(i)] >= 0) Drop(i);
  }
  bool Is_Ear(int i);
  bool Enters(int p, int v, int u, int w) const;
  void Cut(int i);
  void Build_Grid();

  const Ring& r_;
  const int n_;
  const int32_t* place_;
  const uint8_t* shared_;
  int64_t budget_;
  std::vector<int32_t>* out_;
  std::vector<int> prev_, next_, cellOf_, cellNext_, cellPrev_, head_;
  std::vector<uint8_t> gone_;
  double minX_ = 0, minY_ = 0, scaleX_ = 0, scaleY_ = 0;
  int cellsX_ = 1, cellsY_ = 1;
  int left_ = 0;
};

void Ears::Build_Grid() {
  double maxX = r_.x[0], maxY = r_.y[0];
  minX_ = maxX, minY_ = maxY;
  int64_t wanted = 0;
  for (int i = 0; i < n_; ++i) {
    minX_ = std::min(minX_, r_.x[i]), maxX = std::max(maxX, r_.x[i]);
    minY_ = std::min(minY_, r_.y[i]), maxY = std::max(maxY, r_.y[i]);
    wanted += Wanted(i);
  }
  const double w = std::max(maxX - minX_, 1e-300), h = std::max(maxY - minY_, 1e-300);
  // About one wanted corner per cell, the cells as square as the ring allows.
  const double cells = double(std::clamp<int64_t>(wanted, 1, int64_t(1) << 22));
  cellsX_ = int(std::clamp(std::sqrt(cells * w / h), 1.0, cells));
  cellsY_ = int(std::clamp(cells / cellsX_, 1.0, cells));
  scaleX_ = cellsX_ / w * (1 - 1e-12);
  scaleY_ = cellsY_ / h * (1 - 1e-12);
  head_.assign(size_t(cellsX_) * size_t(cellsY_), -1);
  for (int i = 0; i < n_; ++i)
    if (Wanted(i)) Add(i);
}

void Ears::Add(int i) {
  const int c = Cell_Of(r_.x[i], r_.y[i]);
  cellOf_[size_t(i)] = c;
  cellPrev_[size_t(i)] = -1;
  cellNext_[size_t(i)] = head_[size_t(c)];
  if (head_[size_t(c)] >= 0) cellPrev_[size_t(head_[size_t(c)])] = i;
  head_[size_t(c)] = i;
}

void Ears::Drop(int i) {
  const int c = cellOf_[size_t(i)];
  const int p = cellPrev_[size_t(i)], q = cellNext_[size_t(i)];
  (p >= 0 ? cellNext_[size_t(p)] : head_[size_t(c)]) = q;
  if (q >= 0) cellPrev_[size_t(q)] = p;
  cellOf_[size_t(i)] = -1;
}

// Whether a side of corner p, which lies at the triangle's corner v (the
// other two u and w), runs into the triangle.
bool Ears::Enters(int p, int v, int u, int w) const {
  const double turn = r_.Orient(v, u, w);
  for (int t : {prev_[size_t(p)], next_[size_t(p)]}) {
    const double a = r_.Orient(v, u, t), b = r_.Orient(v, t, w);
    if (turn > 0 ? a > 0 && b > 0 : a < 0 && b < 0) return true;
  }
  return false;
}

bool Ears::Is_Ear(int i) {
  const int a = prev_[size_t(i)], b = next_[size_t(i)];
  if (!Convex(i)) return false;
  const double x0 = std::min({r_.x[a], r_.x[i], r_.x[b]}), x1 = std::max({r_.x[a], r_.x[i], r_.x[b]});
  const double y0 = std::min({r_.y[a], r_.y[i], r_.y[b]}), y1 = std::max({r_.y[a], r_.y[i], r_.y[b]});
  const int c0 = Cell_Of(x0, y0), c1 = Cell_Of(x1, y1);
  const int cx0 = c0 % cellsX_, cy0 = c0 / cellsX_, cx1 = c1 % cellsX_, cy1 = c1 / cellsX_;
  for (int cy = cy0; cy <= cy1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx) {
      --budget_;
      for (int p = head_[size_t(cy * cellsX_ + cx)]; p >= 0; p = cellNext_[size_t(p)]) {
        --budget_;
        if (p == a || p == i || p == b) continue;
        const double px = r_.x[p], py = r_.y[p];
        if (px < x0 || px > x1 || py < y0 || py > y1) continue;
        const int at = place_[size_t(p)];
        if (at == place_[size_t(a)]) {
          if (Enters(p, a, i, b)) return false;
        } else if (at == place_[size_t(i)]) {
          if (Enters(p, i, b, a)) return false;
        } else if (at == place_[size_t(b)]) {
          if (Enters(p, b, a, i)) return false;
        } else if (r_.Orient(a, i, p) >= 0 && r_.Orient(i, b, p) >= 0 && r_.Orient(b, a, p) >= 0) {
          return false;
        }
      }
    }
  return true;
}

void Ears::Cut(int i) {
  const int a = prev_[size_t(i)], b = next_[size_t(i)];
  out_->push_back(a);
  out_->push_back(i);
  out_->push_back(b);
  next_[size_t(a)] = b;
  prev_[size_t(b)] = a;
  gone_[size_t(i)] = 1;
  if (cellOf_[size_t(i)] >= 0) Drop(i);
  --left_;
  Refresh(a);
  Refresh(b);
}

void Ears::Run() {
  if (n_ < 3) return;
  prev_.resize(static_cast<size_t>(n_));
  next_.resize(static_cast<size_t>(n_));
  for (int i = 0; i < n_; ++i) prev_[size_t(i)] = i ? i - 1 : n_ - 1, next_[size_t(i)] = i + 1 < n_ ? i + 1 : 0;
  cellOf_.assign(size_t(n_), -1);
  cellNext_.assign(size_t(n_), -1);
  cellPrev_.assign(size_t(n_), -1);
  gone_.assign(size_t(n_), 0);
  left_ = n_;
  Build_Grid();

  std::vector<int> queue(static_cast<size_t>(n_));
  for (int i = 0; i < n_; ++i) queue[size_t(i)] = i;
  size_t front = 0;
  int cursor = 0;
  int64_t forcedSteps = 0;
  while (left_ > 3) {
    if (front < queue.size() && budget_ > 0) {
      const int i = queue[front++];
      if (gone_[size_t(i)] || !Is_Ear(i)) continue;
      const int a = prev_[size_t(i)], b = next_[size_t(i)];
      Cut(i);
      queue.push_back(a);
      queue.push_back(b);
      continue;
    }
    // No proper ear is left (the ring crosses itself) or the tests cost too
    // much: cut the next convex corner as it stands.
    while (gone_[size_t(cursor)]) cursor = cursor + 1 < n_ ? cursor + 1 : 0;
    int i = cursor;
    bool found = false;
    for (int k = 0; k < left_ && forcedSteps < 4 * int64_t(n_); ++k, ++forcedSteps, i = next_[size_t(i)])
      if (Convex(i)) {
        found = true;
        break;
      }
    if (!found) return;
    const int a = prev_[size_t(i)], b = next_[size_t(i)];
    Cut(i);
    cursor = a;
    queue.push_back(a);
    queue.push_back(b);
  }
  // The last three corners, unless they lie on one line.
  int i = 0;
  while (gone_[size_t(i)]) ++i;
  if (r_.Orient(prev_[size_t(i)], i, next_[size_t(i)]) != 0) {
    out_->push_back(prev_[size_t(i)]);
    out_->push_back(i);
    out_->push_back(next_[size_t(i)]);
  }
}

}  // namespace

void Triangulate_By_Ears(const Ring& ring, const int32_t* place, const uint8_t* sharedPlace, int64_t budget,
                         std::vector<int32_t>* triangles) {
  triangles->clear();
  Ears(ring, place, sharedPlace, budget, triangles).Run();
}

}  // namespace vexa_ring
