// A quad folded onto a triangle of its own chunk: the file holds the quad
// and, over one half of it, a lone triangle with the same three points. Cut
// along the diagonal that makes that half, the mesh gets the triangle twice
// (back to back, when the triangle is the half reversed), edges of four
// faces and edges used twice in one direction. Cut along the other
// diagonal it is whole. Readers hand their chunk's faces here once every
// polygon is divided, since the triangle may come before or after the quad.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "geometry/position_hash.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/records.h"

namespace {
// A point's hash; -0 and +0 are one place.
uint64_t Point_Hash(const tag_POYNT& p) {
  return Position_Mix(Position_Bits(p.x) ^ Position_Mix(Position_Bits(p.y) ^ Position_Mix(Position_Bits(p.z))));
}

// The same for both turns of the same three points.
uint64_t Triangle_Hash(uint64_t a, uint64_t b, uint64_t c) {
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
  return Position_Mix(a ^ Position_Mix(b ^ Position_Mix(c)));
}

// The same for both ends of the same side.
uint64_t Side_Hash(uint64_t a, uint64_t b) {
  if (a > b) std::swap(a, b);
  return Position_Mix(a ^ Position_Mix(b));
}

bool Same_Place(const tag_POYNT& p, const tag_POYNT& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }

// Whether the corners t name the points a, b and c in some order.
bool Same_Points(const tag_POYNT* P, const int32_t t[3], int a, int b, int c) {
  const int want[3] = {a, b, c};
  bool taken[3] = {false, false, false};
  for (int w : want) {
    bool found = false;
    for (int k = 0; k < 3 && !found; ++k)
      if (!taken[k] && Same_Place(P[t[k]], P[w])) taken[k] = found = true;
    if (!found) return false;
  }
  return true;
}

// Faces i and i + 1 as the quad division makes them: (a, b, c) and
// (c, d, a), each naming the other, the diagonal their third side.
bool Quad_Pair(const tag_CONNECT* f, const tag_CONNECT* g, int i) {
  return f && g && f->quadPart == 1 && f->quadMate == i + 2 && g->quadPart == 2 && g->quadMate == i + 1 &&
         f->verts[0] == g->verts[2] && f->verts[2] == g->verts[0] && f->edges[2] == g->edges[2];
}

// Whether the halves (d, a, b) and (b, c, d) face one way: the diagonal
// from b to d lies inside the quad.
bool Halves_Face_Alike(const tag_POYNT* P, int a, int b, int c, int d) {
  auto normal = [P](int p, int q, int r) {
    const double u[3] = {P[q].x - P[p].x, P[q].y - P[p].y, P[q].z - P[p].z};
    const double w[3] = {P[r].x - P[p].x, P[r].y - P[p].y, P[r].z - P[p].z};
    return std::array<double, 3>{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  };
  const auto n1 = normal(d, a, b), n2 = normal(b, c, d);
  return n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2] > 0;
}

// A set of hashes in a few bits each, small enough to stay in the cache:
// it may hold a hash it was never given, never the other way round.
class Hash_Sieve {
public:
  bool Start(int64_t count) {
    size_t bits = 512;
    while (bits < size_t(12 * count) && bits < (size_t(1) << 28)) bits *= 2;
    try {
      words_.assign(bits / 64, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    mask_ = bits - 1;
    return true;
  }
  void Add(uint64_t h) {
    for (size_t i : {size_t(h) & mask_, size_t(h >> 32) & mask_}) words_[i / 64] |= uint64_t(1) << (i % 64);
  }
  bool May_Hold(uint64_t h) const {
    for (size_t i : {size_t(h) & mask_, size_t(h >> 32) & mask_})
      if (!(words_[i / 64] >> (i % 64) & 1)) return false;
    return true;
  }

private:
  std::vector<uint64_t> words_;
  size_t mask_ = 0;
};

// The quad of faces i and i + 1 with its corners and their points' hashes.
struct Quad_Corners {
  int face;
  int p[4];  // a, b, c, d
  uint64_t h[4];
  // The half of corners j, j + 1 and j + 2: 0 and 2 the halves made,
  // 1 and 3 those of the other diagonal.
  uint64_t Half(int j) const { return Triangle_Hash(h[j], h[(j + 1) % 4], h[(j + 2) % 4]); }
};

// The chunk's work faces from `first` to `end`, walked as lone triangles
// (with their points' hashes) or as quads (with their diagonal's points).
struct Fold_Walk {
  const tag_POYNT* P;
  int points;
  Paged_At<tag_CONNECTS>::Fixed F;
  int first, end;

  bool Known(int p) const { return p >= 0 && p < points; }
  template <class Take>
  void Each_Lone(Take&& take) const {
    for (int i = first; i < end; ++i) {
      const tag_CONNECT* f = F(i);
      if (Quad_Pair(f, F(i + 1), i)) {
        ++i;
      } else if (f && Known(f->verts[0]) && Known(f->verts[1]) && Known(f->verts[2])) {
        take(Point_Hash(P[f->verts[0]]), Point_Hash(P[f->verts[1]]), Point_Hash(P[f->verts[2]]), i);
      }
    }
  }
  // Each quad's corners with the hashes of a and c (Finish adds those of b
  // and d, for the quads that need them).
  template <class Take>
  void Each_Quad(Take&& take) const {
    for (int i = first; i < end; ++i) {
      const tag_CONNECT* f = F(i);
      const tag_CONNECT* g = F(i + 1);
      if (!Quad_Pair(f, g, i)) continue;
      Quad_Corners q{i, {f->verts[0], f->verts[1], f->verts[2], g->verts[1]}, {}};
      ++i;
      if (!Known(q.p[0]) || !Known(q.p[1]) || !Known(q.p[2]) || !Known(q.p[3])) continue;
      q.h[0] = Point_Hash(P[q.p[0]]), q.h[2] = Point_Hash(P[q.p[2]]);
      take(q);
    }
  }
  void Finish(Quad_Corners& q) const { q.h[1] = Point_Hash(P[q.p[1]]), q.h[3] = Point_Hash(P[q.p[3]]); }
};

// Both halves of a quad hold its diagonal: a quad may be folded onto a lone
// triangle only where its diagonal is a side of one. Gives the quads that
// may be folded and every lone triangle (hash, face) that may be a half of
// one of them, along either diagonal. The first sieve is made of the fewer:
// the lone triangles' sides, or the quads' diagonals.
bool Find_Fold_Suspects(const Fold_Walk& w, int64_t lone, int64_t quads, std::vector<Quad_Corners>* suspects,
                        std::vector<std::pair<uint64_t, int>>* near) {
  auto add_sides = [](Hash_Sieve& s, uint64_t a, uint64_t b, uint64_t c) {
    s.Add(Side_Hash(a, b)), s.Add(Side_Hash(b, c)), s.Add(Side_Hash(c, a));
  };
  const bool fewLone = 3 * lone <= quads;
  Hash_Sieve sides;
  if (fewLone) {
    if (!sides.Start(3 * lone)) return false;
    w.Each_Lone([&](uint64_t a, uint64_t b, uint64_t c, int) { add_sides(sides, a, b, c); });
  } else {
    // The lone triangles with a side that is a diagonal of a quad, either one.
    Hash_Sieve diagonals;
    if (!diagonals.Start(2 * quads)) return false;
    w.Each_Quad([&](Quad_Corners& q) {
      w.Finish(q);
      diagonals.Add(Side_Hash(q.h[0], q.h[2])), diagonals.Add(Side_Hash(q.h[1], q.h[3]));
    });
    w.Each_Lone([&](uint64_t a, uint64_t b, uint64_t c, int i) {
      if (diagonals.May_Hold(Side_Hash(a, b)) || diagonals.May_Hold(Side_Hash(b, c)) ||
          diagonals.May_Hold(Side_Hash(c, a)))
        near->emplace_back(Triangle_Hash(a, b, c), i);
    });
    if (near->empty() || !sides.Start(3 * int64_t(near->size()))) return false;
    for (const auto& [h, i] : *near) {
      const int32_t* v = w.F(i)->verts;
      add_sides(sides, Point_Hash(w.P[v[0]]), Point_Hash(w.P[v[1]]), Point_Hash(w.P[v[2]]));
    }
  }
  w.Each_Quad([&](Quad_Corners& q) {
    if (!sides.May_Hold(Side_Hash(q.h[0], q.h[2]))) return;
    w.Finish(q);
    suspects->push_back(q);
  });
  if (suspects->empty()) return false;
  if (fewLone) {
    Hash_Sieve halves;
    if (!halves.Start(4 * int64_t(suspects->size()))) return false;
    for (const Quad_Corners& q : *suspects)
      for (int j = 0; j < 4; ++j) halves.Add(q.Half(j));
    w.Each_Lone([&](uint64_t a, uint64_t b, uint64_t c, int i) {
      const uint64_t h = Triangle_Hash(a, b, c);
      if (halves.May_Hold(h)) near->emplace_back(h, i);
    });
  }
  return true;
}
}  // namespace

void TGeometryPart::Turn_Folded_Quads(int firstFace, int64_t quadsBefore) {
  tag_OBJECT_DATA* m = core.currentModel;
  const int64_t quads = quadsDivided - quadsBefore;
  const int end = std::min(m->runFaceCount, m->pfFaceCount);
  const int64_t lone = int64_t(end) - firstFace - 2 * quads;
  // Only a chunk with both quads and other triangles can hold a fold.
  if (quads <= 0 || firstFace < 0 || lone <= 0 || !m->polyVertexs || !m->pfFaces) return;
  const Fold_Walk w{m->polyVertexs, m->polyVertexCount, Paged_At<tag_CONNECTS>{m->pfFaces, m->pfFaceCount}.Now(),
                    firstFace, end};
  std::vector<Quad_Corners> suspects;
  std::vector<std::pair<uint64_t, int>> near;
  try {
    if (!Find_Fold_Suspects(w, lone, quads, &suspects, &near)) return;
  } catch (const std::bad_alloc&) {
    return;  // the quads keep their division
  }
  std::sort(near.begin(), near.end());
  auto repeats = [&](const Quad_Corners& q, int j) {
    const uint64_t h = q.Half(j);
    for (auto it = std::lower_bound(near.begin(), near.end(), std::pair<uint64_t, int>(h, INT32_MIN));
         it != near.end() && it->first == h; ++it)
      if (Same_Points(w.P, w.F(it->second)->verts, q.p[j], q.p[(j + 1) % 4], q.p[(j + 2) % 4])) return true;
    return false;
  };
  const bool extras = Has_Face_Extras(m->pfFaces) || Has_Face_Colours(m->pfFaces);
  for (const Quad_Corners& q : suspects)
    if ((repeats(q, 0) || repeats(q, 2)) && !repeats(q, 1) && !repeats(q, 3) &&
        Halves_Face_Alike(w.P, q.p[0], q.p[1], q.p[2], q.p[3]))
      Turn_Quad_Diagonal(q.face, extras);
}

void TGeometryPart::Turn_Quad_Diagonal(int i, bool extras) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_CONNECT* f = Get_Connect(m->pfFaces, i);
  tag_CONNECT* g = Get_Connect(m->pfFaces, i + 1);
  // (a, b, c) and (c, d, a) become (d, a, b) and (b, c, d); each corner
  // keeps its values, each side its edge.
  const int a = f->verts[0], b = f->verts[1], c = f->verts[2], d = g->verts[1];
  const int ab = f->edges[0], bc = f->edges[1], cd = g->edges[0], da = g->edges[1], diagonal = f->edges[2];
  const int fv[3] = {d, a, b}, gv[3] = {b, c, d};
  const int fe[3] = {da, ab, diagonal}, ge[3] = {bc, cd, diagonal};
  for (int k = 0; k < 3; ++k) f->verts[k] = fv[k], g->verts[k] = gv[k], f->edges[k] = fe[k], g->edges[k] = ge[k];
  if (tag_EDGE* e = diagonal >= 0 && diagonal < m->pfEdgeCount ? Get_Edge(m->pfEdges, diagonal) : nullptr) {
    e->startVertex = b;
    e->endVertex = d;
  }
  f->uvFlag = g->uvFlag = f->uvFlag && g->uvFlag;
  f->vColorFlag = g->vColorFlag = f->vColorFlag && g->vColorFlag;
  if (!extras) return;
  const tag_FACE_EXTRA was[2] = {Face_Extra(m->pfFaces, i), Face_Extra(m->pfFaces, i + 1)};
  // Corner k of the new faces: which old face and corner it was.
  static constexpr int kFrom[2][3][2] = {{{1, 1}, {0, 0}, {0, 1}}, {{0, 1}, {0, 2}, {1, 1}}};
  for (int n = 0; n < 2; ++n) {
    tag_FACE_EXTRA x;
    for (int k = 0; k < 3; ++k) {
      const tag_FACE_EXTRA& from = was[kFrom[n][k][0]];
      const int j = kFrom[n][k][1];
      std::memcpy(x.uv[k], from.uv[j], sizeof x.uv[k]);
      std::memcpy(x.normals[k], from.normals[j], sizeof x.normals[k]);
      std::memcpy(x.colors[k], from.colors[j], sizeof x.colors[k]);
    }
    Face_Extra_Put(m->pfFaces, i + n, x);
  }
}
