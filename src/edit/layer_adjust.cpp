// Moving, turning and scaling whole layers about their pivots. Each layer
// keeps its move, angles and factors; the preview shows the layers through
// their joint matrices, and accepting bakes them into the vertices. A layer
// follows its ancestors in the work area's layer tree, which every work area
// has whether or not its window is open.
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "app/dialogs_part.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "edit/vertex_tools.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "render/render_part.h"
#include "view/view_part.h"

namespace {

using LayerParents = std::unordered_map<const tag_DXF_LAYER*, const tag_DXF_LAYER*>;

double Adjust_Snap(double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; }

// A factor of 0 (or one that is no number) would flatten the layer for good
// when baked; it leaves that axis as it is.
double Adjust_Factor(const tag_DXF_LAYER* l, int k) {
  const double f = l->layerScale[k];
  return std::isfinite(f) && std::fabs(f) >= 1e-9 ? f : 1.0;
}

bool Adjust_Scales(const tag_DXF_LAYER* l) {
  for (int k = 0; k < 3; ++k)
    if (Adjust_Factor(l, k) != 1.0) return true;
  return false;
}

void Adjust_Identity(double m[4][4]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}


// Each layer's parent layer as the tree holds it (group nodes carry none).
LayerParents Adjust_Parents(TLayerTree* t) {
  LayerParents parents;
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
    if (n->data) parents[n->data] = n->parent ? n->parent->data : nullptr;
  return parents;
}

// J = L(root) · ... · L(parent) · L(layer): the layer's own turn first, then
// each ancestor's, so a child turns with its parent about the parent's pivot.
void Adjust_Joint(const LayerParents& parents, tag_DXF_LAYER* l, double out[4][4]) {
  double j[4][4], t[4][4];
  std::memcpy(j, l->layerMatrix, sizeof j);
  int depth = 0;
  for (auto it = parents.find(l); it != parents.end() && it->second && depth < 100000; ++depth) {
    const tag_DXF_LAYER* p = it->second;
    TGeometryPart::Matrix_Multiply(t, p->layerMatrix, j);
    std::memcpy(j, t, sizeof j);
    it = parents.find(p);
  }
  std::memcpy(out, j, sizeof j);
}

void Adjust_Apply(const double m[4][4], double p[3]) {
  double out[3];
  for (int r = 0; r < 3; ++r) out[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
  for (int r = 0; r < 3; ++r) p[r] = Adjust_Snap(out[r]);
}

}  // namespace

void Adjust_Reset_Layer(tag_DXF_LAYER* l) {
  Adjust_Identity(l->layerMatrix);
  Adjust_Identity(l->jointMatrix);
  for (int k = 0; k < 3; ++k) l->adjustOffset[k] = 0.0, l->layerScale[k] = 1.0, l->adjustRotate[k] = 0.0;
}

TLayerTree* TEditPart::Adjust_Layers_Tree() {
  tag_OBJECT_DATA* m = core.currentModel;
  TLayerTree* t = core.Layers().LayersTree();
  if (!t || !m->firstLayer) return nullptr;
  // A work area whose tree was never filled takes the layers' own parents.
  if (!t->GetFirstNode()) core.Layers().LayerTreeDlg_Transfer_To_LayersTree();
  return t->GetFirstNode() ? t : nullptr;
}

void TEditPart::Adjust_Layers_Okay(int apply) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer || !m->firstDXF) return;
  TLayerTree* t = Adjust_Layers_Tree();
  if (!t) return;
  const LayerParents parents = Adjust_Parents(t);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    const double* p = l->position;
    double c[3] = {0, 0, 0};
    auto it = parents.find(l);
    if (it != parents.end() && it->second) {
      const tag_DXF_LAYER* P = it->second;
      for (int k = 0; k < 3; ++k) c[k] = (p[k] - P->position[k]) * Adjust_Factor(P, k) + P->position[k] - p[k];
    }
    double step[4][4], t1[4][4], acc[4][4];
    core.Geometry().Init_Set_Matrix_Translate(acc, -p[0], -p[1], -p[2]);
    auto onto = [&](const double s[4][4]) {
      core.Geometry().Matrix_Multiply(t1, s, acc);
      std::memcpy(acc, t1, sizeof acc);
    };
    // Angles are stored with the opposite sign of those shown.
    core.Geometry().Init_Set_Matrix_Rotate_Z(step, -l->adjustRotate[2], kRotateStandard);
    onto(step);
    core.Geometry().Init_Set_Matrix_Rotate_X(step, -l->adjustRotate[0], kRotateStandard);
    onto(step);
    core.Geometry().Init_Set_Matrix_Rotate_Y(step, -l->adjustRotate[1], kRotateStandard);
    onto(step);
    core.Geometry().Init_Set_Matrix_Translate(step, p[0], p[1], p[2]);
    onto(step);
    core.Geometry().Init_Set_Matrix_Translate(step, l->adjustOffset[0], l->adjustOffset[1], l->adjustOffset[2]);
    onto(step);
    core.Geometry().Init_Set_Matrix_Translate(step, c[0], c[1], c[2]);
    onto(step);
    std::memcpy(l->layerMatrix, acc, sizeof acc);
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) Adjust_Joint(parents, l, l->jointMatrix);
  if (apply) UseJointMatrixToChangeVerts(1);
}

void TEditPart::UseJointMatrixToChangeVerts(int scaleFirst) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer || !m->firstDXF) return;
  m->displayListsDirty = 1;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    tag_DXF_LAYER* l = c->layer;
    if (!l || !c->vertexs) continue;
    const double(*j)[4] = l->jointMatrix;
    const bool scale = scaleFirst && Adjust_Scales(l);
    const double f[3] = {Adjust_Factor(l, 0), Adjust_Factor(l, 1), Adjust_Factor(l, 2)};
    const double* piv = l->position;
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      if (!v) continue;
      double p[3] = {v->x, v->y, v->z};
      if (scale)
        for (int k = 0; k < 3; ++k) p[k] = (p[k] - piv[k]) * f[k] + piv[k];
      Adjust_Apply(j, p);
      v->x = p[0], v->y = p[1], v->z = p[2];
    }
    // The faces take their normals (and, mirrored, their turn) along.
    double a[3][3];
    bool moved = false;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) {
        a[r][k] = j[r][k] * (scale ? f[k] : 1.0);
        moved |= a[r][k] != (r == k ? 1.0 : 0.0);
      }
    if (moved) Turn_Face_Normals(c, a);
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) Adjust_Apply(l->jointMatrix, l->position);
  core.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
}

bool TEditPart::Adjust_Layers_Guard() {
  const tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& a = core.AreaUi();
  return m->firstDXF && m->toolMode >= kToolAdjustLayers && m->toolMode <= kToolAdjustScale && !m->demActive &&
         !a.alignMode && m->triangleToolMode == kTriangleToolNone && !core.ToolCommands().keyboardExtrude &&
         !a.polygonReduceActive;
}

void TEditPart::Adjust_Layers_Step(TCmd row, int step) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.Commands().Cm_Gate(row) && Adjust_Layers_Guard()) {
    if (m->toolMode == step) {
      m->toolMode = kToolAdjustLayers;
      core.Dialogs().LayerEditDlg_ClearEditComboBoxes();
    } else {
      m->toolMode = step;
      core.Dialogs().LayerEditDlg_ShowEditAdjustLayerValues();
    }
    core.lightsDirty = 1;
    core.View().Draw_Mesh();
  }
  core.Dialogs().Open_Special_Page(1);
  core.MainForm_UpdateMenuItems();
}
