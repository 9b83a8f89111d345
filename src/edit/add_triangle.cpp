// Building a triangle from three clicked corners: an existing vertex, any
// spot on a face, or a spot at the depth of the last corner.
#include <algorithm>
#include <cmath>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "edit/vertex_tools.h"
#include "model/chunk_walks.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "render/render_part.h"
#include "render/vexaogl.h"
#include "view/view_part.h"

namespace {
constexpr int kTriangleGrow = 30;
// Largest difference between a vertex's depth and the picked depth at which the vertex still
// counts as lying on the surface under the cursor.
constexpr double kCornerDepthTolerance = 0.001;
}  // namespace

// Stores the point as the next corner and returns 1, or returns 0 with nothing changed when there
// is no point or three corners are already held. The chunk is remembered only if it is on the edit
// layer, because Add_Triangle_Target later puts the triangle into a remembered chunk. Callers pass
// a null chunk for a free spot.
int TEditPart::Set_Add_Triangle_Vertex(tag_DXF_DATA* chunk, const tag_FVECTOR* point) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VERTEX_EDIT& e = VertexEdit();
  const int n = m->pickVertexCount;
  if (!point || n < 0 || n >= 3) return 0;
  tag_FVECTOR& corner = m->addTrianglePoints[n];
  // Cleared first so that only the position is taken over; other values held by the clicked vertex
  // do not follow into the corner.
  corner = tag_FVECTOR{};
  corner.x = point->x, corner.y = point->y, corner.z = point->z;
  e.cornerChunk[n] = chunk && chunk->layer == m->editLayer && !e.cornerChunk[n] ? chunk : nullptr;
  m->pickVertexCount = n + 1;
  core.Dialogs().AddTriangleDlg_UpdateMenuItems();
  return 1;
}

// Finds one corner by vertexPickType: 0 looks for an existing vertex, 1 takes the hit point on a
// face, 2 takes the spot at the depth of the previous corner. A click that finds nothing leaves
// the corner count as it was.
void TEditPart::Find_Add_Triangle_Vertex(int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi(m);
  if (m->toolMode != kToolEditVertices || m->pickTool != 5 || a.vertexSnapState || a.edgeSlideType || a.rotateGroupOn ||
      a.scaleGroupOn || m->pickVertexCount >= 3)
    return;
  const bool openGL = Pick_Layer_Under(core, x, y);
  core.SetCursor_ScreenBusy();
  // The comparisons against this box are strict: a click at x = 100 accepts screen positions
  // between 96 and 104, without the borders. A drag box replaces it, widened by 2 on each side,
  // and its corners may come in either order.
  int left = x - 4, top = y - 4, right = x + 4, bottom = y + 4;
  if (m->dragBoxState) {
    left = std::min(m->dragBoxX1, m->dragBoxX2) - 2, right = std::max(m->dragBoxX1, m->dragBoxX2) + 2;
    top = std::min(m->dragBoxY1, m->dragBoxY2) - 2, bottom = std::max(m->dragBoxY1, m->dragBoxY2) + 2;
  }
  const TVertexProjector projector(core, openGL);
  tag_DXF_DATA* bestChunk = nullptr;
  tag_FVECTOR* best = nullptr;
  double bestDepth = 0;
  // Keeps the candidate with the smallest depth inside the box; of two at equal depth the first
  // one found stays.
  auto consider = [&](tag_DXF_DATA* c, tag_FVECTOR* v) {
    if (projector.Surely_Outside(v, left, top, right, bottom)) return;
    tag_SVECTOR s{};
    projector.Project(v, s);
    if (!(s.sx > left && s.sx < right && s.sy > top && s.sy < bottom && s.ty > 0)) return;
    // On the edit layer a vertex behind or before the picked surface is dropped. Vertices are not
    // held to the picked depth when another layer was hit or OpenGL is not in use.
    if (openGL && m->pickLayer == m->editLayer && std::fabs(s.ty - m->pickDepth) > kCornerDepthTolerance) return;
    if (!best || s.ty < bestDepth) bestChunk = c, best = v, bestDepth = s.ty;
  };
  const int type = core.AreaUi(m).vertexPickType;
  bool stored = false;
  if (type == 0 && m->pickLayer) {
    // The flag is raised just for this one pick and put back to 0 before anything else can run a
    // pick with it.
    core.Render().oglPickFlag = 2;
    core.Render().MainForm_OGL_Pick_Object(x, y);
    core.Render().oglPickFlag = 0;
    tag_DXF_DATA* h = m->pickedChunk;
    // The corners of the face under the cursor are tried first; the wider search below runs only
    // if none of them falls inside the box.
    if (h && h->vertexs && h->faces && m->pickedFace >= 0 && m->pickedFace < h->faceCount) {
      const tag_CONNECT* f = Get_Connect(h->faces, m->pickedFace);
      for (int k = 0; f && k < 3; ++k)
        if (f->verts[k] >= 0 && f->verts[k] < h->vertexCount) consider(h, Get_Vertex(h->vertexs, f->verts[k]));
    }
    // The layers are a fallback chain: triangleLayer is searched only when pickLayer gave no
    // vertex, even if it holds a nearer one.
    for (tag_DXF_LAYER* layer : {m->pickLayer, m->triangleLayer}) {
      if (best || !layer) break;
      For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) {
        if (!c->vertexs || !c->layer || !c->layer->display || (c->block && !c->block->selected)) return;
        for (int i = 0; i < c->vertexCount; ++i)
          if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) consider(c, v);
      });
    }
    if (best) stored = Set_Add_Triangle_Vertex(bestChunk, best) != 0;
  }
  if (!stored && type == 1 && m->pickLayer) {
    tag_FVECTOR p{};
    if (core.View().Get_Hit_Point_On_Triangle(x, y, &p)) stored = Set_Add_Triangle_Vertex(nullptr, &p) != 0;
  }
  // Needs a previous corner to take the depth from, so this type cannot set the first one.
  if (!stored && type == 2 && m->pickVertexCount > 0 && openGL) {
    tag_FVECTOR p{};
    // The pick pass above left its own projection; the shown one comes back first.
    if (core.Render().OGL_Ready() && vexaogl) vexaogl->GetDisplayMatrices();
    if (core.Render().MainForm_OGL_Get_Same_Depth_Point(&m->addTrianglePoints[m->pickVertexCount - 1], x, y, &p))
      stored = Set_Add_Triangle_Vertex(nullptr, &p) != 0;
  }
  if (stored) Vertex_Edit_Redraw_Tool();
  core.Dialogs().LayerEditDlg_SetPointCountEdit();
  core.SetCursor_ScreenDefault();
}

// Like Vertex_Edit_Redraw, but the add-triangle corner count stays the tool's.
void TEditPart::Vertex_Edit_Redraw_Tool() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->editLayer) m->editLayer->listDirty = 1;
  m->displayListsDirty = 2;
  core.View().Draw_Mesh();
}

// The first remembered corner chunk wins, in the order the corners were set. Without one it is the
// first chunk of the edit layer whose layer is displayed, and null if there is none. The walk
// visits the remaining chunks too, hence the test on found.
tag_DXF_DATA* TEditPart::Add_Triangle_Target() {
  tag_OBJECT_DATA* m = core.currentModel;
  const tag_VERTEX_EDIT& e = VertexEdit();
  for (tag_DXF_DATA* c : e.cornerChunk)
    if (c) return c;
  tag_DXF_DATA* found = nullptr;
  For_Layer_Chunks(m, m->editLayer, [&](tag_DXF_DATA* c) {
    if (!found && c->layer && c->layer->display) found = c;
  });
  return found;
}

// Appends three vertices, three edges and one face to the target chunk. The corners become
// vertices of their own even where they were picked on existing ones, so the new triangle shares
// no vertex with its neighbours.
void TEditPart::Do_Add_Triangle() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VERTEX_EDIT& e = VertexEdit();
  if (!m->firstDXF || m->demActive || m->toolMode != kToolEditVertices || m->pickTool != 5 || m->pickVertexCount < 3)
    return;
  tag_DXF_DATA* c = Add_Triangle_Target();
  if (!c) return;
  core.errorCount = core.viewAbort = 0;
  // A mesh chunk needs all three arrays; a chunk of points or lines gets the missing ones.
  if (!c->vertexs) c->vertexs = core.Storage().Alloc_Vertex_Array(kTriangleGrow), c->vertexSize = c->vertexs ? kTriangleGrow : 0;
  if (!c->edges) c->edges = core.Storage().Alloc_Edge_Array(kTriangleGrow), c->edgeSize = c->edges ? kTriangleGrow : 0;
  if (!c->faces) c->faces = core.Storage().Alloc_Connect_Array(kTriangleGrow), c->faceSize = c->faces ? kTriangleGrow : 0;
  if (!c->vertexs || !c->edges || !c->faces) ++core.errorCount;
  // Room for the whole triangle is made before anything is inserted. With 28 vertices in 30 slots,
  // 28 + 3 = 31 does not fit and the array is expanded.
  if (!core.errorCount && c->vertexSize < c->vertexCount + 3 && !core.Storage().Expand_Vertexs(c, kTriangleGrow))
    ++core.errorCount;
  if (!core.errorCount && c->edgeSize < c->edgeCount + 3 && !core.Storage().Expand_Edges(c, kTriangleGrow)) ++core.errorCount;
  if (!core.errorCount && c->faceSize < c->faceCount + 1 && !core.Storage().Expand_Connects(c, kTriangleGrow)) ++core.errorCount;
  // The counts before the triangle serve twice: as base for the new indexes and as the mark to cut
  // back to on failure.
  const int n = c->vertexCount, edgeBase = c->edgeCount;
  if (!core.errorCount) {
    for (int k = 0; k < 3; ++k) {
      tag_FVECTOR* v = core.Storage().Insert_Vertex(c, n + k, kTriangleGrow);
      if (!v) {
        ++core.errorCount;
        break;
      }
      *v = tag_FVECTOR{};
      v->x = m->addTrianglePoints[k].x, v->y = m->addTrianglePoints[k].y, v->z = m->addTrianglePoints[k].z;
      // Must follow the vertices in rising order, since Keep_Undo_Vertex can extend the undo copy
      // only at its end.
      Keep_Undo_Vertex(c, n + k);
    }
  }
  if (!core.errorCount) {
    for (int k = 0; k < 3; ++k) {
      tag_EDGE* d = core.Storage().Insert_Edge(c, edgeBase + k, kTriangleGrow);
      if (!d) {
        ++core.errorCount;
        break;
      }
      *d = tag_EDGE{};
      // The modulo closes the ring: with n = 10 the edges run 10-11, 11-12 and 12-10.
      d->startVertex = n + k, d->endVertex = n + (k + 1) % 3;
    }
  }
  // The new face's values start clear (a failure is reported).
  if (!core.errorCount && Has_Face_Extras(c->faces) && !Face_Extra_Put(c->faces, c->faceCount, {})) ++core.errorCount;
  if (!core.errorCount) {
    const int f = c->faceCount++;
    tag_CONNECT* face = Get_Connect(c->faces, f);
    *face = tag_CONNECT{};
    if (c->quadCount) face->quadPart = 1;
    face->visible = 1;
    face->owner = c->layer;
    // Edge k starts at corner k and ends at the next corner, matching the edges made above.
    for (int k = 0; k < 3; ++k) face->edges[k] = edgeBase + k, face->verts[k] = n + k;
  } else {
    // A triangle that could not be finished leaves no loose vertices or edges.
    if (c->edgeCount > edgeBase) c->edgeCount = edgeBase;
    if (c->vertexCount > n) c->vertexCount = n;
    // The undo copy may have grown along with the vertices, so it is cut back with them.
    if (c->undoVertexs && c->undoVertexCount > n) c->undoVertexCount = n;
  }
  // Reached after success and failure alike: the error is forgotten and the corners are dropped,
  // so the next triangle begins with three new picks.
  core.errorCount = core.viewAbort = 0;
  for (tag_DXF_DATA*& k : e.cornerChunk) k = nullptr;
  m->pickVertexCount = 0;
  // Type 2 depends on an earlier corner and none is left, so picking returns to vertices.
  if (core.AreaUi(m).vertexPickType == 2) core.AreaUi(m).vertexPickType = 0;
  core.Storage().Check_Quad_Count(c);
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  core.Dialogs().LayerEditDlg_Set_PET_Edit();
  Vertex_Edit_Redraw_Tool();
  core.Dialogs().AddTriangleDlg_UpdateMenuItems();
}
