// Triangle relocation and copy: the selected triangles of the tool layer move
// (or are copied) into an existing layer or a new one; hiding and showing
// them again.
#include <cstdint>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "layers/layer_pages.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/chunk_walks.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {
// The divide tool is not in the list, so hiding, showing and moving do nothing while it runs.
bool Any_Triangle_Tool(int t) {
  return t == kTriangleToolCopy || t == kTriangleToolDelete || t == kTriangleToolFracture || t == kTriangleToolRelocate;
}

// Partner index of a face whose partner may have been left behind: the new
// place plus one, or none (the face then stands alone).
void Renumber_Partner(tag_CONNECT* g, int faceCount, const std::vector<int>& newIndex) {
  // Expects a face already copied to its new place whose quadMate still holds the old number, and
  // a newIndex with one entry for each old face. With quadMate 5 and newIndex[4] = 2 the result is
  // 3; with newIndex[4] = -1 the partner is gone and quadMate becomes 0.
  if (!g->quadPart) return;
  if (g->quadMate < 1 || g->quadMate > faceCount) {
    g->quadMate = 0;
    return;
  }
  const int partner = newIndex[size_t(g->quadMate - 1)];
  if (partner < 0)
    g->quadMate = 0, g->quadPart = 1;
  else
    g->quadMate = partner + 1;
}
}  // namespace

// Goes through the chunks of all layers and resets every state, so hidden faces become plain again
// and the undo buffer is emptied.
void TEditPart::Clear_TriStateFlag_All_Layers() {
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next)
    for (int i = 0; c->faces && i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i)) f->triStateFlag = 0;
}

// Refuses to start while any triangle tool is on, this one included. The menu commands therefore
// close a different tool first, and choosing the running one again changes nothing here.
void TEditPart::Triangle_Relocation_Start(int copy) {
  tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& ui = core.AreaUi();
  if (!m->firstDXF || ui.alignMode || m->toolMode || ui.objectPageOpen || ui.surfaceExtrudeOpen || m->joinDXF ||
      m->demActive || m->triangleToolMode)
    return;
  core.SetCursor_ScreenBusy();
  core.errorCount = core.viewAbort = 0;
  m->triangleToolMode = copy ? kTriangleToolCopy : kTriangleToolRelocate;
  core.Storage().Get_Layer_Totals(m->firstDXF);
  // The remembered tool layer is replaced only when a start layer was found; the first layer is
  // the last resort.
  if (tag_DXF_LAYER* start = Page_Start_Layer(core, m->triangleLayer, Page_Takes_Displayed)) m->triangleLayer = start;
  if (!m->triangleLayer) m->triangleLayer = m->firstLayer;
  // The views draw the tool layer as the edited layer.
  m->editLayer = m->triangleLayer;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->faces && !c->hasNormals) core.Geometry().Calculate_Flat_Normals(c);
  Clear_TriStateFlag_All_Layers();
  // The default target is the first displayed layer other than the tool layer. If there is none,
  // the tool layer is its own target until another is chosen.
  m->triangleTargetLayer = m->triangleLayer;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display && l != m->triangleLayer) {
      m->triangleTargetLayer = l;
      break;
    }
  core.Dialogs().Open_Special_Page(0);
  if (LayerEditDlg) LayerEditDlg->Start_Triangle_Relocation();
  m->displayListsDirty = 1;
  core.View().Draw_Mesh();
  core.SetCursor_ScreenDefault();
}

// Hidden faces keep state 4, so clearing the selection does not bring them back. All other states,
// the undo buffer's included, become plain.
void TEditPart::Triangle_Relocation_Clear(tag_DXF_LAYER* layer) {
  if (!layer) return;
  For_Layer_Chunks(core.currentModel, layer, [&](tag_DXF_DATA* c) {
    for (int i = 0; c->faces && i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i); f && f->triStateFlag != 4) f->triStateFlag = 0;
  });
  layer->listDirty = 1;
  core.currentModel->displayListsDirty = 1;
  core.View().Draw_Mesh();
}

// Counts state 1 only: hidden faces and those in the undo buffer do not make a move possible.
int TEditPart::Are_There_Relocation_Triangles() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->triangleLayer) return 0;
  int found = 0;
  For_Layer_Chunks(m, m->triangleLayer, [&](tag_DXF_DATA* c) {
    // The lambda hands nothing back to the walk, so !found is what ends the loops for the
    // remaining chunks at their first test.
    for (int i = 0; !found && c->faces && i < c->faceCount; ++i)
      if (const tag_CONNECT* f = Get_Connect(c->faces, i); f && f->triStateFlag == 1) found = 1;
  });
  return found;
}

namespace {
// Hide (1 to 4) or show (4 to 0) the tool layer's triangles.
void Change_States(TVexaBase* core, int from, int to) {
  tag_OBJECT_DATA* m = core->currentModel;
  if (!Any_Triangle_Tool(m->triangleToolMode) || !m->triangleLayer) return;
  bool changed = false;
  For_Layer_Chunks(m, m->triangleLayer, [&](tag_DXF_DATA* c) {
    for (int i = 0; c->faces && i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i); f && f->triStateFlag == from) {
        f->triStateFlag = uint8_t(to);
        changed = true;
      }
  });
  // Nothing matched, so the layer's list stays valid and no redraw is needed.
  if (!changed) return;
  m->triangleLayer->listDirty = 1;
  m->displayListsDirty = 2;
  core->View().Draw_Mesh();
}
}  // namespace

void TEditPart::Triangle_Relocation_Hide() { Change_States(&core, 1, 4); }
// Faces come back plain, not selected, so they must be picked again before they can be moved.
void TEditPart::Triangle_Relocation_Unhide() { Change_States(&core, 4, 0); }

namespace {
// New numbers of a chunk's faces of some states, and of the vertices and
// edges those faces use, in order; -1 for the rest.
struct TRelocationNumbers {
  // Indexed by old number and holding the new one; the three counts below are the sizes the
  // renumbered arrays need.
  std::vector<int> face, vertex, edge;
  int faces = 0, vertices = 0, edges = 0;
};

// Works in two passes: the faces are numbered at once while their vertices and edges are only
// marked with 0, then the marks become running numbers. Vertices 2, 5 and 7 become 0, 1 and 2.
// Since a new number is never above the old one, Keep_Unrelocated_Faces can compact in place.
template <class Wanted>
TRelocationNumbers Number_Relocation_Faces(tag_DXF_DATA* c, Wanted wanted) {
  const int V = c->vertexCount, E = c->edgeCount, F = c->faceCount;
  TRelocationNumbers n;
  n.face.assign(size_t(F), -1), n.vertex.assign(size_t(V), -1), n.edge.assign(size_t(E), -1);
  for (int i = 0; i < F; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    if (!wanted(f->triStateFlag)) continue;
    n.face[size_t(i)] = n.faces++;
    for (int k = 0; k < 3; ++k) {
      // Many faces share a vertex, so it is only marked here; numbering it now would count it
      // several times. A vertex shared by moved and kept faces is marked in both numberings and
      // ends up in both chunks.
      if (f->verts[k] >= 0 && f->verts[k] < V) n.vertex[size_t(f->verts[k])] = 0;
      if (f->edges[k] >= 0 && f->edges[k] < E) n.edge[size_t(f->edges[k])] = 0;
    }
  }
  for (int& k : n.vertex)
    if (k >= 0) k = n.vertices++;
  for (int& k : n.edge)
    if (k >= 0) k = n.edges++;
  return n;
}

// The numbered faces of c, with their vertices and edges, appended to dest's
// arrays (made anew); false when the arrays could not be had.
bool Append_Relocated_Faces(TVexaBase& v, tag_DXF_DATA* c, tag_DXF_DATA* dest, const TRelocationNumbers& n) {
  const int V = c->vertexCount, E = c->edgeCount, F = c->faceCount;
  // A missing array counts as empty, which lets a newly made chunk be filled by the same code.
  const int Vt = dest->vertexs ? dest->vertexCount : 0, Et = dest->edges ? dest->edgeCount : 0,
            Ft = dest->faces ? dest->faceCount : 0;
  // Each allocation is tried only if the one before succeeded, so testing the last pointer covers
  // all three. On failure dest has not been touched yet.
  tag_FVECTORS* nvArr = v.Storage().Alloc_Vertex_Array(Vt + n.vertices);
  tag_EDGES* neArr = nvArr ? v.Storage().Alloc_Edge_Array(Et + n.edges) : nullptr;
  tag_CONNECTS* nfArr = neArr ? v.Storage().Alloc_Connect_Array(Ft + n.faces) : nullptr;
  if (!nfArr) {
    v.Storage().Free_Vertex_Array(nvArr);
    v.Storage().Free_Edge_Array(neArr);
    return false;
  }
  // The old contents keep their places at the front, so existing references inside dest stay right
  // and only the appended part needs renumbering.
  v.Storage().Do_PET_memcpy(0, Vt, 0, 0, nvArr, dest->vertexs);
  v.Storage().Do_PET_memcpy(1, Et, 0, 0, neArr, dest->edges);
  v.Storage().Do_PET_memcpy(2, Ft, 0, 0, nfArr, dest->faces);
  for (int i = 0; i < V; ++i)
    if (n.vertex[size_t(i)] >= 0) Copy_Vertex(nvArr, Vt + n.vertex[size_t(i)], c->vertexs, i);
  for (int i = 0; i < E; ++i) {
    if (n.edge[size_t(i)] < 0) continue;
    tag_EDGE* e = Get_Edge(neArr, Et + n.edge[size_t(i)]);
    *e = *Get_Edge(c->edges, i);
    // Ends still carry the source chunk's numbers. One without a new number is pointed at Vt, the
    // first appended vertex, so the index stays inside the array.
    for (int* end : {&e->startVertex, &e->endVertex})
      *end = *end >= 0 && *end < V && n.vertex[size_t(*end)] >= 0 ? Vt + n.vertex[size_t(*end)] : Vt;
  }
  for (int i = 0; i < F; ++i) {
    if (n.face[size_t(i)] < 0) continue;
    tag_CONNECT* g = Get_Connect(nfArr, Ft + n.face[size_t(i)]);
    Copy_Face(nfArr, Ft + n.face[size_t(i)], c->faces, i);
    // Faces arrive plain, so they are not still selected in the target layer.
    g->triStateFlag = 0;
    for (int k = 0; k < 3; ++k) {
      // Old numbers go through the table and are then shifted past the existing contents: with Vt
      // = 100 and a new number of 3 the corner becomes 103.
      g->verts[k] = g->verts[k] >= 0 && g->verts[k] < V ? Vt + n.vertex[size_t(g->verts[k])] : Vt;
      g->edges[k] = g->edges[k] >= 0 && g->edges[k] < E ? Et + n.edge[size_t(g->edges[k])] : Et;
    }
    Renumber_Partner(g, F, n.face);
    // Renumber_Partner counts among the moved faces only, so the faces already in dest are added.
    // With Ft = 40, partner 3 becomes 43, which is index 42. Zero must stay zero, since it means
    // no partner.
    if (g->quadMate) g->quadMate += Ft;
  }
  // The old arrays are released only now, after everything has been copied out of them.
  v.Storage().Free_Vertexs(dest);
  v.Storage().Free_Edges(dest);
  v.Storage().Free_Connects(dest);
  dest->vertexs = nvArr, dest->edges = neArr, dest->faces = nfArr;
  dest->vertexSize = dest->vertexCount = Vt + n.vertices;
  dest->edgeSize = dest->edgeCount = Et + n.edges;
  dest->faceSize = dest->faceCount = Ft + n.faces;
  // The old sums no longer describe the new arrays.
  dest->triangleCount = dest->quadCount = dest->quadEdgeCount = 0;
  return true;
}

// Relocation: the source keeps its plain and hidden faces, with the
// vertices and edges they use, renumbered in order. False when nothing is
// left: the chunk is then freed.
bool Keep_Unrelocated_Faces(TVexaBase& v, tag_OBJECT_DATA* m, tag_DXF_DATA* c) {
  const int V = c->vertexCount, E = c->edgeCount, F = c->faceCount;
  const TRelocationNumbers keep = Number_Relocation_Faces(c, [](int state) { return state == 0 || state == 4; });
  // The freed chunk may have been the head of the chain, so firstDXF is taken from the call's
  // result. The caller must not use c after a false return.
  if (keep.faces == 0 || keep.vertices == 0 || keep.edges == 0) {
    m->firstDXF = v.Storage().Free_One_DXF_Data(c, m->firstDXF);
    return false;
  }
  // Compacting in place works because the loop goes upwards and no element moves to a higher slot:
  // keeping 0, 2 and 3 writes 2 into 1 and then 3 into 2, and nothing is overwritten before it has
  // been read.
  for (int i = 0; i < V; ++i)
    if (keep.vertex[size_t(i)] >= 0 && keep.vertex[size_t(i)] != i)
      Copy_Vertex(c->vertexs, keep.vertex[size_t(i)], c->vertexs, i);
  for (int i = 0; i < E; ++i) {
    if (keep.edge[size_t(i)] < 0) continue;
    tag_EDGE* e = Get_Edge(c->edges, keep.edge[size_t(i)]);
    *e = *Get_Edge(c->edges, i);
    for (int* end : {&e->startVertex, &e->endVertex})
      if (*end >= 0 && *end < V && keep.vertex[size_t(*end)] >= 0) *end = keep.vertex[size_t(*end)];
  }
  for (int i = 0; i < F; ++i) {
    if (keep.face[size_t(i)] < 0) continue;
    tag_CONNECT* g = Get_Connect(c->faces, keep.face[size_t(i)]);
    // The copy brings the old corner, edge and partner numbers with it, so renumbering has to
    // follow it.
    Copy_Face(c->faces, keep.face[size_t(i)], c->faces, i);
    for (int k = 0; k < 3; ++k) {
      if (g->verts[k] >= 0 && g->verts[k] < V) g->verts[k] = keep.vertex[size_t(g->verts[k])];
      if (g->edges[k] >= 0 && g->edges[k] < E) g->edges[k] = keep.edge[size_t(g->edges[k])];
    }
    Renumber_Partner(g, F, keep.face);
  }
  // Only the counts shrink; the arrays are not reallocated and the size fields keep their values.
  // This comes last because the loops above work with the old counts.
  c->vertexCount = keep.vertices, c->edgeCount = keep.edges, c->faceCount = keep.faces;
  c->triangleCount = c->quadCount = c->quadEdgeCount = 0;
  return true;
}
}  // namespace

// Gathers the selected faces from the tool layer's chunks into one chunk of the target layer. In
// copy mode the source is left as it is; otherwise the same faces are then taken out of it.
void TEditPart::Triangle_Relocation_Move_To_Existing() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_LAYER *source = m->triangleLayer, *target = m->triangleTargetLayer;
  if (!Any_Triangle_Tool(m->triangleToolMode) || !source || !target || !Are_There_Relocation_Triangles()) return;
  core.errorCount = core.viewAbort = 0;
  bool chainsChanged = false, targetIsNew = false;
  tag_DXF_DATA* dest = nullptr;
  // The first target chunk with faces receives everything; a new one is made only when there is
  // none.
  For_Layer_Chunks(m, target, [&](tag_DXF_DATA* c) {
    if (!dest && c->faces) dest = c;
  });
  if (!dest) {
    dest = core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, target);
    if (!dest) {
      core.errorCount = core.viewAbort = 0;
      return;
    }
    dest->layer = target;
    core.Storage().Put_firstDXF_In_Layers();
    targetIsNew = true;
  }
  core.SetCursor_ScreenBusy();
  // The chunks are listed before any is changed, because Keep_Unrelocated_Faces may free one and
  // break a walk in progress. dest is left out, as it cannot be both source and destination when
  // the two layers are the same.
  std::vector<tag_DXF_DATA*> sources;
  For_Layer_Chunks(m, source, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh_Chunk(c) || c == dest) return;
    for (int i = 0; i < c->faceCount; ++i)
      if (Get_Connect(c->faces, i)->triStateFlag == 1) {
        sources.push_back(c);
        return;
      }
  });
  if (targetIsNew && !sources.empty()) dest->hasNormals = sources.front()->hasNormals;
  const bool copy = m->triangleToolMode == kTriangleToolCopy;

  for (tag_DXF_DATA* c : sources) {
    const TRelocationNumbers picked = Number_Relocation_Faces(c, [](int state) { return state == 1; });
    if (picked.vertices == 0 || picked.edges == 0) continue;
    // Remembers where the appended faces begin, so Join_Normals is given only the new range.
    const int taken = dest->faces ? dest->faceCount : 0;
    // Appending comes before removal, so when memory runs out this chunk and the later ones still
    // have their faces. Chunks already handled stay moved.
    if (!Append_Relocated_Faces(core, c, dest, picked)) break;
    core.Geometry().Join_Normals(dest, taken, dest->faceCount - taken, c->hasNormals != 0);
    if (!copy && !Keep_Unrelocated_Faces(core, m, c)) chainsChanged = true;
  }
  // A new chunk that received nothing, for example because the first append failed, is taken out
  // of the chain again.
  if (!dest->vertexs || !dest->edges || !dest->faces) {
    m->firstDXF = core.Storage().Free_One_DXF_Data(dest, m->firstDXF);
    chainsChanged = true;
  }
  if (chainsChanged || targetIsNew) core.Storage().Put_firstDXF_In_Layers();
  core.errorCount = core.viewAbort = 0;
  // The chain's head may have changed, and drawDXF could point at a chunk that was just freed.
  m->drawDXF = m->firstDXF;
  core.Meshops().Check_For_Quads_After_Read();
  core.Storage().Get_Layer_Totals(m->firstDXF);
  source->listDirty = target->listDirty = 1;
  m->displayListsDirty = 2;
  core.View().Draw_Mesh();
  core.SetCursor_ScreenDefault();
}

// Makes a layer named by msgText with the tool layer's settings, sets it as the target and leaves
// the move to Triangle_Relocation_Move_To_Existing.
void TEditPart::Triangle_Relocation_Move_To_New() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_LAYER* source = m->triangleLayer;
  const size_t nameLength = my_strlen(core.msgText);
  // The name must have 1 to 79 characters. This and the test for selected triangles come before
  // Find_Layer, so a refused call leaves no empty layer behind.
  if (!Any_Triangle_Tool(m->triangleToolMode) || !source || nameLength == 0 || nameLength >= 80 ||
      !Are_There_Relocation_Triangles())
    return;
  // Find_Layer is given no name as an argument, so the name is stored and cleaned of illegal
  // characters before the call.
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, core.msgText);
  Check_For_Illegal_Characters(m->dxfCommon.currentLayerName);
  tag_DXF_LAYER* l = core.Layers().Find_Layer(kNewLayer);
  if (!l) {
    core.errorCount = core.viewAbort = 0;
    return;
  }
  l->used = l->display = 1;
  m->triangleTargetLayer = l;
  core.Layers().Copy_LayerPrefs(&source->origLD, &l->origLD);
  l->origLD.avTag = 0;
  l->hasVertexColors = source->hasVertexColors;
  l->hasTexels = source->hasTexels;
  l->uvProjection = source->uvProjection;
  l->textureCenter0 = source->textureCenter0, l->textureCenter1 = source->textureCenter1;
  l->textureRotation = source->textureRotation;
  l->textureScale0 = source->textureScale0, l->textureScale1 = source->textureScale1;
  l->textureTranslation0 = source->textureTranslation0, l->textureTranslation1 = source->textureTranslation1;
  for (int k = 0; k < 3; ++k) {
    l->centerMark[k] = source->centerMark[k];
    l->position[k] = source->position[k];
  }
  // The pointer table is dropped before sorting and built again afterwards, so it does not keep
  // the order from before the new layer.
  core.Storage().Free_layerPtrs();
  core.Layers().SortLayers(kSortOnly);
  core.Storage().Set_layerPtrs();
  if (m->layerTreeDlg) {
    core.Layers().LayerTreeDlg_SetLayersList();
    core.Layers().aka_Set_Node_Data(core.Layers().LayerTreeDlg_LayersTree_Add(nullptr, l->name), l);
    core.Layers().LayerTreeDlg_SetLayersList();
  }
  m->displayListsDirty = 1;
  core.Textures().Fill_OglTextureList();
  // Comes last, when the new layer is set up and is the target. It has no chunk with faces yet, so
  // the move makes one.
  Triangle_Relocation_Move_To_Existing();
}
