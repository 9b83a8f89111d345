// Vertex merging: which work vertex each vertex merges into.
//
// The defining procedure is a stable sort under the tolerant comparison
// followed by one walk that compares every vertex with its run's
// representative. Three ways give exactly its result:
//  - When no two different coordinates on an axis lie within that axis's
//    tolerance (the usual case: exact mode and real data), the comparison is
//    the plain order of positions and a run is a set of equal positions whose
//    representative is its lowest index. One hash pass finds that, and a
//    sort of the distinct positions checks the premise.
//  - When close values do occur, the comparison is still an order as long as
//    the close x values gather in groups that lie within the tolerance end
//    to end, and so do the close y values of each x group and the close z
//    values of each (x, y) group: the order of the groups. A run is then one
//    set of equal groups and its representative its lowest index. Only
//    positions with a close value take part in such a group. When no two
//    positions share both their x group and their y group, z is never
//    compared and no position joins another: nothing is left to do.
//  - Otherwise the same bottom-up merge sort runs over flat keys (the same
//    comparisons in the same order, hence the same permutation), then the walk.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "geometry/position_hash.h"
#include "geometry/weld_vertices.h"
#include "model/paged_at.h"
#include "model/memory.h"
#include "model/spare_pages.h"
#include "model/msort.h"


namespace {

// Per-axis tolerances of the current run; the comparison reads them.
double gTolerance[3] = {1.0e-8, 1.0e-8, 1.0e-8};

// Vertices a reader's check found at distinct positions, none within the
// tolerance of another: the weld after the read finds the same from the same
// positions without its tables. Known by the positions' bits, so a change to
// any of them, or other vertices, is told apart. One per object of the read:
// a reader of many objects checks them all before the first is welded.
struct Apart_Vertices {
  const tag_FVECTORS* array = nullptr;
  int count = 0;
  double tolerance[3] = {};
  uint64_t sum = 0;
};
std::vector<Apart_Vertices> gApart;
constexpr size_t kApartMost = 4096;

// The entry of `array`, taken out of the list, or one with a null array.
Apart_Vertices Take_Apart(const tag_FVECTORS* array) {
  for (size_t i = 0; i < gApart.size(); ++i)
    if (gApart[i].array == array) {
      const Apart_Vertices a = gApart[i];
      gApart.erase(gApart.begin() + std::ptrdiff_t(i));
      return a;
    }
  return {};
}

// A sum of the positions' bits, each keyed by its place: the terms are
// added, so the walk that takes them need not wait on the one before.
class Position_Sum {
public:
  void Add(int i, const tag_FVECTOR& v) {
    const uint64_t place = uint64_t(uint32_t(i)) * 0x9E3779B97F4A7C15ull;
    x_ += Position_Mix(std::bit_cast<uint64_t>(v.x) ^ place);
    y_ += Position_Mix(std::bit_cast<uint64_t>(v.y) ^ place);
    z_ += Position_Mix(std::bit_cast<uint64_t>(v.z) ^ place);
  }
  uint64_t Value(int n) const { return Position_Mix(x_ ^ Position_Mix(y_ ^ Position_Mix(z_ ^ uint64_t(n)))); }

private:
  uint64_t x_ = 0, y_ = 0, z_ = 0;
};

struct SortRecord {
  int32_t index;
  tag_FVECTOR* vertex;
};

struct Key {
  double x, y, z;
};

// The tolerant comparison on positions. Written so that a NaN difference
// counts as "not within".
inline int Compare_Keys(const Key& A, const Key& B) {
  if (!(std::abs(A.x - B.x) <= gTolerance[0])) return A.x < B.x ? -1 : 1;
  if (!(std::abs(A.y - B.y) <= gTolerance[1])) return A.y < B.y ? -1 : 1;
  if (std::abs(A.z - B.z) <= gTolerance[2]) return 0;
  return A.z < B.z ? -1 : 1;
}

inline bool Within(const tag_FVECTOR& a, const tag_FVECTOR& b) {
  return std::abs(a.x - b.x) <= gTolerance[0] && std::abs(a.y - b.y) <= gTolerance[1] &&
         std::abs(a.z - b.z) <= gTolerance[2];
}


// ---- the usual case: equal positions, found by hashing --------------------------------------

inline uint64_t Bits(double d) { return Position_Bits(d); }
inline uint64_t Mix(uint64_t h) { return Position_Mix(h); }

inline uint32_t Hash(const tag_FVECTOR& v) { return Position_Hash(v.x, v.y, v.z); }

// Open addressing over vertex indexes; the hash is kept beside each index so
// that growing and most mismatches never touch the vertices.
class PositionTable {
public:
  bool Init(uint64_t expected) {
    size_t want = 16;
    while (want < expected) want *= 2;
    return Resize(want);
  }
  // The index of the first vertex at v's position, or -1 after adding i.
  template <class VertexAt>
  int FindOrAdd(const VertexAt& V, const tag_FVECTOR& v, int i, bool* failed) {
    uint32_t h = Hash(v);
    for (size_t s = h & mask_;; s = (s + 1) & mask_) {
      Slot& slot = slots_[s];
      if (slot.indexPlusOne == 0) {
        slot = {i + 1, h};
        if (++used_ * 10 > (mask_ + 1) * 7 && !Resize(2 * (mask_ + 1))) *failed = true;
        return -1;
      }
      if (slot.hash == h) {
        const tag_FVECTOR* r = V(slot.indexPlusOne - 1);
        if (r->x == v.x && r->y == v.y && r->z == v.z) return slot.indexPlusOne - 1;
      }
    }
  }
  size_t Bytes() const { return (mask_ + 1) * sizeof(Slot); }
  // Starts loading the slot where v's search begins.
  void Prefetch(const tag_FVECTOR& v) const { __builtin_prefetch(&slots_[Hash(v) & mask_], 1); }

private:
  // Zero is an empty slot: the table starts as untouched zero pages.
  struct Slot {
    int32_t indexPlusOne;
    uint32_t hash;
  };
  bool Resize(size_t capacity) {
    Model_Block<Slot> fresh = Model_Make_Block<Slot>(capacity);
    if (!fresh) return false;
    // Slots are met at random: their pages made in one call, not a fault each.
    Model_Populate(fresh.get(), capacity * sizeof(Slot));
    const size_t mask = capacity - 1;
    for (size_t s = 0; slots_ && s <= mask_; ++s) {
      if (slots_[s].indexPlusOne == 0) continue;
      size_t t = slots_[s].hash & mask;
      while (fresh[t].indexPlusOne != 0) t = (t + 1) & mask;
      fresh[t] = slots_[s];
    }
    slots_ = std::move(fresh);
    mask_ = mask;
    return true;
  }
  Model_Block<Slot> slots_;
  size_t mask_ = 0;
  size_t used_ = 0;
};

enum class Hashed { kDone, kTies, kNoMemory };

// A value with a neighbour within the tolerance, and the first value of its group.
struct CloseValue {
  double value, group;
};

// The distinct values of one axis over the representatives: when any two lie
// farther apart than the tolerance, no pair of positions ties on that axis.
// Structured models have few distinct values per axis, so this is cheap
// where the full check below would sort every position.
class AxisValues {
public:
  // kDone: no two values within the tolerance; kTies: some are. With
  // `close`, kTies also lists every value that has another within the
  // tolerance, in order, beside the first value of its run of close values,
  // and `spans` tells whether each run lies within the tolerance end to end.
  // With `kept`, the sorted distinct values (`keptCount` of them) are handed
  // over when there are at most `keepMost` and every run spans.
  template <class VertexAt>
  Hashed Check(const VertexAt& V, int n, int axis, double tolerance, std::vector<CloseValue>* close = nullptr,
               bool* spans = nullptr, Model_Block<double>* kept = nullptr, size_t* keptCount = nullptr,
               size_t keepMost = 0) {
    // Small chunks (a model of thousands of one-triangle layers) get a small
    // table: each one is zeroed and scanned whole.
    size_t start = 16;
    while (start < 1024 && start < 2 * size_t(std::max(n, 0))) start *= 2;
    if (!Resize(start)) return Hashed::kNoMemory;
    auto at = [&V, axis](int i) {
      const tag_FVECTOR* v = V(i);
      return axis == 0 ? v->x : axis == 1 ? v->y : v->z;
    };
    // Scanned and smooth surfaces give nearly every position its own
    // height: past a few distinct values in eight, a table that outgrows the
    // caches costs more than sorting every value and dropping repeats.
    // The table is not grown once its values are to be sorted, and they go
    // to the sort at once when nearly all of the first few thousand are
    // distinct, as those of scans and smooth surfaces are.
    const size_t enough = std::max<size_t>(size_t(std::max(n, 0)) / 8, 65536);
    constexpr size_t kFirst = 8192;
    bool hashed = true;
    for (int i = 0; i < n && hashed; ++i) {
      const bool room = Add(Bits(at(i)));
      hashed = used_ <= enough && !(size_t(i) + 1 == kFirst && used_ > kFirst / 2);
      if (!room && hashed && !Resize(2 * (mask_ + 1))) return Hashed::kNoMemory;
    }
    Model_Block<double> values = Model_Make_Block<double>(hashed ? used_ : size_t(n));
    if (!values) return Hashed::kNoMemory;
    size_t k = 0;
    if (hashed) {
      for (size_t s = 0; s <= mask_; ++s)
        if (slots_[s]) values[k++] = std::bit_cast<double>(slots_[s] ^ kFlip);
      slots_.reset();
      std::sort(values.get(), values.get() + k);
    } else {
      slots_.reset();
      // + 0.0 makes -0 the 0 the table would hold; values are finite here.
      for (int i = 0; i < n; ++i) values[k++] = at(i) + 0.0;
      std::sort(values.get(), values.get() + k);
      k = size_t(std::unique(values.get(), values.get() + k) - values.get());
    }
    if (!close) {
      for (size_t i = 1; i < k; ++i)
        if (values[i] - values[i - 1] <= tolerance) return Hashed::kTies;
      return Hashed::kDone;
    }
    *spans = true;
    try {
      for (size_t i = 0, j; i < k; i = j) {
        for (j = i + 1; j < k && values[j] - values[j - 1] <= tolerance;) ++j;
        if (j - i < 2) continue;
        // Differences grow with distance in a sorted list, so the ends decide.
        if (!(values[j - 1] - values[i] <= tolerance)) *spans = false;
        for (size_t m = i; m < j; ++m) close->push_back({values[m], values[i]});
      }
    } catch (const std::bad_alloc&) {
      return Hashed::kNoMemory;
    }
    if (kept && *spans && k <= keepMost) {
      *kept = std::move(values);
      *keptCount = k;
    }
    return close->empty() ? Hashed::kDone : Hashed::kTies;
  }

private:
  // Stored bits are flipped by a NaN pattern, which no finite value has, so
  // that the zero pages of a fresh table are empty slots.
  static constexpr uint64_t kFlip = 0x7FF8000000000001ull;
  // False when the table has grown full enough to be resized.
  bool Add(uint64_t bits) {
    const uint64_t stored = bits ^ kFlip;
    for (size_t s = size_t(Mix(bits)) & mask_;; s = (s + 1) & mask_) {
      if (slots_[s] == stored) return true;
      if (!slots_[s]) {
        slots_[s] = stored;
        return ++used_ * 2 <= mask_ + 1;
      }
    }
  }
  bool Resize(size_t capacity) {
    Model_Block<uint64_t> fresh = Model_Make_Block<uint64_t>(capacity);
    if (!fresh) return false;
    Model_Block<uint64_t> old = std::move(slots_);
    const size_t oldCapacity = old ? mask_ + 1 : 0;
    slots_ = std::move(fresh);
    mask_ = capacity - 1;
    used_ = 0;
    for (size_t s = 0; s < oldCapacity; ++s)
      if (old[s]) Add(old[s] ^ kFlip);
    return true;
  }
  Model_Block<uint64_t> slots_;
  size_t mask_ = 0, used_ = 0;
};

// For each of a sorted list of distinct values, found by its bits, the
// rank of its run of values within the tolerance of the next.
class ValueRanks {
public:
  bool Init(const double* values, size_t count, double tolerance) {
    size_t capacity = 16;
    while (capacity < 2 * count) capacity *= 2;
    try {
      slots_.assign(capacity, Slot{0, -1});
    } catch (const std::bad_alloc&) {
      return false;
    }
    mask_ = capacity - 1;
    runs_ = 0;
    for (size_t r = 0; r < count; ++r) {
      if (r > 0 && !(values[r] - values[r - 1] <= tolerance)) ++runs_;
      const uint64_t bits = Bits(values[r]);
      size_t s = size_t(Mix(bits)) & mask_;
      while (slots_[s].rank >= 0) s = (s + 1) & mask_;
      slots_[s] = {bits, int32_t(runs_)};
    }
    if (count) ++runs_;
    return true;
  }
  size_t Runs() const { return runs_; }
  // -1 for a value not in the list.
  int32_t Rank(double value) const {
    const uint64_t bits = Bits(value);
    for (size_t s = size_t(Mix(bits)) & mask_;; s = (s + 1) & mask_) {
      if (slots_[s].rank < 0) return -1;
      if (slots_[s].bits == bits) return slots_[s].rank;
    }
  }

private:
  struct Slot {
    uint64_t bits;
    int32_t rank;
  };
  std::vector<Slot> slots_;
  size_t mask_ = 0, runs_ = 0;
};

// Whether no two of these distinct positions share both their run of x
// values and their run of y values, given the sorted distinct x and y values
// whose runs each lie within the tolerance end to end. Two values then
// compare as equal just when they share a run, so z is never compared, and
// no position joins another by the groups either. Smooth surfaces over a
// grid have a height of their own at nearly every position, which the check
// of the z values would sort.
template <class PositionAt>
bool No_Shared_Columns(const PositionAt& P, int n, const double* xs, size_t nx, const double* ys, size_t ny) {
  ValueRanks rx, ry;
  if (!rx.Init(xs, nx, gTolerance[0]) || !ry.Init(ys, ny, gTolerance[1])) return false;
  // A bit for each pair of runs: no more bytes than positions.
  const size_t runsY = ry.Runs();
  if (nx == 0 || ny == 0 || uint64_t(rx.Runs()) * runsY > 8 * uint64_t(std::max(n, 0))) return false;
  std::vector<uint64_t> seen;
  try {
    seen.assign((rx.Runs() * runsY + 63) / 64, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < n; ++i) {
    const tag_FVECTOR* v = P(i);
    const int32_t a = rx.Rank(v->x), b = ry.Rank(v->y);
    if (a < 0 || b < 0) return false;
    const size_t bit = size_t(a) * runsY + size_t(b);
    uint64_t& word = seen[bit >> 6];
    const uint64_t mask = uint64_t(1) << (bit & 63);
    if (word & mask) return false;
    word |= mask;
  }
  return true;
}

// The sorted distinct values of one axis over every vertex, or false when
// there are more than `most` or a vertex is missing or not finite. Gives up
// early on an axis where nearly every vertex has a value of its own.
template <class VertexAt>
bool Few_Values(const VertexAt& V, int n, int axis, size_t most, std::vector<double>* out) {
  constexpr uint64_t kFlip = 0x7FF8000000000001ull;  // as in AxisValues: zero is an empty slot
  constexpr size_t kFirst = 8192;
  std::vector<uint64_t> slots;
  size_t mask = 0, used = 0;
  // Grown as values come: an axis may give up early.
  auto add = [&](uint64_t bits) {
    const uint64_t stored = bits ^ kFlip;
    for (size_t s = size_t(Mix(bits)) & mask;; s = (s + 1) & mask) {
      if (slots[s] == stored) return false;
      if (!slots[s]) {
        slots[s] = stored;
        ++used;
        return true;
      }
    }
  };
  auto grow = [&](size_t capacity) {
    std::vector<uint64_t> old;
    old.swap(slots);
    try {
      slots.assign(capacity, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    mask = capacity - 1;
    used = 0;
    for (uint64_t s : old)
      if (s) add(s ^ kFlip);
    return true;
  };
  if (!grow(1024)) return false;
  // Structured models repeat a value in runs: a repeat of the last value is
  // in the table already. No finite value has these bits.
  uint64_t last = ~uint64_t(0);
  for (int i = 0; i < n; ++i) {
    const tag_FVECTOR* v = V(i);
    if (!v) return false;
    const double d = axis == 0 ? v->x : axis == 1 ? v->y : v->z;
    if (!std::isfinite(d)) return false;
    if (const uint64_t bits = Bits(d); bits != last) {
      last = bits;
      if (add(bits)) {
        if (used > most) return false;
        if (2 * used > mask + 1 && !grow(2 * (mask + 1))) return false;
      }
    }
    if (size_t(i) + 1 == kFirst && used > kFirst / 2) return false;
  }
  try {
    out->clear();
    out->reserve(used);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (uint64_t s : slots)
    if (s) out->push_back(std::bit_cast<double>(s ^ kFlip));
  std::sort(out->begin(), out->end());
  return true;
}

// Whether, for two axes with few distinct values, no two vertices share
// both their run of values within the tolerance on the one and on the
// other. Two vertices at one position, or within the tolerance on every
// axis, would share both runs: when none do, every vertex is its own
// representative and none joins another, whatever the order of the sort.
// A grid or a smooth surface has two such axes; the table over every
// position is then not needed. Each vertex's mark is set to -1 when true.
template <class VertexAt>
bool Columns_Apart(const VertexAt& V, int n) {
  // Corners listed face by face repeat their positions at once: no two of
  // the first vertices may share one.
  constexpr int kProbe = 64;
  const int probe = std::min(n, kProbe);
  for (int i = 0; i < probe; ++i) {
    const tag_FVECTOR* a = V(i);
    if (!a) return false;
    for (int j = 0; j < i; ++j) {
      const tag_FVECTOR* b = V(j);
      if (a->x == b->x && a->y == b->y && a->z == b->z) return false;
    }
  }
  const size_t most = std::max<size_t>(size_t(n) / 16, 64);
  std::vector<double> values[3];
  int state[3] = {0, 0, 0};  // 0 not looked at, 1 few, -1 many
  auto few = [&](int axis) {
    if (state[axis] == 0) state[axis] = Few_Values(V, n, axis, most, &values[axis]) ? 1 : -1;
    return state[axis] == 1;
  };
  constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto& pair : kPairs) {
    const int a = pair[0], b = pair[1];
    if (!few(a) || !few(b)) continue;
    ValueRanks ra, rb;
    if (!ra.Init(values[a].data(), values[a].size(), gTolerance[a]) ||
        !rb.Init(values[b].data(), values[b].size(), gTolerance[b]))
      return false;
    const size_t runsB = rb.Runs();
    if (uint64_t(ra.Runs()) * runsB > 8 * uint64_t(n)) continue;
    std::vector<uint64_t> seen;
    try {
      seen.assign((ra.Runs() * runsB + 63) / 64, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    bool apart = true;
    // The rank of the last value of each axis, which runs repeat.
    uint64_t lastA = ~uint64_t(0), lastB = ~uint64_t(0);
    int32_t rankA = -1, rankB = -1;
    auto rank = [](const ValueRanks& r, double value, uint64_t& last, int32_t& kept) {
      if (const uint64_t bits = Bits(value); bits != last) {
        last = bits;
        kept = r.Rank(value);
      }
      return kept;
    };
    for (int i = 0; i < n && apart; ++i) {
      tag_FVECTOR* v = V(i);
      // A value that is not finite leaves the comparison no order: the sort decides.
      if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return false;
      const int32_t ia = rank(ra, a == 0 ? v->x : v->y, lastA, rankA), ib = rank(rb, b == 1 ? v->y : v->z, lastB, rankB);
      if (ia < 0 || ib < 0) return false;
      const size_t bit = size_t(ia) * runsB + size_t(ib);
      uint64_t& word = seen[bit >> 6];
      const uint64_t mask = uint64_t(1) << (bit & 63);
      apart = !(word & mask);
      word |= mask;
      v->work = -1;
    }
    if (apart) return true;
  }
  return false;
}

// Sorted, neighbours must differ by more than the tolerance on the first
// axis where they differ; equal neighbours are one position.
Hashed Keys_Apart(Key* keys, int n) {
  std::sort(keys, keys + n, [](const Key& a, const Key& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
  });
  for (int i = 1; i < n; ++i) {
    const Key& a = keys[size_t(i - 1)];
    const Key& b = keys[size_t(i)];
    if (a.x == b.x && a.y == b.y && a.z == b.z) continue;
    bool tied = a.x != b.x   ? std::abs(a.x - b.x) <= gTolerance[0]
                : a.y != b.y ? std::abs(a.y - b.y) <= gTolerance[1]
                             : std::abs(a.z - b.z) <= gTolerance[2];
    if (tied) return Hashed::kTies;
  }
  return Hashed::kDone;
}

inline const CloseValue* Find_Close(const std::vector<CloseValue>& close, double x) {
  if (close.empty() || x < close.front().value || x > close.back().value) return nullptr;
  auto at = std::lower_bound(close.begin(), close.end(), x,
                             [](const CloseValue& c, double v) { return c.value < v; });
  return at != close.end() && at->value == x ? &*at : nullptr;
}

// A position with a close value: its x group and its own y and z, which
// become its y and z groups.
struct CloseKey {
  double x, y, z;
  int32_t rep;
};

// Within each span of equal groups on the axes before `axis`, replaces each
// run of close values on `axis` by its first value; false when a run reaches
// farther than the tolerance end to end. A run only becomes equal on `axis`,
// so putting each run back in order keeps the whole list sorted.
template <class Order>
bool Group_Close_Axis(std::vector<CloseKey>& keys, int axis, const Order& order) {
  auto at = [axis](CloseKey& k) -> double& { return axis == 1 ? k.y : k.z; };
  auto same = [axis](const CloseKey& a, const CloseKey& b) { return a.x == b.x && (axis == 1 || a.y == b.y); };
  const size_t n = keys.size();
  for (size_t i = 0, j; i < n; i = j) {
    const double first = at(keys[i]);
    for (j = i + 1; j < n && same(keys[i], keys[j]) && at(keys[j]) - at(keys[j - 1]) <= gTolerance[axis];) ++j;
    if (!(at(keys[j - 1]) - first <= gTolerance[axis])) return false;
    for (size_t m = i + 1; m < j; ++m) at(keys[m]) = first;
    if (j - i > 1) std::sort(keys.begin() + std::ptrdiff_t(i), keys.begin() + std::ptrdiff_t(j), order);
  }
  return true;
}

// Joins the positions whose values fall in the same groups: each joins the
// lowest index among them. `reps` holds each position's lowest index, in
// order. kTies when the groups are no order.
template <class VertexAt>
Hashed Join_Close_Positions(const VertexAt& V, int n, const int32_t* reps, int distinct,
                            const std::vector<CloseValue> close[3]) {
  std::vector<CloseKey> keys;
  try {
    for (int k = 0; k < distinct; ++k) {
      const tag_FVECTOR* v = V(reps[k]);
      const CloseValue* x = Find_Close(close[0], v->x);
      if (x || Find_Close(close[1], v->y) || Find_Close(close[2], v->z))
        keys.push_back({x ? x->group : v->x, v->y, v->z, reps[k]});
    }
  } catch (const std::bad_alloc&) {
    return Hashed::kNoMemory;
  }
  auto order = [](const CloseKey& a, const CloseKey& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z != b.z ? a.z < b.z : a.rep < b.rep;
  };
  std::sort(keys.begin(), keys.end(), order);
  if (!Group_Close_Axis(keys, 1, order)) return Hashed::kTies;
  if (!Group_Close_Axis(keys, 2, order)) return Hashed::kTies;
  bool joined = false;
  for (size_t i = 1, first = 0; i < keys.size(); ++i) {
    const CloseKey &a = keys[first], &b = keys[i];
    if (a.x == b.x && a.y == b.y && a.z == b.z) {
      V(b.rep)->work = a.rep;
      joined = true;
    } else {
      first = i;
    }
  }
  // The other vertices of a joined position follow it.
  for (int i = 0; joined && i < n; ++i) {
    tag_FVECTOR* v = V(i);
    if (v->work >= 0)
      if (const int to = V(v->work)->work; to >= 0) v->work = to;
  }
  return Hashed::kDone;
}

// Marks each vertex with the lowest index at its position (representatives
// -1), then checks that no two different positions compare as equal. kTies
// also stands for a vertex that is missing or not finite: then the
// comparison is no plain order and the sort decides.
// `allDistinct`: no two vertices share a position, so each is its own
// representative and the table would find nothing.
// `noneJoined`, when given, is set when kDone comes with every mark -1.
template <class VertexAt>
Hashed Merge_By_Hash(const VertexAt& V, int n, uint64_t* bytesWanted, bool allDistinct = false,
                     bool* noneJoined = nullptr) {
  // Every vertex is a representative when all are distinct: the list of
  // them is made only if a step past the axis checks needs it.
  Model_Block<int32_t> reps;
  auto makeReps = [&] {
    reps = Model_Make_Block<int32_t>(uint64_t(n));
    if (!reps) *bytesWanted = uint64_t(n) * sizeof(int32_t);
    return bool(reps);
  };
  // Too small a run to pay for the checks that may come to nothing.
  constexpr int kColumnsFrom = 4096;
  if (n >= kColumnsFrom && Columns_Apart(V, n)) {
    if (noneJoined) *noneJoined = true;
    return Hashed::kDone;
  }
  int distinct = 0;
  if (allDistinct) {
    for (int i = 0; i < n; ++i) {
      tag_FVECTOR* v = V(i);
      if (!v || !std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return Hashed::kTies;
      v->work = -1;
    }
    distinct = n;
  } else {
    if (!makeReps()) return Hashed::kNoMemory;
    // Room for half the vertices being distinct. Meshes share each
    // position among several corners (six in a closed triangle mesh), and
    // the table is the largest scratch of the weld: sized for every vertex
    // it set the peak of a conversion. Lists of distinct points grow it once.
    PositionTable table;
    if (!table.Init(uint64_t(n) / 2 + 16)) {
      *bytesWanted = uint64_t(n) * 3 / 2 * 8;
      return Hashed::kNoMemory;
    }
    bool failed = false;
    // The slots are met at random: each is asked for a few vertices ahead.
    constexpr int kAhead = 8;
    for (int i = 0; i < n && !failed; ++i) {
      if (i + kAhead < n)
        if (const tag_FVECTOR* ahead = V(i + kAhead)) table.Prefetch(*ahead);
      tag_FVECTOR* v = V(i);
      if (!v || !std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return Hashed::kTies;
      v->work = table.FindOrAdd(V, *v, i, &failed);
      if (v->work < 0) reps[size_t(distinct++)] = i;
    }
    if (failed) {
      *bytesWanted = table.Bytes() * 2;
      return Hashed::kNoMemory;
    }
  }
  // Distinct values per axis first: when every axis passes, so does the
  // full check, which sorts the positions themselves.
  std::vector<CloseValue> close[3];
  bool spans = true, axesApart = true;
  const auto P = [&](int i) { return V(reps ? reps[size_t(i)] : i); };
  // The distinct x and y values, kept while few for the z step.
  Model_Block<double> kept[2];
  size_t keptCount[2] = {0, 0};
  const size_t keepMost = std::max<size_t>(size_t(distinct) / 16, 64);
  for (int axis = 0; axis < 3; ++axis) {
    if (axis == 2) {
      const bool columns =
          kept[0] && kept[1] && No_Shared_Columns(P, distinct, kept[0].get(), keptCount[0], kept[1].get(), keptCount[1]);
      kept[0].reset();
      kept[1].reset();
      if (columns) {
        if (noneJoined) *noneJoined = distinct == n;
        return Hashed::kDone;
      }
    }
    bool axisSpans = true;
    Hashed h = AxisValues().Check(P, distinct, axis, gTolerance[axis], &close[axis], &axisSpans,
                                  axis < 2 ? &kept[axis] : nullptr, axis < 2 ? &keptCount[axis] : nullptr, keepMost);
    if (h == Hashed::kNoMemory) {
      *bytesWanted = uint64_t(distinct) * 2 * sizeof(uint64_t);
      return h;
    }
    axesApart = axesApart && h == Hashed::kDone;
    // Every pair of positions compares x; y and z only within a group.
    if (axis == 0) spans = axisSpans;
    if (!spans) break;
  }
  if (axesApart) {
    if (noneJoined) *noneJoined = distinct == n;
    return Hashed::kDone;
  }
  if (!reps) {
    if (!makeReps()) return Hashed::kNoMemory;
    for (int i = 0; i < n; ++i) reps[size_t(i)] = i;
  }
  if (spans) {
    Hashed h = Join_Close_Positions(V, n, reps.get(), distinct, close);
    if (h == Hashed::kNoMemory) *bytesWanted = uint64_t(distinct) * sizeof(CloseKey);
    if (h != Hashed::kTies) return h;
    // Nothing is joined yet when the groups turn out to be no order.
  }
  auto keys = Model_Make_Block<Key>(size_t(distinct));
  if (!keys) {
    *bytesWanted = uint64_t(distinct) * sizeof(Key);
    return Hashed::kNoMemory;
  }
  for (int k = 0; k < distinct; ++k) {
    const tag_FVECTOR* v = V(reps[size_t(k)]);
    keys[size_t(k)] = {v->x, v->y, v->z};
  }
  reps.reset();
  return Keys_Apart(keys.get(), distinct);
}

// ---- tolerance ties: the merge sort and walk over flat keys ---------------------------------

template <class VertexAt>
bool Merge_By_Sort(const VertexAt& V, int n, uint64_t* bytesWanted) {
  auto keys = Model_Make_Block<Key>(size_t(n));
  auto order = Model_Make_Block<int32_t>(size_t(n));
  auto spare = Model_Make_Block<int32_t>(size_t(n));
  if (!keys || !order || !spare) {
    *bytesWanted = uint64_t(n) * (sizeof(Key) + 2 * sizeof(int32_t));
    return false;
  }
  // A missing vertex compares equal to everything and never joins a run.
  std::vector<uint8_t> missing;
  for (int i = 0; i < n; ++i) {
    order[size_t(i)] = i;
    if (const tag_FVECTOR* v = V(i)) {
      keys[size_t(i)] = {v->x, v->y, v->z};
    } else {
      keys[size_t(i)] = {0, 0, 0};
      try {
        missing.resize(size_t(n));
      } catch (const std::bad_alloc&) {
        *bytesWanted = uint64_t(n);
        return false;
      }
      missing[size_t(i)] = 1;
    }
  }
  auto compare = [&](int32_t a, int32_t b) {
    if (!missing.empty() && (missing[size_t(a)] || missing[size_t(b)])) return 0;
    return Compare_Keys(keys[size_t(a)], keys[size_t(b)]);
  };
  // Bottom-up merge, as the sort of the pointer records does it: a later
  // item goes first only when it compares smaller. Runs move between two
  // buffers instead of being copied back after every pass.
  int32_t* from = order.get();
  int32_t* to = spare.get();
  const size_t count = size_t(n);
  for (size_t width = 1; width < count; width *= 2) {
    for (size_t lo = 0; lo < count; lo += 2 * width) {
      size_t mid = std::min(lo + width, count), hi = std::min(lo + 2 * width, count);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) to[k++] = compare(from[j], from[i]) < 0 ? from[j++] : from[i++];
      while (i < mid) to[k++] = from[i++];
      while (j < hi) to[k++] = from[j++];
    }
    std::swap(from, to);
  }
  // The walk: a run's representative is its first unmarked vertex; later
  // vertices join while they lie within the tolerance of it.
  int H = 0;
  while (H < n - 1) {
    tag_FVECTOR* rep = V(from[H]);
    if (!rep || rep->work != -1) {
      ++H;
      continue;
    }
    const int repIndex = from[H];
    int i = H + 1;
    for (; i < n; ++i) {
      tag_FVECTOR* v = V(from[i]);
      if (!v || v->work != -1) continue;
      if (!Within(*v, *rep)) break;
      v->work = repIndex;
    }
    H = i;
  }
  return true;
}

}  // namespace

int TGeometryPart::Compare_PF_Points(const void* a, const void* b) {
  auto* ra = static_cast<const SortRecord*>(a);
  auto* rb = static_cast<const SortRecord*>(b);
  if (!ra || !rb || !ra->vertex || !rb->vertex) return 0;
  return Compare_Keys({ra->vertex->x, ra->vertex->y, ra->vertex->z}, {rb->vertex->x, rb->vertex->y, rb->vertex->z});
}

void TGeometryPart::SortPoints(void* records, int count, int recordSize) {
  if (!records || count < 2 || recordSize != int(sizeof(void*))) return;
  // Tolerant comparisons are not a strict weak order: only a sort that
  // stays inside the array whatever the answers may take them.
  Merge_Sort(static_cast<void**>(records), size_t(count),
             [](const void* x, const void* y) { return Compare_PF_Points(x, y); });
}

bool Weld_Exact_Positions(tag_FVECTORS* vertices, int count, const double tolerance[3]) {
  for (int k = 0; k < 3; ++k) {
    if (!(tolerance[k] >= 0)) return false;
    gTolerance[k] = tolerance[k];
  }
  const auto V = Paged_At<tag_FVECTORS>{vertices, count}.Now();
  for (int i = 0; i < count; ++i) {
    const tag_FVECTOR* v = V(i);
    if (!v || !std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return false;
  }
  // The same checks as the merge makes on its representatives: repeated
  // positions add no values and no ties.
  bool axesApart = true;
  for (int axis = 0; axis < 3 && axesApart; ++axis) {
    Hashed h = AxisValues().Check(V, count, axis, tolerance[axis]);
    if (h == Hashed::kNoMemory) return false;
    axesApart = h == Hashed::kDone;
  }
  if (axesApart) return true;
  auto keys = Model_Make_Block<Key>(size_t(count));
  if (!keys) return false;
  for (int i = 0; i < count; ++i) {
    const tag_FVECTOR* v = V(i);
    keys[size_t(i)] = {v->x, v->y, v->z};
  }
  return Keys_Apart(keys.get(), count) == Hashed::kDone;
}

bool Weld_Merge_Vertices(TVexaBase& core, const double tolerance[3], uint64_t* bytesWanted, bool* allPresent,
                         bool* noneMerged, bool* ownMarks) {
  const bool own = ownMarks && *ownMarks;
  if (ownMarks) *ownMarks = false;
  tag_OBJECT_DATA* m = core.currentModel;
  const auto V = Paged_At<tag_FVECTORS>{m->pfVertices, m->pfVertexCount}.Now();
  const int n = m->pfVertexCount;
  bool usual = true;
  for (int k = 0; k < 3; ++k) {
    gTolerance[k] = tolerance[k];
    // A negative tolerance makes a position unequal to itself.
    usual = usual && tolerance[k] >= 0;
  }
  *allPresent = true;
  *noneMerged = false;
  if (const Apart_Vertices apart = usual && m->pfVertices ? Take_Apart(m->pfVertices) : Apart_Vertices{};
      apart.array && apart.count == n && std::equal(tolerance, tolerance + 3, apart.tolerance)) {
    // The marks are set in the same walk: every way on below sets them again.
    Position_Sum sum;
    bool present = true;
    for (int i = 0; i < n && present; ++i)
      if (tag_FVECTOR* v = V(i)) {
        sum.Add(i, *v);
        // Mostly -1 already, from the free edges' pass.
        const int32_t mark = own ? i : -1;
        if (v->work != mark) v->work = mark;
      } else {
        present = false;
      }
    if (present && sum.Value(n) == apart.sum) {
      *noneMerged = true;
      if (ownMarks) *ownMarks = own;
      // Nothing merges, so the word holds for the next weld of them too.
      try {
        gApart.push_back(apart);
      } catch (const std::bad_alloc&) {
        // Only a shortcut lost.
      }
      return true;
    }
  }
  if (usual) {
    Hashed h = Merge_By_Hash(V, n, bytesWanted, false, noneMerged);
    if (h == Hashed::kDone) return true;
    if (h == Hashed::kNoMemory) {
      for (int i = 0; i < n; ++i)
        if (tag_FVECTOR* v = V(i)) v->work = -1;
      return false;
    }
  }
  for (int i = 0; i < n; ++i)
    if (tag_FVECTOR* v = V(i))
      v->work = -1;
    else
      *allPresent = false;
  return Merge_By_Sort(V, n, bytesWanted);
}

bool Weld_Apart_Told(const tag_FVECTORS* vertices, int count) {
  for (const Apart_Vertices& a : gApart)
    if (a.array == vertices) return a.count == count;
  return false;
}

bool Weld_Settles_By_Position(tag_FVECTORS* vertices, int count, const double tolerance[3], bool* noMemory,
                              bool allDistinct, bool* apartOut) {
  *noMemory = false;
  if (apartOut) *apartOut = false;
  for (int k = 0; k < 3; ++k) {
    if (!(tolerance[k] >= 0)) return false;
    gTolerance[k] = tolerance[k];
  }
  const auto V = Paged_At<tag_FVECTORS>{vertices, count}.Now();
  for (int i = 0; i < count; ++i)
    if (!V(i)) return false;
  uint64_t wanted = 0;
  const Hashed h = Merge_By_Hash(V, count, &wanted, allDistinct);
  bool apart = h == Hashed::kDone;
  Position_Sum sum;
  for (int i = 0; i < count; ++i) {
    tag_FVECTOR* v = V(i);
    apart = apart && v->work == -1;
    if (apart) sum.Add(i, *v);
    v->work = 0;
  }
  Take_Apart(vertices);
  if (apartOut) *apartOut = apart;
  if (apart) {
    try {
      if (gApart.size() >= kApartMost) gApart.erase(gApart.begin());
      Apart_Vertices a{vertices, count, {}, sum.Value(count)};
      std::copy(tolerance, tolerance + 3, a.tolerance);
      gApart.push_back(a);
    } catch (const std::bad_alloc&) {
      // Only a shortcut lost.
    }
  }
  *noMemory = h == Hashed::kNoMemory;
  return h == Hashed::kDone;
}
