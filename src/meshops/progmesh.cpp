// Progressive-mesh reduction: vertices leave one at a time by collapsing the
// cheapest edge (squared length times the curvature it flattens, plus a
// bias for vertices on open edges). The order is kept by the cost at the
// last re-sort; a re-sort happens when a recomputed cost undercuts the next
// vertex in line, and re-keys only the vertices whose cost changed.
#include "meshops/progmesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

int32_t reduceVertexTotal = 0, reduceVertexCheckAmount = 0, reduceVertexStep = 0, reduceVertexCount = 0;
double edgeDist = 0;
double lowestRecomputedCost = HUGE_VAL;
int32_t smOutFlag = 0;
void (*smProgressText)(const char* text) = nullptr;

double SM_Sqr(double a) { return a * a; }
double SM_Magnitude(SM_Vector v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
SM_Vector SM_Normalize(SM_Vector v) {
  const double m = SM_Magnitude(v);
  if (std::fabs(m) < 1e-12) return {0, 0, 0, 0};
  return {v.x / m, v.y / m, v.z / m, 0};
}

namespace {
// A short list kept inline; a longer one moves to the heap.
template <class T, int32_t kInline>
class TShortList {
public:
  TShortList() = default;
  ~TShortList() {
    if (data_ != inline_) std::free(data_);
  }
  TShortList(const TShortList&) = delete;
  TShortList& operator=(const TShortList&) = delete;
  int32_t size() const { return size_; }
  T& operator[](int32_t i) { return data_[i]; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  bool Add(const T& x) {
    if (size_ == capacity_) {
      const int32_t grown = capacity_ * 2;
      auto* fresh = static_cast<T*>(std::malloc(sizeof(T) * size_t(grown)));
      if (!fresh) return false;
      std::memcpy(static_cast<void*>(fresh), data_, sizeof(T) * size_t(size_));
      if (data_ != inline_) std::free(data_);
      data_ = fresh;
      capacity_ = grown;
    }
    data_[size_++] = x;
    return true;
  }
  // The element at `at` goes; the order of the rest stays.
  void Erase(T* at) {
    std::memmove(static_cast<void*>(at), at + 1, sizeof(T) * size_t(data_ + size_ - at - 1));
    --size_;
  }

private:
  T inline_[kInline];
  T* data_ = inline_;
  int32_t size_ = 0, capacity_ = kInline;
};

// The faces of a vertex.
class TFaceList : public TShortList<int32_t, 8> {
public:
  bool Contains(int32_t f) const { return std::find(begin(), end(), f) != end(); }
  int32_t Count(int32_t f) const { return int32_t(std::count(begin(), end(), f)); }
  void Remove(int32_t f) {
    int32_t* at = std::find(begin(), end(), f);
    if (at != end()) Erase(at);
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
  void Share(int32_t n) {
    for (Neighbour& x : *this)
      if (x.vertex == n) {
        ++x.shared;
        return;
      }
    Add({n, 1});
  }
  void Unshare(int32_t n) {
    for (Neighbour& x : *this)
      if (x.vertex == n) {
        if (--x.shared <= 0) Erase(&x);
        return;
      }
  }
};

// A working vertex; its position and open-edge flag are the input's.
struct Vertex {
  int32_t target = -1;
  bool alive = false;
  bool dirty = false;
  double cost = 0;
  TNeighbourList neighbours;  // vertices sharing a live triangle, each once
  TFaceList faces;            // live triangles with this vertex as a corner
};

struct Triangle {
  int32_t corner[3];
  SM_Vector normal;
  bool alive;
};

// One ordering run's working mesh.
class TOrdering {
public:
  const SM_Vector* at = nullptr;  // the input positions
  std::unique_ptr<Vertex[]> v;
  std::vector<Triangle> t;
  std::vector<int32_t> dirtyList;
  // Work lists of one cost computation: the vertex's face normals, each
  // face's other corners, the faces of the edge being costed.
  std::vector<SM_Vector> normals;
  std::vector<std::pair<int32_t, int32_t>> corners;
  std::vector<int32_t> sides;

  void ComputeNormal(Triangle& tri) {
    const SM_Vector& a = at[tri.corner[0]];
    const SM_Vector& b = at[tri.corner[1]];
    const SM_Vector& c = at[tri.corner[2]];
    const SM_Vector n = (b - a) * (c - b);
    // A degenerate triangle keeps its tiny, unnormalised cross product.
    tri.normal = SM_Magnitude(n) >= 1e-12 ? SM_Normalize(n) : n;
  }
  bool HasVertex(const Triangle& tri, int32_t x) const {
    return tri.corner[0] == x || tri.corner[1] == x || tri.corner[2] == x;
  }
  void MyRemove(int32_t f) {
    Triangle& tri = t[size_t(f)];
    if (smOutFlag || !tri.alive) return;
    tri.alive = false;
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
    v[size_t(to)].faces.Add(f);
    // `from` and the other corners no longer share this face; `to` and
    // they now do, a new neighbour joining at the end of the list.
    for (int32_t c : tri.corner)
      if (c != to) {
        v[size_t(from)].neighbours.Unshare(c);
        v[size_t(c)].neighbours.Unshare(from);
      }
    for (int32_t c : tri.corner)
      for (int32_t o : tri.corner)
        if (o != c && (c == to || o == to)) v[size_t(c)].neighbours.Share(o);
    ComputeNormal(tri);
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
      normals.clear();
      corners.clear();
      for (int32_t f : V.faces) {
        const Triangle& tri = t[size_t(f)];
        for (int32_t c : tri.corner)
          if (c != x) corners.push_back({c, int32_t(normals.size())});
        normals.push_back(tri.normal);
      }
      // A large fan is sorted by neighbour, so that each neighbour finds its
      // shared faces at once; a small one is scanned.
      const bool sorted = corners.size() > 64;
      if (sorted) std::sort(corners.begin(), corners.end());
      V.cost = HUGE_VAL;
      V.target = -1;
      for (const Neighbour& nb : V.neighbours) {
        const int32_t n = nb.vertex;
        const double bias = Bias(x, n);
        if (!(bias < V.cost)) continue;
        const SM_Vector d = at[n] - at[x];
        const double length = d ^ d;
        sides.clear();
        if (sorted) {
          for (auto it = std::lower_bound(corners.begin(), corners.end(), std::pair<int32_t, int32_t>{n, INT32_MIN});
               it != corners.end() && it->first == n; ++it)
            sides.push_back(it->second);
        } else {
          for (const auto& [c, f] : corners)
            if (c == n) sides.push_back(f);
        }
        double curvature = 0;
        for (const SM_Vector& nf : normals) {
          double m = 1.0;
          for (int32_t s : sides) m = std::min(m, (1 - (nf ^ normals[size_t(s)])) / 2);
          curvature = std::max(curvature, m);
          if (!(length * curvature + bias < V.cost)) break;
        }
        const double c = length * curvature + bias;
        if (c < V.cost) {
          V.target = n;
          V.cost = c;
          if (c < lowestRecomputedCost) lowestRecomputedCost = c;
        }
      }
    }
    if (V.cost != before && !V.dirty && V.alive) {
      V.dirty = true;
      dirtyList.push_back(x);
    }
  }
  void Collapse(int32_t u, int32_t to, std::vector<int32_t>* around) {
    Vertex& U = v[size_t(u)];
    U.alive = false;
    if (to < 0) return;
    around->clear();
    for (const Neighbour& nb : U.neighbours) around->push_back(nb.vertex);
    for (int32_t i = U.faces.size() - 1; i >= 0; --i)
      if (HasVertex(t[size_t(U.faces[i])], to)) MyRemove(U.faces[i]);
    for (int32_t i = U.faces.size() - 1; i >= 0; --i) ReplaceVertex(U.faces[i], u, to);
    for (int32_t n : *around) CostAtVertex(n);
  }
};

// A binary heap of vertices by the cost they had at the last re-sort.
class TOrder {
public:
  explicit TOrder(size_t n) : key_(n), place_(n, -1) {}
  bool empty() const { return heap_.empty(); }
  int32_t top() const { return heap_.front(); }
  void Push(int32_t x, double k) {
    key_[size_t(x)] = k;
    place_[size_t(x)] = int32_t(heap_.size());
    heap_.push_back(x);
    Up(heap_.size() - 1);
  }
  void Pop() {
    place_[size_t(heap_.front())] = -1;
    heap_.front() = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) {
      place_[size_t(heap_.front())] = 0;
      Down(0);
    }
  }
  void Rekey(int32_t x, double k) {
    const int32_t p = place_[size_t(x)];
    if (p < 0) return;
    key_[size_t(x)] = k;
    Up(size_t(p));
    Down(size_t(place_[size_t(x)]));
  }

private:
  // NaN costs go behind every number.
  bool Less(int32_t a, int32_t b) const {
    const double ka = key_[size_t(a)], kb = key_[size_t(b)];
    return ka < kb || (!std::isnan(ka) && std::isnan(kb));
  }
  void Swap(size_t i, size_t j) {
    std::swap(heap_[i], heap_[j]);
    place_[size_t(heap_[i])] = int32_t(i);
    place_[size_t(heap_[j])] = int32_t(j);
  }
  void Up(size_t i) {
    while (i > 0 && Less(heap_[i], heap_[(i - 1) / 2])) Swap(i, (i - 1) / 2), i = (i - 1) / 2;
  }
  void Down(size_t i) {
    for (;;) {
      size_t s = i;
      const size_t l = 2 * i + 1, r = l + 1;
      if (l < heap_.size() && Less(heap_[l], heap_[s])) s = l;
      if (r < heap_.size() && Less(heap_[r], heap_[s])) s = r;
      if (s == i) return;
      Swap(i, s);
      i = s;
    }
  }
  std::vector<double> key_;
  std::vector<int32_t> place_;
  std::vector<int32_t> heap_;
};
}  // namespace

void SM_ProgressiveMesh(SM_List<SM_Vector>& vertices, SM_List<SM_Tridata>& triangles, SM_List<int>& collapseMap,
                        SM_List<int>& permutation) {
  const int32_t n = vertices.count;
  if (n <= 0) return;
  TOrdering o;
  try {
    o.v.reset(new Vertex[size_t(n)]);
    o.t.reserve(size_t(std::max(triangles.count, 0)));
  } catch (...) {
    return;
  }
  o.at = vertices.items;
  for (int32_t i = 0; i < n; ++i) o.v[size_t(i)].alive = true;
  for (int32_t k = 0; k < triangles.count; ++k) {
    const int32_t* c = triangles[k].vertex;
    if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] >= n || c[1] >= n || c[2] >= n) continue;
    // A triangle with a repeated corner plays no part.
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;
    Triangle tri{{c[0], c[1], c[2]}, {}, true};
    o.ComputeNormal(tri);
    const int32_t f = int32_t(o.t.size());
    o.t.push_back(tri);
    for (int i = 0; i < 3; ++i) {
      Vertex& V = o.v[size_t(c[i])];
      V.faces.Add(f);
      for (int j = 1; j <= 2; ++j) V.neighbours.Share(c[(i + j) % 3]);
    }
  }
  for (int32_t i = 0; i < n; ++i) o.CostAtVertex(i);
  if (!permutation.SetSize(n) || !collapseMap.SetSize(n)) return;
  for (int32_t i = 0; i < n; ++i) o.v[size_t(i)].dirty = false;
  o.dirtyList.clear();

  TOrder order{size_t(n)};
  for (int32_t i = 0; i < n; ++i) order.Push(i, o.v[size_t(i)].cost);
  lowestRecomputedCost = HUGE_VAL;
  std::vector<int32_t> around;
  int32_t m = n;
  while (!order.empty()) {
    const int32_t u = order.top();
    order.Pop();
    Vertex& U = o.v[size_t(u)];
    permutation[u] = m - 1;
    collapseMap[m - 1] = U.target;
    o.Collapse(u, U.target, &around);
    --m;
    if (!order.empty() && lowestRecomputedCost < o.v[size_t(order.top())].cost) {
      for (int32_t x : o.dirtyList)
        if (o.v[size_t(x)].alive) order.Rekey(x, o.v[size_t(x)].cost);
      for (int32_t x : o.dirtyList) o.v[size_t(x)].dirty = false;
      o.dirtyList.clear();
      lowestRecomputedCost = HUGE_VAL;
    }
    if (++reduceVertexCount == reduceVertexCheckAmount) {
      reduceVertexCheckAmount += reduceVertexStep;
      if (smProgressText && reduceVertexTotal > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "Reducing Polygons: %3d %% complete",
                      int(int64_t(reduceVertexCount) * 100 / reduceVertexTotal + 1));
        smProgressText(text);
      }
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    const int32_t entry = collapseMap[k];
    collapseMap[k] = entry < 0 ? 0 : permutation[entry];
  }
}

void SM_PermuteVertices(SM_List<int>& permutation, int vertexCount, int triangleCount, SM_List<SM_Vector>& vertices,
                        SM_List<SM_Tridata>& triangles) {
  if (permutation.count != vertexCount || vertexCount <= 0) return;
  std::vector<SM_Vector> copy(vertices.items, vertices.items + std::min(vertices.count, vertexCount));
  for (int i = 0; i < int(copy.size()); ++i) vertices[permutation[i]] = copy[size_t(i)];
  for (int k = 0; k < triangleCount && k < triangles.count; ++k)
    for (int32_t& c : triangles[k].vertex) c = permutation[c];
}

int SM_Map(int a, int budget, SM_List<int>& collapseMap) {
  if (budget <= 0) return 0;
  // Each step leads to a lower number; a broken map ends at vertex 0.
  for (int steps = 0; a >= budget; ++steps) {
    if (steps > collapseMap.count) return 0;
    a = collapseMap[a];
  }
  return a;
}
