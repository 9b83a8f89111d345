/*
 * Helpers for splitting a polygon: tests on pairs of corners, a search for corners at one place,
 * lookup of edge records, a convexity test and bookkeeping for renamed points. Most trade a scan
 * of the whole ring for sorted arrays that are built once and then searched by halving, so an
 * answer reflects the data as it was when the array was built. Corner numbers index the ring,
 * while point numbers come from the polygon's own list; the two are not interchangeable. The
 * corner tables share one chain of live tables, which relies on their being destroyed in reverse
 * order of construction.
 */
#include "geometry/polygon_divide_steps.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "model/records.h"

namespace vexa_divide {

// Carves one block into four arrays: n row limits, 2n sweep entries, n + 1 row starts and up to n
// columns, so storage needs 5n + 1 integers. Nothing is filled in here; Reset has to run before
// Marked.
PairTable::PairTable(int32_t* storage, int n)
    : n_(n),
      from_(storage),
      sweep_(storage + n),
      start_(storage + 3 * size_t(n)),
      cols_(storage + 4 * size_t(n) + 1) {}

// Clears the table, then packs the boundary pairs by row with a counting sort. With n = 5 and
// pairs (0,2), (0,4), (1,3), start_ becomes 0, 2, 3, 3, 3, 3: row 0 owns cols_[0] and cols_[1],
// row 1 owns cols_[2].
void PairTable::Reset(const tag_LW_DATA* boundary) {
  const size_t n = size_t(n_);
  for (size_t i = 0; i < n; ++i) from_[i] = n_;
  for (size_t i = 0; i < 2 * n; ++i) sweep_[i] = -1;
  std::memset(start_, 0, (n + 1) * sizeof(int32_t));
  // Both passes must accept exactly the same records, because the first reserves the slots that
  // the second fills. Records with state 0, equal ends or ends outside the ring are left out.
  auto pair = [&](int k, int* lo, int* hi) {
    const tag_LW_DATA& r = boundary[k];
    *lo = std::min(r.a, r.b);
    *hi = std::max(r.a, r.b);
    return r.state != 0 && *lo != *hi && *lo >= 0 && *hi < n_;
  };
  int lo, hi;
  for (int k = 0; k < n_; ++k)
    if (pair(k, &lo, &hi)) ++start_[lo + 1];
  for (size_t i = 0; i < n; ++i) start_[i + 1] += start_[i];
  // A separate copy serves as the write cursors, since start_ must keep the row bounds for Marked.
  std::vector<int32_t> fill(start_, start_ + n);
  for (int k = 0; k < n_; ++k)
    if (pair(k, &lo, &hi)) cols_[fill[size_t(lo)]++] = hi;
  // Marked uses a binary search, which needs each row in ascending order.
  for (size_t i = 0; i < n; ++i) std::sort(cols_ + start_[i], cols_ + start_[i + 1]);
}

// Only i < j can come back unmarked, so callers pass the smaller corner first. Column from_[i] and
// everything after it counts as marked; Reset sets that limit to n, which blocks no column inside
// the ring.
bool PairTable::Marked(int i, int j) const {
  if (i >= j || j >= from_[i]) return true;
  if (sweep_[i] == j || sweep_[size_t(n_) + size_t(i)] == j) return true;
  return std::binary_search(cols_ + start_[i], cols_ + start_[i + 1], j);
}

// The limit only ever moves down, so blocking a row again from a later column changes nothing.
void PairTable::Block_Row(int row, int fromColumn) {
  if (row >= 0 && row < n_ && fromColumn < from_[row]) from_[row] = fromColumn;
}

namespace {
constexpr double kSamePlace = 1e-9;

// A cell of the place hash: coordinates in steps of 1e-9, or, where doubles
// are coarser than that, the value itself (its neighbours are then never near).
struct Cell {
  int64_t k[3];
  bool exact[3];
  bool operator==(const Cell& o) const {
    for (int a = 0; a < 3; ++a)
      if (k[a] != o.k[a] || exact[a] != o.exact[a]) return false;
    return true;
  }
};
struct CellHash {
  size_t operator()(const Cell& c) const {
    uint64_t h = 1469598103934665603ull;
    for (int a = 0; a < 3; ++a) h = (h ^ uint64_t(c.k[a]) ^ (c.exact[a] ? 0x9e37u : 0u)) * 1099511628211ull;
    return size_t(h);
  }
};

// Below 1e9 the quotient stays under 1e18 and fits an int64_t. Rounding down keeps cells equally
// wide across zero: 0.5e-9 falls in cell 0 and -0.5e-9 in cell -1.
Cell Cell_Of(const tag_POYNT& p) {
  const double v[3] = {p.x, p.y, p.z};
  Cell c{};
  for (int a = 0; a < 3; ++a) {
    c.exact[a] = !(std::fabs(v[a]) < 1e9);
    if (c.exact[a]) std::memcpy(&c.k[a], &v[a], sizeof(double));
    else c.k[a] = int64_t(std::floor(v[a] / kSamePlace));
  }
  return c;
}

bool Near(const tag_POYNT& a, const tag_POYNT& b) {
  return std::fabs(a.x - b.x) <= kSamePlace && std::fabs(a.y - b.y) <= kSamePlace &&
         std::fabs(a.z - b.z) <= kSamePlace;
}

// Each member (in increasing order) joins the first earlier member near it,
// found through a hash of 1e-9 cells and their neighbours.
void Resolve_By_Cells(const tag_POYNT* vv, const std::vector<int>& members, std::vector<int>* first) {
  std::unordered_map<Cell, std::vector<int>, CellHash> cells;
  cells.reserve(members.size());
  for (int j : members) {
    const Cell c = Cell_Of(vv[j]);
    int best = j;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const int d[3] = {dx, dy, dz};
          Cell o = c;
          bool skip = false;
          for (int a = 0; a < 3; ++a) {
            // An exact cell holds the bits of a double, so adding 1 to it would not name a
            // neighbouring cell of the grid.
            if (c.exact[a] && d[a]) skip = true;
            o.k[a] += d[a];
          }
          if (skip) continue;
          auto it = cells.find(o);
          if (it == cells.end()) continue;
          // Lists hold earlier corners in order: the first near one is the earliest.
          for (int i : it->second) {
            if (i >= best) break;
            if (Near(vv[i], vv[j])) {
              best = i;
              break;
            }
          }
        }
    (*first)[size_t(j)] = best;
    // Added only after the search, so a corner never finds itself and each list stays in
    // increasing order.
    cells[c].push_back(j);
  }
}

double Axis(const tag_POYNT& p, int a) { return a == 0 ? p.x : a == 1 ? p.y : p.z; }
}  // namespace

// Returns for each corner the earliest corner near it, or itself. Links are not followed further:
// for x = 0, 0.8e-9 and 1.6e-9 the result is 0, 0, 1, because the third is near the second but not
// the first.
std::vector<int> First_At_Same_Place(const tag_POYNT* vv, int n) {
  std::vector<int> first(size_t(std::max(n, 0)));
  for (int j = 0; j < n; ++j) first[size_t(j)] = j;
  // Near corners lie in one run of corners sorted by x whose steps are all
  // within the tolerance; a long run is split the same way by y, then by z.
  // Only corners that share a short run are compared.
  struct Run {
    size_t from, to;
    int axis;
  };
  std::vector<std::pair<double, int>> keyed;
  keyed.reserve(size_t(std::max(n, 0)));
  // A NaN would break the ordering that the sort depends on. Such corners stay out and keep
  // themselves as first.
  for (int j = 0; j < n; ++j)
    if (!std::isnan(vv[j].x) && !std::isnan(vv[j].y) && !std::isnan(vv[j].z)) keyed.emplace_back(vv[j].x, j);
  std::vector<Run> runs = {{0, keyed.size(), 0}};
  std::vector<int> members;
  while (!runs.empty()) {
    // Taken by value, because pushing a split run below may reallocate the vector.
    const Run run = runs.back();
    runs.pop_back();
    for (size_t i = run.from; i < run.to; ++i) keyed[i].first = Axis(vv[keyed[i].second], run.axis);
    std::sort(keyed.begin() + long(run.from), keyed.begin() + long(run.to));
    for (size_t a = run.from, b; a < run.to; a = b) {
      b = a + 1;
      while (b < run.to && keyed[b].first - keyed[b - 1].first <= kSamePlace) ++b;
      if (b - a < 2) continue;
      if (b - a > 64 && run.axis < 2) {
        // The split run covers only its own slice of keyed, and is re-keyed and sorted after the
        // current run is finished, so the two do not disturb each other.
        runs.push_back({a, b, run.axis + 1});
        continue;
      }
      members.clear();
      for (size_t i = a; i < b; ++i) members.push_back(keyed[i].second);
      // Sorting by x, y or z lost the corner order; restoring it makes the first near member also
      // the lowest-numbered one.
      std::sort(members.begin(), members.end());
      if (members.size() > 64) {
        Resolve_By_Cells(vv, members, &first);
        continue;
      }
      for (size_t q = 1; q < members.size(); ++q)
        for (size_t p = 0; p < q; ++p)
          if (Near(vv[members[p]], vv[members[q]])) {
            first[size_t(members[q])] = members[p];
            break;
          }
    }
  }
  return first;
}

// The same key results for either direction: (5, 2) and (2, 5) both give 2 in the upper half and 5
// in the lower. Going through uint32_t stops a negative number from spreading its sign bits over
// the upper half.
uint64_t EdgeIndex::Key(int32_t a, int32_t b) {
  const uint32_t lo = uint32_t(std::min(a, b)), hi = uint32_t(std::max(a, b));
  return uint64_t(lo) << 32 | hi;
}

namespace {
// The records of `key`: the run of equal keys.
std::span<const int> Run_Of(const std::vector<uint64_t>& keys, const std::vector<int>& records, uint64_t key) {
  const auto range = std::equal_range(keys.begin(), keys.end(), key);
  return {records.data() + (range.first - keys.begin()), size_t(range.second - range.first)};
}

// Sorts (key, record) pairs by key, then record, into the two lists.
void Sorted_Runs(std::vector<std::pair<uint64_t, int>>& pairs, std::vector<uint64_t>* keys, std::vector<int>* records) {
  std::sort(pairs.begin(), pairs.end());
  keys->resize(pairs.size());
  records->resize(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) (*keys)[i] = pairs[i].first, (*records)[i] = pairs[i].second;
}
}  // namespace

std::span<const int> EdgeIndex::At_Point(int32_t point) const {
  return Run_Of(pointKeys, pointRecords, uint64_t(uint32_t(point)));
}

std::span<const int> EdgeIndex::At_Pair(uint64_t key) const { return Run_Of(pairKeys, pairRecords, key); }

void Build_Edge_Index(const tag_LW_DATA* rec, int records, const int32_t* pList, EdgeIndex* index) {
  std::vector<std::pair<uint64_t, int>> byPoint, byPair;
  byPoint.reserve(2 * size_t(std::max(records, 0)));
  byPair.reserve(size_t(std::max(records, 0)));
  for (int k = 0; k < records; ++k) {
    if (rec[k].state >= 3) continue;
    const int32_t a = pList[rec[k].a], b = pList[rec[k].b];
    byPoint.emplace_back(uint64_t(uint32_t(a)), k);
    // An edge whose ends are the same point is listed once at that point, not twice.
    if (b != a) byPoint.emplace_back(uint64_t(uint32_t(b)), k);
    byPair.emplace_back(EdgeIndex::Key(a, b), k);
  }
  Sorted_Runs(byPoint, &index->pointKeys, &index->pointRecords);
  Sorted_Runs(byPair, &index->pairKeys, &index->pairRecords);
}

// Looks at x and y only and accepts either direction of travel. Triangles return false too, so
// false does not mean the ring has a dent.
bool Strictly_Convex(const tag_POYNT* vv, int n) {
  if (n < 4) return false;
  int sign = 0;
  double turning = 0;
  for (int i = 0; i < n; ++i) {
    const tag_POYNT& a = vv[i];
    const tag_POYNT& b = vv[(i + 1) % n];
    const tag_POYNT& c = vv[(i + 2) % n];
    const double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - b.x, wy = c.y - b.y;
    const double cross = ux * wy - uy * wx, dot = ux * wx + uy * wy;
    const double lengths = std::hypot(ux, uy) * std::hypot(wx, wy);
    // A turn of less than about 1e-9 radians is no turn: the corner is straight.
    if (!(lengths > 0) || !(std::fabs(cross) > 1e-9 * lengths)) return false;
    const int s = cross > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
    // A square adds four quarter turns, 360 degrees in all. A five-pointed star also turns one way
    // throughout, but five turns of 144 degrees make 720, and the final test rejects it.
    turning += std::atan2(cross, dot);
  }
  // Turning the same way throughout and once around: no star, no second loop.
  return std::fabs(std::fabs(turning) - 2 * 3.14159265358979323846) < 1e-6;
}

namespace {
// Innermost live table, the head of a chain through outer_. It is one variable for the whole
// process, not one per thread.
FirstCorners* heldTable = nullptr;
}  // namespace

// Copies the point numbers, so later changes to the polygon's list are not seen by Find. A null
// polygon or list gives an empty table.
FirstCorners::FirstCorners(const tag_LW_COMMON* polygon) : polygon_(polygon), outer_(heldTable) {
  const int n = polygon && polygon->points ? std::max(polygon->pointCount, 0) : 0;
  byPoint_.reserve(size_t(n));
  for (int j = 0; j < n; ++j) byPoint_.emplace_back(int32_t(polygon->points[j]), j);
  std::sort(byPoint_.begin(), byPoint_.end());
  heldTable = this;
}

FirstCorners::~FirstCorners() { heldTable = outer_; }

int FirstCorners::Find(const tag_LW_COMMON* polygon, int point) {
  for (const FirstCorners* t = heldTable; t; t = t->outer_) {
    if (t->polygon_ != polygon) continue;
    // Pairs sort by point, then corner, so the search lands on the lowest corner: with (7,0) and
    // (7,3), point 7 gives 0. A point missing from this table gives -1, distinct from kNoTable,
    // which means no live table belongs to the polygon.
    auto it = std::lower_bound(t->byPoint_.begin(), t->byPoint_.end(), std::make_pair(int32_t(point), INT32_MIN));
    return it != t->byPoint_.end() && it->first == point ? it->second : -1;
  }
  return kNoTable;
}

// Follows parents to the group that has not been merged away, then hangs every group passed
// directly under it so that later lookups are short.
int EndRenames::Root(int g) const {
  int r = g;
  while (parent_[size_t(r)] != r) r = parent_[size_t(r)];
  while (parent_[size_t(g)] != r) {
    const int up = parent_[size_t(g)];
    parent_[size_t(g)] = r;
    g = up;
  }
  return r;
}

// Finds or creates the group now bearing this name. An original already recorded keeps its group:
// after Rename(1, 2), Rename(3, 1) makes a new group for 1, so Current(3) is 1 while Current(1)
// stays 2.
int EndRenames::Group_Named(int32_t name) {
  auto it = groupOfName_.find(name);
  int g;
  if (it != groupOfName_.end()) {
    g = Root(it->second);
  } else {
    g = int(parent_.size());
    parent_.push_back(g);
    name_.push_back(name);
    groupOfName_.emplace(name, g);
  }
  // Ends that still carry their first name carry this one.
  groupOfOriginal_.emplace(name, g);
  return g;
}

// Merges the group named from into the one named to. After Rename(1, 2) and Rename(2, 3),
// Current(1) and Current(2) both give 3.
void EndRenames::Rename(int32_t from, int32_t to) {
  if (from == to) return;
  // Nothing is named `from` when its group went on to another name and no
  // untouched end had it.
  if (!groupOfName_.count(from) && groupOfOriginal_.count(from)) return;
  const int a = Group_Named(from);
  // Dropping the old name keeps each entry in groupOfName_ pointing at a root, so the merge below
  // cannot form a loop.
  groupOfName_.erase(from);
  const int b = Group_Named(to);
  parent_[size_t(a)] = b;
}

int32_t EndRenames::Current(int32_t original) const {
  auto it = groupOfOriginal_.find(original);
  return it == groupOfOriginal_.end() ? original : name_[size_t(Root(it->second))];
}

}  // namespace vexa_divide
