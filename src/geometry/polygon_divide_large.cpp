// Large rings of a polygon list: the corners that enclose something, the
// ring in its own plane, its triangles from the sweep (or from ear clipping
// when the sweep refuses the ring), and the edges and faces written as the
// divider writes them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "geometry/polygon_divide_steps.h"
#include "geometry/ring_triangulate.h"
#include "model/paged.h"

namespace vexa_divide {

namespace {

// The corners that stay once a ring run round several times is cut to one
// run and sides of no length and needles (out to a point and straight back)
// are taken out, in ring order, each with the work edge that leaves it for
// the next one that stays.
struct Kept {
  std::vector<int> corner, side;
};

Kept Keep_Corners(const int32_t* pList, int n, int f) {
  Kept kept;
  for (int p = 1; p <= n / 2; ++p) {
    if (n % p) continue;
    int i = p;
    while (i < n && pList[i] == pList[i - p]) ++i;
    if (i == n) {
      n = p;
      break;
    }
  }
  bool all = true;
  for (int i = 0; i < n && all; ++i) {
    const int32_t p = pList[i ? i - 1 : n - 1], q = pList[i + 1 < n ? i + 1 : 0];
    all = pList[i] != q && p != q;
  }
  if (all) {
    kept.corner.resize(static_cast<size_t>(n));
    kept.side.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) kept.corner[size_t(i)] = i, kept.side[size_t(i)] = f + i;
    return kept;
  }
  std::vector<int> prev(static_cast<size_t>(n)), next(static_cast<size_t>(n)), side(static_cast<size_t>(n));
  std::vector<uint8_t> gone(size_t(n), 0);
  for (int i = 0; i < n; ++i) {
    prev[size_t(i)] = i ? i - 1 : n - 1;
    next[size_t(i)] = i + 1 < n ? i + 1 : 0;
    side[size_t(i)] = f + i;
  }
  std::vector<int> check(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) check[size_t(i)] = n - 1 - i;
  int left = n;
  auto unlink = [&](int x) {
    next[size_t(prev[size_t(x)])] = next[size_t(x)];
    prev[size_t(next[size_t(x)])] = prev[size_t(x)];
    gone[size_t(x)] = 1;
    --left;
  };
  while (!check.empty() && left >= 3) {
    const int x = check.back();
    check.pop_back();
    if (gone[size_t(x)]) continue;
    const int p = prev[size_t(x)], q = next[size_t(x)];
    if (pList[x] == pList[q]) {
      // The side into x already ends where q is.
      unlink(x);
      check.push_back(q);
      check.push_back(p);
    } else if (pList[p] == pList[q]) {
      // p, x, q is a needle: p goes on along q's side.
      side[size_t(p)] = side[size_t(q)];
      unlink(x);
      unlink(q);
      check.push_back(next[size_t(p)]);
      check.push_back(p);
    }
  }
  if (left < 3) return kept;
  int start = 0;
  while (gone[size_t(start)]) ++start;
  int x = start;
  do {
    kept.corner.push_back(x);
    kept.side.push_back(side[size_t(x)]);
    x = next[size_t(x)];
  } while (x != start);
  return kept;
}

// Work edges by the two points they join, in one flat table with room for
// `most` of them: no allocation per edge.
class Pair_Edges {
 public:
  explicit Pair_Edges(size_t most) {
    size_t size = 16;
    while (size < 2 * most) size <<= 1;
    keys_.assign(size, kFree);
    edges_.resize(size);
    mask_ = size - 1;
  }
  // The edge joining a and b, or -1; `slot` is where a new one would go.
  int Find(int32_t a, int32_t b, size_t* slot) const {
    const uint32_t lo = uint32_t(std::min(a, b)), hi = uint32_t(std::max(a, b));
    const uint64_t key = uint64_t(lo) << 32 | hi;
    size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    while (keys_[i] != kFree && keys_[i] != key) i = (i + 1) & mask_;
    *slot = i;
    return keys_[i] == key ? edges_[i] : -1;
  }
  void Put(int32_t a, int32_t b, size_t slot, int edge) {
    const uint32_t lo = uint32_t(std::min(a, b)), hi = uint32_t(std::max(a, b));
    keys_[slot] = uint64_t(lo) << 32 | hi;
    edges_[slot] = edge;
  }

 private:
  static constexpr uint64_t kFree = ~uint64_t(0);  // point numbers stay below 2^31
  std::vector<uint64_t> keys_;
  std::vector<int> edges_;
  size_t mask_ = 0;
};

}  // namespace

int Divide_Large_Ring(TVexaBase& v, tag_LW_COMMON* polygon, int e, int edgeLimit, int64_t target, bool notSimple) {
  tag_OBJECT_DATA* m = v.currentModel;
  tag_LW_SPECIAL& lws = m->lws;
  const int n = polygon->pointCount;
  const int f = e - n;
  const int32_t* pList = lws.pList;
  auto W = [&](int i) { return i >= 0 && i < m->pfEdgeCount ? Get_Edge(m->pfEdges, i) : nullptr; };

  const Kept kept = Keep_Corners(pList, n, f);
  const int k = int(kept.corner.size());
  if (k < 3) return e;
  auto point = [&](int j) { return pList[kept.corner[size_t(j)]]; };

  // Corners at one place are one point: they take the first one's
  // coordinates, about the middle of the ring so that far-off coordinates
  // keep their digits.
  std::vector<int32_t> place(static_cast<size_t>(k));
  std::vector<uint8_t> shared(size_t(k), 0);
  if (notSimple) {
    std::unordered_map<int32_t, int> first;
    first.reserve(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j) {
      auto [it, added] = first.emplace(point(j), j);
      place[size_t(j)] = it->second;
      if (!added) shared[size_t(j)] = shared[size_t(it->second)] = 1;
    }
  } else {
    for (int j = 0; j < k; ++j) place[size_t(j)] = j;
  }
  double minX = lws.vv[kept.corner[0]].x, maxX = minX, minY = lws.vv[kept.corner[0]].y, maxY = minY;
  for (int c : kept.corner) {
    minX = std::min(minX, lws.vv[c].x), maxX = std::max(maxX, lws.vv[c].x);
    minY = std::min(minY, lws.vv[c].y), maxY = std::max(maxY, lws.vv[c].y);
  }
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  std::vector<double> x(static_cast<size_t>(k)), y(static_cast<size_t>(k));
  for (int j = 0; j < k; ++j) {
    const tag_POYNT& p = lws.vv[kept.corner[size_t(place[size_t(j)])]];
    x[size_t(j)] = p.x - cx;
    y[size_t(j)] = p.y - cy;
    if (!std::isfinite(x[size_t(j)]) || !std::isfinite(y[size_t(j)])) return e;
  }
  vexa_ring::Ring ring{x.data(), y.data(), k};
  const double area = vexa_ring::Twice_Area(ring);
  if (!(std::fabs(area) > 0)) return e;
  // The triangulations want the ring counter-clockwise.
  const bool reversed = area < 0;
  if (reversed) {
    std::reverse(x.begin(), x.end());
    std::reverse(y.begin(), y.end());
    std::reverse(place.begin(), place.end());
    std::reverse(shared.begin(), shared.end());
    for (int32_t& p : place) p = k - 1 - p;
  }
  std::vector<int32_t> triangles;
  if (!vexa_ring::Triangulate_By_Sweep(ring, &triangles)) {
    // Ample for a ring that only touches itself; corners scattered at random
    // stop the search for proper ears within a second or two.
    const int64_t budget = 40 * int64_t(k) + 10000000;
    vexa_ring::Triangulate_By_Ears(ring, place.data(), shared.data(), budget, &triangles);
  }

  // A side run twice (both ways along a bridge) is one edge, used from both
  // sides; the second run is left with no length.
  std::vector<int> side = kept.side;
  Pair_Edges edgeOf(notSimple ? 2 * size_t(k) : size_t(k));
  size_t slot;
  if (notSimple) {
    for (int j = 0; j < k; ++j) {
      const int32_t a = point(j), b = point(j + 1 < k ? j + 1 : 0);
      const int first = edgeOf.Find(a, b, &slot);
      if (first < 0) {
        edgeOf.Put(a, b, slot, side[size_t(j)]);
        continue;
      }
      if (tag_EDGE* twice = W(side[size_t(j)])) twice->endVertex = twice->startVertex;
      side[size_t(j)] = first;
    }
  }
  auto edgeBetween = [&](int a, int b) {
    if (b == a + 1) return side[size_t(a)];
    if (a == 0 && b == k - 1) return side[size_t(b)];
    const int32_t pa = point(a), pb = point(b);
    const int known = edgeOf.Find(pa, pb, &slot);
    if (known >= 0) return known;
    tag_EDGE* edge = e < edgeLimit ? W(e) : nullptr;
    if (!edge) return -1;
    edge->startVertex = pa;
    edge->endVertex = pb;
    edgeOf.Put(pa, pb, slot, e);
    ++m->runEdgeCount;
    return e++;
  };

  std::optional<FirstCorners> corners;
  if (lws.vnormals || (m->rgbaList && m->rgbaFlag) || m->vertexNormalsInVertices) corners.emplace(polygon);
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    if (m->runFaceCount >= target || v.errorCount != 0) break;
    tag_CONNECT* face = m->runFaceCount >= 0 && m->runFaceCount < m->pfFaceCount
                            ? Get_Connect(m->pfFaces, m->runFaceCount)
                            : nullptr;
    if (!face) break;
    // Positions along the kept ring as the polygon runs.
    int c[3];
    for (int i = 0; i < 3; ++i) c[i] = reversed ? k - 1 - triangles[t + size_t(i)] : triangles[t + size_t(i)];
    std::sort(c, c + 3);
    // Two corners of a bridge at one point make no triangle.
    if (point(c[0]) == point(c[1]) || point(c[1]) == point(c[2]) || point(c[0]) == point(c[2])) continue;
    const int e0 = edgeBetween(c[0], c[1]), e1 = edgeBetween(c[1], c[2]), e2 = edgeBetween(c[0], c[2]);
    if (e0 < 0 || e1 < 0 || e2 < 0 || e0 == e1 || e1 == e2 || e0 == e2) continue;
    face->edges[0] = e0;
    face->edges[1] = e1;
    face->edges[2] = e2;
    Place_Triangle(v, polygon, face, point(c[0]), point(c[1]), point(c[2]));
    v.Geometry().Set_Extras_LW_Triangle(polygon, face);
    ++m->runFaceCount;
  }
  return e;
}

}  // namespace vexa_divide
