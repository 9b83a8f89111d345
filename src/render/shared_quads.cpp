// Shared quads are found by a hash of their sorted corners, taken while the
// faces go into the arrays with their corners at hand: the records are dealt
// by hash into shares, each matched in a table of its own, and equal hashes
// told apart by a second one.
#include "render/shared_quads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include "geometry/position_hash.h"

namespace {
using TPoint = std::array<float, 3>;
static_assert(sizeof(TPoint[4]) == 6 * sizeof(uint64_t));  // hashed a word at a time

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const TPoint& o, const TPoint& a, const TPoint& b, double out[3]) {
  const double u[3] = {double(a[0]) - o[0], double(a[1]) - o[1], double(a[2]) - o[2]};
  const double w[3] = {double(b[0]) - o[0], double(b[1]) - o[1], double(b[2]) - o[2]};
  out[0] = u[1] * w[2] - u[2] * w[1], out[1] = u[2] * w[0] - u[0] * w[2], out[2] = u[0] * w[1] - u[1] * w[0];
}

// -0 and +0 are one place.
TPoint Corner(const float* corners, int k) {
  return {corners[3 * k] + 0.0f, corners[3 * k + 1] + 0.0f, corners[3 * k + 2] + 0.0f};
}

// Faces f and g as one quad, its corners in order round the outline and its
// normal as f runs: an edge of f met the other way round by g, g's third
// corner in f's plane, and the outline turning the same way at each corner
// (so convex, no two corners the same).
bool Quad_Of(const int fv[3], const float* fc, const int gv[3], const float* gc, TPoint q[4], double normal[3]) {
  for (int k = 0; k < 3; ++k) {
    const int from = fv[k], to = fv[(k + 1) % 3];
    for (int j = 0; j < 3; ++j) {
      if (gv[j] != to || gv[(j + 1) % 3] != from) continue;
      q[0] = Corner(fc, (k + 2) % 3), q[1] = Corner(fc, k);
      q[2] = Corner(gc, (j + 2) % 3), q[3] = Corner(fc, (k + 1) % 3);
      Cross(q[0], q[1], q[3], normal);
      const double size = Dot(normal, normal);
      const double off[3] = {double(q[2][0]) - q[0][0], double(q[2][1]) - q[0][1], double(q[2][2]) - q[0][2]};
      const double lift = Dot(normal, off);
      // Flat to the rounding of the corners' floats.
      if (!(size > 0) || !std::isfinite(size) || !(lift * lift <= 1e-10 * size * Dot(off, off))) return false;
      // Turning one way at the last three corners (at the first it is f's own turn).
      for (int c = 0; c < 3; ++c) {
        double turn[3];  // (c+1 - c) x (c+2 - c+1): the outline's turn at c+1
        Cross(q[c + 1], q[(c + 2) % 4], q[c], turn);
        if (!(Dot(turn, normal) > 0)) return false;
      }
      return true;
    }
  }
  return false;
}

// Four corners in order of value, by five exchanges.
void Sort_Corners(TPoint q[4]) {
  auto order = [&](int a, int b) {
    if (q[b] < q[a]) std::swap(q[a], q[b]);
  };
  order(0, 1), order(2, 3), order(0, 2), order(1, 3), order(1, 2);
}
}  // namespace

void TSharedQuads::Face(uint32_t ordinal, uint16_t layer, const void* vertexArray, const int verts[3],
                        const float corners[9]) {
  if (failed_) return;
  TLast& p = last_;
  TPoint q[4];
  double normal[3];
  if (p.ordinal != kNone && p.ordinal + 1 == ordinal && p.array == vertexArray && ordinal <= kMostFaces &&
      Quad_Of(p.verts, p.corners, verts, corners, q, normal)) {
    Sort_Corners(q);
    uint64_t words[6];
    std::memcpy(words, q, sizeof words);
    uint64_t h = 0x9E3779B97F4A7C15ull, check = 0x243F6A8885A308D3ull;
    for (uint64_t w : words) h = (h ^ w) * 0x100000001B3ull + (h >> 29), check = (check + w) * 0xD6E8FEB86659FD93ull;
    // Its turn: the sign of the normal along the axis it leans on most.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
      if (std::fabs(normal[k]) > std::fabs(normal[axis])) axis = k;
    const uint32_t turn = normal[axis] > 0 ? 0x80000000u : 0;
    const uint64_t hash = Position_Mix(h);
    try {
      if (shares_.empty()) shares_.resize(size_t(1) << kShareBits);
      const TRecord r{hash, uint16_t(Position_Mix(check) >> 48), layer, p.ordinal | turn};
      shares_[hash >> (64 - kShareBits)].push_back(r);
    } catch (const std::bad_alloc&) {
      Clear();
      failed_ = true;
      return;
    }
    p.ordinal = kNone;  // both faces are taken
    return;
  }
  p.ordinal = ordinal, p.array = vertexArray;
  std::copy_n(verts, 3, p.verts);
  std::copy_n(corners, 9, p.corners);
}

void TSharedQuads::Reserve(size_t quads) {
  try {
    shares_.resize(size_t(1) << kShareBits);
    const size_t each = quads / shares_.size() + quads / shares_.size() / 4 + 16;
    for (std::vector<TRecord>& share : shares_) share.reserve(each);
  } catch (const std::bad_alloc&) {
    // They grow as they go.
  }
}

// Open addressing on the hash's low bits: a record meets those of equal
// hash and check already in; two make a match, a third crowds them all.
void TSharedQuads::Match(const std::vector<TRecord>& share, std::vector<int32_t>& mate, std::vector<uint32_t>& table) {
  size_t size = 16;
  while (size < share.size() * 2) size *= 2;
  table.assign(size, 0);  // record index + 1
  mate.assign(share.size(), kAlone);
  for (size_t i = 0; i < share.size(); ++i) {
    const TRecord& r = share[i];
    for (size_t at = size_t(r.hash) & (size - 1);; at = (at + 1) & (size - 1)) {
      if (!table[at]) {
        table[at] = uint32_t(i + 1);
        break;
      }
      const size_t k = table[at] - 1;
      if (share[k].hash != r.hash || share[k].check != r.check) continue;
      // The first of equal records holds the group's state.
      if (mate[k] == kAlone) {
        mate[k] = int32_t(i), mate[i] = int32_t(k);
      } else {
        if (mate[k] >= 0) mate[size_t(mate[k])] = kCrowded;
        mate[k] = mate[i] = kCrowded;
      }
      break;
    }
  }
}

void TSharedQuads::Clear() {
  std::vector<std::vector<TRecord>>().swap(shares_);
  last_ = TLast{};
  failed_ = false;
}
