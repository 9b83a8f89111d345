// Dividing the picked edge of a mesh chunk: a vertex on the edge, and every
// triangle on the edge split in two with its winding, texture coordinates
// and corner normals kept.
#include <algorithm>
#include <cmath>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {

constexpr int kEdgeGrow = 30;

int Find_Joining_Edge(tag_DXF_DATA* c, int p, int q, int skip = -1) {
  for (int i = 0; i < c->edgeCount; ++i) {
    if (i == skip) continue;
    const tag_EDGE* e = Get_Edge(c->edges, i);
    if (e && ((e->startVertex == p && e->endVertex == q) || (e->startVertex == q && e->endVertex == p))) return i;
  }
  return -1;
}

bool Face_Uses_Edge(const tag_CONNECT* f, int edge) {
  return f->edges[0] == edge || f->edges[1] == edge || f->edges[2] == edge;
}

tag_DVECTOR Face_Normal(tag_DXF_DATA* c, const tag_CONNECT* f) {
  const tag_FVECTOR* p[3];
  for (int k = 0; k < 3; ++k) {
    p[k] = f->verts[k] >= 0 && f->verts[k] < c->vertexCount ? Get_Vertex(c->vertexs, f->verts[k]) : nullptr;
    if (!p[k]) return tag_DVECTOR{};
  }
  return TGeometryPart::Get_DNormal(p[0], p[1], p[2]);
}

// The corner of f at vertex `at`, or -1.
int Corner_Of(const tag_CONNECT* f, int at) {
  for (int k = 0; k < 3; ++k)
    if (f->verts[k] == at) return k;
  return -1;
}

}  // namespace

void TEditPart::Divide_Connect_Edge() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VERTEX_EDIT& ve = VertexEdit();
  tag_DXF_DATA* c = m->editChunk;
  core.errorCount = 0;
  core.viewAbort = 0;
  if (m->pickTool != 2 || m->pickState != 2 || !c || c->edgeCount < 1 || !c->edges || !c->faces) return;
  const int edge = m->pickedEdge;
  const int pickedA = ve.pickedIndex, pickedB = ve.pickedIndex2;
  core.View().Cancel_Pick_Vertex();
  m->pickedEdge = -1;
  Show_Pick_Count();
  if (edge < 0 || edge >= c->edgeCount) return;
  const int a = Get_Edge(c->edges, edge)->startVertex, b = Get_Edge(c->edges, edge)->endVertex;
  int count = 0;
  for (int i = 0; i < c->faceCount; ++i)
    if (const tag_CONNECT* f = Get_Connect(c->faces, i); f && Face_Uses_Edge(f, edge)) ++count;
  if (count == 0) return;
  if (c->edgeSize < c->edgeCount + count + 1 && !core.Storage().Expand_Edges(c, std::max(count + 1, kEdgeGrow))) {
    core.errorCount = 0;
    return;
  }
  if (c->faceSize < c->faceCount + count && !core.Storage().Expand_Connects(c, std::max(count, kEdgeGrow))) {
    core.errorCount = 0;
    return;
  }
  int k = -1;
  if (ve.divideMode == 2) {
    if (ve.divideVertex >= 0 && ve.divideVertex < c->vertexCount) k = ve.divideVertex;
  } else {
    const int n = c->vertexCount;
    if (tag_FVECTOR* made = core.Storage().Insert_Vertex(c, n, kEdgeGrow)) {
      *made = tag_FVECTOR{};
      k = n;
    }
  }
  if (k < 0) {
    core.errorCount = 0;
    return;
  }
  tag_FVECTOR* kv = Get_Vertex(c->vertexs, k);
  const tag_FVECTOR* av = Get_Vertex(c->vertexs, a);
  const tag_FVECTOR* bv = Get_Vertex(c->vertexs, b);
  if (!kv || !av || !bv) return;
  if (ve.divideMode == 0) {
    kv->x = (av->x + bv->x) * 0.5, kv->y = (av->y + bv->y) * 0.5, kv->z = (av->z + bv->z) * 0.5;
  } else if (ve.divideMode == 1) {
    kv->x = ve.dividePoint[0], kv->y = ve.dividePoint[1], kv->z = ve.dividePoint[2];
  }
  if (ve.divideMode != 2) Keep_Undo_Vertex(c, k);
  int half = Find_Joining_Edge(c, k, b);
  if (half < 0) {
    half = c->edgeCount;
    if (!core.Storage().Insert_Edge(c, half, kEdgeGrow)) {
      core.errorCount = 0;
      return;
    }
    *Get_Edge(c->edges, half) = tag_EDGE{};
  }
  Get_Edge(c->edges, edge)->endVertex = k;
  Get_Edge(c->edges, edge)->startVertex = a;
  tag_EDGE* second = Get_Edge(c->edges, half);
  second->startVertex = k, second->endVertex = b;
  if (ve.divideMode != 0) second->mark = 1;

  const int faceCount = c->faceCount;
  for (int i = 0; i < faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    if (!f || !Face_Uses_Edge(f, edge)) continue;
    const int ca = Corner_Of(f, a), cb = Corner_Of(f, b);
    if (ca < 0 || cb < 0) continue;
    const int o = f->verts[3 - ca - cb];
    const int aToO = Find_Joining_Edge(c, a, o), oToB = Find_Joining_Edge(c, o, b);
    if (aToO < 0 || oToB < 0) continue;
    if (c->edgeCount >= c->edgeSize || c->faceCount >= c->faceSize) continue;
    // The new face's values start clear; without room for them no face is
    // divided further (the failure is reported).
    if (Has_Face_Extras(c->faces) && !Face_Extra_Put(c->faces, c->faceCount, {})) {
      ++core.errorCount;
      break;
    }
    int cross = Find_Joining_Edge(c, k, o);
    if (cross < 0) {
      cross = c->edgeCount++;
      *Get_Edge(c->edges, cross) = tag_EDGE{};
    }
    const int fresh = c->faceCount++;
    tag_CONNECT* g = Get_Connect(c->faces, fresh);
    *g = tag_CONNECT{};
    f = Get_Connect(c->faces, i);
    if (f->quadPart) {
      if (f->quadMate > 0 && f->quadMate <= c->faceCount)
        if (tag_CONNECT* mate = Get_Connect(c->faces, f->quadMate - 1)) mate->quadMate = 0;
      f->quadMate = 0;
      f->quadPart = g->quadPart = 1;
    }
    const tag_DVECTOR N = Face_Normal(c, f);
    float uv[3][2] = {}, normal[3][3] = {};
    const bool hasUv = f->uvFlag != 0;
    float uvMid[2] = {};
    int vertsOf[3];
    const tag_FACE_EXTRA& fx = Face_Extra(c->faces, i);
    for (int j = 0; j < 3; ++j) {
      vertsOf[j] = f->verts[j];
      for (int q = 0; q < 2; ++q) uv[j][q] = fx.uv[j][q];
      for (int q = 0; q < 3; ++q) normal[j][q] = fx.normals[j][q];
    }
    for (int q = 0; q < 2; ++q) uvMid[q] = float((fx.uv[ca][q] + fx.uv[cb][q]) * 0.5);
    int aSide = edge;
    const int other = Find_Joining_Edge(c, a, k, edge);
    if (other >= 0) {
      aSide = other;
      tag_EDGE* old = Get_Edge(c->edges, edge);
      old->startVertex = old->endVertex = 0;
    }
    tag_EDGE* ce = Get_Edge(c->edges, cross);
    ce->startVertex = k, ce->endVertex = o;
    f->edges[0] = aSide, f->edges[1] = aToO, f->edges[2] = cross;
    f->verts[0] = k, f->verts[1] = a, f->verts[2] = o;
    g->edges[0] = oToB, g->edges[1] = half, g->edges[2] = cross;
    g->verts[0] = o, g->verts[1] = b, g->verts[2] = k;
    g->owner = f->owner;
    g->visible = f->visible;
    if (ve.divideMode != 0) f->divideMark = g->divideMark = 1;
    for (tag_CONNECT* h : {f, g}) {
      const tag_DVECTOR n = Face_Normal(c, h);
      if (TGeometryPart::Angle_Between_DVectors(&n, &N) > 90.0) core.Meshops().Reverse_Triangle(h, c, 1, 0);
      tag_FACE_CORNERS* x = hasUv || c->hasNormals ? Face_Extra_Set(c->faces, h == f ? i : fresh) : nullptr;
      for (int j = 0; j < 3; ++j) {
        const int at = h->verts[j];
        int from = -1;
        for (int q = 0; q < 3; ++q)
          if (vertsOf[q] == at) from = q;
        if (hasUv) {
          h->uvFlag = f->uvFlag ? f->uvFlag : 1;
          if (x) x->uv[j][0] = from >= 0 ? uv[from][0] : uvMid[0];
          if (x) x->uv[j][1] = from >= 0 ? uv[from][1] : uvMid[1];
        }
        if (c->hasNormals && x)
          for (int q = 0; q < 3; ++q) x->normals[j][q] = from >= 0 ? normal[from][q] : float(q == 0 ? N.x : q == 1 ? N.y : N.z);
      }
    }
  }
  core.Storage().Check_Quad_Count(c);
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  ve.slideChunk = c;
  ve.slideIndex = k;
  // The slide runs from the first picked end; callers that set the edge
  // themselves get its own ends.
  const bool pickedEnds = (pickedA == a && pickedB == b) || (pickedA == b && pickedB == a);
  ve.slideFromIndex = pickedEnds ? pickedA : a;
  ve.slideToIndex = pickedEnds ? pickedB : b;
  if (m->editLayer) m->editLayer->listDirty = 1;
  m->displayListsDirty = 2;
  Vertex_Edit_Sync();
  if (ve.divideMode == 0) core.View().Draw_Mesh();
}

void TEditPart::Keep_Undo_Vertex(tag_DXF_DATA* c, int index) {
  // The undo copy grows with the chunk so that undo keeps covering every
  // vertex: a copy that fell behind would be thrown away at the next growth.
  if (!c->undoVertexs || index >= c->undoVertexSize || index > c->undoVertexCount) return;
  if (!Get_Vertex(c->undoVertexs, index) || !Get_Vertex(c->vertexs, index)) return;
  Copy_Vertex(c->undoVertexs, index, c->vertexs, index);
  if (index == c->undoVertexCount) ++c->undoVertexCount;
}
