// Edits of a polyline chunk (vertices in order, edge i joining vertex i and
// i + 1, the last edge back to 0 when closed): delete a vertex or an edge,
// divide an edge at its middle, open, close and fill an outline. They serve
// the bevel profiles and held outlines, and any edited polyline.
#include <algorithm>
#include <vector>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "model/paged.h"
#include "model/tool_modes.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {
constexpr int kGrow = 30;

void Clear_Pick(tag_OBJECT_DATA* m) {
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = m->groupPicked = m->pickCount = 0;
  m->pickedEdge = -1;
  for (int i = 0; m->pointMarkers && i < m->pointMarkerCount; ++i) m->pointMarkers[i].selected = 0;
  for (int i = 0; m->edgeMarkers && i < m->edgeMarkerCount; ++i) m->edgeMarkers[i] = 0;
}

// The pick went with what it picked: the tool's page shows no pick either.
void Show_Pick_Deleted(TVexaBase& core) {
  core.Edit().Show_Pick_Count();
  core.Edit().Reset_Find_Vertex();
}

bool Polyline(const tag_DXF_DATA* c) { return c && c->vertexs && c->edges && !c->faces; }

bool Closed(tag_DXF_DATA* c) {
  const tag_EDGE* e = c->edgeCount > 0 ? Get_Edge(c->edges, c->edgeCount - 1) : nullptr;
  return e && (e->startVertex == 0 || e->endVertex == 0);
}

// How many edges make the ring a filled outline starts with: up to the first
// one back to vertex 0 (the edges of its faces follow); 0 when none does.
int Ring_Edges(const tag_DXF_DATA* c) {
  for (int i = 1; i < c->edgeCount; ++i) {
    const tag_EDGE* e = Get_Edge(c->edges, i);
    if (e->startVertex == 0 || e->endVertex == 0) return i + 1;
  }
  return 0;
}

// A closed outline held for extrusion is filled: its ring of vertices in
// order, then the edges and faces that fill it.
bool Filled_Outline(const tag_OBJECT_DATA* m, const tag_DXF_DATA* c) {
  return m->toolMode == kToolOutlines && c && c->vertexs && c->edges && c->faces && c->vertexCount >= 3 &&
         Ring_Edges(c) == c->vertexCount;
}

// Fills a closed ring with faces, as the outline's own Fill does.
void Fill_Ring(TVexaBase& core, tag_DXF_DATA* c) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* first = m->firstDXF;
  m->firstDXF = m->extrudeDXF;
  core.Edit().Divide_Polygon(c);
  m->firstDXF = first;
}

// While a vertex of a filled outline is taken away, the outline is its ring
// alone; filled again afterwards, whatever the edit did.
class TRingEdit {
public:
  TRingEdit(TVexaBase& core, tag_DXF_DATA* c) : core_(core), c_(Filled_Outline(core.currentModel, c) ? c : nullptr) {
    if (!c_) return;
    core.Storage().Free_Connects(c_);
    c_->edgeCount = c_->vertexCount;
  }
  ~TRingEdit() {
    if (c_ && Closed(c_)) Fill_Ring(core_, c_);
  }
  TRingEdit(const TRingEdit&) = delete;
  TRingEdit& operator=(const TRingEdit&) = delete;

private:
  TVexaBase& core_;
  tag_DXF_DATA* c_;
};

bool Something_Picked(const tag_OBJECT_DATA* m) { return m->pickedVertex || (m->groupPicked && m->pointMarkers); }
}  // namespace

void TEditPart::Bevel_Edit_Done(int added) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (added) core.projectionDirty = 1;
  if (m->editLayer) m->editLayer->listDirty = 1;
  m->displayListsDirty = 2;
  core.View().Draw_Mesh();
}

void TEditPart::Remove_Bevel_Vertex(tag_FVECTOR* vertex) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!Polyline(c) || c->vertexCount <= 1 || !vertex) return;
  const int index = core.Storage().Vertex_Position(c, vertex);
  if (index < 0) return;
  core.errorCount = 0;
  if (c->vertexCount == c->edgeCount && c->edgeCount >= 2) {
    // The edge before the closing edge becomes the closing edge.
    tag_EDGE* e = Get_Edge(c->edges, c->edgeCount - 2);
    if (e->startVertex == c->vertexCount - 1) e->startVertex = 0;
    if (e->endVertex == c->vertexCount - 1) e->endVertex = 0;
  }
  --c->edgeCount;
  const tag_FVECTOR first = *Get_Vertex(c->vertexs, 0);
  core.Storage().Delete_Vertex(c, index);
  // A profile keeps starting where it started.
  if (m->toolMode == kToolBevels && index == 0 && c->vertexCount > 0) {
    const tag_FVECTOR* now = Get_Vertex(c->vertexs, 0);
    const double d[3] = {first.x - now->x, first.y - now->y, first.z - now->z};
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      p->x += d[0], p->y += d[1], p->z += d[2];
    }
  }
}

void TViewPart::Delete_Bevel_Vertex() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  // A filled outline keeps three vertices, to stay filled.
  const bool filled = Filled_Outline(m, c);
  const int least = filled ? 4 : m->toolMode == kToolOutlines ? 3 : 2;
  if (!(Polyline(c) || filled) || (m->pickTool != 0 && m->pickTool != 1) || c->vertexCount < least ||
      c->edgeCount < c->vertexCount - 1 || (c->edgeCount > c->vertexCount && !filled) || !Something_Picked(m))
    return;
  {
    TRingEdit ring(core, c);
    if (m->groupPicked && m->pointMarkers) {
      for (int i = std::min(c->vertexCount, m->pointMarkerCount) - 1; i >= 0 && c->vertexCount >= least; --i)
        if (m->pointMarkers[i].selected) core.Edit().Remove_Bevel_Vertex(Get_Vertex(c->vertexs, i));
    } else {
      core.Edit().Remove_Bevel_Vertex(m->pickedVertex);
    }
  }
  Clear_Pick(m);
  Show_Pick_Deleted(core);
  core.Edit().Bevel_Edit_Done(1);
}

void TViewPart::Delete_Bevel_Edge() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  const bool filled = Filled_Outline(m, c);
  if (!(Polyline(c) || filled) || c->vertexCount <= (filled ? 3 : 1) || !m->pickedVertex || m->pickedEdge < 0 ||
      m->pickedEdge >= (filled ? c->vertexCount : c->edgeCount) || c->edgeCount < c->vertexCount - 1 ||
      (c->edgeCount > c->vertexCount && !filled))
    return;
  const tag_EDGE* e = Get_Edge(c->edges, m->pickedEdge);
  const int at = core.Storage().Vertex_Position(c, m->pickedVertex);
  if (e && (e->startVertex == at || e->endVertex == at)) {
    TRingEdit ring(core, c);
    core.Edit().Remove_Bevel_Vertex(m->pickedVertex);
  }
  Clear_Pick(m);
  Show_Pick_Deleted(core);
  core.Edit().Bevel_Edit_Done(1);
}

void TEditPart::Divide_Bevel_Edge() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!Polyline(c) || m->pickTool != 2 || m->pickState != 2) return;
  int edge = m->pickedEdge;
  core.errorCount = 0;
  Clear_Pick(m);
  if (edge < 0 || edge >= c->edgeCount) return;
  const tag_EDGE before = *Get_Edge(c->edges, edge);
  const bool closing = edge > 0 && (before.startVertex == 0 || before.endVertex == 0);
  int f = std::max(before.startVertex, before.endVertex);
  if (closing) f = c->vertexCount, ++edge;
  if (f < 1 || f > c->vertexCount) return;
  tag_FVECTOR* mid = core.Storage().Insert_Vertex(c, f, kGrow);
  if (!mid) {
    core.errorCount = 0;
    return;
  }
  const tag_FVECTOR* a = Get_Vertex(c->vertexs, f - 1);
  const tag_FVECTOR* b = Get_Vertex(c->vertexs, closing ? 0 : f + 1);
  mid->x = (a->x + b->x) * 0.5, mid->y = (a->y + b->y) * 0.5, mid->z = (a->z + b->z) * 0.5;
  if (c->undoVertexs && f < c->undoVertexCount) {
    tag_FVECTOR* u = Get_Vertex(c->undoVertexs, f);
    u->x = mid->x, u->y = mid->y, u->z = mid->z;
  }
  if (!core.Storage().Insert_Edge(c, edge, kGrow)) {
    core.errorCount = 0;
    return;
  }
  for (int i = 0; i < c->edgeCount; ++i) {
    tag_EDGE* e = Get_Edge(c->edges, i);
    if (i == edge) continue;
    if (e->startVertex >= f) ++e->startVertex;
    if (e->endVertex >= f) ++e->endVertex;
  }
  tag_EDGE* made = Get_Edge(c->edges, edge);
  made->startVertex = closing ? f : f - 1;
  made->endVertex = closing ? 0 : f;
  if (closing) {
    tag_EDGE* old = Get_Edge(c->edges, edge - 1);
    (old->startVertex == 0 ? old->startVertex : old->endVertex) = f;
  } else if (tag_EDGE* divided = Get_Edge(c->edges, edge + 1)) {
    (divided->startVertex == f - 1 ? divided->startVertex : divided->endVertex) = f;
  }
  Bevel_Edit_Done(0);
}

void TEditPart::Open_Bevel_Outline() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!c || !c->vertexs || !c->edges || !c->faces || m->pickTool != 2 || m->pickState != 2) return;
  core.errorCount = 0;
  const int picked = m->pickedEdge;
  int count = 0, closing = -1;
  bool met = false;
  for (int i = 0; i < c->edgeCount && closing < 0; ++i) {
    const tag_EDGE* e = Get_Edge(c->edges, i);
    ++count;
    met = met || i == picked;
    if (i > 0 && (e->startVertex == 0 || e->endVertex == 0)) closing = i;
  }
  Clear_Pick(m);
  if (closing < 0 || !met || count != c->vertexCount) return;
  const int V = c->vertexCount;
  std::vector<tag_FVECTOR> ring(static_cast<size_t>(V));
  const tag_EDGE gap = *Get_Edge(c->edges, picked);
  core.Storage().Free_Connects(c);
  c->faceCount = 0;
  c->edgeCount = V - 1;
  for (int i = 0; i < V - 1; ++i) {
    tag_EDGE* e = Get_Edge(c->edges, i);
    e->startVertex = i, e->endVertex = i + 1;
  }
  // The gap's larger end becomes the start, its smaller end the end.
  if (picked != closing) {
    const int s = std::max(gap.startVertex, gap.endVertex);
    for (int i = 0; i < V; ++i) ring[size_t(i)] = *Get_Vertex(c->vertexs, (s + i) % V);
    for (int i = 0; i < V; ++i) *Get_Vertex(c->vertexs, i) = ring[size_t(i)];
  }
  Bevel_Edit_Done(0);
}

void TEditPart::Close_Bevel_Outline() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!Polyline(c) || m->pickTool != 1 || !m->pickedVertex || c->edgeCount < 1) return;
  const tag_EDGE* last = Get_Edge(c->edges, c->edgeCount - 1);
  if (last->startVertex == 0 || last->endVertex == 0) return;
  const int E = c->edgeCount + 1;
  tag_EDGES* edges = core.Storage().Alloc_Edge_Array(E);
  if (!edges) {
    core.errorCount = 0;
    return;
  }
  core.Storage().Do_PET_memcpy(1, c->edgeCount, 0, 0, edges, c->edges);
  core.Storage().Free_Edges(c);
  c->edges = edges;
  c->edgeCount = c->edgeSize = E;
  tag_EDGE* closing = Get_Edge(edges, E - 1);
  closing->startVertex = c->vertexCount - 1;
  closing->endVertex = 0;
  Face_Bevel_Outline();
}

void TEditPart::Face_Bevel_Outline() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!Polyline(c) || m->pickTool != 1 || !m->pickedVertex) return;
  Clear_Pick(m);
  if (!Closed(c)) return;
  Fill_Ring(core, c);
  Bevel_Edit_Done(0);
}
