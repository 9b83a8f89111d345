// What the view does when the core opens it, for test drivers that draw
// before the view controller is in the tree: "Open_Viewer" marks the view
// open and counts the shown layers, "View_3D" fits the camera around the
// model (once the view lands, the core does both itself and these events
// no longer come).
#pragma once

#include <cmath>
#include <cstring>

#include "app/vexabase.h"

inline void Open_View_For_Tests(TVexaBase& core) {
  tag_OBJECT_DATA* m = core.currentModel;
  m->viewOpen = 1;
  if (!m->drawDXF) m->drawDXF = m->firstDXF;
  core.Count_displayLayers();
}

// Looks at the model's box from the front (the model's -y side), far
// enough for a 30-degree field of view to take in its bounding sphere.
inline void Fit_Camera_For_Tests(TVexaBase& core) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_VIEW_CAMERA* cam = m->currentCamera;
  if (!cam) return;
  double radius = 0;
  for (int k = 0; k < 3; ++k) {
    const double half = 0.5 * (m->modelMax[k] - m->modelMin[k]);
    radius += half * half;
  }
  radius = std::sqrt(radius);
  if (!(radius > 0)) radius = 1;
  for (int k = 0; k < 3; ++k) cam->pivotPoint[k] = cam->viewPoint[k] = m->modelCentre[k];
  cam->homeDistance = cam->cameraDistance = radius / std::sin(15.0 * M_PI / 180.0);
  if (cam->fieldOfView <= 0) cam->fieldOfView = 30;
}

inline bool Answer_View_Event(TVexaBase* core, const char* what) {
  if (!core || !core->currentModel) return false;
  if (std::strcmp(what, "Open_Viewer") == 0) {
    Open_View_For_Tests(*core);
    return true;
  }
  if (std::strcmp(what, "View_3D") == 0) {
    Fit_Camera_For_Tests(*core);
    return true;
  }
  if (std::strcmp(what, "Close_Viewer") == 0) {
    core->currentModel->viewOpen = 0;
    return true;
  }
  return false;
}
