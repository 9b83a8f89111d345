// Working structures of the polygon divider that keep its passes linear in
// the corners: the pair table, the grouping of corners that lie at one place,
// and the look-ups that find the edges of a triangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/polygon_types.h"

namespace vexa_divide {

// Which corner pairs (i < j) may still be tried as inner edges. A row is
// blocked from some column on; besides that only a few single pairs are
// marked (the boundary and the steep edges of a region). It lives in the
// division record's table, 5n + 1 integers, never n * n bytes.
class PairTable {
public:
  PairTable(int32_t* storage, int n);
  // Step one of a division: nothing blocked, the boundary pairs marked.
  void Reset(const tag_LW_DATA* boundary);
  bool Marked(int i, int j) const;
  void Block_Row(int row, int fromColumn);
  int Blocked_From(int row) const { return from_[row]; }
  void Mark_Sweep(int sweep, int i, int j) { sweep_[size_t(sweep) * size_t(n_) + size_t(i)] = j; }

private:
  int n_;
  int32_t* from_;
  int32_t* sweep_;  // two sweeps: the one column each accepted per row, -1 none
  int32_t* start_;  // boundary marks of row i: cols_[start_[i] .. start_[i + 1])
  int32_t* cols_;
};

// For each corner, the first earlier corner at the same place (within 1e-9 on
// every axis), or the corner itself: one pass over a hash of the places.
std::vector<int> First_At_Same_Place(const tag_POYNT* vv, int n);

// Records by point index and by pair of point indexes, in record order;
// records that can no longer take part (state 3 and above) are left out.
struct EdgeIndex {
  std::unordered_map<int32_t, std::vector<int>> byPoint;
  std::unordered_map<uint64_t, std::vector<int>> byPair;
  static uint64_t Key(int32_t a, int32_t b);
};
void Build_Edge_Index(const tag_LW_DATA* rec, int records, const int32_t* pList, EdgeIndex* index);

// Whether the ring vv[0..n-1] is strictly convex in the XY plane and winds
// once; the division of such a ring is the fan from its first corner.
bool Strictly_Convex(const tag_POYNT* vv, int n);

}  // namespace vexa_divide
