// Picking and marking vertices of the edited layer with the mouse, the
// recount of the marks, Pick All and Cancel. The model record keeps the
// pick under two sets of names (the tools' and the renderer's); every
// operation ends by bringing the renderer's copy in step.
#include <cmath>
#include <cstdint>
#include <cstring>

#include <algorithm>
#include <cmath>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "model/storage_part.h"
#include "model/paged.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/alloc.h"
#include "model/chunk_walks.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "edit/vertex_tools.h"
#include "render/render_part.h"
#include "render/vexaogl.h"
#include "view/camera.h"
#include "view/view_part.h"

namespace {

constexpr double kPickDepthTolerance = 0.001;

// The pixel rectangle a click searches (strict bounds).
struct TPickRect {
  int left, top, right, bottom;
  bool Holds(const tag_SVECTOR& s) const { return s.sx > left && s.sx < right && s.sy > top && s.sy < bottom; }
};

TPickRect Pick_Rect_Of(const tag_OBJECT_DATA* m, int x, int y, int half) {
  if (!m->dragBoxState) return {x - half, y - half, x + half, y + half};
  const int x1 = std::min(m->dragBoxX1, m->dragBoxX2), x2 = std::max(m->dragBoxX1, m->dragBoxX2);
  const int y1 = std::min(m->dragBoxY1, m->dragBoxY2), y2 = std::max(m->dragBoxY1, m->dragBoxY2);
  return {x1 - 2, y1 - 2, x2 + 2, y2 + 2};
}

}  // namespace

namespace {

// The OpenGL view's matrices as the last frame drew the model. A pick pass
// leaves its own projection behind, so they are taken from a pass of their
// own, and kept until the camera or the view's size changes.
struct TShownMatrices {
  double modelview[16] = {}, projection[16] = {};
  int viewport[4] = {};
  tag_VIEW_CAMERA camera{};
  const tag_VIEW_CAMERA* cameraOf = nullptr;
  int width = -1, height = -1, parallel = -1;
  bool valid = false;
};
TShownMatrices shownMatrices;

bool Shown_Matrices_Current(TVexaBase& core) {
  const tag_OBJECT_DATA* m = core.currentModel;
  const TShownMatrices& k = shownMatrices;
  return k.valid && m->currentCamera && k.cameraOf == m->currentCamera && k.width == core.View().viewAreaWidth &&
         k.height == core.View().viewAreaHeight && k.parallel == m->parallelView &&
         std::memcmp(&k.camera, m->currentCamera, sizeof k.camera) == 0;
}

}  // namespace

// Projects vertices as the view shows them: with the OpenGL view's matrices
// (the arithmetic done here rather than through the renderer's bridge per
// vertex, so that a click on a large model stays quick), else with the
// software view's matrix.
TVertexProjector::TVertexProjector(TVexaBase& core, bool openGL) : core_(core) {
  if (!openGL) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (!core.Render().OGL_Ready() || !vexaogl || !m->currentCamera) {
    bridge_ = true;
    return;
  }
  if (!Shown_Matrices_Current(core)) {
    TShownMatrices& k = shownMatrices;
    k.valid = false;
    vexaogl->GetDisplayMatrices();
    std::memcpy(k.modelview, vexaogl->modelviewMatrix, sizeof k.modelview);
    std::memcpy(k.projection, vexaogl->projectionMatrix, sizeof k.projection);
    std::memcpy(k.viewport, vexaogl->viewport, sizeof k.viewport);
    std::memcpy(&k.camera, m->currentCamera, sizeof k.camera);
    k.cameraOf = m->currentCamera;
    k.width = core.View().viewAreaWidth, k.height = core.View().viewAreaHeight, k.parallel = m->parallelView;
    k.valid = k.viewport[2] > 0 && k.viewport[3] > 0;
  }
  gl_ = shownMatrices.valid;
  bridge_ = !gl_;
  if (!gl_) return;
  const TShownMatrices& k = shownMatrices;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int i = 0; i < 4; ++i) sum += k.projection[i * 4 + r] * k.modelview[c * 4 + i];
      clip_[c * 4 + r] = sum;
    }
  for (int i = 0; i < 4; ++i) viewport_[i] = k.viewport[i];
}

bool TVertexProjector::Surely_Outside(const tag_FVECTOR* v, int left, int top, int right, int bottom) const {
  if (!gl_) return false;
  // The point as the view draws it: (x, z, -y).
  const double px = v->x, py = v->z, pz = -v->y;
  const double* c = clip_;
  const double w = c[3] * px + c[7] * py + c[11] * pz + c[15];
  if (!(std::fabs(w) > 1e-300)) return false;
  const double cx = (c[0] * px + c[4] * py + c[8] * pz + c[12]) / w;
  const double cy = (c[1] * px + c[5] * py + c[9] * pz + c[13]) / w;
  const double wx = viewport_[0] + viewport_[2] * (cx + 1) * 0.5;
  const double sy = viewport_[3] - (viewport_[1] + viewport_[3] * (cy + 1) * 0.5);
  // A pixel of slack covers rounding and the different order of the sums.
  return wx < left - 1.0 || wx > right + 1.0 || sy < top - 1.0 || sy > bottom + 1.0;
}

void TVertexProjector::Project(const tag_FVECTOR* v, tag_SVECTOR& s) const {
  if (gl_) {
    const TShownMatrices& k = shownMatrices;
    s.x = v->x, s.y = v->y, s.z = v->z;
    double wx = 0, wy = 0, wz = 0;
    TVexaOGL::Do_Project(v->x, v->z, -v->y, k.modelview, k.projection, k.viewport, &wx, &wy, &wz);
    s.tx = wx, s.ty = wz, s.tz = wy;
    s.sx = my_draw_double_to_int(wx);
    s.sy = my_draw_double_to_int(k.viewport[3] - wy);
  } else if (bridge_) {
    core_.Render().MainForm_OGL_MatrixPointMultiply(const_cast<tag_FVECTOR*>(v), &s);
  } else {
    core_.Geometry().Matrix_Point_Multiply(v, &s, core_.Geometry().viewMatrix);
  }
}

namespace {

// The edges that meet at each vertex of the picked chunk, as one flat table
// (edge indexes of vertex v at list[start[v]] .. list[start[v + 1]]), in
// ascending edge order. Dropped with every new first pick and built again by
// the first group mark after it: the edges may have changed in place since,
// and a single pick needs only the edges of one vertex. Indexes (unlike
// pointers) stay safe if the edges change later.
struct TPickEdgeIndex {
  const tag_DXF_DATA* chunk = nullptr;
  const void* edges = nullptr;
  int edgeCount = -1, vertexCount = -1;
  // Kept between picks while large enough: fresh large blocks cost a page
  // fault per page on every click.
  Model_Ptr<int[]> start, list;
  int64_t startRoom = 0, listRoom = 0;
  int Begin(int v) const { return start[v]; }
  int End(int v) const { return start[v + 1]; }
};
TPickEdgeIndex pickEdgeIndex;

bool Pick_Edge_Index_Fits(const tag_DXF_DATA* c, int vertexCount) {
  const TPickEdgeIndex& x = pickEdgeIndex;
  return x.start && x.chunk == c && x.edges == c->edges && x.edgeCount == c->edgeCount && x.vertexCount == vertexCount;
}

// Builds the table for the chunk's edges whose ends lie below vertexCount,
// and stores each edge's own index in its record. False when memory ran out
// (the allocator has said so).
bool Build_Pick_Edge_Index(TVexaBase& core, tag_DXF_DATA* c, int vertexCount) {
  TPickEdgeIndex& x = pickEdgeIndex;
  x.chunk = nullptr;
  const int64_t starts = int64_t(vertexCount) + 1;
  if (x.startRoom < starts) {
    x.start.reset(Model_New<int>(starts));
    x.startRoom = x.start ? starts : 0;
    if (!x.start) {
      core.Display_OutOfMemory_Msg64("pd.pointMarkers", Model_ByteCount(starts, sizeof(int)));
      return false;
    }
  }
  int* start = x.start.get();
  std::memset(start, 0, size_t(starts) * sizeof(int));
  int64_t ends = 0;
  for (int i = 0; i < c->edgeCount; ++i) {
    tag_EDGE* d = Get_Edge(c->edges, i);
    if (!d) continue;
    d->surface = i;
    for (int end : {d->startVertex, d->endVertex})
      if (end >= 0 && end < vertexCount) ++start[end + 1], ++ends;
  }
  // The runs are indexed with ints; more ends than that is more than memory holds.
  if (ends < INT32_MAX)
    for (int v = 0; v < vertexCount; ++v) start[v + 1] += start[v];
  if (ends >= INT32_MAX || x.listRoom < std::max<int64_t>(ends, 1)) {
    x.list.reset(ends < INT32_MAX ? Model_New<int>(std::max<int64_t>(ends, 1)) : nullptr);
    x.listRoom = x.list ? std::max<int64_t>(ends, 1) : 0;
  }
  if (!x.list) {
    core.Display_OutOfMemory_Msg64("pd.pointMarkers", Model_ByteCount(ends, sizeof(int)));
    return false;
  }
  // Fill each vertex's run from its front; `start` walks forward and is set back after.
  int* list = x.list.get();
  for (int i = 0; i < c->edgeCount; ++i) {
    const tag_EDGE* d = Get_Edge(c->edges, i);
    if (!d) continue;
    for (int end : {d->startVertex, d->endVertex})
      if (end >= 0 && end < vertexCount) list[start[end]++] = i;
  }
  for (int v = vertexCount; v > 0; --v) start[v] = start[v - 1];
  start[0] = 0;
  x.chunk = c, x.edges = c->edges, x.edgeCount = c->edgeCount, x.vertexCount = vertexCount;
  return true;
}

// A first pick's edges: one pass over the chunk's edges marks those that
// end at the vertex (and stores each edge's own index in its record, as the
// table does).
void Mark_First_Pick_Edges(tag_DXF_DATA* c, int v, int8_t* markers, int markerCount) {
  pickEdgeIndex.chunk = nullptr;
  for (int i = 0; i < c->edgeCount; ++i) {
    tag_EDGE* d = Get_Edge(c->edges, i);
    if (!d) continue;
    d->surface = i;
    if ((d->startVertex == v || d->endVertex == v) && i < markerCount) markers[i] = 1;
  }
}

// Picks or marks changed and no vertex moved: only the lists of the marks
// are made again (a layer already due for a full rebuild stays due).
void Vertex_Marks_Changed(TVexaBase& core) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->editLayer && !m->editLayer->listDirty) m->editLayer->listDirty = 2;
  if (!m->displayListsDirty) m->displayListsDirty = 2;
}

bool Chunk_Drawn(const tag_DXF_DATA* c) {
  return c->layer && c->layer->display && (!c->block || c->block->selected) && c->vertexs;
}

}  // namespace

TEditPart::TEditPart(TVexaBase& core) : core(core) {}

tag_VERTEX_EDIT& TEditPart::VertexEdit(const tag_OBJECT_DATA* m) {
  const int i = core.Layers().Work_Area_Index(m ? m : core.currentModel);
  return vertexEditAreas[i < 0 ? 12 : i];
}

void TEditPart::Vertex_Edit_Sync() {
  tag_OBJECT_DATA* m = core.currentModel;
  m->markerChunk = m->pickState ? m->editChunk : nullptr;
  m->foundVertex = m->pickedVertex;
  m->pickVertex2 = m->pickedVertex2;
  m->multiPick = m->groupPicked;
  if (m->pickTool != 5) m->pickVertexCount = m->pickCount;
  m->pointMarkersValid = m->pointMarkers ? 1 : 0;
  m->snapState = core.AreaUi(m).vertexSnapState;
  m->verticesPicked = m->pickState ? 1 : 0;
}

void TEditPart::Vertex_Edit_Redraw() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->editLayer) m->editLayer->listDirty = 1;
  m->displayListsDirty = 2;
  Vertex_Edit_Sync();
  core.View().Draw_Mesh();
}

void TEditPart::Vertex_Edit_Refetch() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VERTEX_EDIT& e = VertexEdit();
  tag_DXF_DATA* c = m->editChunk;
  if (m->pickedVertex && c) {
    m->pickedVertex =
        e.pickedIndex >= 0 && e.pickedIndex < c->vertexCount ? Get_Vertex(c->vertexs, e.pickedIndex) : nullptr;
    if (!m->pickedVertex) m->pickState = 0;
  }
  if (m->pickedVertex2 && c)
    m->pickedVertex2 =
        e.pickedIndex2 >= 0 && e.pickedIndex2 < c->vertexCount ? Get_Vertex(c->vertexs, e.pickedIndex2) : nullptr;
}

void TEditPart::Show_Pick_Type() {
  switch (core.currentModel->toolMode) {
    case kToolVertexColours:
      core.Dialogs().VertexColorsDlg_SetTypeEdit();
      break;
    case kToolCloudDelete:
      core.Dialogs().DeleteCloudVertsDlg_SetTypeEdit();
      break;
    default: core.Dialogs().LayerEditDlg_SetTypeEdit(); break;
  }
}

void TEditPart::Show_Pick_Count() {
  switch (core.currentModel->toolMode) {
    case kToolVertexColours:
      core.Dialogs().VertexColorsDlg_SetPointCountEdit();
      break;
    case kToolCloudDelete:
      core.Dialogs().DeleteCloudVertsDlg_SetPointCountEdit();
      break;
    default: core.Dialogs().LayerEditDlg_SetPointCountEdit(); break;
  }
}

void TEditPart::Reset_Find_Vertex() {
  switch (core.currentModel->toolMode) {
    case kToolVertexColours:
      core.Dialogs().VertexColorsDlg_ShowPointValues();
      break;
    case kToolCloudDelete:
      core.Dialogs().DeleteCloudVertsDlg_ShowPointValues();
      break;
    default: core.Dialogs().LayerEditDlg_ShowEditPointValues(); break;
  }
}

int TEditPart::Set_First_Find_Vertex(tag_DXF_DATA* chunk, int index, tag_FVECTOR* vertex) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!chunk || !vertex || index < 0) return 0;
  tag_VERTEX_EDIT& e = VertexEdit();
  if (m->pointMarkers && m->pointMarkerCount >= chunk->vertexSize) {
    core.Model().Zero_Point_pointMarkers();
  } else {
    core.Storage().Free_Point_pointMarkers();
    m->pointMarkerCount = chunk->vertexSize;
    core.Storage().Alloc_Point_pointMarkers();
    if (!m->pointMarkers) return 0;
  }
  if (chunk->edges) {
    if (m->edgeMarkers && m->edgeMarkerCount >= chunk->edgeSize) {
      core.Model().Zero_Point_edgeMarkers();
    } else {
      core.Storage().Free_Point_edgeMarkers();
      m->edgeMarkerCount = chunk->edgeSize;
      core.Storage().Alloc_Point_edgeMarkers();
      if (!m->edgeMarkers) return 0;
    }
  }
  if (index < m->pointMarkerCount) {
    m->pointMarkers[index].selected = 1;
    if (chunk->edges && m->edgeMarkers) Mark_First_Pick_Edges(chunk, index, m->edgeMarkers, m->edgeMarkerCount);
  }
  m->editChunk = chunk;
  e.pickedIndex = index;
  e.pickedIndex2 = -1;
  m->pickedVertex = vertex;
  m->pickedVertex2 = nullptr;
  m->pickState = 1;
  m->pickCount = 1;
  m->groupPicked = 0;
  Reset_Find_Vertex();
  Vertex_Marks_Changed(core);
  Vertex_Edit_Sync();
  return 1;
}

// Sets the edge-marker byte of every edge that ends at the vertex, from the
// table of the chunk's edges (nothing when the table is not the chunk's).
void TEditPart::Mark_Edges_Of_Vertex(tag_DXF_DATA* chunk, int v) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Pick_Edge_Index_Fits(chunk, m->pointMarkerCount) || v < 0 || v >= m->pointMarkerCount) return;
  const TPickEdgeIndex& x = pickEdgeIndex;
  for (int k = x.Begin(v); k < x.End(v); ++k)
    if (x.list[k] < m->edgeMarkerCount) m->edgeMarkers[x.list[k]] = 1;
}

void TEditPart::After_Find_Vertex_Reset_Count(tag_DXF_DATA* chunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!chunk) return;
  m->pickCount = 0;
  m->groupPicked = 0;
  if (m->pointMarkers && m->pointMarkerCount >= chunk->vertexCount) {
    // The table is built again when the chunk's edges changed since the first pick.
    const bool edges = m->edgeMarkers && chunk->edges && m->edgeMarkerCount >= chunk->edgeCount &&
                       (Pick_Edge_Index_Fits(chunk, m->pointMarkerCount) ||
                        Build_Pick_Edge_Index(core, chunk, m->pointMarkerCount));
    if (edges) core.Model().Zero_Point_edgeMarkers();
    for (int i = 0; i < chunk->vertexCount; ++i) {
      int& s = m->pointMarkers[i].selected;
      if (s == 2) s = 1;
      if (s > 2) s = 0;
      if (!s) continue;
      ++m->pickCount;
      if (edges) Mark_Edges_Of_Vertex(chunk, i);
    }
  }
  m->groupPicked = m->pickCount > 1 ? 1 : 0;
  Vertex_Edit_Sync();
}

void TEditPart::Find_All_Vertices() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (m->pickTool != 1 || !m->pickState || !c || !m->pointMarkers || m->pointMarkerCount < c->vertexCount ||
      (c->edges && m->edgeMarkerCount < c->edgeCount))
    return;
  m->groupPicked = 1;
  for (int i = 0; i < c->vertexCount; ++i) m->pointMarkers[i].selected = 1;
  m->pickCount = c->vertexCount;
  Show_Pick_Count();
  for (int i = 0; m->edgeMarkers && c->edges && i < c->edgeCount; ++i) m->edgeMarkers[i] = 1;
  Vertex_Marks_Changed(core);
  Vertex_Edit_Sync();
  core.View().Draw_Mesh();
}

void TViewPart::Cancel_Pick_Vertex() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->pickState) return;
  if (m->pickTool == 3) Stop_Move_Vertex();
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = m->groupPicked = m->pickCount = 0;
  core.Model().Zero_Point_pointMarkers();
  core.Model().Zero_Point_edgeMarkers();
  core.Dialogs().LayerEditDlg_ClearEditPointValues();
  core.Dialogs().LayerEditDlg_UpdateMenuItems();
  Vertex_Marks_Changed(core);
  core.Edit().Vertex_Edit_Sync();
  core.View().Draw_Mesh();
}

// The nearest drawn vertex of the edited layer under the rectangle.
int TEditPart::Find_First_Vertex(int left, int top, int right, int bottom, bool openGL, bool depthTest) {
  tag_OBJECT_DATA* m = core.currentModel;
  const TPickRect r{left, top, right, bottom};
  tag_DXF_DATA* bestChunk = nullptr;
  tag_FVECTOR* best = nullptr;
  int bestIndex = -1;
  double bestDepth = 0;
  const TVertexProjector projector(core, openGL);
  auto search = [&](tag_DXF_DATA* c) {
    if (!Chunk_Drawn(c) || c->layer != m->editLayer) return;
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      if (!v || projector.Surely_Outside(v, left, top, right, bottom)) continue;
      tag_SVECTOR s{};
      projector.Project(v, s);
      if (!r.Holds(s) || !(s.ty > 0)) continue;
      if (depthTest && std::fabs(s.ty - m->pickDepth) > kPickDepthTolerance) continue;
      if (!best || s.ty < bestDepth) bestChunk = c, best = v, bestIndex = i, bestDepth = s.ty;
    }
  };
  // The bevel and outline views show chunks of their own list.
  if (m->toolMode == kToolBevels || m->toolMode == kToolOutlines)
    for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next) search(c);
  else
    For_Layer_Chunks(m, m->editLayer, search);
  return best ? Set_First_Find_Vertex(bestChunk, bestIndex, best) : 0;
}

void TViewPart::Find_Vertex(int x, int y, int reserved) {
  tag_OBJECT_DATA* m = core.currentModel;
  TVexaBase::tag_AREA_UI& a = core.AreaUi();
  if (m->pickTool == 5) return core.Edit().Find_Add_Triangle_Vertex(x, y);
  if (a.vertexSnapState || a.edgeSlideType || a.rotateGroupOn || a.scaleGroupOn) return;
  if (m->pickState && a.vertexPickType == 4) {
    Cancel_Pick_Vertex();
    a.vertexPickType = 0;
    core.Edit().Show_Pick_Type();
    core.SetCursor_WindowDefault();
  }
  const bool openGL = m->openGLViewShown != 0;
  if (m->dragBoxState) {
    m->pickLayer = nullptr;
    m->pickedChunk = nullptr;
    m->pickedFace = -1;
  } else if (Pick_Layer_Under(core, x, y) && !m->pickLayer) {
    return;
  }
  core.SetCursor_ScreenBusy();
  const TPickRect r = Pick_Rect_Of(m, x, y, 4);
  int found = 0;
  if (a.vertexPickType == 0 && m->pickTool >= 1 && m->pickTool <= 4) {
    const bool firstOnly =
        !(openGL && m->toolMode >= kToolVertexColours && m->toolMode <= kToolCloudDelete && reserved);
    if (firstOnly)
      found = core.Edit().Find_First_Vertex(r.left, r.top, r.right, r.bottom, openGL, openGL && m->pickLayer == m->editLayer);
  } else if ((m->pickTool == 1 || m->pickTool == 3) && m->editChunk) {
    found = core.Edit().Mark_Vertices_In(r.left, r.top, r.right, r.bottom, openGL);
  }
  if (m->pickState && m->pickTool == 3) {
    vertexDragX = x, vertexDragY = y;
    core.Edit().Start_Move_Vertex();
  }
  core.Edit().Vertex_Edit_Sync();
  if (found) core.View().Draw_Mesh();
  core.Edit().Show_Pick_Count();
  core.SetCursor_ScreenDefault();
}

int TEditPart::Mark_Vertices_In(int left, int top, int right, int bottom, bool openGL) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  const int type = core.AreaUi().vertexPickType;
  const TPickRect r{left, top, right, bottom};
  const TVertexProjector projector(core, openGL);
  const bool edgeIndex = !c->edges || !m->pointMarkers || Pick_Edge_Index_Fits(c, m->pointMarkerCount) ||
                         Build_Pick_Edge_Index(core, c, m->pointMarkerCount);
  int found = 0;
  for (int k = 0; k < c->vertexCount; ++k) {
    tag_FVECTOR* v = Get_Vertex(c->vertexs, k);
    if (!v || v == m->pickedVertex || !m->pointMarkers || k >= m->pointMarkerCount) continue;
    if (projector.Surely_Outside(v, left, top, right, bottom)) continue;
    tag_SVECTOR s{};
    projector.Project(v, s);
    if (!r.Holds(s) || !(s.ty > 0)) continue;
    found = 1;
    Vertex_Marks_Changed(core);
    int& state = m->pointMarkers[k].selected;
    if (type == 5 && (state == 1 || state == 2)) {
      m->pickedVertex = v;
      VertexEdit().pickedIndex = k;
    } else if (type == 3 && state) {
      state = 0;
    } else if (type != 3) {
      if (!c->edges) {
        if (type == 1 || type == 2 || type == 5) state = 1;
      } else if (type == 2) {
        state = 1;
      } else if ((type == 1 || type == 5) && state != 1 && m->edgeMarkers && edgeIndex) {
        const TPickEdgeIndex& x = pickEdgeIndex;
        for (int j = x.Begin(k); j < x.End(k); ++j) {
          const int i = x.list[j];
          if (i >= m->edgeMarkerCount || m->edgeMarkers[i] != 1) continue;
          const tag_EDGE* e = Get_Edge(c->edges, i);
          if (!e) continue;
          const auto end1 = e->startVertex, end2 = e->endVertex;
          const bool touches = (end1 >= 0 && end1 < m->pointMarkerCount && m->pointMarkers[end1].selected == 1) ||
                               (end2 >= 0 && end2 < m->pointMarkerCount && m->pointMarkers[end2].selected == 1);
          if (!touches) continue;
          state = 2;
          if (type == 5) m->pickedVertex = v, VertexEdit().pickedIndex = k;
          break;
        }
      }
    }
    if (!m->dragBoxState) break;
  }
  if (found) After_Find_Vertex_Reset_Count(c);
  return found;
}

bool Pick_Layer_Under(TVexaBase& core, int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  m->pickLayer = nullptr;
  m->pickedChunk = nullptr;
  m->pickedFace = -1;
  if (!m->openGLViewShown) return false;
  core.Render().oglPickFlag = 1;
  core.Render().MainForm_OGL_Pick_Object(x, y);
  core.Render().oglPickFlag = 0;
  return true;
}
