// Progressive-mesh reduction: vertices leave one at a time by collapsing the
// cheapest edge (squared length times the curvature it flattens, plus a
// bias for vertices on open edges). The order is kept by the cost at the
// last re-sort; a re-sort happens when a recomputed cost undercuts the next
// vertex in line, and re-keys only the vertices whose cost changed.
#include "meshops/progmesh.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geometry/corner_charts.h"
#include "model/memory.h"

int32_t reduceVertexTotal = 0, reduceVertexCheckAmount = 0, reduceVertexStep = 0, reduceVertexCount = 0;
double edgeDist = 0;
double lowestRecomputedCost = HUGE_VAL;
int32_t smOutFlag = 0;
void (*smProgressText)(const char* text) = nullptr;
bool (*smKeepGoing)() = nullptr;

double SM_Sqr(double a) { return a * a; }
double SM_Magnitude(SM_Vector v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
SM_Vector SM_Normalize(SM_Vector v) {
  const double m = SM_Magnitude(v);
  if (std::fabs(m) < 1e-12) return {0, 0, 0, 0};
  return {v.x / m, v.y / m, v.z / m, 0};
}

namespace {
// Spilled lists come from here: blocks of 64 << k bytes carved from large
// pieces, and a freed block goes back on its size's free list. The lists of
// a collapsed vertex are handed back at once, so the growing lists of the
// survivors reuse warm memory instead of asking malloc for fresh pages.
class TListPool {
public:
  TListPool() = default;
  TListPool(const TListPool&) = delete;
  TListPool& operator=(const TListPool&) = delete;
  ~TListPool() {
    for (void* p : pieces_) std::free(p);
    for (void* p : large_) std::free(p);
  }
  void* Take(size_t bytes) {
    const int k = Class(bytes);
    if (k >= kClasses) {
      void* p = std::malloc(bytes);
      if (p) large_.push_back(p);
      return p;
    }
    if (Block* b = free_[k]) {
      free_[k] = b->next;
      return b;
    }
    const size_t size = size_t(64) << k;
    if (left_ < size) {
      // The tail of the old piece is lost; pieces are large, blocks small.
      void* piece = std::malloc(kPiece);
      if (!piece) return nullptr;
      pieces_.push_back(piece);
      next_ = static_cast<char*>(piece);
      left_ = kPiece;
    }
    void* p = next_;
    next_ += size;
    left_ -= size;
    return p;
  }
  void Give(void* p, size_t bytes) {
    const int k = Class(bytes);
    if (k >= kClasses) {
      // Few lists ever grow this long.
      large_.erase(std::find(large_.begin(), large_.end(), p));
      return std::free(p);
    }
    Block* b = static_cast<Block*>(p);
    b->next = free_[k];
    free_[k] = b;
  }

private:
  struct Block {
    Block* next;
  };
  static constexpr int kClasses = 8;  // up to 8 KB
  static constexpr size_t kPiece = size_t(1) << 20;
  static int Class(size_t bytes) {
    int k = 0;
    while ((size_t(64) << k) < bytes) ++k;
    return k;
  }
  Block* free_[kClasses] = {};
  std::vector<void*> pieces_, large_;
  char* next_ = nullptr;
  size_t left_ = 0;
};

// A short list of plain values kept inline; a longer one moves to the pool,
// its pointer taking the inline slots' place. All zero bytes are an empty
// list, so a zero-filled block of records needs no constructing pass.
template <class T, int32_t kInline>
class TShortList {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) * kInline >= sizeof(T*));

public:
  int32_t size() const { return size_; }
  bool spilled() const { return spilled_ != 0; }
  // Read both ways and pick: lists of both kinds mix, and a branch here
  // would often guess wrong.
  T* begin() {
    T* const heap = heap_;
    return spilled_ ? heap : inline_;
  }
  const T* begin() const {
    const T* const heap = heap_;
    return spilled_ ? heap : inline_;
  }
  T* end() { return begin() + size_; }
  const T* end() const { return begin() + size_; }
  T& operator[](int32_t i) { return begin()[i]; }
  bool Add(const T& x, TListPool& pool) {
    const int32_t capacity = spilled_ ? spilled_ : kInline;
    if (size_ == capacity) {
      const int32_t grown = capacity * 2;
      auto* fresh = static_cast<T*>(pool.Take(sizeof(T) * size_t(grown)));
      if (!fresh) return false;
      std::memcpy(static_cast<void*>(fresh), begin(), sizeof(T) * size_t(size_));
      Release(pool);
      heap_ = fresh;
      spilled_ = grown;
    }
    begin()[size_++] = x;
    return true;
  }
  // The element at `at` goes; the order of the rest stays.
  void Erase(T* at) {
    // Lists are short: a plain loop beats a call to memmove.
    for (T* const last = end() - 1; at < last; ++at) *at = at[1];
    --size_;
  }
  void Release(TListPool& pool) {
    if (spilled_) pool.Give(heap_, sizeof(T) * size_t(spilled_));
    spilled_ = 0;
  }
  void Drop(TListPool& pool) {
    Release(pool);
    size_ = 0;
  }

private:
  union {
    T inline_[kInline];
    T* heap_;
  };
  int32_t size_;
  int32_t spilled_;  // pooled capacity; 0 while inline
};

// The faces of a vertex.
class TFaceList : public TShortList<int32_t, 8> {
public:
  // The place of face f, or null; a list in the record is matched whole.
  int32_t* Find(int32_t f) {
#if defined(__SSE2__)
    if (!spilled()) {
      const __m128i want = _mm_set1_epi32(f);
      const auto* words = reinterpret_cast<const __m128i*>(begin());
      uint32_t hits = uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(words), want)))) |
                      uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(words + 1), want))))
                          << 4;
      hits &= (1u << size()) - 1;
      return hits ? begin() + std::countr_zero(hits) : nullptr;
    }
#endif
    int32_t* at = std::find(begin(), end(), f);
    return at != end() ? at : nullptr;
  }
  bool Contains(int32_t f) { return Find(f) != nullptr; }
  void Remove(int32_t f) {
    if (int32_t* at = Find(f)) Erase(at);
  }
};

// The neighbours of a vertex in the order they came, each with the number
// of live faces the two share: a neighbour goes exactly when no face is
// shared any more, as a look through the faces would find.
struct Neighbour {
  int32_t vertex, shared;
};
class TNeighbourList : public TShortList<Neighbour, 8> {
public:
  // The entry of vertex n, or null.
  Neighbour* Find(int32_t n) {
#if defined(__SSE2__)
    // A list in the record is matched whole, without a branch per entry
    // that would guess wrong: one bit per 32-bit word, the vertex words
    // being the even ones.
    if (!spilled()) {
      const __m128i want = _mm_set1_epi32(n);
      const auto* words = reinterpret_cast<const __m128i*>(begin());
      uint32_t hits = 0;
      for (int k = 0; k < 4; ++k)
        hits |= uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(words + k), want)))) << (4 * k);
      hits &= 0x5555u & ((1u << (2 * size())) - 1);
      return hits ? begin() + std::countr_zero(hits) / 2 : nullptr;
    }
#endif
    for (Neighbour& x : *this)
      if (x.vertex == n) return &x;
    return nullptr;
  }
  void Share(int32_t n, TListPool& pool) {
    if (Neighbour* x = Find(n)) ++x->shared;
    else Add({n, 1}, pool);
  }
  void Unshare(int32_t n) {
    if (Neighbour* x = Find(n))
      if (--x->shared <= 0) Erase(x);
  }
};

// A working vertex; its position and open-edge flag are the input's. Two
// cache lines, so that a collapse reads few of them; all zero bytes are a
// live vertex with no faces.
struct alignas(64) Vertex {
  double cost;
  int32_t target;
  bool removed;
  bool dirty;
  TNeighbourList neighbours;  // vertices sharing a live triangle, each once
  TFaceList faces;            // live triangles with this vertex as a corner
};
static_assert(sizeof(Vertex) == 128 && std::is_trivially_copyable_v<Vertex>);

// A working triangle holds only its corners: its normal follows from them
// and is worked out where a cost needs it, which reads less memory than a
// stored one.
struct Triangle {
  int32_t corner[3];
  int32_t alive;
};

// Zero-filled working arrays; the vertex records start on a cache line.
// The pool holds every spilled list and frees them all together.
class TWorkingMesh {
public:
  bool Make(size_t vertexCount, size_t triangleCount) {
    block_ = Model_Make_Block<uint8_t>(sizeof(Vertex) * (vertexCount + 1));
    t = Model_Make_Block<Triangle>(triangleCount);
    if (!block_ || !t) return false;
    const uintptr_t at = reinterpret_cast<uintptr_t>(block_.get());
    v = reinterpret_cast<Vertex*>((at + alignof(Vertex) - 1) & ~uintptr_t(alignof(Vertex) - 1));
    return true;
  }
  Vertex* v = nullptr;
  Model_Block<Triangle> t;
  TListPool pool;

private:
  Model_Block<uint8_t> block_;
};

// One ordering run's working mesh.
class TOrdering {
public:
  const SM_Vector* at = nullptr;  // the input positions
  TWorkingMesh mesh;
  Vertex* v = nullptr;
  Triangle* t = nullptr;
  std::vector<int32_t> dirtyList;
  // Work lists of one cost computation: the vertex's face normals, each
  // face's other corners, the faces of the edge being costed.
  std::vector<SM_Vector> normals;
  std::vector<std::pair<int32_t, int32_t>> corners;
  std::vector<int32_t> sides;
  // The corner values kept through the collapses, when asked: per working
  // triangle corner the triangle corner whose value it holds, per working
  // triangle its triangle. While constrained, a collapse that would slide a
  // chart is not taken.
  SM_CornerValues* values = nullptr;
  bool constrained = false;
  std::vector<int32_t> current, origin;
  // The class of each working corner's value, kept beside `current` so that
  // the chart checks read one array.
  std::vector<int32_t> currentClass;
  TCornerCharts charts;
  std::vector<TCornerCharts::Take> takes;
  struct ValueFan {
    const TOrdering& o;
    const Vertex& V;
    int Size() const { return V.faces.size(); }
    const int* Face(int a) const { return o.t[size_t(V.faces.begin()[a])].corner; }
    bool Has(int, int) const { return true; }
    bool Same(int a, int b, int k) const { return o.Class(V.faces.begin()[a], k) == o.Class(V.faces.begin()[b], k); }
  };
  int32_t Slot(int32_t f, int32_t k) const {
    const Triangle& tri = t[size_t(f)];
    return tri.corner[0] == k ? 0 : tri.corner[1] == k ? 1 : 2;
  }
  int32_t Class(int32_t f, int32_t k) const { return currentClass[size_t(3 * f + Slot(f, k))]; }
  // Whether x may move onto n; the charts of x were joined by its cost.
  bool Allowed(int32_t x, const Vertex& V, int32_t n) {
    return !constrained || charts.Targets(ValueFan{*this, V}, x, n, nullptr);
  }
  // The faces that keep u take at u the value `to` holds in their charts (a
  // move past the floor, which has none, keeps their own), and the steps say so.
  void Carry_Values(int32_t u, int32_t to) {
    const Vertex& U = v[size_t(u)];
    const ValueFan fan{*this, U};
    charts.Join(fan, u);
    if (charts.Targets(fan, u, to, &takes)) {
      // Read before any is written: a source face may hold a changed corner.
      std::vector<std::pair<size_t, int32_t>> taken;
      for (const TCornerCharts::Take& k : takes) {
        const int32_t f = U.faces.begin()[k.face], from = U.faces.begin()[k.from];
        taken.push_back({size_t(3 * f + Slot(f, u)), current[size_t(3 * from + Slot(from, to))]});
      }
      for (const auto& [at, value] : taken) current[at] = value, currentClass[at] = values->valueClass[size_t(value)];
    }
    for (int32_t f : U.faces)
      if (!HasVertex(t[size_t(f)], to)) {
        const int32_t s = Slot(f, u);
        values->steps.push_back({3 * origin[size_t(f)] + s, to, current[size_t(3 * f + s)]});
      }
  }

  SM_Vector Normal(const Triangle& tri) const {
    const SM_Vector& a = at[tri.corner[0]];
    const SM_Vector& b = at[tri.corner[1]];
    const SM_Vector& c = at[tri.corner[2]];
    const SM_Vector n = (b - a) * (c - b);
    // A degenerate triangle keeps its tiny, unnormalised cross product.
    const double m = SM_Magnitude(n);
    return m >= 1e-12 ? SM_Vector{n.x / m, n.y / m, n.z / m, 0} : n;
  }
  static bool HasVertex(const Triangle& tri, int32_t x) {
    return tri.corner[0] == x || tri.corner[1] == x || tri.corner[2] == x;
  }
  void MyRemove(int32_t f) {
    Triangle& tri = t[size_t(f)];
    if (smOutFlag || !tri.alive) return;
    tri.alive = 0;
    for (int32_t c : tri.corner) v[size_t(c)].faces.Remove(f);
    for (int i = 0; i < 3; ++i) {
      const int32_t a = tri.corner[i], b = tri.corner[(i + 1) % 3];
      v[size_t(a)].neighbours.Unshare(b);
      v[size_t(b)].neighbours.Unshare(a);
    }
  }
  void ReplaceVertex(int32_t f, int32_t from, int32_t to) {
    Triangle& tri = t[size_t(f)];
    if (from < 0 || to < 0 || !HasVertex(tri, from) || HasVertex(tri, to)) return;
    for (int32_t& c : tri.corner)
      if (c == from) {
        c = to;
        break;
      }
    v[size_t(from)].faces.Remove(f);
    if (v[size_t(to)].faces.Contains(f)) return;
    v[size_t(to)].faces.Add(f, mesh.pool);
    // `from` and the other corners no longer share this face; `to` and
    // they now do, a new neighbour joining at the end of the list.
    for (int32_t c : tri.corner)
      if (c != to) {
        v[size_t(from)].neighbours.Unshare(c);
        v[size_t(c)].neighbours.Unshare(from);
      }
    for (int32_t c : tri.corner)
      for (int32_t o : tri.corner)
        if (o != c && (c == to || o == to)) v[size_t(c)].neighbours.Share(o, mesh.pool);
  }
  double Bias(int32_t u, int32_t w) const {
    const int borders = (at[u].flag != 0) + (at[w].flag != 0);
    return borders == 2 ? 3 * edgeDist : borders == 1 ? 2 * edgeDist : 0;
  }
  // The cheapest collapse of vertex x. The cost of moving x onto neighbour n
  // is the squared length times the curvature, the largest over x's faces
  // of the smallest (1 - n_f . n_s) / 2 over the faces s that hold both,
  // plus the border bias. x's faces are read once per call; the work for
  // one neighbour stops once its cost reaches the best so far, since the
  // curvature term only grows and ties keep the earlier neighbour.
  void CostAtVertex(int32_t x) {
    Vertex& V = v[size_t(x)];
    const double before = V.cost;
    if (V.neighbours.size() == 0) {
      V.target = -1;
      V.cost = double(-0.01f);
    } else {
      const int32_t faces = V.faces.size();
      if (normals.size() < size_t(faces)) normals.resize(size_t(faces));
      for (int32_t f = 0; f < faces; ++f) normals[size_t(f)] = Normal(t[size_t(V.faces[f])]);
      V.cost = HUGE_VAL;
      V.target = -1;
      if (faces <= kSmallFan) CostInSmallFan(x, V);
      else CostInLargeFan(x, V);
    }
    if (V.cost != before && !V.dirty && !V.removed) {
      V.dirty = true;
      dirtyList.push_back(x);
    }
  }
  void Consider(Vertex& V, int32_t n, double c) {
    if (c < V.cost) {
      V.target = n;
      V.cost = c;
      if (c < lowestRecomputedCost) lowestRecomputedCost = c;
    }
  }
  // A usual fan: the faces' pairwise terms are worked out once, and each
  // neighbour's shared faces are a bit set, so that a neighbour reads just
  // the rows of its shared faces.
  static constexpr int32_t kSmallFan = 32;
  double pair[kSmallFan * kSmallFan];
  std::vector<uint32_t> sharedFaces;
  std::vector<int32_t> ids;
  alignas(16) int32_t cornerOf[3][kSmallFan];  // the corners of the fan's faces, by corner place
  uint32_t chartMasks[kSmallFan];  // a small fan's charts, each the set of its faces
  int32_t chartCount = 0;
  // Bit f set when face f of the fan has vertex id as a corner.
  uint32_t FacesHolding(int32_t id, int32_t padded) const {
    uint32_t bits = 0;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi32(id);
    for (int32_t f = 0; f < padded; f += 4) {
      const __m128i hit = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(&cornerOf[0][f])), want),
                       _mm_cmpeq_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(&cornerOf[1][f])), want)),
          _mm_cmpeq_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(&cornerOf[2][f])), want));
      bits |= uint32_t(_mm_movemask_ps(_mm_castsi128_ps(hit))) << f;
    }
#else
    for (int32_t f = 0; f < padded; ++f)
      bits |= uint32_t((cornerOf[0][f] == id) | (cornerOf[1][f] == id) | (cornerOf[2][f] == id)) << f;
#endif
    return bits;
  }
  // The largest over the fan's faces of the smaller of 1, r1 and r2. Worked
  // out whole, two faces at a time where the target has SSE2: stopping early
  // once the cost cannot win saves less than its unforeseeable branch costs.
  // The lanes follow std::min and std::max exactly, NaN and zeros included.
  static double Curvature(const double* r1, const double* r2, int32_t faces) {
    double curvature = 0;
    int32_t f = 0;
#if defined(__SSE2__)
    const __m128d one = _mm_set1_pd(1.0);
    __m128d lanes = _mm_setzero_pd();
    for (; f < faces; f += 2) {
      const __m128d m = _mm_min_pd(_mm_loadu_pd(r2 + f), _mm_min_pd(_mm_loadu_pd(r1 + f), one));
      lanes = _mm_max_pd(m, lanes);
    }
    alignas(16) double two[2];
    _mm_store_pd(two, lanes);
    curvature = std::max(two[0], two[1]);
#endif
    for (; f < faces; ++f) curvature = std::max(curvature, std::min(std::min(1.0, r1[f]), r2[f]));
    return curvature;
  }
  // The charts of a small fan from the faces each neighbour is shared by,
  // as Join makes them: two faces that hold a neighbour join when they hold
  // the same values there and at x.
  void Join_Small_Fan(int32_t x, Vertex& V, int32_t count) {
    const int32_t faces = V.faces.size();
    charts.Start(faces);
    auto classAt = [&](int32_t f, int32_t k) {
      const int s = cornerOf[0][f] == k ? 0 : cornerOf[1][f] == k ? 1 : 2;
      return currentClass[size_t(3 * V.faces[f] + s)];
    };
    int32_t atX[kSmallFan];
    for (int32_t f = 0; f < faces; ++f) atX[f] = classAt(f, x);
    for (int32_t j = 0; j < count; ++j) {
      const uint32_t bits = sharedFaces[size_t(j)];
      if (!(bits & (bits - 1))) continue;  // one face: nothing to join
      for (uint32_t a = bits; a; a &= a - 1) {
        const int32_t fa = std::countr_zero(a);
        for (uint32_t b = a & (a - 1); b; b &= b - 1) {
          const int32_t fb = std::countr_zero(b);
          if (atX[fa] == atX[fb] && classAt(fa, ids[size_t(j)]) == classAt(fb, ids[size_t(j)])) charts.Link(fa, fb);
        }
      }
    }
    // Each chart as the set of its faces.
    chartCount = 0;
    uint32_t left = faces >= 32 ? ~0u : (1u << faces) - 1;
    while (left) {
      const int32_t root = charts.Chart(std::countr_zero(left));
      uint32_t mask = 0;
      for (uint32_t b = left; b; b &= b - 1)
        if (charts.Chart(std::countr_zero(b)) == root) mask |= 1u << std::countr_zero(b);
      chartMasks[chartCount++] = mask;
      left &= ~mask;
    }
  }
  // Whether x may move onto neighbour j of a small fan, as Targets answers:
  // every chart with a face that stays holds one value at the target.
  bool Allowed_In_Small_Fan(const Vertex& V, int32_t j) const {
    const uint32_t holding = sharedFaces[size_t(j)];
    const int32_t id = ids[size_t(j)];
    auto classAt = [&](int32_t f) {
      const int s = cornerOf[0][f] == id ? 0 : cornerOf[1][f] == id ? 1 : 2;
      return currentClass[size_t(3 * V.faces.begin()[f] + s)];
    };
    for (int32_t c = 0; c < chartCount; ++c) {
      const uint32_t mask = chartMasks[c];
      if (!(mask & ~holding)) continue;  // every face of the chart goes
      const uint32_t at = mask & holding;
      if (!at) return false;
      const int32_t value = classAt(std::countr_zero(at));
      for (uint32_t b = at & (at - 1); b; b &= b - 1)
        if (classAt(std::countr_zero(b)) != value) return false;
    }
    return true;
  }
  void CostInSmallFan(int32_t x, Vertex& V) {
    const int32_t faces = V.faces.size();
    for (int32_t f = 0; f < faces; ++f)
      for (int32_t s = 0; s <= f; ++s)
        pair[f * kSmallFan + s] = pair[s * kSmallFan + f] = (1 - (normals[size_t(f)] ^ normals[size_t(s)])) / 2;
    // An odd fan's rows end in a 0, which no curvature (never below 0) takes up.
    if (faces & 1)
      for (int32_t f = 0; f < faces; ++f) pair[f * kSmallFan + faces] = 0;
    const int32_t count = V.neighbours.size();
    if (ids.size() < size_t(count)) sharedFaces.resize(size_t(count)), ids.resize(size_t(count));
    const int32_t padded = (faces + 3) & ~3;
    for (int32_t f = 0; f < faces; ++f) {
      const Triangle& tri = t[size_t(V.faces[f])];
      for (int i = 0; i < 3; ++i) cornerOf[i][f] = tri.corner[i];
    }
    for (int32_t f = faces; f < padded; ++f)
      for (int i = 0; i < 3; ++i) cornerOf[i][f] = -1;
    // Each neighbour's shared faces by comparing it with every corner, four
    // faces at a time: cheaper than a look-up table by vertex, whose entries
    // lie all over memory.
    const Neighbour* nbs = V.neighbours.begin();
    for (int32_t j = 0; j < count; ++j) {
      const int32_t id = nbs[j].vertex;
      ids[size_t(j)] = id;
      sharedFaces[size_t(j)] = FacesHolding(id, padded);
    }
    if (constrained) Join_Small_Fan(x, V, count);
    double best = HUGE_VAL;
    int32_t bestJ = count;
    for (int32_t j = 0; j < count; ++j) {
      const double bias = Bias(x, ids[size_t(j)]);
      // The cost never falls below the bias: a neighbour whose bias cannot
      // beat the best is passed over (ties keep the earlier).
      if (!(bias < best)) continue;
      const SM_Vector d = at[ids[size_t(j)]] - at[x];
      const double length = d ^ d;
      const uint32_t bits = sharedFaces[size_t(j)];
      double curvature = 0, c = bias;
      // One or two shared faces, as along any edge of a surface (tested
      // without popcount, which this target has no instruction for); one
      // face is its own second row.
      const uint32_t rest = bits & (bits - 1);
      if (bits && !(rest & (rest - 1))) {
        const double* r1 = &pair[std::countr_zero(bits) * kSmallFan];
        const double* r2 = &pair[(31 - std::countl_zero(bits)) * kSmallFan];
        c = length * Curvature(r1, r2, faces) + bias;
      } else {
        // The cost grows face by face: work stops once it cannot win.
        for (int32_t f = 0; f < faces; ++f) {
          double m = 1.0;
          for (uint32_t b = bits; b; b &= b - 1) m = std::min(m, pair[std::countr_zero(b) * kSmallFan + f]);
          curvature = std::max(curvature, m);
          c = length * curvature + bias;
          if (!(c < best)) break;
        }
      }
      if (c < best && (!constrained || Allowed_In_Small_Fan(V, j))) best = c, bestJ = j;
    }
    if (bestJ < count) Consider(V, ids[size_t(bestJ)], best);
  }
  // A large fan is sorted by neighbour, so that each neighbour finds its
  // shared faces at once.
  void CostInLargeFan(int32_t x, Vertex& V) {
    if (constrained) charts.Join(ValueFan{*this, V}, x);
    corners.clear();
    for (int32_t f = 0; f < V.faces.size(); ++f)
      for (int32_t c : t[size_t(V.faces[f])].corner)
        if (c != x) corners.push_back({c, f});
    std::sort(corners.begin(), corners.end());
    for (const Neighbour& nb : V.neighbours) {
      const int32_t n = nb.vertex;
      const double bias = Bias(x, n);
      if (!(bias < V.cost)) continue;
      const SM_Vector d = at[n] - at[x];
      const double length = d ^ d;
      sides.clear();
      for (auto it = std::lower_bound(corners.begin(), corners.end(), std::pair<int32_t, int32_t>{n, INT32_MIN});
           it != corners.end() && it->first == n; ++it)
        sides.push_back(it->second);
      double curvature = 0;
      for (int32_t f = 0; f < V.faces.size(); ++f) {
        const SM_Vector& nf = normals[size_t(f)];
        double m = 1.0;
        for (int32_t s : sides) m = std::min(m, (1 - (nf ^ normals[size_t(s)])) / 2);
        curvature = std::max(curvature, m);
        if (!(length * curvature + bias < V.cost)) break;
      }
      if (length * curvature + bias < V.cost && Allowed(x, V, n)) Consider(V, n, length * curvature + bias);
    }
  }
  // Collapses run in cost order, all over the mesh, so each one waits on
  // memory. The records the next two are likely to read are asked for a
  // collapse or two ahead: the one after next's record, and the next one's
  // neighbours, faces and positions (its own record was asked for before).
  void Warm(int32_t next, int32_t after) {
    if (after >= 0) __builtin_prefetch(&v[size_t(after)]), __builtin_prefetch(&v[size_t(after)].faces);
    const Vertex& N = v[size_t(next)];
    for (const Neighbour& nb : N.neighbours) {
      __builtin_prefetch(&v[size_t(nb.vertex)]), __builtin_prefetch(&v[size_t(nb.vertex)].faces);
      __builtin_prefetch(&at[nb.vertex]);
    }
    for (int32_t f : N.faces) __builtin_prefetch(&t[size_t(f)]);
  }
  // A collapse later, the neighbours' records asked for above have come:
  // the triangles around them can be asked for in turn.
  void WarmFaces(int32_t next) {
    for (const Neighbour& nb : v[size_t(next)].neighbours)
      for (int32_t f : v[size_t(nb.vertex)].faces) __builtin_prefetch(&t[size_t(f)]);
  }
  void Collapse(int32_t u, int32_t to, std::vector<int32_t>* around) {
    Vertex& U = v[size_t(u)];
    U.removed = true;
    if (to < 0) return;
    if (values) Carry_Values(u, to);
    around->clear();
    for (const Neighbour& nb : U.neighbours) around->push_back(nb.vertex);
    // The records the collapse and the costs after it read are asked for
    // together, so that their fetches overlap instead of queueing.
    for (int32_t n : *around) __builtin_prefetch(&v[size_t(n)]), __builtin_prefetch(&v[size_t(n)].faces);
    for (int32_t f : U.faces) __builtin_prefetch(&t[size_t(f)]);
    for (int32_t n : *around) {
      const Vertex& N = v[size_t(n)];
      for (int32_t f : N.faces) __builtin_prefetch(&t[size_t(f)]);
      __builtin_prefetch(&at[n]);
    }
    for (int32_t i = U.faces.size() - 1; i >= 0; --i)
      if (HasVertex(t[size_t(U.faces[i])], to)) MyRemove(U.faces[i]);
    for (int32_t i = U.faces.size() - 1; i >= 0; --i) ReplaceVertex(U.faces[i], u, to);
    // u has handed every face on; its lists are free for the survivors.
    U.neighbours.Drop(mesh.pool);
    U.faces.Drop(mesh.pool);
    // The costs below read the positions of the corners of every face
    // around; asked for in one pass, their fetches overlap.
    for (int32_t n : *around)
      for (int32_t f : v[size_t(n)].faces)
        for (int32_t c : t[size_t(f)].corner) __builtin_prefetch(&at[c]);
    for (int32_t n : *around) CostAtVertex(n);
  }
};

// A four-way heap of vertices by the cost they had at the last re-sort. Each
// slot holds its key, so a comparison reads no other array; slot 0 sits just
// before a cache line, so the four children 4i+1 .. 4i+4 of a slot share one.
class TOrder {
public:
  explicit TOrder(size_t n) : place_(n, -1) {
    block_ = Model_Make_Block<Slot>(n + 4);
    if (!block_) return;
    const uintptr_t at = reinterpret_cast<uintptr_t>(block_.get());
    heap_ = reinterpret_cast<Slot*>(((at + sizeof(Slot) + 63) & ~uintptr_t(63)) - sizeof(Slot));
  }
  bool ok() const { return heap_ != nullptr; }
  bool empty() const { return size_ == 0; }
  int32_t top() const { return heap_[0].vertex; }
  // The vertex most likely next after the top; -1 when there is none.
  int32_t second() const {
    const size_t end = std::min<size_t>(5, size_);
    if (end < 2) return -1;
    size_t best = 1;
    for (size_t c = 2; c < end; ++c)
      if (heap_[c].key < heap_[best].key) best = c;
    return heap_[best].vertex;
  }
  void Push(int32_t x, double k) {
    place_[size_t(x)] = int32_t(size_);
    heap_[size_++] = {Key(k), x};
    Up(size_ - 1);
  }
  void Pop() {
    place_[size_t(heap_[0].vertex)] = -1;
    const Slot last = heap_[--size_];
    if (size_) Down(0, last);
  }
  void Rekey(int32_t x, double k) {
    const int32_t p = place_[size_t(x)];
    if (p < 0) return;
    const Slot s{Key(k), x};
    if (p > 0 && s.key < heap_[(size_t(p) - 1) / 4].key) Up(size_t(p), s);
    else Down(size_t(p), s);
  }

private:
  struct Slot {
    double key;
    int32_t vertex;
  };
  // NaN costs go behind every number.
  static double Key(double k) { return std::isnan(k) ? HUGE_VAL : k; }
  void Up(size_t i) { Up(i, heap_[i]); }
  void Up(size_t i, Slot s) {
    while (i > 0) {
      const size_t parent = (i - 1) / 4;
      if (!(s.key < heap_[parent].key)) break;
      Put(i, heap_[parent]);
      i = parent;
    }
    Put(i, s);
  }
  void Down(size_t i, Slot s) {
    const size_t n = size_;
    for (;;) {
      const size_t first = 4 * i + 1;
      if (first >= n) break;
      // The grandchildren fill the four lines after first's children: ask
      // for them all while the children are compared.
      const size_t grand = 4 * first + 1;
      if (grand < n)
        for (size_t k = 0; k < 16; k += 4) __builtin_prefetch(&heap_[grand + k]);
      size_t best = first;
      const size_t end = std::min(first + 4, n);
      for (size_t c = first + 1; c < end; ++c)
        if (heap_[c].key < heap_[best].key) best = c;
      if (!(heap_[best].key < s.key)) break;
      Put(i, heap_[best]);
      i = best;
    }
    Put(i, s);
  }
  void Put(size_t i, Slot s) {
    heap_[i] = s;
    place_[size_t(s.vertex)] = int32_t(i);
  }
  std::vector<int32_t> place_;
  Model_Block<Slot> block_;
  Slot* heap_ = nullptr;
  size_t size_ = 0;
};
}  // namespace

namespace {
// No collapse is left that keeps the charts: the rest go as the shape alone
// decides, each vertex's cost worked out afresh.
void Unconstrain(TOrdering& o, TOrder& order, int32_t n) {
  o.constrained = false;
  for (int32_t i = 0; i < n; ++i)
    if (!o.v[size_t(i)].removed) o.CostAtVertex(i);
  for (int32_t x : o.dirtyList)
    if (!o.v[size_t(x)].removed) order.Rekey(x, o.v[size_t(x)].cost);
  for (int32_t x : o.dirtyList) o.v[size_t(x)].dirty = false;
  o.dirtyList.clear();
  lowestRecomputedCost = HUGE_VAL;
}
}  // namespace

template <class Tri>
bool SM_ProgressiveMesh(SM_List<SM_Vector>& vertices, SM_List<Tri>& triangles, SM_List<int>& collapseMap,
                        SM_List<int>& permutation, SM_CornerValues* values) {
  const int32_t n = vertices.count;
  if (n <= 0) return true;
  TOrdering o;
  if (!o.mesh.Make(size_t(n), size_t(std::max(triangles.count, 0)))) return false;
  o.v = o.mesh.v;
  o.t = o.mesh.t.get();
  o.at = vertices.items;
  if (values && values->valueClass.size() >= size_t(std::max(triangles.count, 0)) * 3) {
    o.values = values;
    o.constrained = true;
    values->steps.clear();
    values->floor = 0;
    o.current.reserve(size_t(triangles.count) * 3);
    o.currentClass.reserve(size_t(triangles.count) * 3);
    o.origin.reserve(size_t(triangles.count));
  }
  int32_t made = 0;
  for (int32_t k = 0; k < triangles.count; ++k) {
    const int32_t* c = triangles[k].vertex;
    if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] >= n || c[1] >= n || c[2] >= n) continue;
    // A triangle with a repeated corner plays no part.
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;
    const int32_t f = made++;
    o.t[size_t(f)] = Triangle{{c[0], c[1], c[2]}, 1};
    if (o.values) {
      o.origin.push_back(k);
      for (int s = 0; s < 3; ++s) {
        o.current.push_back(3 * k + s);
        o.currentClass.push_back(values->valueClass[size_t(3 * k + s)]);
      }
    }
    for (int i = 0; i < 3; ++i) {
      Vertex& V = o.v[size_t(c[i])];
      V.faces.Add(f, o.mesh.pool);
      // The other two corners in corner order: the earlier neighbour wins a tie.
      for (int j = 0; j < 3; ++j)
        if (j != i) V.neighbours.Share(c[j], o.mesh.pool);
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    o.CostAtVertex(i);
    if ((i & 0xffff) == 0xffff && smKeepGoing && !smKeepGoing()) return false;
  }
  TOrder order{size_t(n)};
  if (!order.ok() || !permutation.SetSize(n) || !collapseMap.SetSize(n)) return false;
  for (int32_t i = 0; i < n; ++i) o.v[size_t(i)].dirty = false;
  o.dirtyList.clear();

  for (int32_t i = 0; i < n; ++i) order.Push(i, o.v[size_t(i)].cost);
  lowestRecomputedCost = HUGE_VAL;
  std::vector<int32_t> around;
  int32_t m = n;
  while (!order.empty()) {
    const int32_t u = order.top();
    order.Pop();
    if (!order.empty()) o.Warm(order.top(), order.second());
    Vertex& U = o.v[size_t(u)];
    if (o.constrained && U.target < 0 && U.neighbours.size() > 0) {
      values->floor = m;
      Unconstrain(o, order, n);
    }
    permutation[u] = m - 1;
    collapseMap[m - 1] = U.target;
    o.Collapse(u, U.target, &around);
    --m;
    if (!order.empty() && lowestRecomputedCost < o.v[size_t(order.top())].cost) {
      for (int32_t x : o.dirtyList)
        if (!o.v[size_t(x)].removed) order.Rekey(x, o.v[size_t(x)].cost);
      for (int32_t x : o.dirtyList) o.v[size_t(x)].dirty = false;
      o.dirtyList.clear();
      lowestRecomputedCost = HUGE_VAL;
    }
    if (!order.empty()) o.WarmFaces(order.top());
    if (++reduceVertexCount == reduceVertexCheckAmount) {
      reduceVertexCheckAmount += reduceVertexStep;
      if (smProgressText && reduceVertexTotal > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "Reducing Polygons: %3d %% complete",
                      int(int64_t(reduceVertexCount) * 100 / reduceVertexTotal + 1));
        smProgressText(text);
      }
      if (smKeepGoing && !smKeepGoing()) return false;
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    const int32_t entry = collapseMap[k];
    collapseMap[k] = entry < 0 ? 0 : permutation[entry];
  }
  if (o.values)
    for (SM_CornerValues::Step& step : values->steps) step.vertex = permutation[step.vertex];
  return true;
}

template <class Tri>
void SM_PermuteVertices(SM_List<int>& permutation, int vertexCount, int triangleCount, SM_List<SM_Vector>& vertices,
                        SM_List<Tri>& triangles) {
  if (permutation.count != vertexCount || vertexCount <= 0) return;
  const int count = std::min(vertices.count, vertexCount);
  // A true permutation moves the vertices round its cycles in place, sparing
  // a copy of the whole list; anything else goes through a copy.
  std::vector<bool> seen(size_t(std::max(count, 0)));
  bool cycles = count == vertexCount;
  for (int i = 0; i < count && cycles; ++i) {
    const int p = permutation[i];
    cycles = p >= 0 && p < count && !seen[size_t(p)];
    if (cycles) seen[size_t(p)] = true;
  }
  if (cycles) {
    seen.assign(size_t(count), false);
    for (int i = 0; i < count; ++i) {
      if (seen[size_t(i)]) continue;
      SM_Vector carry = vertices.items[i];
      for (int j = permutation[i]; j != i; j = permutation[j]) {
        std::swap(carry, vertices.items[j]);
        seen[size_t(j)] = true;
      }
      vertices.items[i] = carry;
      seen[size_t(i)] = true;
    }
  } else {
    std::vector<SM_Vector> copy(vertices.items, vertices.items + count);
    for (int i = 0; i < count; ++i) vertices[permutation[i]] = copy[size_t(i)];
  }
  for (int k = 0; k < triangleCount && k < triangles.count; ++k)
    for (int32_t& c : triangles[k].vertex) c = permutation[c];
}

template bool SM_ProgressiveMesh(SM_List<SM_Vector>&, SM_List<SM_Tridata>&, SM_List<int>&, SM_List<int>&,
                                SM_CornerValues*);
template bool SM_ProgressiveMesh(SM_List<SM_Vector>&, SM_List<SM_TriCorners>&, SM_List<int>&, SM_List<int>&,
                                SM_CornerValues*);
template void SM_PermuteVertices(SM_List<int>&, int, int, SM_List<SM_Vector>&, SM_List<SM_Tridata>&);
template void SM_PermuteVertices(SM_List<int>&, int, int, SM_List<SM_Vector>&, SM_List<SM_TriCorners>&);

int SM_Map(int a, int budget, SM_List<int>& collapseMap) {
  if (budget <= 0) return 0;
  // Each step leads to a lower number; a broken map ends at vertex 0.
  for (int steps = 0; a >= budget; ++steps) {
    if (steps > collapseMap.count) return 0;
    a = collapseMap[a];
  }
  return a;
}
