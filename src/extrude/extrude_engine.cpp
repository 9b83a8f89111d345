// The extrusion engine: the model of the work area rebuilt from its held
// outlines. Each outline becomes one chunk: a stack of rings of vertices
// (the base ring and one ring per profile step of its bevel set), walls of
// triangles between neighbouring rings and cap faces at the bottom and the
// top, then welded, wound one way and turned into its DXF extrusion direction.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "extrude/extrude_build.h"
#include "extrude/tmold.h"
#include "formats/shared/dxf_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/keep_values.h"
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

uint64_t Pair_Key(int a, int b) {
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

// A set used for flat copies: top faces only, one ring.
void Make_Flat(tag_IFF_EXTRUSION* s) {
  s->UpperFaces = 1;
  s->LowerFaces = 0;
  s->BevelsUsed = s->UpperSteps = s->LowerSteps = 0;
  s->RingCount = 1;
  s->StartZ = 0;
  if (s->RingStep) s->RingStep[0] = 0;
}

class TOutlineBuilder {
public:
  TOutlineBuilder(TVexaBase& v, TExtrude& engine, tag_DXF_DATA* outline, tag_IFF_EXTRUSION* set)
      : b_{v, engine}, v_(v) {
    b_.outline = outline;
    b_.set = set;
    b_.plainCleanupBelow = engine.plainCleanupBelow;
  }
  // Builds the chunk at the head of the main list; false when nothing could be made.
  void Build();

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
  // Esc between the steps of a large outline; a small one is looked at by
  // the extrusion's loop once it is built (a photograph's outlines run to
  // hundreds of thousands, most of a few vertices).
  bool Stopped() {
    if (big_) v_.Model().CheckCancelAbort();
    return v_.errorCount != 0;
  }

  TExtrudeBuild b_;
  TVexaBase& v_;
  Paged_At<tag_EDGES>::Fixed edges_{};
  Paged_At<tag_CONNECTS>::Fixed faces_{};
  int64_t edgeTotal_ = 0, faceTotal_ = 0;
  int nextEdge_ = 0, nextFace_ = 0;
  bool big_ = false;
  std::vector<int32_t> vertical_;                  // first edge joining a and a + V
  std::vector<int> firstSame_;                    // per side: the first outline edge joining its two vertices
  std::unordered_map<uint64_t, int> addedPair_;    // ring edges the walls had to add
};

bool TOutlineBuilder::Counts() {
  TExtrudeBuild& b = b_;
  tag_IFF_EXTRUSION* s = b.set;
  tag_DXF_DATA* o = b.outline;
  b.V = o->vertexCount;
  b.E = o->vertexs && o->edges ? o->edgeCount : 0;
  b.F = o->faces ? o->faceCount : 0;
  b.faced = b.F > 0;
  b.S = b.faced ? b.V : b.V - 1;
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
      wallEdges = (3 * int64_t(R) - 4) * V;
      wallFaces = 2 * (int64_t(R) - 1) * V;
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
  std::vector<int> sidesAt, nextSide, upperEnd;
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
  auto added = addedPair_.find(Pair_Key(a, c));
  if (added != addedPair_.end()) return added->second;
  const int e = Add_Edge(a, c);
  if (e >= 0) addedPair_.emplace(Pair_Key(a, c), e);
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
    tag_DXF_LAYER* layer = v_.Layers().Find_Layer(1);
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

void TOutlineBuilder::Build() {
  TExtrudeBuild& b = b_;
  TVexaBase& v = v_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_DATA* o = b.outline;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(1, nullptr, nullptr);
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
    Clean_Ring_Crossings(b);
    if (Stopped()) return;
    if (b.faced) Inset_Caps(b);
    if (Stopped()) return;
  }
  b.out.clear();
  if (c->faces) v.Model().Set_Points_In_Connects(c);
  {
    TKeepValues kept;
    kept.Keep(v.removeDuplicateVerticesOnMerge);
    kept.Keep(v.removeDuplicateFacesOnMerge);
    v.removeDuplicateVerticesOnMerge = v.removeDuplicateFacesOnMerge = 1;
    v.Geometry().Remove_Duplicates(c, 0, 0);
  }
  if (c->faces) v.Meshops().Align_Surfaces(c, 0, 0);
  if (const tag_CHUNK_EXTRA& ox = Chunk_Extra(o); ox.hasExtrusionDirection) {
    m->dxfCommon.extrusion = {ox.extrusionDirection[0], ox.extrusionDirection[1], ox.extrusionDirection[2]};
    v.Dxf().aka_RotateExtrusion(c, 0);
  }
  v.Geometry().Check_Range_Edges_Faces(c);
  if (b.set->DivideExtrusion == 1 && v.errorCount == 0) Part_Layers();
}
}  // namespace

void TExtrude::Perform_Extrusion() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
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
  m->firstDXF = m->layerChainHead = nullptr;
  if (modelShown) m->drawDXF = nullptr;

  for (tag_IFF_EXTRUSION* s = &m->extrusionSettings[0]; s && v.errorCount == 0; s = s->Next) {
    if (!s->InsetDistance) AllocInside_IFF_Extrude(s);
    if (s->InsetDistance) Prepare_Set(s);
  }
  // A skip layer chosen before any flat set was made is copied flat.
  tag_IFF_EXTRUSION* skip = &m->extrusionSettings[1];
  if (m->Skip == 1 && v.errorCount == 0 && (!skip->InsetDistance || skip->RingCount < 1)) {
    AllocInside_IFF_Extrude(skip);
    if (skip->InsetDistance) Make_Flat(skip);
  }

  // The bar shows how far the outlines are, not the steps of each: a traced
  // photograph has hundreds of thousands, and every step's text would cost
  // a repaint. An Esc that a step saw, and cleared behind it, still stops.
  TKeepValues held;
  held.Set(v.statusHeld, v.statusHeld + 1);
  const uint64_t cancels = v.Model().cancelsSeen;
  std::chrono::steady_clock::time_point shown{}, polled = std::chrono::steady_clock::now();
  int total = 0, index = 1;
  for (tag_DXF_DATA* o = m->extrudeDXF; o; o = o->next) ++total;
  // A traced photograph's solids are small blocks by the million: the
  // heap's new pages come a growth at a time.
  Model_Heap_Ahead heap;
  for (tag_DXF_DATA* o = m->extrudeDXF; o && v.errorCount == 0; o = o->next) {
    heap.Step();
    tag_IFF_EXTRUSION* set = m->Skip == 1 && o->layer == m->SkipLayer ? skip
                             : o->layer && o->layer->extrusion ? o->layer->extrusion
                                                               : &m->extrusionSettings[0];
    const auto now = std::chrono::steady_clock::now();
    if (index == 1 || index == total || now - shown >= std::chrono::milliseconds(50)) {
      char status[64];
      std::snprintf(status, sizeof status, "Extruding %4d of %d", index, total);
      v.SetStatusbarText_Held(status);
      shown = now;
    }
    ++index;
    if (!set->InsetDistance || o->vertexCount <= 0 || !o->vertexs) continue;
    TOutlineBuilder builder(v, *this, o, set);
    builder.Build();
    // Every 10 ms or after an outline of its own weight.
    if (v.errorCount == 0 && (now - polled >= std::chrono::milliseconds(10) || o->vertexCount >= kPollVertices)) {
      v.Model().CheckCancelAbort();
      polled = now;
    }
    if (v.Model().cancelsSeen != cancels) v.errorCount = 1;
  }
  // Millions of chunks take a while to sort into their layers: said at once.
  if (v.errorCount == 0) v.Model().CheckCancelAbort();
  if (v.errorCount == 0 && total > 1000) v.Display_OutMsg1("Arranging the extruded layers");

  if (v.errorCount == 0) {
    v.Geometry().Calculate_dwgDXF_Min_Max();
    v.Geometry().Set_objCenterPoint();
    v.Geometry().Set_viewpoint();
    v.Meshops().SetQuadFaceBlockFlag();
    v.Model().Remove_Unused_Layers(1);
    v.Storage().Free_layerPtrs();
    v.Layers().SortLayers(0);
    v.Storage().Set_layerPtrs();
    if (m->layerTreeDlg) v.Layers().LayerTreeDlg_SetLayersList();
  }
  if (modelShown) m->drawDXF = m->firstDXF;
  v.Storage().Put_firstDXF_In_Layers();
  v.Storage().Get_Layer_Totals(m->firstDXF);
  v.SetStatusbarText_Held(nullptr);
  v.SetCursor_ScreenDefault();
}
