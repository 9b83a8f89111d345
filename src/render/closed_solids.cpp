// The closed-solid test behind the view's culling of large layers: linear in
// the faces and fed while the faces go into the view's arrays, so that a
// layer of millions of faces is judged in a fraction of the time its frame
// saves.
#include "render/closed_solids.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "model/paged_at.h"
#include "model/records.h"

namespace {
// A directed edge's mix. The edges are balanced when the mixes of the edges
// as they run equal those of the same edges reversed: a sum, not a table, so
// the test needs no memory per edge.
uint64_t Edge_Mix(uint32_t from, uint32_t to) {
  uint64_t z = (uint64_t(from) << 32 | to) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Each piece's root is its least corner.
int Root(std::vector<int>& up, int v) {
  while (up[size_t(v)] != v) {
    up[size_t(v)] = up[size_t(up[size_t(v)])];
    v = up[size_t(v)];
  }
  return v;
}

void Join(std::vector<int>& up, int a, int b) {
  a = Root(up, a), b = Root(up, b);
  if (a != b) up[size_t(a < b ? b : a)] = a < b ? a : b;
}
}  // namespace

void TClosedSolids::Begin(const tag_DXF_DATA* c) {
  chunk_ = nullptr;
  balance_ = 0, extent_ = 0;
  if (!closed_ || !c || c->vertexCount <= 0) {
    closed_ = closed_ && c && c->vertexCount > 0;
    return;
  }
  try {
    const size_t n = size_t(c->vertexCount);
    up_.resize(n);
    std::iota(up_.begin(), up_.end(), 0);
    volume_.assign(n, 0.0);
    faced_.assign(n, 0);
    const auto vertex = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    const tag_FVECTOR* o = vertex(0);
    origin_[0] = o ? o->x : 0, origin_[1] = o ? o->y : 0, origin_[2] = o ? o->z : 0;
    chunk_ = c;
  } catch (const std::bad_alloc&) {
    closed_ = false;
  }
}

void TClosedSolids::Face(const tag_CONNECT* f) {
  if (!chunk_) return;
  const int n = chunk_->vertexCount;
  const auto vertex = Paged_At<tag_FVECTORS>{chunk_->vertexs, chunk_->vertexCount}.Now();
  const tag_FVECTOR* q[3];
  for (int k = 0; k < 3; ++k)
    if (f->verts[k] < 0 || f->verts[k] >= n || !(q[k] = vertex(f->verts[k]))) {
      closed_ = false, chunk_ = nullptr;
      return;
    }
  const int a = f->verts[0], b = f->verts[1], d = f->verts[2];
  balance_ += Edge_Mix(uint32_t(a), uint32_t(b)) + Edge_Mix(uint32_t(b), uint32_t(d)) + Edge_Mix(uint32_t(d), uint32_t(a));
  balance_ -= Edge_Mix(uint32_t(b), uint32_t(a)) + Edge_Mix(uint32_t(d), uint32_t(b)) + Edge_Mix(uint32_t(a), uint32_t(d));
  Join(up_, a, b), Join(up_, a, d);
  // As the program counts volume, P2 . (P1 x P0) / 6 (outward faces run
  // clockwise seen from outside), here as (P2 - P0) . ((P1 - P0) x P0) about
  // the chunk's first vertex.
  const double p1[3] = {q[1]->x - q[0]->x, q[1]->y - q[0]->y, q[1]->z - q[0]->z};
  const double p2[3] = {q[2]->x - q[0]->x, q[2]->y - q[0]->y, q[2]->z - q[0]->z};
  const double o[3] = {q[0]->x - origin_[0], q[0]->y - origin_[1], q[0]->z - origin_[2]};
  for (int k = 0; k < 3; ++k) {
    const double far = std::max({std::fabs(o[k]), std::fabs(o[k] + p1[k]), std::fabs(o[k] + p2[k])});
    extent_ = far > extent_ ? far : extent_;
  }
  const double cx = p1[1] * o[2] - p1[2] * o[1], cy = p1[2] * o[0] - p1[0] * o[2], cz = p1[0] * o[1] - p1[1] * o[0];
  volume_[size_t(a)] += p2[0] * cx + p2[1] * cy + p2[2] * cz;
  faced_[size_t(a)] = 1;
}

void TClosedSolids::End() {
  if (!chunk_) return;
  const tag_DXF_DATA* c = chunk_;
  chunk_ = nullptr;
  if (balance_ != 0) {
    closed_ = false;
    return;
  }
  const int n = c->vertexCount;
  for (int i = 0; i < n; ++i) {
    if (!faced_[size_t(i)]) continue;
    const int r = Root(up_, i);
    if (r != i) volume_[size_t(r)] += volume_[size_t(i)], faced_[size_t(r)] = 1;
  }
  // A piece enclosing next to nothing is a sheet drawn both ways, or worse.
  const double least = 1e-12 * extent_ * extent_ * extent_;
  if (!std::isfinite(least)) closed_ = false;
  for (int i = 0; i < n && closed_; ++i)
    if (faced_[size_t(i)] && Root(up_, i) == i && !(volume_[size_t(i)] > least)) closed_ = false;
}
