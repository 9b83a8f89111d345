// Polygons to outlines: the model's chunks become the outlines held for
// extrusion, closed outlines stripped to their rings, and the chunks of the
// layers "Bevel_U" and "Bevel_L" become the default bevel set's profiles.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "extrude/tmold.h"
#include "formats/dxf/rwdxf.h"
#include "geometry/geometry_part.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace {
constexpr double kStripEps = 1e-12;

bool Is_Upper_Layer(const tag_DXF_LAYER* l) { return l && my_stricmp(l->name, "Bevel_U") == 0; }
bool Is_Lower_Layer(const tag_DXF_LAYER* l) { return l && my_stricmp(l->name, "Bevel_L") == 0; }
bool Is_Profile_Layer(const tag_DXF_LAYER* l) { return Is_Upper_Layer(l) || Is_Lower_Layer(l); }

// Unlinks a chunk from a list whose head is given and frees it.
void Free_From_List(TVexaBase& v, tag_DXF_DATA*& head, tag_DXF_DATA* c) {
  if (c->prev) c->prev->next = c->next;
  if (c->next) c->next->prev = c->prev;
  if (head == c) head = c->next;
  c->prev = c->next = nullptr;
  v.Storage().Free_DXF_Data(c);
}
}  // namespace

void TExtrude::StripToOutline(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  if (!chunk || chunk->entityType != kDxfExtrudeOutline) return;
  const int V = chunk->vertexCount;
  const auto P = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
  const auto E = Paged_At<tag_EDGES>{chunk->edges, chunk->edgeCount}.Now();
  std::vector<int> to(size_t(V > 0 ? V : 0));
  std::iota(to.begin(), to.end(), 0);
  for (int i = 0; i < V; ++i)
    if (tag_FVECTOR* p = P(i)) p->work = i;

  // Coincident vertices: each takes the first vertex at its place. Sorted by
  // x, only a short run of neighbours needs comparing.
  std::vector<int> order(to);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const tag_FVECTOR *pa = P(a), *pb = P(b);
    return pa && pb ? pa->x < pb->x : pa != nullptr;
  });
  for (size_t k = 0; k < order.size(); ++k) {
    const tag_FVECTOR* a = P(order[k]);
    if (!a) continue;
    for (size_t j = k + 1; j < order.size(); ++j) {
      const tag_FVECTOR* b = P(order[j]);
      if (!b || b->x - a->x >= kStripEps) break;
      if (std::fabs(a->y - b->y) < kStripEps && std::fabs(a->z - b->z) < kStripEps) {
        const int lo = std::min(order[k], order[j]), hi = std::max(order[k], order[j]);
        to[size_t(hi)] = std::min(to[size_t(hi)], lo);
      }
    }
  }
  for (int e = 0; e < chunk->edgeCount; ++e)
    if (tag_EDGE* edge = E(e)) {
      if (edge->startVertex >= 0 && edge->startVertex < V) edge->startVertex = to[size_t(edge->startVertex)];
      if (edge->endVertex >= 0 && edge->endVertex < V) edge->endVertex = to[size_t(edge->endVertex)];
    }

  // Edges walked there and back (the bridges to joined holes) vanish, both
  // copies; the rings remain.
  std::unordered_map<uint64_t, std::vector<int>> byPair;
  for (int e = 0; e < chunk->edgeCount; ++e) {
    tag_EDGE* edge = E(e);
    if (!edge || edge->startVertex == edge->endVertex) continue;
    const uint32_t a = uint32_t(std::min(edge->startVertex, edge->endVertex));
    const uint32_t b = uint32_t(std::max(edge->startVertex, edge->endVertex));
    byPair[uint64_t(a) << 32 | b].push_back(e);
  }
  for (auto& [key, list] : byPair)
    if (list.size() > 1)
      for (int e : list) E(e)->endVertex = E(e)->startVertex;

  chunk->entityType = 0;
  if (v.errorCount == 0) v.Geometry().Remove_Duplicates(chunk, kWeldExact, kKeepFreeEdges);
}

TExtrude* TExtrude::StripPolygonsToOutline() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // One walk: a traced picture's list is a million chunks. A chunk freed
  // here is none that is stripped, and each is stripped on its own. The
  // walk takes seconds: Esc or the session's end is looked for every 10 ms.
  auto polled = std::chrono::steady_clock::now();
  int64_t walked = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    if (!Is_Profile_Layer(c->layer) && c->entityType != kDxfExtrudeOutline && c->vertexCount < 2 && !c->faces)
      m->firstDXF = v.Storage().Free_One_DXF_Data(c, m->firstDXF);
    else if (v.errorCount == 0)
      StripToOutline(c);
    c = next;
    if (++walked % 64 == 0 && v.errorCount == 0 &&
        std::chrono::steady_clock::now() - polled >= std::chrono::milliseconds(10)) {
      v.Model().CheckCancelAbort();
      polled = std::chrono::steady_clock::now();
    }
  }
  if (v.errorCount) return this;

  m->OutlinesHeld = 1;
  // Outlines held before are replaced, not leaked.
  for (tag_DXF_DATA* c = m->extrudeDXF; c;) {
    tag_DXF_DATA* next = c->next;
    v.Storage().Free_DXF_Data(c);
    c = next;
  }
  m->extrudeDXF = m->firstDXF;
  if (m->drawDXF == m->firstDXF) m->drawDXF = nullptr;
  m->firstDXF = nullptr;
  Layer_Chains_Changed(m);

  tag_IFF_EXTRUSION* set = &m->extrusionSettings[0];
  tag_DXF_DATA *upper = nullptr, *lower = nullptr;
  int u = 0, l = 0;
  // A profile's layer is hidden and removed below; a later profile replaces
  // one of a single vertex, which then goes with it.
  auto take = [&](tag_DXF_DATA* c, tag_DXF_DATA*& source, int& steps) {
    if (source && steps != 0) {
      Free_From_List(v, m->extrudeDXF, c);
      return;
    }
    if (source) Free_From_List(v, m->extrudeDXF, source);
    source = c;
    steps = c->vertexCount - 1;
    c->layer->display = 0;
    c->layer->used = 0;
  };
  // The profiles are taken in one walk of the held outlines.
  for (tag_DXF_DATA* c = m->extrudeDXF; c;) {
    tag_DXF_DATA* next = c->next;
    if (Is_Upper_Layer(c->layer) && c->vertexCount > 0 && c->vertexs)
      take(c, upper, u);
    else if (Is_Lower_Layer(c->layer) && c->vertexCount > 0 && c->vertexs)
      take(c, lower, l);
    else if (tag_FVECTOR* p = c->vertexCount > 0 ? Get_Vertex(c->vertexs, 0) : nullptr)
      set->BaseZ = p->z;
    c = next;
  }

  if (upper || lower) {
    if (!set->InsetDistance) {
      if (set->TotalBevels < 6) set->TotalBevels = 6;
      AllocInside_IFF_Extrude(set);
    }
    const int most = std::max(u, l);
    if (set->InsetDistance && most > set->TotalBevels) ReAllocInside_IFF_Extrude(set, most);
    const int n = set->TotalBevels;
    if (set->StepWidth && set->StepHeight) {
      std::fill(set->StepWidth, set->StepWidth + set->ArraySize, 0.0);
      std::fill(set->StepHeight, set->StepHeight + set->ArraySize, 0.0);
      auto fill = [&](tag_DXF_DATA* source, int steps, int first) {
        for (int k = 1; k <= std::min(steps, n); ++k) {
          const tag_FVECTOR *a = Get_Vertex(source->vertexs, k - 1), *b = Get_Vertex(source->vertexs, k);
          if (!a || !b) break;
          set->StepWidth[first + k] = b->x - a->x;
          set->StepHeight[first + k] = b->y - a->y;
        }
      };
      if (upper) fill(upper, u, 0);
      if (lower) fill(lower, l, n);
    }
    if (upper) Free_From_List(v, m->extrudeDXF, upper);
    if (lower) Free_From_List(v, m->extrudeDXF, lower);
    set->LowerFaces = set->UpperFaces = 1;
    set->UpperBevels = u > 0 ? 1 : 0;
    set->LowerBevels = l > 0 ? 1 : 0;
    set->UpperCount = u > 0 ? std::min(u, n) : 1;
    set->LowerCount = l > 0 ? std::min(l, n) : 1;
    if (v.Commands().batchRunning) {
      set->UpperFaces = v.batchUpperFaces ? 1 : 0;
      set->LowerFaces = v.batchLowerFaces ? 1 : 0;
    }
    // No held chunk may keep a layer that goes now: what is left on the
    // profile layers is dropped, and a layer that holds outlines stays.
    for (tag_DXF_DATA* c = m->extrudeDXF; c;) {
      tag_DXF_DATA* next = c->next;
      if (c->layer && !c->layer->used) {
        if (Is_Profile_Layer(c->layer))
          Free_From_List(v, m->extrudeDXF, c);
        else
          c->layer->used = 1;
      }
      c = next;
    }
    v.Storage().Remove_Unused_DXF_Items();
  }

  // The box of the outlines as they are held, the profiles gone: once, at
  // the end, as nothing on the way reads it.
  m->firstDXF = m->extrudeDXF;
  v.Geometry().Calculate_dwgDXF_Min_Max();
  m->firstDXF = nullptr;
  return this;
}
