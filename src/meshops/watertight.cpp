// Mesh edges and the watertight check: how many faces use each edge, the
// model's verdict, and line layers that show the open and over-shared edges.
#include <cstring>
#include <initializer_list>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "meshops/pair_map.h"
#include "model/chunk_walks.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

namespace {
// The layer names are all that links a layer made by Make_Check_Layer to the later search in the
// Remove methods, so both must use these constants.
const char kHolesLayer[] = "Edges_For_Holes";
const char kSharedLayer[] = "Edges_Shared_With_3_Or_More";
const char kIntersectingLayer[] = "Edges_Intersecting_Polygons";

// Frees the chunks of the given check layers and the layers left empty, and
// brings the layer tables and the view up to date.
void Drop_Check_Layers(TVexaBase* core, std::initializer_list<tag_DXF_LAYER*> layers) {
  tag_OBJECT_DATA* m = core->currentModel;
  // The callback frees the chunk being visited, so the walk must not read it afterwards. Each free
  // returns the list head, which changes when the first chunk goes.
  for (tag_DXF_LAYER* l : layers)
    For_Layer_Chunks(m, l, [&](tag_DXF_DATA* c) { m->firstDXF = core->Storage().Free_One_DXF_Data(c, m->firstDXF); });
  // Set again because the old drawing head may be one of the chunks just freed.
  m->drawDXF = m->firstDXF;
  core->Storage().Put_firstDXF_In_Layers();
  core->Model().Remove_Unused_Layers(kDeleteLayerNode);
  // The layer pointer table is dropped before the sort and built again after it, so it follows the
  // new order.
  core->Storage().Free_layerPtrs();
  core->Layers().SortLayers(kSortShowUsed);
  core->Storage().Set_layerPtrs();
  core->Layers().LayerTreeDlg_SetLayersList();
  core->Storage().Get_Layer_Totals(m->firstDXF);
  upcall::Draw_Mesh(*core);
}

// Whether an edge with this use count goes to the check layer.
bool Selected(int uses, bool holes) { return holes ? uses == 1 : uses > 2; }
}  // namespace

// Numbers each distinct side of the faces once, whatever its direction, then fills the edge table
// in a second pass, since its size is known only after the first. Faces (0,1,2) and (2,1,3) give
// edges 0-1, 1-2, 0-2, 1-3 and 2-3: the second face finds 1-2 under number 1, and k ends at 5.
void TMeshopsPart::Create_pfData_Edges() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->pfVertices || !m->pfFaces) return;
  core.Storage().Free_PF_Edges();
  const int vertexCount = m->pfVertexCount;
  TPairMap edges(size_t(m->pfFaceCount) * 2);
  int k = 0;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    tag_CONNECT* f = Get_Connect(m->pfFaces, i);
    if (!f) continue;
    f->edges[0] = f->edges[1] = f->edges[2] = 0;
    bool degenerate = false;
    for (int s = 0; s < 3; ++s) {
      const int a = f->verts[s], b = f->verts[(s + 1) % 3];
      if (a == b || a < 0 || b < 0 || a >= vertexCount || b >= vertexCount) degenerate = true;
    }
    // A side without an edge would name edge 0 and count as a use of it.
    if (degenerate) {
      core.Geometry().Mark_As_Bad_Face(f, m->pfFaces, m->pfFaceCount);
      continue;
    }
    for (int s = 0; s < 3; ++s) {
      int a = f->verts[s], b = f->verts[(s + 1) % 3];
      // Neighbouring faces run along a common side in opposite directions; with the smaller vertex
      // first, 5-2 and 2-5 become the same key.
      if (a > b) std::swap(a, b);
      const int64_t number = edges.Insert(uint32_t(a), uint32_t(b), k);
      // Insert gives back k only for a new pair, and an earlier number for a known one, so the
      // numbers stay without gaps.
      if (number == k) ++k;
      f->edges[s] = int(number);
    }
  }
  if (core.errorCount || k == 0) return;
  // Alloc_PF_Edges takes no size, so the count must be in the model before the call.
  m->pfEdgeCount = k;
  core.Storage().Alloc_PF_Edges();
  if (!m->pfEdges) return;
  for (int i = 0; i < m->pfFaceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(m->pfFaces, i);
    for (int s = 0; f && s < 3; ++s) {
      int a = f->verts[s], b = f->verts[(s + 1) % 3];
      if (a == b) continue;
      if (a > b) std::swap(a, b);
      tag_EDGE* e = Get_Edge(m->pfEdges, f->edges[s]);
      // A shared edge is written once per face that uses it, with the same ordered ends each time.
      e->startVertex = a, e->endVertex = b;
    }
  }
}

// Returns 1 when meshes are closed, 2 when closed but with an edge of three or more faces, -1 when
// some mesh has a hole, -2 for a hole together with over-shared edges, and 0 when no chunk counts
// as either. The use counts stay in each edge's work field, where Make_Check_Layer reads them, so
// this must run first.
int TMeshopsPart::Check_For_Watertight_Meshes() {
  tag_OBJECT_DATA* m = core.currentModel;
  meshCount = Count_Meshes();
  int good = 0, holed = 0, shared = 0;
  For_Displayed_Meshes(m, [&](tag_DXF_DATA* c) {
    for (int i = 0; i < c->edgeCount; ++i)
      if (tag_EDGE* e = Get_Edge(c->edges, i)) e->work = 0;
    for (int i = 0; i < c->faceCount; ++i)
      if (const tag_CONNECT* f = Get_Connect(c->faces, i))
        for (int e : f->edges)
          if (e >= 0 && e < c->edgeCount) ++Get_Edge(c->edges, e)->work;
    int u1 = 0, u2 = 0, u3 = 0;
    for (int i = 0; i < c->edgeCount; ++i) {
      const int uses = Get_Edge(c->edges, i)->work;
      u1 += uses == 1, u2 += uses == 2, u3 += uses >= 3;
    }
    // Use counts 2,2,2 are good; 2,2,3 are good and shared; 1,2,3 are holed and shared. A chunk
    // with an unused edge and none used once enters no total.
    if (u2 == c->edgeCount) {
      ++good;
    } else if (u2 + u3 == c->edgeCount) {
      ++good;
      ++shared;
    } else if (u1 > 0) {
      ++holed;
      if (u3 > 0) ++shared;
    }
  });
  if (holed == 0 && good > 0) return shared ? 2 : 1;
  if (holed > 0) return shared ? -2 : -1;
  return 0;
}

void TMeshopsPart::Make_Edges_For_Holes_Layer() { Make_Check_Layer(true); }
void TMeshopsPart::Make_Edges_For_Shared_Edges_Layer() { Make_Check_Layer(false); }

// Works in three walks over the same chunks: mark the ends of the selected edges, number the
// marked vertices, then copy both into one line chunk. The walks must keep the same order, as the
// numbers serve as indices into the copy.
void TMeshopsPart::Make_Check_Layer(bool holes) {
  tag_OBJECT_DATA* m = core.currentModel;
  int64_t E = 0, V = 0;
  For_Displayed_Meshes(m, [&](tag_DXF_DATA* c) {
    // From here a vertex's work is -1 when not needed, 1 when marked, and later its number in the
    // line chunk.
    for (int i = 0; i < c->vertexCount; ++i) Get_Vertex(c->vertexs, i)->work = -1;
    for (int i = 0; i < c->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(c->edges, i);
      if (!Selected(e->work, holes)) continue;
      ++E;
      for (int v : {e->startVertex, e->endVertex})
        if (v >= 0 && v < c->vertexCount) Get_Vertex(c->vertexs, v)->work = 1;
    }
  });
  if (E == 0) return;
  For_Displayed_Meshes(m, [&](tag_DXF_DATA* c) {
    for (int i = 0; i < c->vertexCount; ++i)
      if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i); v->work >= 0) v->work = int(V++);
  });
  // V is 0 when every selected edge has both ends out of range; the upper limits keep the int
  // casts below exact.
  if (V == 0 || V > INT32_MAX || E > INT32_MAX) return;

  core.errorCount = core.viewAbort = 0;
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, holes ? kHolesLayer : kSharedLayer);
  // A changed count after Find_Layer shows that the layer is new; only then may a failure delete
  // it.
  const int layersBefore = m->layerCount;
  tag_DXF_LAYER* layer = core.Layers().Find_Layer(kLayerByName);
  if (!layer) {
    core.errorCount = core.viewAbort = 0;
    return;
  }
  const bool newLayer = m->layerCount != layersBefore;
  // A layer left from an earlier run may be hidden, so it is switched on again.
  layer->display = layer->used = 1;
  float red[3] = {1.0f, 0.0f, 0.0f}, green[3] = {0.0f, 0.5f, 0.0f};
  core.Materials().Set_Layer_Attribute_diffuseRGB(&layer->origLD, holes ? red : green);
  core.Model().Set_origLD_ColorNumber(layer);

  tag_DXF_DATA* lines = core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (lines) {
    lines->layer = layer;
    lines->vertexCount = int(V);
    core.Storage().Alloc_Vertexs(lines);
    if (!core.errorCount) {
      lines->edgeCount = int(E);
      core.Storage().Alloc_Edges(lines);
    }
  }
  if (!core.errorCount) {
    int nv = 0, ne = 0;
    For_Displayed_Meshes(m, [&](tag_DXF_DATA* c) {
      // The line chunk is in the model by now and may turn up in the walk; it must not be copied
      // into itself.
      if (c == lines) return;
      for (int i = 0; i < c->vertexCount && nv < V; ++i) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        if (v->work < 0) continue;
        tag_FVECTOR* copy = Get_Vertex(lines->vertexs, nv++);
        copy->x = v->x, copy->y = v->y, copy->z = v->z;
      }
      for (int i = 0; i < c->edgeCount && ne < E; ++i) {
        const tag_EDGE* e = Get_Edge(c->edges, i);
        if (!Selected(e->work, holes)) continue;
        tag_EDGE* copy = Get_Edge(lines->edges, ne++);
        // An end that is out of range falls back to vertex 0 of the line chunk, which keeps the
        // index valid.
        auto number = [&](int v) { return v >= 0 && v < c->vertexCount ? Get_Vertex(c->vertexs, v)->work : 0; };
        copy->startVertex = number(e->startVertex), copy->endVertex = number(e->endVertex);
      }
    });
    m->drawDXF = m->firstDXF;
    core.Storage().Put_firstDXF_In_Layers();
    if (m->layerTreeDlg) {
      core.Layers().LayerTreeDlg_LayersTree_Add(nullptr, layer->name);
      core.Layers().LayerTreeDlg_LayersTree_SetData(layer);
      core.Layers().SortLayers(kSortOnly);
      core.Layers().LayerTreeDlg_SetLayersList();
    }
    core.Storage().Get_Layer_Totals(m->firstDXF);
    m->displayListsDirty = 1;
    upcall::Draw_Mesh(core);
  }
  if (core.errorCount) {
    // Nothing half-built stays in the model.
    if (lines) m->firstDXF = core.Storage().Free_One_DXF_Data(lines, m->firstDXF);
    if (newLayer) core.Layers().Free_One_Layer(layer, kDeleteLayerNode);
  }
  // A failure is not reported to the caller; the error state is cleared either way.
  core.errorCount = core.viewAbort = 0;
}

int TMeshopsPart::Remove_Layers_Watertight_Check() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer) return 0;
  meshCount = 0;
  tag_DXF_LAYER *holes = nullptr, *shared = nullptr;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !(holes && shared); l = l->next) {
    if (my_stricmp(l->name, kHolesLayer) == 0) holes = l;
    if (my_stricmp(l->name, kSharedLayer) == 0) shared = l;
  }
  if (!holes && !shared) return 0;
  // One of the two may be null when only the other layer exists.
  Drop_Check_Layers(&core, {holes, shared});
  // The layers may be gone by now, so the pointers are only tested, not followed; the result is
  // the number of layers found, 1 or 2.
  return (holes ? 1 : 0) + (shared ? 1 : 0);
}

int TMeshopsPart::Remove_Layers_Intersecting_Polygons_Check() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_LAYER* found = nullptr;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !found; l = l->next)
    if (my_stricmp(l->name, kIntersectingLayer) == 0) found = l;
  if (!found) return 0;
  Drop_Check_Layers(&core, {found});
  return 1;
}
