// Working structures of the polygon divider that keep its passes linear in
// the corners: the pair table, the grouping of corners that lie at one place,
// and the look-ups that find the edges of a triangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/polygon_types.h"

class TVexaBase;
struct tag_LW_COMMON;
struct tag_CONNECT;

namespace vexa_divide {

// Rings of this many corners or more are divided by Divide_Large_Ring.
constexpr int kLargeRing = 500;

// Divides one ring of a polygon list (mode 0) whose corners are in the
// division record, turned into the XY plane, into n - 2 triangles in time
// n log n: inner edges as work edges from e on (below edgeLimit), triangles
// up to the face count `target`, each with the polygon's winding. A ring
// whose corners share places (a bridge to a hole) is `notSimple`; a
// boundary edge run twice becomes one edge used from both sides. Returns the
// next free work edge.
int Divide_Large_Ring(TVexaBase& v, tag_LW_COMMON* polygon, int e, int edgeLimit, int64_t target, bool notSimple);

// Sets a triangle's corners, in this order, and copies their normals and
// texture coordinates.
void Place_Triangle(TVexaBase& v, tag_LW_COMMON* polygon, tag_CONNECT* face, int p, int q, int r);

// While one exists for a polygon, the first corner of a point is found in
// this table instead of by a scan of the corners (per triangle corner, a
// scan would make a large polygon's normals and colours cost n * n).
class FirstCorners {
public:
  static constexpr int kNoTable = -2;
  explicit FirstCorners(const tag_LW_COMMON* polygon);
  ~FirstCorners();
  FirstCorners(const FirstCorners&) = delete;
  FirstCorners& operator=(const FirstCorners&) = delete;
  // The first corner position of `point` in `polygon`, -1 for none, or
  // kNoTable when no table is held for that polygon.
  static int Find(const tag_LW_COMMON* polygon, int point);

private:
  const tag_LW_COMMON* polygon_;
  std::vector<std::pair<int32_t, int32_t>> byPoint_;  // (point, first corner), sorted
  FirstCorners* outer_;
};

// Renames of points in a list of edge ends, "every end now named b is named
// c", applied in order. Ends are grouped by the name they have now, so each
// rename costs next to nothing however many ends carry the name.
class EndRenames {
public:
  void Rename(int32_t from, int32_t to);
  bool Empty() const { return parent_.empty(); }
  // The name now of an end that was named `original` before the renames.
  int32_t Current(int32_t original) const;

private:
  int Group_Named(int32_t name);
  int Root(int g) const;
  std::unordered_map<int32_t, int> groupOfOriginal_, groupOfName_;
  mutable std::vector<int> parent_;
  std::vector<int32_t> name_;
};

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
// every axis), or the corner itself. Corners are sorted axis by axis, so only
// those that lie together on all three axes are ever compared.
std::vector<int> First_At_Same_Place(const tag_POYNT* vv, int n);

// Records by point index and by pair of point indexes, in record order;
// records that can no longer take part (state 3 and above) are left out.
// Kept as sorted runs: a ring is divided once, and a table of lists would
// make a block for every record.
struct EdgeIndex {
  std::span<const int> At_Point(int32_t point) const;
  std::span<const int> At_Pair(uint64_t key) const;
  static uint64_t Key(int32_t a, int32_t b);

  std::vector<uint64_t> pointKeys, pairKeys;  // each record's key, sorted
  std::vector<int> pointRecords, pairRecords;  // the records in the same order
};
void Build_Edge_Index(const tag_LW_DATA* rec, int records, const int32_t* pList, EdgeIndex* index);

// Whether the ring vv[0..n-1] is strictly convex in the XY plane and winds
// once; the division of such a ring is the fan from its first corner.
bool Strictly_Convex(const tag_POYNT* vv, int n);

}  // namespace vexa_divide
