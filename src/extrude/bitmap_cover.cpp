// A traced outline's division checked against the outline, and made again
// by the plane sweep where it is wrong. The outline of a region with many
// holes is one ring joined by bridges; the polygon builder's division of
// such a ring has been seen to drop a triangle or lay two over each other,
// which leaves the extruded layer open. The corners are whole pixel
// corners, so every test here is exact.
#include "extrude/bitmap_trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "geometry/ring_triangulate.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace {
// Corners farther out than this are not tested: their products could round.
constexpr double kMostCoordinate = double(1 << 30);

uint64_t Pair_Key(int32_t a, int32_t b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); }

// The ring's places, numbered in the order the ring first reaches them.
struct TPlaces {
  std::vector<int64_t> x, y;
  std::unordered_map<uint64_t, int32_t> index;
  int32_t Id(int64_t px, int64_t py) {
    const auto [it, added] = index.emplace(Pair_Key(int32_t(px), int32_t(py)), int32_t(x.size()));
    if (added) x.push_back(px), y.push_back(py);
    return it->second;
  }
  int64_t Turn(int32_t a, int32_t b, int32_t c) const {
    return (x[size_t(b)] - x[size_t(a)]) * (y[size_t(c)] - y[size_t(a)]) -
           (y[size_t(b)] - y[size_t(a)]) * (x[size_t(c)] - x[size_t(a)]);
  }
};

// Per pair of places (the lower number first): the faces that run it from
// the lower to the higher, the other way, and how often the ring runs it.
struct TPairUse {
  int up = 0, down = 0, ring = 0;
};

// Whether the triangles cover the region the ring encloses once: each turns
// as the ring turns, their areas sum to the ring's, every side the ring runs
// an odd number of times is on one face, and every other edge on as many
// faces one way as the other (a bridge, run both ways, on one face each way).
bool Covers_Once(const TPlaces& places, const std::vector<int32_t>& ring,
                 const std::vector<std::array<int32_t, 3>>& triangles) {
  const size_t n = ring.size();
  int64_t twiceArea = 0;
  std::unordered_map<uint64_t, TPairUse> uses;
  uses.reserve(n + 2 * triangles.size());
  for (size_t i = 0; i < n; ++i) {
    const int32_t a = ring[i], b = ring[i + 1 < n ? i + 1 : 0];
    twiceArea += places.x[size_t(a)] * places.y[size_t(b)] - places.x[size_t(b)] * places.y[size_t(a)];
    if (a != b) ++uses[a < b ? Pair_Key(a, b) : Pair_Key(b, a)].ring;
  }
  if (twiceArea == 0) return false;
  int64_t faced = 0;
  for (const auto& t : triangles) {
    const int64_t turn = places.Turn(t[0], t[1], t[2]);
    if (turn == 0 || (turn > 0) != (twiceArea > 0)) return false;
    faced += turn;
    for (int k = 0; k < 3; ++k) {
      const int32_t a = t[size_t(k)], b = t[size_t((k + 1) % 3)];
      TPairUse& u = uses[a < b ? Pair_Key(a, b) : Pair_Key(b, a)];
      ++(a < b ? u.up : u.down);
    }
  }
  if (faced != twiceArea) return false;
  for (const auto& [key, u] : uses)
    if (u.ring % 2 ? u.up + u.down != 1 : u.up != u.down) return false;
  return true;
}
}  // namespace

bool TOutlineFaces::Whole_Corners(const tag_DXF_DATA* chunk, std::vector<int64_t>* corners) {
  corners->clear();
  const int n = chunk->vertexCount;
  if (n < 3 || !chunk->vertexs) return false;
  const auto P = Paged_At<tag_FVECTORS>{chunk->vertexs, n}.Now();
  corners->reserve(2 * size_t(n));
  for (int i = 0; i < n; ++i) {
    const tag_FVECTOR* p = P(i);
    if (!p || p->z != 0 || std::fabs(p->x) >= kMostCoordinate || std::fabs(p->y) >= kMostCoordinate ||
        p->x != std::trunc(p->x) || p->y != std::trunc(p->y))
      return false;
    corners->push_back(int64_t(p->x));
    corners->push_back(int64_t(p->y));
  }
  // Only a ring that passes a place twice (a bridge to a joined hole, a
  // corner where regions touch) has been seen divided wrong: a simple one
  // is left to the builder, unchecked.
  std::vector<uint64_t> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) keys[size_t(i)] = Pair_Key(int32_t((*corners)[2 * size_t(i)]), int32_t((*corners)[2 * size_t(i) + 1]));
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

void TOutlineFaces::Mend_Division(tag_DXF_DATA* chunk, const std::vector<int64_t>& corners) {
  TPlaces places;
  const size_t n = corners.size() / 2;
  places.index.reserve(n);
  std::vector<int32_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = places.Id(corners[2 * i], corners[2 * i + 1]);
  if (chunk->faces && chunk->vertexs) {
    // The builder's faces, by the places of their corners.
    const auto P = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
    const auto F = Paged_At<tag_CONNECTS>{chunk->faces, chunk->faceCount}.Now();
    std::vector<int32_t> placeOf(static_cast<size_t>(chunk->vertexCount), -1);
    std::vector<std::array<int32_t, 3>> built;
    built.reserve(size_t(chunk->faceCount));
    bool readable = true;
    for (int i = 0; i < chunk->faceCount && readable; ++i) {
      std::array<int32_t, 3> t{};
      for (int k = 0; k < 3 && readable; ++k) {
        const int c = F(i)->verts[k];
        readable = c >= 0 && c < chunk->vertexCount;
        if (!readable) break;
        if (placeOf[size_t(c)] < 0) {
          const tag_FVECTOR* p = P(c);
          // A corner off the ring's places: not the ring's division.
          const auto at = places.index.find(Pair_Key(int32_t(p->x), int32_t(p->y)));
          readable = at != places.index.end() && p->x == double(places.x[size_t(at->second)]) &&
                     p->y == double(places.y[size_t(at->second)]);
          if (readable) placeOf[size_t(c)] = at->second;
        }
        if (readable) t[size_t(k)] = placeOf[size_t(c)];
      }
      built.push_back(t);
    }
    if (readable && Covers_Once(places, ring, built)) return;
  }

  // The sweep wants the ring counter-clockwise, as a traced outline runs.
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) x[i] = double(places.x[size_t(ring[i])]), y[i] = double(places.y[size_t(ring[i])]);
  const vexa_ring::Ring sweep{x.data(), y.data(), int(n)};
  if (!(vexa_ring::Twice_Area(sweep) > 0)) return;
  // The sweep, and where it refuses the ring or misses, ears bounded as
  // the builder bounds them for a large ring.
  std::vector<int32_t> out;
  std::vector<std::array<int32_t, 3>> triangles;
  auto cover = [&] {
    triangles.clear();
    for (size_t t = 0; t + 2 < out.size(); t += 3)
      triangles.push_back({ring[size_t(out[t])], ring[size_t(out[t + 1])], ring[size_t(out[t + 2])]});
    return Covers_Once(places, ring, triangles);
  };
  if (!vexa_ring::Triangulate_By_Sweep(sweep, &out) || !cover()) {
    std::vector<int32_t> seen(places.x.size(), 0);
    for (size_t i = 0; i < n; ++i) ++seen[size_t(ring[i])];
    std::vector<uint8_t> shared(n, 0);
    for (size_t i = 0; i < n; ++i) shared[i] = seen[size_t(ring[i])] > 1;
    out.clear();
    vexa_ring::Triangulate_By_Ears(sweep, ring.data(), shared.data(), 40 * int64_t(n) + 10000000, &out);
    if (!cover()) return;
  }

  // The records as the extrusion reads a faced outline: the sides on one
  // face first in ring order, then each bridge once, then the diagonals.
  std::unordered_map<uint64_t, int32_t> edgeOf;
  std::vector<std::array<int32_t, 2>> edges;
  auto add = [&](int32_t a, int32_t b) {
    const auto [it, added] = edgeOf.emplace(a < b ? Pair_Key(a, b) : Pair_Key(b, a), int32_t(edges.size()));
    if (added) edges.push_back({a, b});
    return it->second;
  };
  std::unordered_map<uint64_t, int> runs;
  for (size_t i = 0; i < n; ++i) {
    const int32_t a = ring[i], b = ring[i + 1 < n ? i + 1 : 0];
    ++runs[a < b ? Pair_Key(a, b) : Pair_Key(b, a)];
  }
  for (int odd = 1; odd >= 0; --odd)
    for (size_t i = 0; i < n; ++i) {
      const int32_t a = ring[i], b = ring[i + 1 < n ? i + 1 : 0];
      if (a != b && runs[a < b ? Pair_Key(a, b) : Pair_Key(b, a)] % 2 == odd) add(a, b);
    }
  std::vector<std::array<int32_t, 3>> faceEdges(triangles.size());
  for (size_t t = 0; t < triangles.size(); ++t)
    for (int k = 0; k < 3; ++k) faceEdges[t][size_t(k)] = add(triangles[t][size_t(k)], triangles[t][size_t((k + 1) % 3)]);

  const int V = int(places.x.size()), E = int(edges.size()), Fc = int(triangles.size());
  tag_FVECTORS* vs = v_.Storage().Alloc_Vertex_Array(V);
  tag_EDGES* es = vs ? v_.Storage().Alloc_Edge_Array(E) : nullptr;
  tag_CONNECTS* fs = es ? v_.Storage().Alloc_Connect_Array(Fc) : nullptr;
  if (!fs) {
    v_.Storage().Free_Vertex_Array(vs);
    v_.Storage().Free_Edge_Array(es);
    return;
  }
  for (int i = 0; i < V; ++i) {
    tag_FVECTOR* to = Get_Vertex(vs, i);
    to->x = double(places.x[size_t(i)]), to->y = double(places.y[size_t(i)]);
  }
  for (int e = 0; e < E; ++e) {
    tag_EDGE* to = Get_Edge(es, e);
    to->startVertex = edges[size_t(e)][0], to->endVertex = edges[size_t(e)][1];
  }
  for (int f = 0; f < Fc; ++f) {
    tag_CONNECT* to = Get_Connect(fs, f);
    for (int k = 0; k < 3; ++k) to->verts[k] = triangles[size_t(f)][size_t(k)], to->edges[k] = faceEdges[size_t(f)][size_t(k)];
  }
  v_.Storage().Free_Connects(chunk);
  Take_Records(chunk, vs, V, es, E, fs, Fc);
}
