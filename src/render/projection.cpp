// Window points from model points and back, and the camera pivot moves that
// work in window units.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "platform/gl/gl_surface.h"
#include "platform/rtl/lazylib.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "view/view_settings.h"

namespace {
// Message slots of the routines that need the context (once per run each).
enum { kMsgMatrixPoint, kMsgEye, kMsgPan, kMsgCenter, kMsgDolly, kMsgSameDepth };
// Indexed by the message slots above, so both lists must keep the same order.
const char* const kNoContext[] = {
    "No display context for matrix point multiply.", "No display context for get eye coordinates.",
    "No display context for pan camera reset pivot point.", "No display context for centering camera.",
    "No display context for camera dolly.", "No display context for get point at same depth."};
}  // namespace

namespace {
// GLU's window-point functions, loaded with the first point projected.
#define VEXA_GLU_FUNCTIONS(X) X(gluProject) X(gluUnProject)
// One function pointer for each name in the macro list; a function added there is both declared
// here and bound in Glu.
struct Glu_Functions {
  VEXA_GLU_FUNCTIONS(VEXA_LAZY_MEMBER)
};

// Null when the library cannot be had: no point is then projected.
const Glu_Functions* Glu() {
  return Lazy_Functions<Glu_Functions>(
      VEXA_GLU_LIBRARY, "Window points cannot be projected",
      [](TLazyLibrary& library, Glu_Functions& functions) { return true VEXA_GLU_FUNCTIONS(VEXA_LAZY_BIND); });
}
}  // namespace

// Returns 0 and leaves the outputs alone when one of them is null or the library is missing. The
// window y that comes back counts up from the bottom, as GLU has it.
int TVexaOGL::Do_Project(double x, double y, double z, const double* mv, const double* pr, const int* vp,
                         double* winX, double* winY, double* winZ) {
  if (!winX || !winY || !winZ) return 0;
  const Glu_Functions* glu = Glu();
  return glu ? glu->gluProject(x, y, z, mv, pr, vp, winX, winY, winZ) : 0;
}

// The inverse of Do_Project, with the same early refusals; it also returns 0 when the combined
// matrix cannot be inverted.
int TVexaOGL::Do_UnProject(double winX, double winY, double winZ, const double* mv, const double* pr, const int* vp,
                           double* x, double* y, double* z) {
  if (!x || !y || !z) return 0;
  const Glu_Functions* glu = Glu();
  return glu ? glu->gluUnProject(winX, winY, winZ, mv, pr, vp, x, y, z) : 0;
}

namespace {
// The common guard of the routines below: a context that can be made current.
bool ContextFor(TVexaOGL& r, int slot, bool quiet) {
  if (!r.glSurface || !r.contextReady) return false;
  if (r.glSurface->IsCurrent() || r.glSurface->MakeCurrent()) return true;
  // In quiet mode the slot is not marked, so the message can still appear once quiet mode is off.
  if (!r.contextMessagesShown[slot] && !quiet) {
    r.contextMessagesShown[slot] = 1;
    r.Show_OGL_Message(kNoContext[slot], "OpenGL Display");
  }
  return false;
}
}  // namespace

// Projects with the stored matrices as they stand; nothing here refreshes them.
void TVexaOGL::MatrixPointMultiply(tag_FVECTOR* vertex, tag_SVECTOR* sv) {
  if (!vertex || !sv || !ContextFor(*this, kMsgMatrixPoint, vexa_->quietMode)) return;
  sv->x = vertex->x, sv->y = vertex->y, sv->z = vertex->z;
  double wx = 0, wy = 0, wz = 0;
  // Model z is up and OpenGL y is up, so model (1, 2, 3) goes in as (1, 3, -2).
  if (!Do_Project(vertex->x, vertex->z, -vertex->y, modelviewMatrix, projectionMatrix, viewport, &wx, &wy, &wz))
    vexa_->errorCount = 0;
  // The window point is kept in model order: ty holds the depth and tz the height.
  sv->tx = wx, sv->ty = wz, sv->tz = wy;
  sv->sx = my_draw_double_to_int(wx);
  // Turns the height to count down from the top: in a viewport 600 high, 150 becomes 450.
  sv->sy = my_draw_double_to_int(viewport[3] - wy);
}

// Takes the point from x, y, z of the same record and overwrites tx, ty, tz, which
// MatrixPointMultiply also uses for its result.
void TVexaOGL::GetEyeCoordinates(tag_SVECTOR* sv) {
  if (!sv || !ContextFor(*this, kMsgEye, vexa_->quietMode)) return;
  const double p[3] = {sv->x, sv->z, -sv->y};
  double e[3];
  for (int r = 0; r < 3; ++r)
    e[r] = modelviewMatrix[r] * p[0] + modelviewMatrix[4 + r] * p[1] + modelviewMatrix[8 + r] * p[2] +
           modelviewMatrix[12 + r];
  // OpenGL's eye looks along negative z, so ty is positive for points in front of it.
  sv->tx = e[0], sv->ty = -e[2], sv->tz = e[1];
}

namespace {
// The camera routines' guard on the work area and the measuring tool.
bool CameraMayMove(const TVexaBase* core, bool measureTest) {
  const tag_OBJECT_DATA* m = core->currentModel;
  if (!m || !m->currentCamera || !m->viewOpen || !m->displayLayerCount || m->demActive == 2) return false;
  return !measureTest || (core->set.view.measureMode != 1 && core->set.view.measureMode != 3);
}
}  // namespace

// Projects the pivot with the current camera's matrices, lets `change` move
// the window point, unprojects it as the new pivot.
template <class F>
static void MovePivot(TVexaOGL& r, TVexaBase* core, F&& change) {
  // The model and its camera are used unchecked from here on, so CameraMayMove must have passed
  // first.
  r.GetDisplayMatrices();
  tag_VIEW_CAMERA* cam = core->currentModel->currentCamera;
  const double* p = cam->pivotPoint;
  double w[3] = {0, 0, 0};
  TVexaOGL::Do_Project(p[0], p[2], -p[1], r.modelviewMatrix, r.projectionMatrix, r.viewport, &w[0], &w[1], &w[2]);
  // Starts as the old pivot, so a failed unprojection writes the same pivot back unless `change`
  // has put another point here.
  double o[3] = {p[0], p[2], -p[1]};
  change(w, o);
  TVexaOGL::Do_UnProject(w[0], w[1], w[2], r.modelviewMatrix, r.projectionMatrix, r.viewport, &o[0], &o[1], &o[2]);
  cam->pivotPoint[0] = o[0];
  // Undoes the axis change: OpenGL (1, 3, -2) is model (1, 2, 3) again.
  cam->pivotPoint[1] = -o[2];
  cam->pivotPoint[2] = o[1];
  core->Geometry().Set_viewpoint();
}

void TVexaOGL::Camera_PanPivotPoint(int dx, int dy) {
  if (!ContextFor(*this, kMsgPan, vexa_->quietMode) || !CameraMayMove(vexa_, true) || (dx == 0 && dy == 0)) return;
  MovePivot(*this, vexa_, [&](double* w, double*) {
    // The depth stays as it was, so the pivot slides parallel to the screen by window pixels; a
    // positive dy moves it up.
    w[0] += dx;
    w[1] += dy;
  });
}

void TVexaOGL::Camera_CenterX_Z(int axis) {
  if (!ContextFor(*this, kMsgCenter, vexa_->quietMode) || !CameraMayMove(vexa_, true)) return;
  MovePivot(*this, vexa_, [&](double* w, double* o) {
    const double* c = vexa_->currentModel->modelCentre;
    double cw[3] = {0, 0, 0};
    Do_Project(c[0], c[2], -c[1], modelviewMatrix, projectionMatrix, viewport, &cw[0], &cw[1], &cw[2]);
    // Only one window coordinate is taken over: with the pivot at (400, 300) and the centre at
    // (520, 260), axis 0 gives (520, 300) and any other axis (400, 260).
    if (axis == 0)
      w[0] = cw[0];
    else
      w[1] = cw[1];
    // A failed unprojection leaves the object's centre as the new pivot.
    o[0] = c[0], o[1] = c[2], o[2] = -c[1];
  });
}

// The amount is in window depth, not model units; under a perspective projection the same amount
// moves a distant pivot further than a near one.
void TVexaOGL::Camera_Dolly(double amount) {
  if (!ContextFor(*this, kMsgDolly, vexa_->quietMode) || !CameraMayMove(vexa_, true) || amount == 0) return;
  MovePivot(*this, vexa_, [&](double* w, double*) { w[2] += amount; });
}

// Gives the model point under window position x, y at the depth of `vertex`. Returns 1 with `out`
// written, or 0 with it untouched; position (0, 0) counts as no position.
int TVexaOGL::Get_Same_Depth_Point(tag_FVECTOR* vertex, int x, int y, tag_FVECTOR* out) {
  if (!vertex || !out || (x == 0 && y == 0)) return 0;
  if (!ContextFor(*this, kMsgSameDepth, vexa_->quietMode) || !CameraMayMove(vexa_, false)) return 0;
  GetMatrices();
  double w[3] = {0, 0, 0};
  Do_Project(vertex->x, vertex->z, -vertex->y, modelviewMatrix, projectionMatrix, viewport, &w[0], &w[1], &w[2]);
  const double wy = viewport[3] - y;
  // The vertex already projects onto that position, so there is no new point to give.
  if (std::fabs(w[0] - x) < 1e-12 && std::fabs(w[1] - wy) < 1e-12) return 0;
  double o[3];
  if (!Do_UnProject(x, wy, w[2], modelviewMatrix, projectionMatrix, viewport, &o[0], &o[1], &o[2])) return 0;
  out->x = o[0], out->y = -o[2], out->z = o[1];
  return 1;
}

// Stores the picked point for the hit depth that Pick_Object found; a point that cannot be
// unprojected keeps its former value.
void TVexaOGL::Calc_foundVertex(int x, int y, double depth) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m) return;
  GetMatrices();
  double o[3];
  if (Do_UnProject(x, y, depth, modelviewMatrix, projectionMatrix, viewport, &o[0], &o[1], &o[2])) {
    m->pickPoint[0] = o[0], m->pickPoint[1] = -o[2], m->pickPoint[2] = o[1];
  }
  m->pickDepth = depth;
  // Half the depth at the same window position gives a second point nearer the viewer, so the two
  // fix the line of sight. At depth 0 they coincide.
  if (Do_UnProject(x, y, 0.5 * depth, modelviewMatrix, projectionMatrix, viewport, &o[0], &o[1], &o[2])) {
    m->pickRayPoint[0] = o[0], m->pickRayPoint[1] = -o[2], m->pickRayPoint[2] = o[1];
  }
}

// Computes a times b with matrices stored column by column: element 13 is row 1 of column 3. The
// product is built in a local array, so `out` may be `a` or `b`.
void TVexaOGL::MultiplyMatrices4by4OpenGL_DOUBLE(double* out, const double* a, const double* b) {
  if (!out || !a || !b) return;
  double r[16];
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  for (int i = 0; i < 16; ++i) out[i] = r[i];
}

// Multiplies m by a translation on the right, in place. Only the last column changes: an identity
// matrix moved by (2, 3, 4) gets 2, 3, 4 in elements 12 to 14.
void TVexaOGL::glhTranslatef2(double* m, double x, double y, double z) {
  if (!m) return;
  for (int row = 0; row < 4; ++row) m[12 + row] += m[row] * x + m[4 + row] * y + m[8 + row] * z;
}

// The cross product, not scaled to length 1: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), parallel
// vectors give zero. `out` may be one of the inputs.
void TVexaOGL::ComputeNormalOfPlane(double* out, const double* a, const double* b) {
  if (!out || !a || !b) return;
  const double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  out[0] = r[0], out[1] = r[1], out[2] = r[2];
}

void TVexaOGL::NormalizeVector(double* v) {
  if (!v) return;
  tag_DVECTOR d{v[0], v[1], v[2]};
  TGeometryPart::Unit_DVector(&d);
  v[0] = d.x, v[1] = d.y, v[2] = d.z;
}
