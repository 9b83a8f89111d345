// Dividing the picked edge of a mesh chunk: a vertex on the edge, and every
// triangle on the edge split in two with its winding, texture coordinates
// and corner normals kept.
#include <algorithm>
#include <cmath>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "geometry/corner_values.h"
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

namespace {

// The faces that use the edge.
int Faces_On_Edge(tag_DXF_DATA* c, int edge) {
  int count = 0;
  for (int i = 0; i < c->faceCount; ++i)
    if (const tag_CONNECT* f = Get_Connect(c->faces, i); f && Face_Uses_Edge(f, edge)) ++count;
  return count;
}

// Room for an edge and a face for each of the `count` faces on the edge,
// and an edge more; false (the failure forgotten) when there is none.
bool Room_To_Divide(TVexaBase& core, tag_DXF_DATA* c, int count) {
  if (c->edgeSize < c->edgeCount + count + 1 && !core.Storage().Expand_Edges(c, std::max(count + 1, kEdgeGrow))) {
    core.errorCount = 0;
    return false;
  }
  if (c->faceSize < c->faceCount + count && !core.Storage().Expand_Connects(c, std::max(count, kEdgeGrow))) {
    core.errorCount = 0;
    return false;
  }
  return true;
}

// The vertex that divides the edge from a to b: the existing one the mode
// names, or a new one at the midpoint or at the point given; -1 (the
// failure forgotten) when there is none.
int Divide_Vertex(TVexaBase& core, const tag_VERTEX_EDIT& ve, tag_DXF_DATA* c, int a, int b) {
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
    return -1;
  }
  tag_FVECTOR* kv = Get_Vertex(c->vertexs, k);
  const tag_FVECTOR* av = Get_Vertex(c->vertexs, a);
  const tag_FVECTOR* bv = Get_Vertex(c->vertexs, b);
  if (!kv || !av || !bv) return -1;
  if (ve.divideMode == 0) {
    kv->x = (av->x + bv->x) * 0.5, kv->y = (av->y + bv->y) * 0.5, kv->z = (av->z + bv->z) * 0.5;
  } else if (ve.divideMode == 1) {
    kv->x = ve.dividePoint[0], kv->y = ve.dividePoint[1], kv->z = ve.dividePoint[2];
  }
  return k;
}

// The edge as a to k, and the edge from k to b (found or made): its index,
// or -1 (the failure forgotten) when it finds no room.
int Split_Picked_Edge(TVexaBase& core, tag_DXF_DATA* c, int edge, int a, int b, int k, int mode) {
  int half = Find_Joining_Edge(c, k, b);
  if (half < 0) {
    half = c->edgeCount;
    if (!core.Storage().Insert_Edge(c, half, kEdgeGrow)) {
      core.errorCount = 0;
      return -1;
    }
    *Get_Edge(c->edges, half) = tag_EDGE{};
  }
  Get_Edge(c->edges, edge)->endVertex = k;
  Get_Edge(c->edges, edge)->startVertex = a;
  tag_EDGE* second = Get_Edge(c->edges, half);
  second->startVertex = k, second->endVertex = b;
  if (mode != 0) second->mark = 1;
  return half;
}

// The faces on an edge from a to b divided at vertex k, each into itself
// (a side) and a new face (b side), with their winding, texture
// coordinates and corner normals kept.
struct Face_Divide {
  TVexaBase& core;
  tag_DXF_DATA* c;
  int edge, a, b, k, half, mode;

  // Face i divided when it lies on the edge; false when the new face found
  // no room for its values (the failure counted): no face is divided further.
  bool Face(int i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    if (!f || !Face_Uses_Edge(f, edge)) return true;
    const int ca = Corner_Of(f, a), cb = Corner_Of(f, b);
    if (ca < 0 || cb < 0) return true;
    const int o = f->verts[3 - ca - cb];
    const int aToO = Find_Joining_Edge(c, a, o), oToB = Find_Joining_Edge(c, o, b);
    if (aToO < 0 || oToB < 0) return true;
    if (c->edgeCount >= c->edgeSize || c->faceCount >= c->faceSize) return true;
    // The new face's values start clear; without room for them no face is
    // divided further (the failure is reported).
    if (Has_Face_Extras(c->faces) && !Face_Extra_Put(c->faces, c->faceCount, {})) {
      ++core.errorCount;
      return false;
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
    // The face's corners and values before it is divided.
    const Corner_Values was(c, f, i, ca, cb, k);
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
    if (mode != 0) f->divideMark = g->divideMark = 1;
    for (tag_CONNECT* h : {f, g}) Turn_And_Fill(h, h == f ? i : fresh, f, was);
    return true;
  }

  // What a face had before it was divided: its normal, corners and corner
  // values, and the values it holds at the dividing vertex, the place of
  // the divided side nearest it.
  struct Corner_Values {
    Corner_Values(tag_DXF_DATA* c, const tag_CONNECT* f, int i, int ca, int cb, int k)
        : N(Face_Normal(c, f)), values(Face_Extra(c->faces, i)) {
      for (int j = 0; j < 3; ++j) vertsOf[j] = f->verts[j];
      const tag_FVECTOR *a = Get_Vertex(c->vertexs, f->verts[ca]), *b = Get_Vertex(c->vertexs, f->verts[cb]),
                        *p = Get_Vertex(c->vertexs, k);
      double along[2] = {1, 0};
      if (a && b && p) {
        const double pa[3] = {a->x, a->y, a->z}, pb[3] = {b->x, b->y, b->z}, pp[3] = {p->x, p->y, p->z};
        Side_Weights(pa, pb, pp, along);
      }
      w[ca] = along[0], w[cb] = along[1];
    }
    const tag_DVECTOR N;
    const tag_FACE_EXTRA values;
    double w[3] = {};
    int vertsOf[3];
  };

  // One of the two faces (record `index`) turned to face as the face did,
  // its corners given the values of the corner at their vertex and the new
  // corner what the face held at its place; the flags are the a side's, f.
  void Turn_And_Fill(tag_CONNECT* h, int index, const tag_CONNECT* f, const Corner_Values& was) {
    const tag_DVECTOR n = Face_Normal(c, h);
    if (TGeometryPart::Angle_Between_DVectors(&n, &was.N) > 90.0)
      core.Meshops().Reverse_Triangle(h, c, kReverseTurn, kLeaveEdgeDirections);
    h->uvFlag = f->uvFlag;
    h->vColorFlag = f->vColorFlag;
    if (!Has_Face_Extras(c->faces)) return;
    tag_FACE_EXTRA x{};
    for (int j = 0; j < 3; ++j) {
      double own[3] = {0, 0, 0};
      for (int q = 0; q < 3; ++q)
        if (was.vertsOf[q] == h->verts[j]) own[q] = 1;
      const bool old = own[0] + own[1] + own[2] > 0;
      Blend_Corner(was.values, old ? own : was.w, &x, j);
    }
    if (!Face_Extra_Put(c->faces, index, x)) ++core.errorCount;
  }
};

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
  const int count = Faces_On_Edge(c, edge);
  if (count == 0 || !Room_To_Divide(core, c, count)) return;
  const int k = Divide_Vertex(core, ve, c, a, b);
  if (k < 0) return;
  if (ve.divideMode != 2) Keep_Undo_Vertex(c, k);
  const int half = Split_Picked_Edge(core, c, edge, a, b, k, ve.divideMode);
  if (half < 0) return;
  Face_Divide divide{core, c, edge, a, b, k, half, ve.divideMode};
  const int faceCount = c->faceCount;
  for (int i = 0; i < faceCount; ++i)
    if (!divide.Face(i)) break;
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
