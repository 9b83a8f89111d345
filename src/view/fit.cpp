// The camera fit: puts the camera so that the whole model is in view, unless
// the work area asked to keep the camera (viewSetupState).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/storage_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {
enum FitMode { kKeepAll, kRefitDistance, kFullFit };

// The distance at which the whole model is in view with a small margin:
// its bounding sphere (around the box's centre, widened by how far the
// pivot lies from it, and by 5 percent) inside the narrowest half-angle of
// the view, and never nearer than the usual half extent over tan 12 degrees. The OpenGL view's field of view is
// vertical; a picture taller than wide (a thumbnail, say) narrows it
// sideways, so the width counts as at most the height. The software view
// scales both axes by the view's width.
double Fit_Distance(const TVexaBase& v, const tag_OBJECT_DATA* m, const tag_VIEW_CAMERA* cam) {
  double extent = 0, diagonal = 0, offset = 0;
  for (int k = 0; k < 3; ++k) {
    const double e = m->modelMax[k] - m->modelMin[k];
    extent = std::max(extent, e);
    diagonal += e * e;
    const double d = cam->pivotPoint[k] - 0.5 * (m->modelMax[k] + m->modelMin[k]);
    offset += d * d;
  }
  const double usual = 0.5 * extent / std::tan(12.0 * std::numbers::pi / 180.0);
  const double radius = 1.05 * (0.5 * std::sqrt(diagonal) + std::sqrt(offset));
  const double w = std::max(1, v.View().viewAreaWidth), h = std::max(1, v.View().viewAreaHeight);
  double half;
  if (m->openGLViewShown) {
    const double fov = std::clamp(cam->fieldOfView, 0.1, 179.0);
    half = std::atan(std::tan(0.5 * fov * std::numbers::pi / 180.0) * std::min(1.0, w / h));
  } else {
    half = std::atan(0.5 * std::min(1.0, h / w));
  }
  return std::max(usual, radius / std::sin(half));
}
}  // namespace

void TViewBase::View_3D() {
  TVexaBase* v = core;
  tag_OBJECT_DATA* m = Area();
  tag_VIEW_CAMERA* cam = m->currentCamera;
  if (!cam || !m->firstDXF) return;
  FitMode mode = kFullFit;
  if (m->viewSetupState != 0) {
    mode = m->viewSetupState == 1 ? kKeepAll : m->viewSetupState == 2 ? kRefitDistance : kFullFit;
    m->viewSetupState = 0;
    m->viewOpen = 0;
  }
  if (m->viewOpen || m->importState) return;
  v->errorCount = 0;
  v->viewAbort = 0;
  const double zExtent = m->modelMax[2] - m->modelMin[2];

  if (m->toolMode == kToolNone) {
    if (mode == kFullFit) v->Geometry().Set_objPivotPoint_To_objCenterPoint();
    // A view kept or refitted (a switch of work area, the model moved or
    // scaled) keeps a roaming camera as it was left: deriving its walking
    // again would undo its turn and its field of view.
    const bool roamingKept = mode != kFullFit && cam->cameraType != kCameraMain;
    if (!roamingKept) v->Geometry().Set_viewpoint();
    if (mode != kKeepAll && !roamingKept) {
      if (mode == kFullFit) {
        cam->fieldOfView = cam->cameraType == kCameraRoaming ? v->set.view.roamingFieldOfView : 30.0;
        cam->rotateSpeed = 1.0;
      }
      cam->homeDistance = cam->cameraDistance = Fit_Distance(*v, m, cam);
      if (mode == kFullFit) cam->rotateX = cam->rotateY = cam->rotateZ = 0.0;
      v->Display_Camera_Settings();
    }
  }
  // Flat work, and text however deep it is built, is seen face on.
  if (mode == kFullFit && (zExtent == 0.0 || v->afterTextRead)) cam->rotateX = 90.0;
  if (m->demActive) cam->rotateX = 25.0;
  // An extrusion whose outlines are held is shown tilted, its depth in view.
  if (mode == kFullFit && m->OutlinesHeld && zExtent != 0.0) cam->rotateX = 60.0;
  if (m->demActive && v->demPickedStep == 0) v->demPickedStep = 10;

  v->Storage().Alloc_joinDXF();
  if (v->errorCount == 0) {
    m->viewOpen = 1;
    Calculate_Projections();
    // The painter's order only serves a picture to paint: a run without a
    // view area (converter, benchmark) would spend a pass over every face.
    if (backTBM) Calculate_Surface_Maximums();
  }
  if (v->errorCount == 0) Init_FastProjections();
  if (v->errorCount == 0 && m->viewOpen) {
    m->viewSetupState = 1;
    v->Layers().Count_displayLayers();
    if (m->demActive) {
      if (!keepDemBitmaps) Fill_DEM_2D_Bitmap();
      v->View().Draw_DEM();
    } else if (v->AreaUi(m).alignMode || m->triangleToolMode) {
      v->View().Render_View();
    } else {
      v->View().Draw_Mesh();
    }
    if (m->demActive) v->View().MainForm_Show_demScrollbars();
  }
  v->Display_Camera_Settings();
}
