// The fast preview of a camera drag: an eye-space proxy of the model (a box
// per layer and one for the object), three unit arrows and the axis glyph,
// turned by each drag step; the arrows give the camera's angles back.
#include <algorithm>

#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "render/render_part.h"
#include "view/glyph.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {

constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

void SetSource(tag_SVECTOR& s, double x, double y, double z) {
  s = {};
  s.x = x, s.y = y, s.z = z;
}

// Carries an eye-space point forward by the current view matrix.
void Reproject(TVexaBase* v, tag_SVECTOR& s) {
  s.x = s.tx, s.y = s.ty, s.z = s.tz;
  v->Geometry().Matrix_SPoint_Multiply(&s, v->Geometry().viewMatrix);
}

}  // namespace

void TViewBase::Init_FastProjections() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready()) return;
  const bool adjust = AdjustMode();
  tag_DXF_LAYER* layers = m->toolMode == kToolBevels ? m->bevelLayers : m->firstLayer;
  if (m->demActive) {
    if (tag_DXF_LAYER* l = m->firstLayer) {
      const double* lo = m->modelMin;
      const double* hi = m->modelMax;
      const double corners[8][3] = {{lo[0], hi[1], lo[2]}, {lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]},
                                    {hi[0], hi[1], lo[2]}, {lo[0], hi[1], hi[2]}, {lo[0], lo[1], hi[2]},
                                    {hi[0], lo[1], hi[2]}, {hi[0], hi[1], hi[2]}};
      for (int i = 0; i < 8; ++i) SetSource(l->fastBox[i], corners[i][0], corners[i][1], corners[i][2]);
    }
  } else {
    for (tag_DXF_LAYER* l = layers; l; l = l->next) {
      if (m->toolMode == kToolBevels) v->Geometry().SetLayerBoundingBox(l, m->drawDXF);
      for (int i = 0; i < 8; ++i) {
        tag_FVECTOR corner = l->boxCorners[i];
        if (adjust) Adjust_Vertex_For_Scale(&corner, l);
        tag_SVECTOR& s = l->fastBox[i];
        SetSource(s, corner.x, corner.y, corner.z);
        if (m->avMode != kAvNone || adjust) {
          // The corner in world space as the layer is posed or adjusted.
          v->Geometry().Matrix_SPoint_Multiply(&s, l->jointMatrix);
          SetSource(s, s.tx, s.ty, s.tz);
        }
      }
    }
    if (adjust) {
      double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
      bool started = false;
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        for (const tag_SVECTOR& s : l->fastBox) {
          const double q[3] = {s.x, s.y, s.z};
          for (int k = 0; k < 3; ++k) {
            if (!started || q[k] < lo[k]) lo[k] = q[k];
            if (!started || q[k] > hi[k]) hi[k] = q[k];
          }
          started = true;
        }
      for (int i = 0; i < 8; ++i) {
        tag_FVECTOR& c = m->adjustedBoxCorners[i];
        c.x = (i == 1 || i == 2 || i == 5 || i == 6) ? hi[0] : lo[0];
        c.y = (i == 2 || i == 3 || i == 6 || i == 7) ? hi[1] : lo[1];
        c.z = i >= 4 ? hi[2] : lo[2];
      }
    }
    const tag_FVECTOR* box = adjust ? m->adjustedBoxCorners : m->modelCorners;
    for (int i = 0; i < 8; ++i) SetSource(m->objectFastBox[i], box[i].x, box[i].y, box[i].z);
  }
  Init_FastArrows();
  for (tag_DXF_LAYER* l = layers; l; l = l->next)
    for (tag_SVECTOR& s : l->fastBox) v->Geometry().Matrix_SPoint_Multiply(&s, v->Geometry().viewMatrix);
  for (tag_SVECTOR& s : m->objectFastBox) v->Geometry().Matrix_SPoint_Multiply(&s, v->Geometry().viewMatrix);
  if (m->avMode != kAvNone || adjust) v->Geometry().Matrix_Calculate(kCameraView);
}

void TViewBase::Init_FastArrows() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  const tag_VIEW_CAMERA* c = m->currentCamera;
  if (!Ready() || !c) return;
  v->Geometry().fastCameraDistance = c->cameraDistance;
  {
    const auto unposed = Switch_For(m->avMode, kAvNone);
    v->Geometry().Matrix_Calculate(kCameraView);
  }
  const double* p = c->viewPoint;
  for (int i = 0; i < 3; ++i) {
    SetSource(fastArrows[i], p[0] + (i == 0), p[1] + (i == 1), p[2] + (i == 2));
    v->Geometry().Matrix_SPoint_Multiply(&fastArrows[i], v->Geometry().viewMatrix);
  }
  const double f = Get_fastArrow_Factor();
  const double* e = v->View().objectAxesExtension;
  for (int i = 0; i < 34; ++i) {
    const double ext[3] = {i < 10 ? e[0] : 0.0, i >= 10 && i < 22 ? e[1] : 0.0, i >= 22 ? e[2] : 0.0};
    double q[3];
    for (int k = 0; k < 3; ++k) {
      const double g = kDefaultArrows[i][k];
      q[k] = (g + (g > 0 ? ext[k] : 0.0)) * f + p[k];
    }
    tag_SVECTOR& s = v->View().objectAxesPoints[i];
    SetSource(s, q[0], q[1], q[2]);
    v->Geometry().Matrix_SPoint_Multiply(&s, v->Geometry().viewMatrix);
  }
}

void TViewBase::Rotate_FastArrows() {
  TVexaBase* v = core;
  if (!Ready()) return;
  v->Geometry().Matrix_Calculate(kAxisArrowsView);
  for (tag_SVECTOR& s : v->View().objectAxesPoints) Reproject(v, s);
  for (tag_SVECTOR& s : fastArrows) Reproject(v, s);
}

void TViewBase::Draw_FastPolygons() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  if (!Ready()) return;
  int bits = m->openGLViewShown ? 0 : m->demActive ? 1 : v->set.view.rotationDisplay;
  if (!m->openGLViewShown && !(bits & 7)) bits = 1;
  Rotate_FastArrows();
  tag_DXF_LAYER* layers = m->toolMode == kToolBevels ? m->bevelLayers : m->firstLayer;
  if (!m->openGLViewShown) {
    for (tag_DXF_LAYER* l = layers; l; l = l->next)
      for (tag_SVECTOR& s : l->fastBox) Reproject(v, s);
    Clear_backTBM();
    if (bits & 1)
      for (tag_DXF_LAYER* l = layers; l; l = l->next) {
        if (!l->display) continue;
        currentPen = l->origLD.colorNumber;
        for (const auto& e : kBoxEdges) Draw_FastLine(&l->fastBox[e[0]], &l->fastBox[e[1]]);
      }
    if (v->set.view.showObjectBox && m->toolMode >= kToolNone && m->toolMode <= kToolAdjustScale && !m->joinMode &&
        !m->pickTool && !v->AreaUi(m).alignMode && !m->triangleToolMode && !m->avMode) {
      for (tag_SVECTOR& s : m->objectFastBox) Reproject(v, s);
      currentPen = v->drawPens[penObjectBBox];
      for (const auto& e : kBoxEdges) Draw_FastLine(&m->objectFastBox[e[0]], &m->objectFastBox[e[1]]);
    }
    currentPen = 1;
    if (v->set.view.showDragAxes)
      for (int i = 0; i < 34; i += 2) Draw_FastLine(&v->View().objectAxesPoints[i], &v->View().objectAxesPoints[i + 1]);
  }
  v->View().Get_Rotations_From_Fast();
  v->Geometry().Matrix_Calculate(kCameraView);
  if (m->openGLViewShown) {
    v->Render().MainForm_OGL_RenderScene();
    return;
  }
  if (bits & 6) {
    if (v->set.view.hiddenWireframe) Calculate_Surface_Maximums();
    const bool adjust = AdjustMode();
    for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next) {
      if (!c->layer || !c->layer->display || !c->vertexs) continue;
      m->drawnChunk = c;
      const double (*mat)[4] = ChunkMatrix(c);
      if (m->layerAdjustMode)
        currentPen = c->layer == m->editLayer   ? v->drawPens[penTarget]
                     : c->layer == m->moveLayer ? v->drawPens[penMove]
                                                : v->drawPens[penOthers];
      else
        currentPen = c->layer->origLD.colorNumber;
      auto copyOf = [&](const tag_FVECTOR* p, tag_FVECTOR& out) {
        out = *p;
        if (adjust) Adjust_Vertex_For_Scale(&out, c->layer);
        return &out;
      };
      if ((bits & 4) && c->edges) {
        for (int i = 0; i < c->edgeCount; ++i) {
          tag_EDGE* e = Get_Edge(c->edges, i);
          if (!e || (v->set.view.hiddenWireframe && !e->visible)) continue;
          tag_FVECTOR* a = Get_Vertex(c->vertexs, e->startVertex);
          tag_FVECTOR* b = Get_Vertex(c->vertexs, e->endVertex);
          if (!a || !b) continue;
          tag_FVECTOR ca, cb;
          Draw_CheckLine(copyOf(a, ca), copyOf(b, cb), mat);
        }
      }
      if ((bits & 2) || ((bits & 4) && !c->edges)) {
        if (bits & 2) currentPen = 7;
        for (int i = 0; i < c->vertexCount; ++i) {
          tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
          if (!p) continue;
          tag_FVECTOR cp;
          tag_SVECTOR s{};
          v->Geometry().Matrix_Point_Multiply(copyOf(p, cp), &s, mat);
          if (s.ty > 0 && s.sx > v->View().viewLeft && s.sx < v->View().viewRight && s.sy > v->View().viewTop &&
              s.sy < v->View().viewBottom)
            if (uint8_t* row = Row(s.sy); row && s.sx < backWidth) row[s.sx] = uint8_t(currentPen);
        }
      }
    }
  }
  if (v->set.view.viewAxes) Soft_Draw_View_Axes();
  Blit_back2main();
  v->View().MainForm_SoftImage_Update();
}

void TViewPart::Get_Rotations_From_Fast() {
  tag_VIEW_CAMERA* c = core.currentModel->currentCamera;
  if (!c || !viewbase) return;
  tag_SVECTOR axis[3];
  for (int i = 0; i < 3; ++i) {
    const tag_SVECTOR& a = viewbase->fastArrows[i];
    axis[i] = {};
    axis[i].x = a.tx, axis[i].y = a.ty - core.Geometry().fastCameraDistance, axis[i].z = a.tz;
  }
  double x = 0, y = 0, z = 0;
  Calculate_Axis_Rotations(&axis[0], &axis[1], &axis[2], &x, &y, &z, 0);
  c->baseRotateX = c->rotateX = x;
  c->baseRotateY = c->rotateY = y;
  c->baseRotateZ = c->rotateZ = z;
  core.Display_Camera_Settings();
}
