// Solids of outlines of a shape already built. A traced photograph's
// outlines are nearly all quadrilaterals of a handful of shapes: the same
// edges and faces, other corners. Without insets, the builder's solid of
// such an outline depends on the corners' places only through the places
// themselves and three choices: the face the alignment starts from, whether
// it turns that face, and whether the volume turns the solid round; as long
// as no two sides of a ring cross and no two corners lie within the weld's
// tolerance. So the builder builds the first solid of each shape and
// choices, and each later one is its records with corners of its own.
#include "extrude/quick_solids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "extrude/extrude_build.h"
#include "extrude/tmold.h"
#include "geometry/flat_normal.h"
#include "geometry/position_hash.h"
#include "geometry/weld_vertices.h"
#include "model/paged.h"
#include "model/paged_at.h"

namespace {
constexpr int kQuickCorners = 32, kMostEdges = 64, kMostFaces = 32, kMostRings = 2;
constexpr int kMostSolid = kMostRings * kQuickCorners;
constexpr size_t kMostShapes = 4096;
// As the ring cleanup's: a side too short for the crossing test.
constexpr double kQuickTiny = 1e-6;

// What of an outline the builder reads, but for its corners' places: the
// edges' ends, then each face's edges and corners.
struct TShapeKey {
  const tag_IFF_EXTRUSION* set = nullptr;
  int V = 0, E = 0, F = 0, n = 0;
  std::array<int32_t, 2 * kMostEdges + 6 * kMostFaces> records{};
  bool operator==(const TShapeKey& k) const {
    return set == k.set && V == k.V && E == k.E && F == k.F &&
           std::equal(records.begin(), records.begin() + n, k.records.begin());
  }
};
struct TShapeHash {
  size_t operator()(const TShapeKey& k) const {
    uint64_t h = Position_Mix(uint64_t(reinterpret_cast<uintptr_t>(k.set)) ^ uint64_t(k.V) << 40 ^
                              uint64_t(k.E) << 20 ^ uint64_t(k.F));
    // Two records a mix: the mixes run one after another.
    int i = 0;
    for (; i + 1 < k.n; i += 2)
      h = Position_Mix(h ^ (uint64_t(uint32_t(k.records[size_t(i)])) << 32 | uint32_t(k.records[size_t(i) + 1])));
    if (i < k.n) h = Position_Mix(h ^ uint32_t(k.records[size_t(i)]));
    return size_t(h);
  }
};

// The builder's records of one solid.
struct TRecords {
  bool made = false;
  std::vector<tag_FVECTOR> vertices;
  std::vector<tag_EDGE> edges;
  std::vector<tag_CONNECT> faces;
  int hasNormals = 0, triangleCount = 0, quadCount = 0;
};
// The solids whose alignment starts from face `seed`, turned or not: the
// faces' corners after it, and the solid as it stays and as its volume
// turns it round.
struct TAligned {
  int seed = 0;
  bool turned = false;
  std::vector<int32_t> corners;
  TRecords solid[2];
};
struct TShape {
  bool usable = true;
  int S = 0;                     // sides of each ring
  std::vector<int32_t> sides;    // each ring's sides' ends, ring by ring
  // Every ring's sides are the first ring's, a ring's corners on: as the
  // corners of every ring lie where the first ring's do, the crossing test
  // of the first ring answers for all.
  bool ringsAlike = false;
  std::vector<int32_t> corners;  // the faces' corners before the alignment
  std::vector<TAligned> aligned;
};
}  // namespace

struct TQuickSolids::TMemo {
  TMemo(TVexaBase& core, TExtrude& e) : v(core), engine(e) {}
  TVexaBase& v;
  TExtrude& engine;
  std::unordered_map<TShapeKey, TShape, TShapeHash> shapes;
  // The outline being made: its key and its solid's corners.
  TShapeKey key;
  int R = 0;
  std::array<tag_FVECTOR, kMostSolid> at{};

  bool Key(const tag_DXF_DATA* o, const tag_IFF_EXTRUSION* s);
  bool Places(const tag_DXF_DATA* o, const tag_IFF_EXTRUSION* s);
  bool Apart() const;
  bool Crossing(const TShape& shape);
  int Seed(const std::vector<int32_t>& corners, bool* turned) const;
  bool Inside(const std::vector<int32_t>& corners) const;
  void Put(const TRecords& r, tag_DXF_DATA* merged) const;
};

// The outline's key, when its solid may come from another's: a faced
// outline of few corners, extruded by a set of rings without insets.
bool TQuickSolids::TMemo::Key(const tag_DXF_DATA* o, const tag_IFF_EXTRUSION* s) {
  if (!o->vertexs || !o->edges || !o->faces || o->vertexCount < 3 || o->vertexCount > kQuickCorners ||
      o->edgeCount < 1 || o->edgeCount > kMostEdges || o->faceCount < 1 || o->faceCount > kMostFaces ||
      Chunk_Extra(o).hasExtrusionDirection)
    return false;
  if (!s->InsetDistance || !s->BevelsUsed || s->RingCount < 2 || s->RingCount > kMostRings || s->DivideExtrusion == 1 ||
      s->UpperFaces != 1 || s->LowerFaces != 1)
    return false;
  R = s->RingCount;
  for (int r = 0; r < R; ++r)
    if (const int k = s->RingStep[r]; k > 0 && s->InsetDistance[k] != 0) return false;
  key.set = s, key.V = o->vertexCount, key.E = o->edgeCount, key.F = o->faceCount, key.n = 0;
  const auto E = Paged_At<tag_EDGES>{o->edges, o->edgeCount}.Now();
  const auto F = Paged_At<tag_CONNECTS>{o->faces, o->faceCount}.Now();
  for (int i = 0; i < key.E; ++i) {
    const tag_EDGE* e = E(i);
    if (!e) return false;
    key.records[size_t(key.n++)] = e->startVertex, key.records[size_t(key.n++)] = e->endVertex;
  }
  for (int i = 0; i < key.F; ++i) {
    const tag_CONNECT* f = F(i);
    if (!f) return false;
    for (int k = 0; k < 3; ++k) key.records[size_t(key.n++)] = f->edges[k];
    for (int k = 0; k < 3; ++k) key.records[size_t(key.n++)] = f->verts[k];
  }
  return true;
}

// The solid's corners, ring r's vertex i at r V + i, as the builder places
// them; false for a corner that is not finite or lies at -0, which an inset
// of nothing would move to +0.
bool TQuickSolids::TMemo::Places(const tag_DXF_DATA* o, const tag_IFF_EXTRUSION* s) {
  const int V = key.V, L = s->LowerSteps, n = s->TotalBevels;
  const auto P = Paged_At<tag_FVECTORS>{o->vertexs, o->vertexCount}.Now();
  for (int i = 0; i < V; ++i) {
    const tag_FVECTOR* p = P(i);
    if (!p || !std::isfinite(p->x) || !std::isfinite(p->y) || (p->x == 0 && std::signbit(p->x)) ||
        (p->y == 0 && std::signbit(p->y)))
      return false;
    double z = p->z + s->StartZ;
    for (int r = 0; r < R; ++r) {
      if (r > 0) z += r <= L ? -s->StepHeight[n + L - r + 1] : s->StepHeight[r - L];
      tag_FVECTOR& q = at[size_t(r * V + i)];
      q.x = p->x, q.y = p->y, q.z = z;
      if (!std::isfinite(z)) return false;
    }
  }
  return true;
}

// No two corners within the weld's tolerance, as Keep_As_Welded asks.
bool TQuickSolids::TMemo::Apart() const {
  const int n = R * key.V;
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b) {
      const tag_FVECTOR &p = at[size_t(a)], &q = at[size_t(b)];
      if (std::fabs(q.x - p.x) <= kWeldTolerance && std::fabs(q.y - p.y) <= kWeldTolerance &&
          std::fabs(q.z - p.z) <= kWeldTolerance)
        return false;
    }
  return true;
}

// Whether the ring cleanup would find two sides of a ring crossing, by the
// same tests in the same order.
bool TQuickSolids::TMemo::Crossing(const TShape& shape) {
  tag_EDGE_CHECK& k = engine.Edge_Check_Slots();
  const int S = shape.S;
  if (S >= engine.plainCleanupBelow) return true;
  const int solid = R * key.V;
  for (int r = 0; r < (shape.ringsAlike ? 1 : R); ++r) {
    const int32_t* side = shape.sides.data() + size_t(2) * size_t(r) * size_t(S);
    auto ends = [&](int s, int* a, int* c) {
      const int32_t p = side[2 * s], q = side[2 * s + 1];
      if (p < 0 || q < 0 || p >= solid || q >= solid) return false;
      *a = std::min(p, q), *c = std::max(p, q);
      return true;
    };
    for (int s1 = 0; s1 + 1 < S; ++s1) {
      int a, bb;
      if (!ends(s1, &a, &bb)) continue;
      tag_FVECTOR *A = &at[size_t(a)], *B = &at[size_t(bb)];
      if (std::fabs(A->x - B->x) < kQuickTiny && std::fabs(A->y - B->y) < kQuickTiny) continue;
      k.a1 = a, k.a2 = bb, k.A = A, k.B = B;
      k.minX1 = std::min(A->x, B->x), k.maxX1 = std::max(A->x, B->x);
      k.minY1 = std::min(A->y, B->y), k.maxY1 = std::max(A->y, B->y);
      k.dx1 = A->x - B->x, k.dy1 = A->y - B->y;
      for (int s2 = s1 + 1; s2 < S; ++s2) {
        int c, d;
        if (!ends(s2, &c, &d) || c == a || c == bb || d == a || d == bb || c == d) continue;
        k.b1 = c, k.b2 = d, k.C = &at[size_t(c)], k.D = &at[size_t(d)];
        if (engine.Check_Edge()) return true;
      }
    }
  }
  return false;
}

// The face the alignment starts from and whether it turns it, as
// Align_Surfaces chooses them from the faces' corners.
int TQuickSolids::TMemo::Seed(const std::vector<int32_t>& corners, bool* turned) const {
  int best = -1;
  double lowest = 0;
  for (size_t f = 0; f + 2 < corners.size(); f += 3) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) sum += at[size_t(corners[f + size_t(k)])].y;
    double mean = sum / 3;
    if (std::isnan(mean)) mean = HUGE_VAL;
    if (best < 0 || mean < lowest) best = int(f / 3), lowest = mean;
  }
  const tag_FVECTOR &A = at[size_t(corners[size_t(3 * best)])], &B = at[size_t(corners[size_t(3 * best + 1)])],
                    &C = at[size_t(corners[size_t(3 * best + 2)])];
  const double ux = C.x - A.x, uy = C.y - A.y, uz = C.z - A.z;
  const double vx = B.x - A.x, vy = B.y - A.y, vz = B.z - A.z;
  double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  UnitVector(&nx, &ny, &nz);
  *turned = (nx == 0 && ny == 0 && nz < 0) || ny > 0;
  return best;
}

// Whether the aligned faces enclose a negative volume, as Solid_Volume
// sums it.
bool TQuickSolids::TMemo::Inside(const std::vector<int32_t>& corners) const {
  double sum = 0;
  for (size_t f = 0; f + 2 < corners.size(); f += 3) {
    const tag_FVECTOR &a = at[size_t(corners[f])], &b = at[size_t(corners[f + 1])], &d = at[size_t(corners[f + 2])];
    sum += d.x * (b.y * a.z - b.z * a.y) + d.y * (b.z * a.x - b.x * a.z) + d.z * (b.x * a.y - b.y * a.x);
  }
  return sum / 6 < 0;
}

// The records appended to `merged` with the solid's corners, as Append_Solid
// moves them past those before.
void TQuickSolids::TMemo::Put(const TRecords& r, tag_DXF_DATA* merged) const {
  const int vOff = merged->vertexCount, eOff = merged->edgeCount, fOff = merged->faceCount;
  if (vOff == 0 && eOff == 0 && fOff == 0) merged->hasNormals = r.hasNormals;
  const int nv = int(r.vertices.size()), ne = int(r.edges.size()), nf = int(r.faces.size());
  const auto Vs = Paged_At<tag_FVECTORS>{merged->vertexs, merged->vertexSize}.Now();
  const auto Es = Paged_At<tag_EDGES>{merged->edges, merged->edgeSize}.Now();
  const auto Fs = Paged_At<tag_CONNECTS>{merged->faces, merged->faceSize}.Now();
  for (int i = 0; i < nv; ++i) {
    tag_FVECTOR* to = Vs(vOff + i);
    *to = r.vertices[size_t(i)];
    to->x = at[size_t(i)].x, to->y = at[size_t(i)].y, to->z = at[size_t(i)].z;
  }
  for (int i = 0; i < ne; ++i) {
    tag_EDGE* to = Es(eOff + i);
    *to = r.edges[size_t(i)];
    to->startVertex += vOff, to->endVertex += vOff;
  }
  for (int i = 0; i < nf; ++i) {
    tag_CONNECT* to = Fs(fOff + i);
    *to = r.faces[size_t(i)];
    for (int k = 0; k < 3; ++k) to->edges[k] += eOff, to->verts[k] += vOff;
    if (to->quadMate) to->quadMate += fOff;
  }
  merged->vertexCount += nv, merged->edgeCount += ne, merged->faceCount += nf;
  merged->triangleCount += r.triangleCount;
  merged->quadCount += r.quadCount;
}

TQuickSolids::TQuickSolids(TVexaBase& v, TExtrude& engine) : memo_(std::make_unique<TMemo>(v, engine)) {}
TQuickSolids::~TQuickSolids() = default;

bool TQuickSolids::Append(tag_DXF_DATA* o, tag_IFF_EXTRUSION* s, tag_DXF_DATA* merged) {
  TMemo& m = *memo_;
  if (!m.Key(o, s)) return false;
  const auto found = m.shapes.find(m.key);
  if (found == m.shapes.end() || !found->second.usable) return false;
  const TShape& shape = found->second;
  if (!m.Places(o, s) || !m.Apart() || m.Crossing(shape)) return false;
  bool turned = false;
  const int seed = m.Seed(shape.corners, &turned);
  const auto aligned = std::find_if(shape.aligned.begin(), shape.aligned.end(),
                                    [&](const TAligned& a) { return a.seed == seed && a.turned == turned; });
  if (aligned == shape.aligned.end()) return false;
  const TRecords& r = aligned->solid[m.Inside(aligned->corners) ? 1 : 0];
  if (!r.made || merged->vertexCount + int64_t(r.vertices.size()) > merged->vertexSize ||
      merged->edgeCount + int64_t(r.edges.size()) > merged->edgeSize ||
      merged->faceCount + int64_t(r.faces.size()) > merged->faceSize)
    return false;
  m.Put(r, merged);
  // What the builder leaves on the way: the outline's corners marked with
  // their indexes, and each inset step's last place.
  const auto P = Paged_At<tag_FVECTORS>{o->vertexs, o->vertexCount}.Now();
  for (int i = 0; i < m.key.V; ++i) P(i)->work = i;
  const tag_FVECTOR* last = P(m.key.V - 1);
  for (int ring = 0; ring < m.R; ++ring)
    if (const int k = s->RingStep[ring]; k > 0) s->InsetX[k] = last->x, s->InsetY[k] = last->y;
  return true;
}

bool TQuickSolids::Wants(const tag_DXF_DATA* o, const tag_IFF_EXTRUSION* s) const {
  TMemo& m = *memo_;
  if (!m.Key(o, s)) return false;
  const auto found = m.shapes.find(m.key);
  return found != m.shapes.end() ? found->second.usable : m.shapes.size() < kMostShapes;
}

namespace {
// Whether ring r's sides, for every r, are the first ring's moved on by r V
// corners, the first ring's all among its own V corners.
bool Rings_Alike(const std::vector<int32_t>& sides, int R, int S, int V) {
  const size_t ring = 2 * size_t(S);
  for (size_t i = 0; i < ring; ++i)
    if (sides[i] < 0 || sides[i] >= V) return false;
  for (int r = 1; r < R; ++r)
    for (size_t i = 0; i < ring; ++i)
      if (sides[size_t(r) * ring + i] != sides[i] + r * V) return false;
  return true;
}

// Every edge of the solid on two of its faces and every face reached from
// the first over them: one walk of the alignment turns them all.
bool Closed_And_Whole(const tag_DXF_DATA* c) {
  const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  const auto F = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  std::vector<int> uses(size_t(c->edgeCount), 0), edgeFaces(2 * size_t(c->edgeCount), -1);
  for (int i = 0; i < c->faceCount; ++i)
    for (int e : F(i)->edges) {
      if (e < 0 || e >= c->edgeCount || uses[size_t(e)] >= 2) return false;
      edgeFaces[2 * size_t(e) + size_t(uses[size_t(e)]++)] = i;
    }
  for (int u : uses)
    if (u != 2) return false;
  std::vector<uint8_t> reached(size_t(c->faceCount), 0);
  std::vector<int> queue{0};
  reached[0] = 1;
  for (size_t q = 0; q < queue.size(); ++q)
    for (int e : F(queue[q])->edges)
      for (int k = 0; k < 2; ++k)
        if (const int g = edgeFaces[2 * size_t(e) + size_t(k)]; !reached[size_t(g)]) reached[size_t(g)] = 1, queue.push_back(g);
  return queue.size() == size_t(c->faceCount) && E(0) != nullptr;
}
}  // namespace

void TQuickSolids::Learn(tag_DXF_DATA* o, tag_IFF_EXTRUSION* s, const tag_DXF_DATA* solid, const TBuildWitness& w) {
  TMemo& m = *memo_;
  try {
    if (!m.Key(o, s) || !w.keptAsWelded || !w.byVolume) return;
    TShape& shape = m.shapes.try_emplace(m.key).first->second;
    if (!shape.usable) return;
    const int V = m.key.V, n = m.R * V;
    const size_t corners = 3 * size_t(solid->faceCount);
    auto refuse = [&] { shape.usable = false; };
    if (solid->vertexCount != n || !solid->vertexs || !solid->edges || !solid->faces || solid->faceCount <= 0 ||
        w.cornersBefore.size() != corners || w.cornersAligned.size() != corners || w.sideCount <= 0 ||
        w.sides.size() != size_t(2) * size_t(m.R) * size_t(w.sideCount) || Has_Vertex_Aux(solid->vertexs) ||
        Has_Face_Extras(solid->faces) || Has_Face_Colours(solid->faces) || !Closed_And_Whole(solid))
      return refuse();
    for (int32_t c : w.cornersBefore)
      if (c < 0 || c >= n) return refuse();
    for (int32_t c : w.cornersAligned)
      if (c < 0 || c >= n) return refuse();
    if (shape.corners.empty()) {
      shape.corners = w.cornersBefore, shape.sides = w.sides, shape.S = w.sideCount;
      shape.ringsAlike = Rings_Alike(shape.sides, m.R, shape.S, V);
    } else if (shape.corners != w.cornersBefore || shape.sides != w.sides || shape.S != w.sideCount) {
      return refuse();
    }
    // This solid serves as the others only when it came by the same road.
    if (!m.Places(o, s) || !m.Apart() || m.Crossing(shape)) return;
    const auto P = Paged_At<tag_FVECTORS>{solid->vertexs, solid->vertexCount}.Now();
    for (int i = 0; i < n; ++i)
      if (P(i)->x != m.at[size_t(i)].x || P(i)->y != m.at[size_t(i)].y || P(i)->z != m.at[size_t(i)].z) return refuse();
    const auto F = Paged_At<tag_CONNECTS>{solid->faces, solid->faceCount}.Now();
    for (int i = 0; i < solid->faceCount; ++i)
      if (F(i)->owner) return refuse();
    bool turned = false;
    const int seed = m.Seed(w.cornersBefore, &turned);
    auto aligned = std::find_if(shape.aligned.begin(), shape.aligned.end(),
                                [&](const TAligned& a) { return a.seed == seed && a.turned == turned; });
    if (aligned == shape.aligned.end()) {
      aligned = shape.aligned.insert(shape.aligned.end(), TAligned{});
      aligned->seed = seed, aligned->turned = turned, aligned->corners = w.cornersAligned;
    } else if (aligned->corners != w.cornersAligned) {
      return refuse();
    }
    TRecords& r = aligned->solid[m.Inside(w.cornersAligned) ? 1 : 0];
    if (r.made) return;
    const auto E = Paged_At<tag_EDGES>{solid->edges, solid->edgeCount}.Now();
    for (int i = 0; i < solid->vertexCount; ++i) r.vertices.push_back(*P(i));
    for (int i = 0; i < solid->edgeCount; ++i) r.edges.push_back(*E(i));
    for (int i = 0; i < solid->faceCount; ++i) r.faces.push_back(*F(i));
    r.hasNormals = solid->hasNormals, r.triangleCount = solid->triangleCount, r.quadCount = solid->quadCount;
    r.made = true;
  } catch (const std::bad_alloc&) {
    // Only a shortcut lost: the builder builds the next one too.
  }
}
