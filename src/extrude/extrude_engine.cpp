// The extrusion engine: the model of the work area rebuilt from its held
// outlines. Each outline becomes one chunk: a stack of rings of vertices
// (the base ring and one ring per profile step of its bevel set), walls of
// triangles between neighbouring rings and cap faces at the bottom and the
// top, then welded, wound one way and turned into its DXF extrusion direction.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "extrude/bitmap_trace.h"
#include "extrude/extrude_build.h"
#include "extrude/quick_solids.h"
#include "extrude/tmold.h"
#include "formats/shared/dxf_part.h"
#include "geometry/geometry_part.h"
#include "geometry/weld_vertices.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "meshops/meshops_types.h"
#include "meshops/tool_settings.h"
#include "model/layer_chains.h"
#include "model/keep_values.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

namespace {
enum Part { kTopCap = 0, kUpper1 = 1, kUpper2 = 2, kLower1 = 3, kLower2 = 4, kBottomCap = 5 };
constexpr int64_t kMostElements = 0x3fffffff;
// Outlines of at least this many vertices in all their rings look for Esc
// between the steps of their build.
constexpr int64_t kPollVertices = 8192;
// The extrusion looks for Esc after each of its first outlines too.
constexpr int kPollFirst = 256;

uint64_t Sorted_Pair_Key(int a, int b) {
  if (a > b) std::swap(a, b);
  return uint64_t(uint32_t(a)) << 32 | uint32_t(b);
}

template <class T>
T Clamp(T v, T lo, T hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

// The derived fields of a set, rewritten at every run.
void Prepare_Set(tag_IFF_EXTRUSION* s) {
  const int n = s->TotalBevels;
  double sum = 0;
  for (int k = 1; k <= n; ++k) s->InsetDistance[k] = sum += s->StepWidth[k];
  sum = 0;
  for (int k = 1; k <= n; ++k) s->InsetDistance[n + k] = sum += s->StepWidth[n + k];
  s->StepHeight[0] = 0;
  for (int r = 0; r < s->ArraySize; ++r) s->RingStep[r] = -1;
  s->BevelsUsed = s->UpperBevels == 1 || s->LowerBevels == 1 ? 1 : 0;
  const int U = s->BevelsUsed && s->UpperBevels == 1 ? Clamp(s->UpperCount, 0, n) : 0;
  const int L = s->BevelsUsed && s->LowerBevels == 1 ? Clamp(s->LowerCount, 0, n) : 0;
  // Bevels switched on with no step in use build what a flat set builds.
  if (U == 0 && L == 0) s->BevelsUsed = 0;
  s->UpperSteps = U;
  s->LowerSteps = L;
  if (U || L) {
    s->RingCount = U + L + 1;
    int r = 0;
    for (int k = L; k >= 1; --k) s->RingStep[r++] = n + k;
    s->RingStep[r++] = 0;
    for (int k = 1; k <= U; ++k) s->RingStep[r++] = k;
  } else {
    s->RingCount = 1;
    s->RingStep[0] = 0;
  }
  // The base ring stands on the outline's own z: the height the stripping
  // keeps in BaseZ is that same z, so it is not added a second time.
  s->StartZ = 0;
  for (int k = 1; k <= L; ++k) s->StartZ += s->StepHeight[n + k];
}

// The volume a closed solid's faces enclose, positive when they face
// outwards (each face's corners turn clockwise seen from outside).
double Solid_Volume(tag_DXF_DATA* c) {
  const auto P = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  const auto F = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  double sum = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = F(i);
    const tag_FVECTOR *a = P(f->verts[0]), *b = P(f->verts[1]), *d = P(f->verts[2]);
    if (!a || !b || !d) continue;
    sum += d->x * (b->y * a->z - b->z * a->y) + d->y * (b->z * a->x - b->x * a->z) + d->z * (b->x * a->y - b->y * a->x);
  }
  return sum / 6;
}

// The sides of a faced outline: its first edges, each on one face. An
// outline that passes a corner twice, where regions touch, has one side
// more than it has corners for each such pass.
int Faced_Sides(tag_DXF_DATA* o, int V) {
  if (!o->edges || o->edgeCount <= V) return V;
  thread_local std::vector<uint8_t> uses;
  uses.assign(size_t(o->edgeCount), 0);
  const auto F = Paged_At<tag_CONNECTS>{o->faces, o->faceCount}.Now();
  for (int i = 0; i < o->faceCount; ++i)
    if (const tag_CONNECT* f = F(i))
      for (int e : f->edges)
        if (e >= 0 && e < o->edgeCount && uses[size_t(e)] < 2) ++uses[size_t(e)];
  int sides = 0;
  while (sides < o->edgeCount && uses[size_t(sides)] == 1) ++sides;
  return sides > V ? sides : V;
}

// What the weld of a freshly built solid does when it finds nothing to
// merge or drop: its vertices lie apart (by more than the weld's tolerance
// on some axis), its edges join two different vertices and no two the same
// pair, its faces have three different corners and no two the same ones.
// Then every element keeps its place and takes its index as its mark, and
// that is done here at once: a traced photograph's solids are a million
// such, a few dozen elements each. False when the weld must look itself.
bool Keep_As_Welded(TVexaBase& v, tag_DXF_DATA* c) {
  constexpr int kSmall = 4096;
  const int V = c->vertexCount, E = c->edgeCount, F = c->faceCount;
  if (V <= 0 || E <= 0 || V > kSmall || E > 3 * kSmall || F > 2 * kSmall || !c->vertexs || !c->edges || !c->faces ||
      c->undoVertexs)
    return false;
  const auto P = Paged_At<tag_FVECTORS>{c->vertexs, V}.Now();
  const auto Es = Paged_At<tag_EDGES>{c->edges, E}.Now();
  const auto Fs = Paged_At<tag_CONNECTS>{c->faces, F}.Now();
  thread_local std::vector<int> order;
  thread_local std::vector<uint64_t> keys;
  order.resize(size_t(V));
  for (int i = 0; i < V; ++i) {
    order[size_t(i)] = i;
    const tag_FVECTOR* p = P(i);
    if (!p || !std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) return false;
  }
  std::sort(order.begin(), order.end(), [&](int a, int b) { return P(a)->x < P(b)->x; });
  for (size_t a = 0; a < order.size(); ++a) {
    const tag_FVECTOR* p = P(order[a]);
    for (size_t b = a + 1; b < order.size() && P(order[b])->x - p->x <= kWeldTolerance; ++b) {
      const tag_FVECTOR* q = P(order[b]);
      if (std::fabs(q->y - p->y) <= kWeldTolerance && std::fabs(q->z - p->z) <= kWeldTolerance) return false;
    }
  }
  keys.clear();
  for (int i = 0; i < E; ++i) {
    const tag_EDGE* e = Es(i);
    if (!e || e->startVertex == e->endVertex || uint32_t(e->startVertex) >= uint32_t(V) || uint32_t(e->endVertex) >= uint32_t(V))
      return false;
    keys.push_back(Sorted_Pair_Key(e->startVertex, e->endVertex));
  }
  std::sort(keys.begin(), keys.end());
  if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return false;
  keys.clear();
  for (int i = 0; i < F; ++i) {
    const tag_CONNECT* f = Fs(i);
    if (!f || f->quadPart || f->quadMate) return false;
    int k[3] = {f->verts[0], f->verts[1], f->verts[2]};
    for (int j = 0; j < 3; ++j)
      if (uint32_t(k[j]) >= uint32_t(V) || uint32_t(f->edges[j]) >= uint32_t(E)) return false;
    std::sort(k, k + 3);
    if (k[0] == k[1] || k[1] == k[2]) return false;
    keys.push_back(uint64_t(uint32_t(k[0])) << 42 | uint64_t(uint32_t(k[1])) << 21 | uint64_t(uint32_t(k[2])));
  }
  std::sort(keys.begin(), keys.end());
  if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return false;
  // As the weld leaves it: marks, counts, no error, no status.
  v.Storage().Clear_PF_Data();
  for (int i = 0; i < V; ++i) P(i)->work = i;
  for (int i = 0; i < E; ++i) Es(i)->work = i;
  for (int i = 0; i < F; ++i) Fs(i)->work = i;
  tag_OBJECT_DATA* m = v.currentModel;
  m->runVertexCount = V, m->runEdgeCount = E, m->runFaceCount = F;
  v.errorCount = v.viewAbort = 0;
  v.SetStatusbarText(nullptr);
  return true;
}

// The arrays a chunk of no list kept from its last solid serve the next as
// fresh ones, zeroed, when they are large enough; otherwise they go.
template <class Array>
void Reuse_Array(Array*& a, int size, int count, void (*free)(TStoragePart&, Array*), TStoragePart& storage) {
  if (!a) return;
  if (count <= 0 || count > size) {
    free(storage, a);
    a = nullptr;
    return;
  }
  const auto at = Paged_At<Array>{a, count}.Now();
  for (int i = 0; i < count; ++i) *at(i) = typename Array::Element{};
}
void Reuse_Arrays(TVexaBase& v, tag_DXF_DATA* c) {
  TStoragePart& s = v.Storage();
  Reuse_Array<tag_FVECTORS>(c->vertexs, c->vertexSize, c->vertexCount, [](TStoragePart& t, tag_FVECTORS* a) { t.Free_Vertex_Array(a); }, s);
  Reuse_Array<tag_EDGES>(c->edges, c->edgeSize, c->edgeCount, [](TStoragePart& t, tag_EDGES* a) { t.Free_Edge_Array(a); }, s);
  Reuse_Array<tag_CONNECTS>(c->faces, c->faceSize, c->faceCount, [](TStoragePart& t, tag_CONNECTS* a) { t.Free_Connect_Array(a); }, s);
  if (!c->vertexs) c->vertexSize = 0;
  if (!c->edges) c->edgeSize = 0;
  if (!c->faces) c->faceSize = 0;
}

// A set used for flat copies: top faces only, one ring.
void Make_Flat(tag_IFF_EXTRUSION* s) {
  s->UpperFaces = 1;
  s->LowerFaces = 0;
  s->BevelsUsed = s->UpperSteps = s->LowerSteps = 0;
  s->RingCount = 1;
  s->StartZ = 0;
  if (s->RingStep) s->RingStep[0] = 0;
}

// Turns a built solid to face outwards, as the winding one face gave every
// face may face in: a closed solid by the sign of its volume; an open one by
// a cap, whose outside is away from the rest of the solid. A solid with
// neither is left as it is.
void Face_Outwards(TVexaBase& v, tag_DXF_DATA* c) {
  if (!c->faces || !c->vertexs || !c->edges) return;
  const auto vertexAt = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  const auto faceAt = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  std::vector<uint8_t> uses(size_t(c->edgeCount), 0);
  double mid[3] = {0, 0, 0};
  for (int i = 0; i < c->vertexCount; ++i)
    if (const tag_FVECTOR* p = vertexAt(i)) mid[0] += p->x, mid[1] += p->y, mid[2] += p->z;
  for (double& x : mid) x /= std::max(1, c->vertexCount);
  // Twice the area as a vector along the outward normal, (C - A) x (B - A),
  // and six times the volume it encloses with the middle point.
  double volume = 0, capUp[2] = {0, 0}, capZ[2] = {0, 0}, capCount[2] = {0, 0};
  bool closed = true;
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = faceAt(i);
    if (!f) continue;
    const tag_FVECTOR* p[3];
    for (int k = 0; k < 3; ++k)
      if (!(p[k] = f->verts[k] >= 0 && f->verts[k] < c->vertexCount ? vertexAt(f->verts[k]) : nullptr)) return;
    for (int e : f->edges)
      if (e >= 0 && e < c->edgeCount && uses[size_t(e)] < 3) ++uses[size_t(e)];
    double q[3][3];
    for (int k = 0; k < 3; ++k) q[k][0] = p[k]->x - mid[0], q[k][1] = p[k]->y - mid[1], q[k][2] = p[k]->z - mid[2];
    volume += q[2][0] * (q[1][1] * q[0][2] - q[1][2] * q[0][1]) + q[2][1] * (q[1][2] * q[0][0] - q[1][0] * q[0][2]) +
              q[2][2] * (q[1][0] * q[0][1] - q[1][1] * q[0][0]);
    const int cap = f->extrudePart == kTopCap ? 0 : f->extrudePart == kBottomCap ? 1 : -1;
    if (cap < 0) continue;
    const double ux = q[2][0] - q[0][0], uy = q[2][1] - q[0][1], vx = q[1][0] - q[0][0], vy = q[1][1] - q[0][1];
    capUp[cap] += ux * vy - uy * vx;
    capZ[cap] += q[0][2] + q[1][2] + q[2][2];
    capCount[cap] += 3;
  }
  for (uint8_t u : uses) closed = closed && u == 2;
  bool inwards = false;
  if (closed) {
    inwards = volume < 0;
  } else {
    const int cap = capCount[0] > 0 ? 0 : capCount[1] > 0 ? 1 : -1;
    if (cap < 0) return;
    // The middle point lies inside the solid, below a cap at its top.
    const double outside = capZ[cap] / capCount[cap];
    inwards = outside * capUp[cap] < 0;
  }
  if (inwards) v.Meshops().Align_Reverse_Triangles(c);
}

// Room a builder works in, kept from one outline to the next by a caller
// that builds many: a photograph's outlines are hundreds of thousands.
struct TBuildSpace {
  std::vector<tag_FVECTOR*> in, out;
  std::vector<int32_t> vertical;                // first edge joining a and a + V
  std::vector<int> firstSame;                   // per side: the first outline edge joining its two vertices
  std::vector<int> sidesAt, nextSide, upperEnd;  // the sides met so far, listed at their lower vertex
  std::unordered_map<uint64_t, int> addedPair;   // ring edges the walls had to add
};

class TOutlineBuilder {
public:
  TOutlineBuilder(TVexaBase& v, TExtrude& engine, tag_DXF_DATA* outline, tag_IFF_EXTRUSION* set,
                  TBuildSpace* space = nullptr)
      : b_{v, engine}, v_(v), space_(space ? *space : own_), vertical_(space_.vertical), firstSame_(space_.firstSame),
        addedPair_(space_.addedPair) {
    b_.outline = outline;
    b_.set = set;
    b_.plainCleanupBelow = engine.plainCleanupBelow;
    b_.in.swap(space_.in);
    b_.out.swap(space_.out);
    b_.in.clear(), b_.out.clear();
    if (!addedPair_.empty()) addedPair_.clear();
  }
  ~TOutlineBuilder() {
    b_.in.swap(space_.in);
    b_.out.swap(space_.out);
  }
  TOutlineBuilder(const TOutlineBuilder&) = delete;
  TOutlineBuilder& operator=(const TOutlineBuilder&) = delete;
  // Builds the chunk at the head of the main list, or into `into`, a chunk
  // of no list (its arrays serve again when large enough); `witness`, when
  // given, gets what the build went through.
  void Build(tag_DXF_DATA* into = nullptr, TBuildWitness* witness = nullptr);
  // Whether the built solid was found as the weld leaves it (Keep_As_Welded).
  bool Kept_As_Welded() const { return keptAsWelded_; }
  // Builds only as far as the inset caps, to tell whether one folds.
  void Check_Caps() { b_.checkCaps = true; }
  const TExtrudeBuild& Built() const { return b_; }
  // The vertices, edges and faces Build makes, at most; false past the limits.
  bool Sizes(int64_t* vertices, int64_t* edges, int64_t* faces) {
    if (!Counts()) return false;
    *vertices = int64_t(b_.R) * b_.V, *edges = edgeTotal_, *faces = faceTotal_;
    return true;
  }

private:
  bool Counts();
  void Ring_Vertices();
  void Ring_Edges();
  void Caps();
  bool Walls();
  void Part_Layers();
  tag_EDGE* Edge(int i) const { return edges_(i); }
  tag_CONNECT* Face(int i) const { return faces_(i); }
  int Add_Edge(int a, int b);
  int Find_Or_Add_Vertical(int a);
  int Find_Or_Add_Ring(int g, int side, int a0, int b0);
  void Take_Sides(TBuildWitness* witness) const {
    witness->sides.clear();
    witness->sideCount = b_.S;
    for (int r = 0; r < b_.R; ++r)
      for (int side = 0; side < b_.S; ++side) {
        const tag_EDGE* e = Edge(b_.Ring_Edge_Start(r) + side);
        witness->sides.push_back(e ? e->startVertex : -1);
        witness->sides.push_back(e ? e->endVertex : -1);
      }
  }
  // Esc between the steps of a large outline; a small one is looked at by
  // the extrusion's loop once it is built (a photograph's outlines run to
  // hundreds of thousands, most of a few vertices).
  bool Stopped() {
    if (big_) v_.Model().CheckCancelAbort();
    return v_.errorCount != 0;
  }

  TExtrudeBuild b_;
  TVexaBase& v_;
  TBuildSpace own_;
  TBuildSpace& space_;
  Paged_At<tag_EDGES>::Fixed edges_{};
  Paged_At<tag_CONNECTS>::Fixed faces_{};
  int64_t edgeTotal_ = 0, faceTotal_ = 0;
  int nextEdge_ = 0, nextFace_ = 0;
  bool big_ = false, keptAsWelded_ = false;
  std::vector<int32_t>& vertical_;
  std::vector<int>& firstSame_;
  std::unordered_map<uint64_t, int>& addedPair_;
};

bool TOutlineBuilder::Counts() {
  TExtrudeBuild& b = b_;
  tag_IFF_EXTRUSION* s = b.set;
  tag_DXF_DATA* o = b.outline;
  b.V = o->vertexCount;
  b.E = o->vertexs && o->edges ? o->edgeCount : 0;
  b.F = o->faces ? o->faceCount : 0;
  b.faced = b.F > 0;
  b.S = b.faced ? Faced_Sides(o, b.V) : b.V - 1;
  if (b.S < 0) b.S = 0;
  b.n = s->TotalBevels;
  b.bevels = s->BevelsUsed != 0;
  b.R = b.bevels ? s->RingCount : 1;
  b.L = b.bevels ? s->LowerSteps : 0;
  b.U = b.bevels ? s->UpperSteps : 0;
  const int V = b.V, E = b.E, F = b.F, R = b.R;
  if (b.bevels) {
    b.bottomEdges = s->LowerFaces ? E : V;
    b.topEdges = s->UpperFaces ? E : V;
    b.bottomFaces = s->LowerFaces ? F : 0;
    b.topFaces = s->UpperFaces ? F : 0;
  } else {
    const bool caps = s->UpperFaces || s->LowerFaces;
    b.bottomEdges = caps ? E : V;
    b.topEdges = 0;
    b.bottomFaces = caps ? F : 0;
    b.topFaces = 0;
  }
  int64_t wallEdges = 0, wallFaces = 0;
  if (R > 1) {
    if (b.faced) {
      // Vertical edges at every vertex, a diagonal per side and the sides
      // of the rings between.
      wallEdges = (int64_t(R) - 1) * V + (2 * int64_t(R) - 3) * b.S;
      wallFaces = 2 * (int64_t(R) - 1) * b.S;
    } else {
      wallEdges = (int64_t(R) - 1) * (2 * int64_t(V) - 1) + (int64_t(R) - 2) * (V - 1);
      wallFaces = 2 * (int64_t(R) - 1) * (V - 1);
    }
  }
  edgeTotal_ = int64_t(b.bottomEdges) + b.topEdges + wallEdges;
  faceTotal_ = int64_t(b.bottomFaces) + b.topFaces + wallFaces;
  const int64_t vertices = int64_t(R) * V;
  if (vertices > kMostElements || edgeTotal_ > kMostElements || faceTotal_ > kMostElements) {
    ++v_.errorCount;
    v_.Display_OutOfMemory_Msg64("Extrusion", uint64_t(vertices) * sizeof(tag_FVECTOR));
    return false;
  }
  return true;
}

void TOutlineBuilder::Ring_Vertices() {
  TExtrudeBuild& b = b_;
  const tag_IFF_EXTRUSION* s = b.set;
  const int V = b.V, L = b.L, n = b.n;
  for (int i = 0; i < V; ++i) {
    const tag_FVECTOR* p = b.in[size_t(i)];
    double z = p->z + s->StartZ;
    for (int r = 0; r < b.R; ++r) {
      if (r > 0) z += r <= L ? -s->StepHeight[n + L - r + 1] : s->StepHeight[r - L];
      tag_FVECTOR* q = b.Out(r, i);
      q->x = p->x;
      q->y = p->y;
      q->z = z;
    }
  }
}

void TOutlineBuilder::Ring_Edges() {
  TExtrudeBuild& b = b_;
  const int V = b.V;
  Paged_At<tag_EDGES>::Fixed in = Paged_At<tag_EDGES>{b.outline->edges, b.outline->edgeCount}.Now();
  // The sides met so far, listed at their lower vertex: a vertex has few.
  std::vector<int>& sidesAt = space_.sidesAt;
  std::vector<int>& nextSide = space_.nextSide;
  std::vector<int>& upperEnd = space_.upperEnd;
  if (b.bevels) {
    firstSame_.assign(size_t(b.S), -1);
    sidesAt.assign(size_t(V), -1);
    nextSide.assign(size_t(b.S), -1);
    upperEnd.assign(size_t(b.S), -1);
  }
  auto put = [&](int slot, int p, int q) {
    if (tag_EDGE* e = Edge(slot)) e->startVertex = p, e->endVertex = q;
  };
  for (int e = 0; e < b.E; ++e) {
    const tag_EDGE* oe = in(e);
    if (!oe || oe->startVertex < 0 || oe->startVertex >= V || oe->endVertex < 0 || oe->endVertex >= V) continue;
    const int p = oe->startVertex, q = oe->endVertex;
    if (b.bevels && e < b.S) {
      // A side of the same two vertices as an earlier side takes that side's ring edges.
      const int lo = std::min(p, q), hi = std::max(p, q);
      int first = -1;
      for (int k = sidesAt[size_t(lo)]; k >= 0 && first < 0; k = nextSide[size_t(k)])
        if (upperEnd[size_t(k)] == hi) first = k;
      if (first < 0) {
        first = e;
        nextSide[size_t(e)] = sidesAt[size_t(lo)];
        sidesAt[size_t(lo)] = e;
        upperEnd[size_t(e)] = hi;
      }
      firstSame_[size_t(e)] = first;
    }
    if (e < b.bottomEdges) put(e, p, q);
    if (!b.bevels) continue;
    for (int r = 1; r < b.R - 1 && e < b.S; ++r) put(b.Ring_Edge_Start(r) + e, p + r * V, q + r * V);
    if (e < b.topEdges) put(b.Ring_Edge_Start(b.R - 1) + e, p + (b.R - 1) * V, q + (b.R - 1) * V);
  }
}

void TOutlineBuilder::Caps() {
  TExtrudeBuild& b = b_;
  Paged_At<tag_CONNECTS>::Fixed in = Paged_At<tag_CONNECTS>{b.outline->faces, b.outline->faceCount}.Now();
  const int t = b.bottomEdges + (b.R - 2) * b.S;
  for (int f = 0; f < b.F; ++f) {
    const tag_CONNECT* of = in(f);
    if (!of) continue;
    if (f < b.bottomFaces)
      if (tag_CONNECT* c = Face(f)) {
        for (int k = 0; k < 3; ++k) c->edges[k] = of->edges[k];
        c->extrudePart = b.bevels ? kBottomCap : kTopCap;
      }
    if (b.bevels && f < b.topFaces)
      if (tag_CONNECT* c = Face(b.bottomFaces + f)) {
        for (int k = 0; k < 3; ++k) c->edges[k] = of->edges[k] + t;
        c->extrudePart = kTopCap;
      }
  }
}

int TOutlineBuilder::Add_Edge(int a, int b) {
  tag_EDGE* e = nextEdge_ < edgeTotal_ ? Edge(nextEdge_) : nullptr;
  if (!e) return -1;
  e->startVertex = a;
  e->endVertex = b;
  // A diagonal of a side that starts and ends at one vertex is also the
  // first edge between that vertex's two rings.
  if (b - a == b_.V && a >= 0 && size_t(a) < vertical_.size() && vertical_[size_t(a)] < 0)
    vertical_[size_t(a)] = nextEdge_;
  return nextEdge_++;
}

// Vertical edges join a vertex to the one above it; they are the only edges
// between those two, so a table by the lower vertex finds the first made.
int TOutlineBuilder::Find_Or_Add_Vertical(int a) {
  int32_t& first = vertical_[size_t(a)];
  if (first >= 0) return first;
  return Add_Edge(a, a + b_.V);
}

// The ring edge between two vertices of ring g: the ring's copy of the first
// outline edge that joins them, or one the walls added.
int TOutlineBuilder::Find_Or_Add_Ring(int g, int side, int a0, int b0) {
  const TExtrudeBuild& b = b_;
  const int first = firstSame_[size_t(side)];
  if (first >= 0 && first < b.Ring_Edge_Count(g)) return b.Ring_Edge_Start(g) + first;
  const int a = g * b.V + a0, c = g * b.V + b0;
  auto added = addedPair_.find(Sorted_Pair_Key(a, c));
  if (added != addedPair_.end()) return added->second;
  const int e = Add_Edge(a, c);
  if (e >= 0) addedPair_.emplace(Sorted_Pair_Key(a, c), e);
  return e;
}

bool TOutlineBuilder::Walls() {
  TExtrudeBuild& b = b_;
  const int V = b.V;
  vertical_.assign(size_t(b.R - 1) * size_t(V), -1);
  nextEdge_ = b.bottomEdges + (b.R - 2) * b.S + b.topEdges;
  nextFace_ = b.bottomFaces + b.topFaces;
  Paged_At<tag_EDGES>::Fixed in = Paged_At<tag_EDGES>{b.outline->edges, b.outline->edgeCount}.Now();
  for (int g = 0; g < b.R - 1; ++g) {
    const int part = g < b.L - 1 ? kLower2 : g == b.L - 1 ? kLower1 : g == b.L ? kUpper1 : kUpper2;
    for (int e = 0; e < b.S; ++e) {
      const tag_EDGE* oe = in(e);
      // A side that is missing ends the outline's walls here.
      if (!oe || oe->startVertex < 0 || oe->startVertex >= V || oe->endVertex < 0 || oe->endVertex >= V) return false;
      const int a0 = oe->startVertex, b0 = oe->endVertex;
      const int a = g * V + a0, c = g * V + b0;
      const int upA = Find_Or_Add_Vertical(a);
      const int diagonal = Add_Edge(a, c + V);
      const int upC = Find_Or_Add_Vertical(c);
      const int low = Find_Or_Add_Ring(g, e, a0, b0);
      const int high = Find_Or_Add_Ring(g + 1, e, a0, b0);
      tag_CONNECT* f1 = nextFace_ < faceTotal_ ? Face(nextFace_) : nullptr;
      tag_CONNECT* f2 = nextFace_ + 1 < faceTotal_ ? Face(nextFace_ + 1) : nullptr;
      if (upA < 0 || diagonal < 0 || upC < 0 || low < 0 || high < 0 || !f1 || !f2) return false;
      f1->edges[0] = upA, f1->edges[1] = diagonal, f1->edges[2] = high;
      f2->edges[0] = low, f2->edges[1] = upC, f2->edges[2] = diagonal;
      f1->extrudePart = f2->extrudePart = int8_t(part);
      nextFace_ += 2;
    }
  }
  return true;
}

void TOutlineBuilder::Part_Layers() {
  static const char* const kSuffix[6] = {"", "-up1", "-up2", "-low1", "-low2", "-bottom"};
  tag_DXF_DATA* c = b_.chunk;
  tag_DXF_LAYER* own = c->layer;
  if (!own || !c->faces) return;
  bool present[6] = {};
  int distinct = 0;
  for (int i = 0; i < c->faceCount; ++i)
    if (tag_CONNECT* f = Get_Connect(c->faces, i); f && f->extrudePart >= 0 && f->extrudePart < 6)
      if (!present[f->extrudePart]) present[f->extrudePart] = true, ++distinct;
  if (distinct < 2) return;
  tag_OBJECT_DATA* m = v_.currentModel;
  for (int p = 0; p < 6; ++p) {
    if (!present[p]) continue;
    char name[80];
    std::snprintf(name, sizeof name, "%s%s", own->name, kSuffix[p]);
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name);
    tag_DXF_LAYER* layer = v_.Layers().Find_Layer(kLayerByName);
    if (!layer) return;
    layer->used = layer->display = 1;
    if (p != 0 && layer != own) {
      v_.Layers().Copy_LayerPrefs(&own->origLD, &layer->origLD);
      v_.Layers().Copy_LayerPrefs(&own->tempLD, &layer->tempLD);
    }
    for (int i = 0; i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i); f && f->extrudePart == p) f->owner = layer;
  }
  v_.Geometry().Divide_DXF_Data(c);
}

namespace {
void Take_Corners(const tag_DXF_DATA* c, std::vector<int32_t>* corners) {
  corners->clear();
  const auto F = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  for (int i = 0; i < c->faceCount; ++i)
    if (const tag_CONNECT* f = F(i)) corners->insert(corners->end(), f->verts, f->verts + 3);
}
}  // namespace

void TOutlineBuilder::Build(tag_DXF_DATA* into, TBuildWitness* witness) {
  if (witness) witness->Clear();
  TExtrudeBuild& b = b_;
  TVexaBase& v = v_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_DATA* o = b.outline;
  tag_DXF_DATA* c = into ? into : v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
  if (!c) return;
  b.chunk = c;
  c->layer = o->layer;
  c->entityType = o->entityType;
  c->pen = o->pen;
  if (!Counts()) return;
  big_ = int64_t(b.R) * b.V >= kPollVertices;
  b.in.resize(size_t(b.V));
  for (int i = 0; i < b.V; ++i) {
    b.in[size_t(i)] = Get_Vertex(o->vertexs, i);
    if (!b.in[size_t(i)]) return;
    b.in[size_t(i)]->work = i;
  }
  if (b.bevels && !b.faced) Find_Side_Sign(b);

  c->vertexCount = b.R * b.V;
  c->edgeCount = int(edgeTotal_);
  c->faceCount = int(faceTotal_);
  if (into) Reuse_Arrays(v, c);
  if (c->vertexCount > 0) v.Storage().Alloc_Vertexs(c);
  if (v.errorCount == 0 && c->edgeCount > 0) v.Storage().Alloc_Edges(c);
  if (v.errorCount == 0 && c->faceCount > 0) v.Storage().Alloc_Connects(c);
  if (v.errorCount) return;
  b.out.resize(size_t(c->vertexCount));
  for (int i = 0; i < c->vertexCount; ++i) b.out[size_t(i)] = Get_Vertex(c->vertexs, i);
  edges_ = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  faces_ = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
  if (Stopped()) return;

  Ring_Vertices();
  if (Stopped()) return;
  Ring_Edges();
  if (Stopped()) return;
  if (b.faced) Caps();
  if (Stopped()) return;
  if (b.bevels && b.R > 1) {
    // An outline whose walls cannot be finished stays as far as it was built.
    if (!Walls()) return;
    if (Stopped()) return;
    Inset_Rings(b);
    if (!b.faced) Square_Line_Ends(b);
    if (Stopped()) return;
    if (witness) Take_Sides(witness);
    Clean_Ring_Crossings(b);
    if (Stopped()) return;
    if (b.checkCaps) Find_Swept_Bands(b);
    if (b.faced) Inset_Caps(b);
    if (Stopped() || b.checkCaps) return;
  }
  b.out.clear();
  if (c->faces) v.Model().Set_Points_In_Connects(c);
  if (witness) Take_Corners(c, &witness->cornersBefore);
  {
    TKeepValues kept;
    kept.Keep(v.set.tools.removeDuplicateVerticesOnMerge);
    kept.Keep(v.set.tools.removeDuplicateFacesOnMerge);
    v.set.tools.removeDuplicateVerticesOnMerge = v.set.tools.removeDuplicateFacesOnMerge = 1;
    keptAsWelded_ = Keep_As_Welded(v, c);
    if (!keptAsWelded_) v.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
  }
  if (witness) witness->keptAsWelded = keptAsWelded_, witness->byVolume = false;
  if (c->faces) {
    v.Meshops().Align_Surfaces(c, 0, 0, Status_Line(v));
    if (witness) Take_Corners(c, &witness->cornersAligned);
    // The alignment turns the solid by its lowest face, which can be a cap
    // that it then faces up: a solid closed by both caps that so came out
    // inside out is turned round; any other is turned by its caps.
    if (b.faced && b.R > 1 && b.bottomFaces > 0 && b.topFaces > 0) {
      if (witness) witness->byVolume = true;
      if (Solid_Volume(c) < 0)
        for (int i = 0; i < c->faceCount; ++i)
          v.Meshops().Reverse_Triangle(Get_Connect(c->faces, i), c, kReverseTurn, kSetEdgeDirections);
    } else {
      Face_Outwards(v, c);
    }
  }
  if (const tag_CHUNK_EXTRA& ox = Chunk_Extra(o); ox.hasExtrusionDirection) {
    m->dxfCommon.extrusion = {ox.extrusionDirection[0], ox.extrusionDirection[1], ox.extrusionDirection[2]};
    v.Dxf().aka_RotateExtrusion(c, 0);
  }
  v.Geometry().Check_Range_Edges_Faces(c);
  if (b.set->DivideExtrusion == 1 && v.errorCount == 0) Part_Layers();
}
}  // namespace

namespace {
// The solids of one layer's outlines, put together in one chunk as the
// read's layer merge puts them: a solid after another in the order the
// main list would hold them, each one's indexes moved past those before.
struct TLayerSolids {
  int solids = 0;
  int64_t vertices = 0, edges = 0, faces = 0;
  tag_DXF_DATA* merged = nullptr;
  // Every solid put in was found as the weld leaves it.
  bool allKept = true;
};
// The layers' solids, and the most edges and faces one solid has.
struct TLayerMap : std::unordered_map<tag_DXF_LAYER*, TLayerSolids> {
  int64_t mostEdges = 0, mostFaces = 0;
};

// Appends chunk c's elements to `merged`.
void Append_Solid(TVexaBase& v, tag_DXF_DATA* merged, tag_DXF_DATA* c) {
  const int vOff = merged->vertexCount, eOff = merged->edgeCount, fOff = merged->faceCount;
  if (vOff == 0 && eOff == 0 && fOff == 0) merged->hasNormals = c->hasNormals;
  if (c->vertexCount <= 0) return;
  v.Storage().Do_PET_memcpy(0, c->vertexCount, vOff, 0, merged->vertexs, c->vertexs);
  merged->vertexCount += c->vertexCount;
  if (c->edges && c->edgeCount) {
    v.Storage().Do_PET_memcpy(1, c->edgeCount, eOff, 0, merged->edges, c->edges);
    merged->edgeCount += c->edgeCount;
    const auto E = Paged_At<tag_EDGES>{merged->edges, merged->edgeCount}.Now();
    for (int i = eOff; i < merged->edgeCount; ++i) E(i)->startVertex += vOff, E(i)->endVertex += vOff;
  }
  if (c->faces && c->faceCount) {
    v.Storage().Do_PET_memcpy(2, c->faceCount, fOff, 0, merged->faces, c->faces);
    merged->faceCount += c->faceCount;
    const auto F = Paged_At<tag_CONNECTS>{merged->faces, merged->faceCount}.Now();
    for (int i = fOff; i < merged->faceCount; ++i) {
      tag_CONNECT* f = F(i);
      for (int k = 0; k < 3; ++k) f->edges[k] += eOff, f->verts[k] += vOff;
      if (f->quadMate) f->quadMate += fOff;
    }
  }
  merged->triangleCount += c->triangleCount;
  merged->quadCount += c->quadCount;
}
}  // namespace

namespace {

tag_IFF_EXTRUSION* Set_For_Outline(tag_OBJECT_DATA* m, tag_DXF_DATA* o) {
  tag_IFF_EXTRUSION* skip = &m->extrusionSettings[1];
  return m->Skip == 1 && o->layer == m->SkipLayer ? skip
         : o->layer && o->layer->extrusion        ? o->layer->extrusion
                                                  : &m->extrusionSettings[0];
}

void Prepare_Extrusion_Sets(TVexaBase& v, TExtrude& engine) {
  tag_OBJECT_DATA* m = v.currentModel;
  for (tag_IFF_EXTRUSION* s = &m->extrusionSettings[0]; s && v.errorCount == 0; s = s->Next) {
    if (!s->InsetDistance) engine.AllocInside_IFF_Extrude(s);
    if (s->InsetDistance) Prepare_Set(s);
  }
  // A skip layer chosen before any flat set was made is copied flat.
  tag_IFF_EXTRUSION* skip = &m->extrusionSettings[1];
  if (m->Skip == 1 && v.errorCount == 0 && (!skip->InsetDistance || skip->RingCount < 1)) {
    engine.AllocInside_IFF_Extrude(skip);
    if (skip->InsetDistance) Make_Flat(skip);
  }
}

// A chunk of no list, with room for the layer's solids.
tag_DXF_DATA* New_Merged_Chunk(TVexaBase& v, tag_DXF_LAYER* layer, const TLayerSolids& l) {
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kShrinkChunks, nullptr, layer);
  if (!c) return nullptr;
  if (c->prev)
    c->prev->next = c->next;
  else
    m->shrinkDXF = c->next;
  if (c->next) c->next->prev = c->prev;
  c->prev = c->next = nullptr;
  c->layer = layer;
  c->vertexCount = int(l.vertices), c->edgeCount = int(l.edges), c->faceCount = int(l.faces);
  v.Storage().Alloc_Vertexs(c);
  // Written whole by the solids, as the edges and faces are: a call for
  // the pages instead of a fault each.
  if (v.errorCount == 0 && c->vertexs && c->vertexs->block)
    Model_Populate(c->vertexs->block, uint64_t(c->vertexCount) * sizeof(tag_FVECTOR));
  if (v.errorCount == 0) v.Storage().Alloc_Edges(c);
  if (v.errorCount == 0) v.Storage().Alloc_Connects(c);
  c->vertexCount = c->edgeCount = c->faceCount = 0;
  if (v.errorCount == 0) return c;
  v.Storage().Free_DXF_Data(c);
  return nullptr;
}

// The layers of the held outlines, with the room their solids take. False
// when a solid is to go on its own or memory runs out.
bool Count_Layer_Solids(TVexaBase& v, TExtrude& engine, TLayerMap* layers) {
  tag_OBJECT_DATA* m = v.currentModel;
  // A million outlines take seconds: Esc or the session's end is looked for every 10 ms.
  auto polled = std::chrono::steady_clock::now();
  int64_t counted = 0;
  for (tag_DXF_DATA* o = m->extrudeDXF; o && v.errorCount == 0; o = o->next) {
    if (++counted % 64 == 0 && std::chrono::steady_clock::now() - polled >= std::chrono::milliseconds(10)) {
      v.Model().CheckCancelAbort();
      polled = std::chrono::steady_clock::now();
    }
    tag_IFF_EXTRUSION* set = Set_For_Outline(m, o);
    if (!set->InsetDistance || o->vertexCount <= 0 || !o->vertexs) continue;
    // Solids split into layers of their parts, or turned by an extrusion
    // direction, go on their own.
    if (set->DivideExtrusion == 1 || Chunk_Extra(o).hasExtrusionDirection || !o->layer) return false;
    int64_t vertices = 0, edges = 0, faces = 0;
    TOutlineBuilder sizes(v, engine, o, set);
    if (!sizes.Sizes(&vertices, &edges, &faces)) return false;
    TLayerSolids& l = (*layers)[o->layer];
    ++l.solids;
    l.vertices += vertices, l.edges += edges, l.faces += faces;
    layers->mostEdges = std::max(layers->mostEdges, edges);
    layers->mostFaces = std::max(layers->mostFaces, faces);
  }
  for (auto& [layer, l] : *layers) {
    if (l.solids < 2 || v.errorCount) continue;
    if (l.vertices > kMostElements || l.edges > kMostElements || l.faces > kMostElements) return false;
    l.merged = New_Merged_Chunk(v, layer, l);
    // Each merged chunk's pages are made as it is: a photograph's take a while.
    v.Model().CheckCancelAbort();
  }
  return v.errorCount == 0;
}

// The alignment's face and edge lists for the solids, made once at the
// size of the largest instead of for each, unless the align mode holds
// the model's own; they go when the solids are built.
class TAlign_Lists {
 public:
  TAlign_Lists(TVexaBase& v, int64_t faces, int64_t edges) : v_(v) {
    tag_OBJECT_DATA* m = v.currentModel;
    if (m->alignFaceList || m->alignEdgeConnectList) return;
    if (faces <= 0 || edges <= 0 || faces > kMostElements || edges > kMostElements) return;
    m->alignFaceList = Model_New<tag_CONNECT*>(size_t(faces));
    m->alignEdgeConnectList = Model_New<tag_EDGE_CONNECT_LIST>(size_t(edges));
    if (!m->alignFaceList || !m->alignEdgeConnectList) {
      Free();
      return;
    }
    m->alignFaceListSize = int(faces), m->alignEdgeConnectListSize = int(edges);
    made_ = true;
  }
  ~TAlign_Lists() {
    if (made_) Free();
  }

 private:
  void Free() {
    v_.Free_alignFaceList();
    v_.Free_alignEdgeConnectList();
  }
  TVexaBase& v_;
  bool made_ = false;
};

// Builds the solid of every held outline, polling for Esc. With `layers`,
// the solids of a layer of several go into its merged chunk, the outlines
// taken from the last so that each solid follows those the main list
// would hold after it.
void Build_Solids(TVexaBase& v, TExtrude& engine, TLayerMap* layers) {
  tag_OBJECT_DATA* m = v.currentModel;
  std::vector<tag_DXF_DATA*> outlines;
  for (tag_DXF_DATA* o = m->extrudeDXF; o; o = o->next) outlines.push_back(o);
  if (layers) std::reverse(outlines.begin(), outlines.end());
  // The bar shows how far the outlines are, not the steps of each: a traced
  // photograph has hundreds of thousands, and every step's text would cost
  // a repaint. An Esc that a step saw, and cleared behind it, still stops.
  TKeepValues held;
  held.Set(v.statusHeld, v.statusHeld + 1);
  const uint64_t cancels = v.Model().cancelsSeen;
  std::chrono::steady_clock::time_point shown{}, polled = std::chrono::steady_clock::now();
  const int total = int(outlines.size());
  int index = 1;
  // A traced photograph's solids are small blocks by the million: the
  // heap's new pages come a growth at a time.
  Model_Heap_Ahead heap;
  // One chunk of no list holds each solid of a merged layer in turn.
  struct TScratch {
    TVexaBase& v;
    tag_DXF_DATA c{};
    ~TScratch() { v.Storage().Clean_DXF_Data(&c); }
    // Emptied for the next solid, its arrays kept.
    void Next() {
      const tag_DXF_DATA kept = c;
      c = tag_DXF_DATA{};
      c.vertexs = kept.vertexs, c.vertexSize = kept.vertexSize;
      c.edges = kept.edges, c.edgeSize = kept.edgeSize;
      c.faces = kept.faces, c.faceSize = kept.faceSize;
      if (kept.extra || kept.dxfSpecials || kept.undoVertexs || kept.cloudColors || kept.dxfMesh || kept.text ||
          (c.faces && (c.faces->extras || c.faces->colours))) {
        tag_DXF_DATA gone = kept;
        gone.vertexs = nullptr, gone.edges = nullptr, gone.faces = nullptr;
        v.Storage().Clean_DXF_Data(&gone);
        if (c.faces && (c.faces->extras || c.faces->colours)) {
          v.Storage().Free_Connect_Array(c.faces);
          c.faces = nullptr, c.faceSize = 0;
        }
      }
    }
  } scratch{v};
  TAlign_Lists alignLists(v, layers ? layers->mostFaces : 0, layers ? layers->mostEdges : 0);
  TBuildSpace space;
  TQuickSolids quick(v, engine);
  TBuildWitness witness;
  for (tag_DXF_DATA* o : outlines) {
    if (v.errorCount) break;
    heap.Step();
    tag_IFF_EXTRUSION* set = Set_For_Outline(m, o);
    const auto now = std::chrono::steady_clock::now();
    if (index == 1 || index == total || now - shown >= std::chrono::milliseconds(50)) {
      char status[64];
      std::snprintf(status, sizeof status, "Extruding %4d of %d", index, total);
      v.SetStatusbarText_Held(status);
      shown = now;
    }
    ++index;
    if (!set->InsetDistance || o->vertexCount <= 0 || !o->vertexs) continue;
    TLayerSolids* l = layers && o->layer ? &(*layers)[o->layer] : nullptr;
    if (l && l->merged) {
      if (!engine.solidsByShape || !quick.Append(o, set, l->merged)) {
        TOutlineBuilder builder(v, engine, o, set, &space);
        const bool learn = engine.solidsByShape && quick.Wants(o, set);
        builder.Build(&scratch.c, learn ? &witness : nullptr);
        if (v.errorCount == 0) Append_Solid(v, l->merged, &scratch.c);
        if (v.errorCount == 0 && learn) quick.Learn(o, set, &scratch.c, witness);
        l->allKept = l->allKept && builder.Kept_As_Welded();
        scratch.Next();
      }
    } else {
      TOutlineBuilder builder(v, engine, o, set, &space);
      builder.Build();
    }
    // Every 10 ms or after an outline of its own weight, and after each of
    // the first ones: a picture of few outlines is done before 10 ms pass.
    if (v.errorCount == 0 && (now - polled >= std::chrono::milliseconds(10) || o->vertexCount >= kPollVertices ||
                              index <= kPollFirst)) {
      v.Model().CheckCancelAbort();
      polled = now;
    }
    if (v.Model().cancelsSeen != cancels) v.errorCount = 1;
  }
}

// The merged chunks of solids each as the weld leaves one welded as the
// read would weld them, saying how far; an Esc ends it with the error
// count set.
void Weld_Layer_Solids(TVexaBase& v, TLayerMap& layers) {
  int total = 0, done = 0;
  for (auto& [layer, l] : layers) total += l.merged && l.allKept;
  const uint64_t cancels = v.Model().cancelsSeen;
  for (auto& [layer, l] : layers) {
    if (!l.merged || !l.allKept) continue;
    char status[64];
    std::snprintf(status, sizeof status, "Welding layer %d of %d", ++done, total);
    v.SetStatusbarText_Held(status);
    const auto cancelled = [&] {
      v.Model().CheckCancelAbort();
      return v.Model().cancelsSeen != cancels;
    };
    Weld_Traced_Layer(l.merged, cancelled);
    if (cancelled()) {
      v.errorCount = 1;
      return;
    }
  }
}

// The merged chunks join the main list at its head.
void List_Merged_Solids(tag_OBJECT_DATA* m, TLayerMap& layers) {
  for (auto& [layer, l] : layers) {
    tag_DXF_DATA* c = l.merged;
    if (!c) continue;
    c->next = m->firstDXF;
    if (m->firstDXF) m->firstDXF->prev = c;
    m->firstDXF = c;
  }
  Layer_Chains_Changed(m);
}

// The main list as the read's layer merge leaves it: the solids of layers
// of one solid as they were, in the order the outlines came, then each
// merged layer's chunk in layer order.
void Order_Layer_Solids(tag_OBJECT_DATA* m, const TLayerMap& layers) {
  std::vector<tag_DXF_DATA*> order;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    const auto found = c->layer ? layers.find(c->layer) : layers.end();
    if (found == layers.end() || found->second.merged != c) order.push_back(c);
  }
  // Built from the last outline to the first, each at the list's head.
  std::reverse(order.begin(), order.end());
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (auto found = layers.find(l); found != layers.end() && found->second.merged) order.push_back(found->second.merged);
  tag_DXF_DATA* prev = nullptr;
  for (tag_DXF_DATA* c : order) {
    c->prev = prev;
    c->next = nullptr;
    if (prev)
      prev->next = c;
    else
      m->firstDXF = c;
    prev = c;
  }
  Layer_Chains_Changed(m);
}
}  // namespace

bool TExtrude::Bevel_Caps_Fold(TCapFold* fold) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  v.errorCount = 0;
  Prepare_Extrusion_Sets(v, *this);
  TBuildSpace space;
  tag_DXF_DATA scratch{};  // of no list
  bool found = false;
  for (tag_DXF_DATA* o = m->extrudeDXF; o && !found && v.errorCount == 0; o = o->next) {
    tag_IFF_EXTRUSION* set = Set_For_Outline(m, o);
    if (!set->InsetDistance || !set->BevelsUsed || o->vertexCount < 3 || !o->vertexs || !o->faces || o->faceCount < 3)
      continue;
    const int n = set->TotalBevels, U = set->UpperSteps, L = set->LowerSteps;
    const bool top = set->UpperFaces == 1 && U > 0 && std::fabs(set->InsetDistance[U]) > 0.001;
    const bool bottom = set->LowerFaces == 1 && L > 0 && std::fabs(set->InsetDistance[n + L]) > 0.001;
    if (!top && !bottom) continue;
    TOutlineBuilder builder(v, *this, o, set, &space);
    builder.Check_Caps();
    builder.Build(&scratch);
    const TExtrudeBuild& b = builder.Built();
    if (b.foldRing < 0) continue;
    *fold = {o->layer, set, b.foldRing > 0, b.foldX, b.foldY, b.foldSwept};
    found = true;
  }
  v.Storage().Free_Vertexs(&scratch);
  v.Storage().Free_Edges(&scratch);
  v.Storage().Free_Connects(&scratch);
  return found;
}

void TExtrude::Perform_Extrusion(bool byLayer) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // A traced picture's outlines come with their holes joined.
  if (!byLayer) Say_Nested_Outlines();
  v.SetCursor_ScreenBusy();
  v.errorCount = 0;
  v.viewAbort = 0;
  // The bevel and outline views draw lists of their own; any other view draws the model.
  const bool modelShown = !(m->drawDXF && (m->drawDXF == m->extrudeDXF || m->drawDXF == m->bevelDXF[0]));
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    v.Storage().Free_DXF_Data(c);
    c = next;
  }
  m->firstDXF = nullptr;
  Layer_Chains_Changed(m);
  if (modelShown) m->drawDXF = nullptr;
  Prepare_Extrusion_Sets(v, *this);

  TLayerMap layers;
  if (byLayer && !Count_Layer_Solids(v, *this, &layers)) {
    for (auto& [layer, l] : layers)
      if (l.merged) v.Storage().Free_DXF_Data(l.merged);
    layers.clear();
    byLayer = false;
  }
  if (v.errorCount == 0) Build_Solids(v, *this, byLayer ? &layers : nullptr);
  if (byLayer && v.errorCount == 0 && layersWeldedAsRead && Read_Welds_Traced_Solids(v)) Weld_Layer_Solids(v, layers);
  if (byLayer) List_Merged_Solids(m, layers);
  // Millions of chunks take a while to sort into their layers: said at once.
  if (v.errorCount == 0) v.Model().CheckCancelAbort();
  int total = 0;
  for (tag_DXF_DATA* o = m->extrudeDXF; o; o = o->next) ++total;
  if (v.errorCount == 0 && total > 1000) v.Display_OutMsg1("Arranging the extruded layers");

  if (v.errorCount == 0) {
    v.Geometry().Calculate_dwgDXF_Min_Max();
    v.Geometry().Set_objCenterPoint();
    v.Geometry().Set_viewpoint();
    v.Meshops().SetQuadFaceBlockFlag();
    v.Model().Remove_Unused_Layers(kDeleteLayerNode);
    v.Storage().Free_layerPtrs();
    v.Layers().SortLayers(kSortOnly);
    v.Storage().Set_layerPtrs();
    if (m->layerTreeDlg) v.Layers().LayerTreeDlg_SetLayersList();
  }
  if (byLayer && v.errorCount == 0) Order_Layer_Solids(m, layers);
  if (modelShown) m->drawDXF = m->firstDXF;
  v.Storage().Put_firstDXF_In_Layers();
  v.Storage().Get_Layer_Totals(m->firstDXF);
  v.SetStatusbarText_Held(nullptr);
  v.SetCursor_ScreenDefault();
}

