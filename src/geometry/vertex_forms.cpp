// The core object's vertex forms of the vector math, its view-matrix
// routines over the current work area, and the plane tests over its
// division record.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/vexabase.h"
#include "geometry/geometry_helpers.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// Adapts the core object's vertices, camera and division record to the shared geometry routines.
// Vertex calls turn their arguments into plain points and hand them on. The view routines take the
// camera, scale and tool state from the current model, build the matrices from them and derive how
// many model units one pixel spans. The pivot choice sets the viewpoint that the forward and
// reverse matrices read, so they have to be calculated again after it changes. The plane tests
// pass the model's division record straight through.
tag_POYNT P(const tag_FVECTOR* v) { return {v->x, v->y, v->z}; }

}  // namespace

// ---- vertices ------------------------------------------------------------------------

tag_DVECTOR TGeometryPart::Get_DNormal(const tag_FVECTOR* A, const tag_FVECTOR* B, const tag_FVECTOR* C) {
  // Null corners get the same fallback direction as in Calculate_DNormal.
  if (!A || !B || !C) return {0.0, -1.0, 0.0};
  return vexa_geom::Triangle_Normal(P(A), P(B), P(C));
}

double TGeometryPart::Get_Triangle_Area(const tag_FVECTOR* A, const tag_FVECTOR* B, const tag_FVECTOR* C) {
  if (!A || !B || !C) return 0.0;
  return vexa_geom::Triangle_Area(P(A), P(B), P(C));
}

int TGeometryPart::Is_Quad_Convex(const tag_FVECTOR* A, const tag_FVECTOR* B, const tag_FVECTOR* C,
                              const tag_FVECTOR* D) {
  if (!A || !B || !C || !D) return 0;
  return vexa_geom::Quad_Convex(P(A), P(B), P(C), P(D));
}

// Position and texture coordinates are handled separately because the first are doubles and the
// second floats. Each bad component becomes zero on its own and the others keep their values.
void TGeometryPart::Check_FVector_For_NAN(tag_FVECTOR* v) {
  if (!v) return;
  Check_Double1_For_NAN(&v->x);
  Check_Double1_For_NAN(&v->y);
  Check_Double1_For_NAN(&v->z);
  Check_Float1_For_NAN(&v->u);
  Check_Float1_For_NAN(&v->v);
}

int TGeometryPart::Are_Verts_In_Same_Plane(int n, tag_FVECTORS* verts, int first, double tolerance,
                                       tag_PLANE_EQ* out) {
  if (!verts) {
    // The shared test clears out itself, but it is not reached without a vertex list, so the
    // result is cleared here to match.
    if (out) *out = {0.0, 0.0, 0.0, 0.0};
    return 0;
  }
  return vexa_geom::Points_In_Same_Plane(
      n,
      [this, verts, first](int i, tag_POYNT* p) {
        // Index i counts from first, so the run tested is first to first + n - 1. A vertex that
        // cannot be found makes the whole test answer 0.
        tag_FVECTOR* v = Get_Vertex(verts, first + i);
        if (!v) return false;
        *p = P(v);
        return true;
      },
      tolerance, out);
}

// ---- the view ------------------------------------------------------------------------

void TGeometryPart::Matrix_Point_Multiply(const tag_FVECTOR* v, tag_SVECTOR* s, const double m[4][4]) {
  tag_OBJECT_DATA* w = core.currentModel;
  // Without an open view s is left untouched, so a caller that reads it afterwards should
  // initialise it, as Matrix_Calculate does.
  if (!v || !s || !w || !w->viewOpen) return;
  s->x = v->x;
  s->y = v->y;
  s->z = v->z;
  Transform_SVector(s, m);
  const tag_VIEW_SCALE* vs = w->currentViewScale;
  // Without a camera or scale record the projection is given zeros instead of being skipped.
  double d = w->currentCamera ? w->currentCamera->cameraDistance : 0.0;
  Project_SVector(s, 0, w->parallelView, d, vs ? vs->scaleX : 0.0, vs ? vs->scaleY : 0.0);
}

// Works like Matrix_Point_Multiply, except that s must already hold the point's x, y and z, and
// Project_SVector is called with 1 instead of 0.
void TGeometryPart::Matrix_SPoint_Multiply(tag_SVECTOR* s, const double m[4][4]) {
  tag_OBJECT_DATA* w = core.currentModel;
  if (!s || !w || !w->viewOpen) return;
  Transform_SVector(s, m);
  const tag_VIEW_SCALE* vs = w->currentViewScale;
  double d = w->currentCamera ? w->currentCamera->cameraDistance : 0.0;
  Project_SVector(s, 1, w->parallelView, d, vs ? vs->scaleX : 0.0, vs ? vs->scaleY : 0.0);
}

void TGeometryPart::Matrix_Calculate(int mode) {
  tag_OBJECT_DATA* w = core.currentModel;
  if (!w || !w->viewOpen || !w->currentCamera || !w->firstDXF) return;
  // Turning a group needs picked vertices; without them the matrices stay as they were.
  if (mode == kGroupRotationView && !w->verticesPicked) return;
  tag_VIEW_CAMERA* cam = w->currentCamera;
  tag_VIEW_SCALE* vs = w->currentViewScale;
  if (vs) {
    vs->aspect = 1.0;
    // The aspect is fixed at 1, so both scales equal the view width and a unit covers the same
    // number of pixels in x and y.
    vs->scaleX = viewWidth;
    vs->scaleY = viewWidth * vs->aspect;
  }
  // t1 and t2 are the shifts handed to the chain with the angles. t1 has no starting value, so
  // each branch below must fill all three entries.
  double t1[3], t2[3] = {0.0, cam->cameraDistance, 0.0};
  double angles[3] = {cam->rotateX, cam->rotateY, cam->rotateZ};
  if (mode == kGroupRotationView) {
    for (int i = 0; i < 3; ++i) {
      // The two shifts are the rotation centre and its negative, so they cancel when the angles
      // are zero.
      t1[i] = -w->groupRotateCentre[i];
      t2[i] = w->groupRotateCentre[i];
      angles[i] = w->groupRotateAngles[i];
    }
  } else if (mode == kAxisArrowsView) {
    t1[0] = t1[2] = 0.0;
    // Uses the distance saved by the previous call and only then stores the current one, so the
    // order of these two lines matters. With 50 saved and a camera distance of 80, this call
    // shifts by -50 and the next by -80.
    t1[1] = -fastCameraDistance;
    fastCameraDistance = cam->cameraDistance;
  } else {
    for (int i = 0; i < 3; ++i) t1[i] = -cam->viewPoint[i];
    if (w->avMode >= kAvFrame && vs)
      for (int i = 0; i < 3; ++i) t1[i] += vs->stageLocation[i];
  }
  Build_View_Chain(mode, t1, angles, t2);
  // The pixel scale and the layer matrices belong to the main camera view, so the other modes
  // leave them alone.
  if (mode != kCameraView) return;

  // The drag scale is taken at the picked vertex's depth, so that in a
  // perspective view it keeps under the pointer, nearer or farther than
  // the pivot.
  double depth = cam->cameraDistance;
  if (!w->parallelView && w->pickState && w->pickedVertex) {
    tag_SVECTOR s{};
    // This needs the viewMatrix of the current camera, so it must come after Build_View_Chain.
    Matrix_Point_Multiply(w->pickedVertex, &s, viewMatrix);
    // A vertex at or behind the eye has no usable depth, so the camera distance is kept for it.
    if (s.ty > 1e-9) depth = s.ty;
  }
  // Avoids dividing by a scale near zero; the earlier units per pixel then stay. A depth of 500
  // with a scale of 1000 gives 0.5 units per pixel.
  if (vs && std::fabs(vs->scaleX) > 1e-6 && std::fabs(vs->scaleY) > 1e-6) {
    w->unitsPerPixelX = depth / vs->scaleX;
    w->unitsPerPixelY = depth / vs->scaleY;
  }
  // The OpenGL view draws through its own lens (the renderer's frustum: a
  // vertical field of view, or a box fieldOfView / 30 camera distances
  // across), not the software view's one pixel per unit at the view's width.
  if (w->openGLViewShown && core.View().viewAreaWidth > 0 && core.View().viewAreaHeight > 0) {
    const double fov = std::max(cam->fieldOfView, 0.1);
    // The perspective lens is vertical, so its span is divided by the height: depth 100 and a
    // field of 90 degrees see 200 units, or 0.5 per pixel at height 400. The parallel box is
    // measured across, so it is divided by the width: distance 100 and a field of 30 give 0.2 at
    // width 500.
    const double span = w->parallelView ? cam->cameraDistance * fov / 30.0 / core.View().viewAreaWidth
                                        : 2.0 * depth * std::tan(fov * M_PI / 360.0) / core.View().viewAreaHeight;
    // Replaces the values worked out above for the software view.
    w->unitsPerPixelX = w->unitsPerPixelY = span;
  }
  // The layer-adjusting tools and the avatars draw each layer through its own matrix.
  if (w->avMode != kAvNone || (w->toolMode >= kToolAdjustLayers && w->toolMode <= kToolAdjustScale))
    for (tag_DXF_LAYER* l = w->firstLayer; l; l = l->next) Matrix_Multiply(l->layerMatrix, viewMatrix, l->jointMatrix);
}

void TGeometryPart::Reverse_Matrix_Calculate() {
  tag_OBJECT_DATA* w = core.currentModel;
  if (!w || !w->viewOpen || !w->currentCamera) return;
  tag_VIEW_CAMERA* cam = w->currentCamera;
  // Sets the same scales as Matrix_Calculate, so that both directions work with one scale
  // whichever runs first.
  if (tag_VIEW_SCALE* vs = w->currentViewScale) {
    vs->aspect = 1.0;
    vs->scaleX = viewWidth;
    vs->scaleY = viewWidth * vs->aspect;
  }
  double angles[3] = {cam->rotateX, cam->rotateY, cam->rotateZ};
  Build_Reverse_View_Matrix(cam->viewPoint, cam->cameraDistance, angles);
}

void TGeometryPart::Calculate_Fast_Reverse_Matrix() {
  tag_OBJECT_DATA* w = core.currentModel;
  if (!w || !w->currentCamera) return;
  tag_VIEW_CAMERA* cam = w->currentCamera;
  double angles[3] = {cam->rotateX, cam->rotateY, cam->rotateZ};
  // The viewpoint is not passed, so this result depends only on the camera's distance and angles.
  Build_Fast_Reverse_View_Matrix(cam->cameraDistance, angles);
}

void TGeometryPart::Set_viewpoint() {
  tag_OBJECT_DATA* w = core.currentModel;
  if (!w || !w->currentCamera) return;
  tag_VIEW_CAMERA* cam = w->currentCamera;
  // A roaming camera derives its walking parameters (and viewpoint) again.
  if (cam->cameraType != kCameraMain) {
    core.View().Calculate_Roaming_Parameters(cam);
    return;
  }
  // The camera's own pivot is the default. Turning about the origin takes precedence over the
  // bevel tool, and it uses the object axes' origin when those are shown, otherwise the model's
  // centre.
  const double* from = cam->pivotPoint;
  static constexpr double kOrigin[3] = {0.0, 0.0, 0.0};
  if (rotateAboutOrigin)
    from = core.set.view.showObjectAxes ? objectAxesOrigin : w->modelCentre;
  else if (w->toolMode == kToolBevels)
    from = kOrigin;
  // The size is that of the whole viewPoint array, so each possible source must be at least as
  // long.
  std::memmove(cam->viewPoint, from, sizeof(cam->viewPoint));
}

// ---- plane tests over the division record ---------------------------------------------------

void TGeometryPart::Set_Min_Max_LW_Data(tag_LW_DATA* record) {
  // The caller must have a current model, because its division record is read without a test; the
  // four routines below need the same.
  vexa_lws::Set_Min_Max_LW_Data(core.currentModel->lws, record);
}

void TGeometryPart::Set_Min_Max_LW_Check_Edge() { vexa_lws::Set_Min_Max_LW_Check_Edge(core.currentModel->lws); }

int TGeometryPart::Check_Edge_Crossing(int recordCount, int* blocker) {
  // The core's error count is passed by address, so that errors counted during the test add to the
  // core's own total.
  return vexa_lws::Check_Edge_Crossing(core.currentModel->lws, recordCount, &core.errorCount, blocker);
}

int TGeometryPart::Check_Edge_In_Polygon(int pointCount) {
  return vexa_lws::Check_Edge_In_Polygon(core.currentModel->lws, pointCount);
}

int TGeometryPart::Check_No_Points_In_Face(int pointCount, int pointA, int pointB, int pointC) {
  return vexa_lws::Check_No_Points_In_Face(core.currentModel->lws, pointCount, pointA, pointB, pointC,
                                           &core.errorCount);
}
