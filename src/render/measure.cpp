// The tape measure's lines and points, the lasso's path points and the
// window position of a model point.
#include <GL/gl.h>

#include <cstring>

#include "app/vexabase.h"
#include "platform/gl/gl_surface.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "view/view_settings.h"

namespace {
constexpr int kMsgLasso = 13;

// Model axes turn into GL axes here: (1, 2, 3) goes out as (1, 3, -2). Positions that come from
// Do_UnProject are in GL axes already and must go to glVertex directly, not through this.
void Point(const double p[3]) { glVertex3d(p[0], p[2], -p[1]); }

// A list of the work area, named on first use and compiled each time it is drawn.
template <class F>
void CompileAndCall(TVexaOGL& r, uint32_t* id, GLenum primitive, F&& emit) {
  // Zero in the caller's field means no list yet. The name is stored back there, so later frames
  // refill the same list instead of using up a new one.
  if (!*id) *id = glGenLists(1);
  glNewList(*id, r.listCompileMode);
  glBegin(primitive);
  // This runs between glBegin and glEnd, where GL accepts vertices and colours but not a line
  // width or point size. Callers therefore set those two before the call.
  emit();
  glEnd();
  glEndList();
  glCallList(*id);
}
}  // namespace

// Each end is either a model point or a screen position. Screen ends are unprojected into s and e
// first, then the observer line, the measured line and the points are drawn from them.
void TVexaOGL::Draw_Rubber_Line() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!vexa_->set.view.measureMode || !m) return;
  tag_MESH_LOCATION& loc = m->meshLocation;
  const tag_MESH_SLOT &start = loc.slots[kSlotV1], &end = loc.slots[kSlotV2];
  // One filled slot is enough to go on: there is no measured line yet, but its point can already
  // be shown.
  if (!start.state && !end.state) return;
  const tag_MEASURE_DISPLAY& show = m->measureDisplay;
  Get_Viewport_Size();
  GetMatrices();
  double s[3] = {0, 0, 0}, e[3] = {0, 0, 0};
  const double H = viewHeight;
  // Screen rows count down from the top and GL rows up from the bottom, hence the flip: with a
  // height of 600, row 0 becomes 599 and row 599 becomes 0. Depth 0.1 puts the point close to the
  // near plane.
  if (start.state == kLocationScreen)
    Do_UnProject(start.screenX, H - start.screenY - 1, 0.1, modelviewMatrix, projectionMatrix, viewport, &s[0], &s[1],
                 &s[2]);
  if (end.state == kLocationScreen)
    Do_UnProject(end.screenX, H - end.screenY - 1, 0.1, modelviewMatrix, projectionMatrix, viewport, &e[0], &e[1],
                 &e[2]);
  if (show.useDepthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  const bool observer = loc.useObserver && loc.observerState == kLocationOnModel;
  if (start.state == kLocationOnModel && observer && show.displayObserverLine) {
    glLineWidth(show.observerLineWidth);
    glColor3fv(show.observerLineColor);
    CompileAndCall(*this, &m->observerLineList, GL_LINES, [&] {
      Point(start.point);
      Point(loc.observerPoint);
    });
  }
  // Only the screen positions are compared, so two ends on the same pixel give no line, even if
  // their model points differ.
  const bool apart = start.screenX != end.screenX || start.screenY != end.screenY;
  if (apart && start.state && end.state) {
    glLineWidth(show.lineWidth);
    glColor3fv(show.lineColor);
    CompileAndCall(*this, &m->measureLineList, GL_LINES, [&] {
      // A placed observer takes over the start: the line then runs from the observer to the end,
      // and the start point is joined to it by the separate observer line.
      if (observer)
        Point(loc.observerPoint);
      else if (start.state == kLocationOnModel)
        Point(start.point);
      else
        glVertex3dv(s);
      if (end.state == kLocationOnModel)
        Point(end.point);
      else
        glVertex3dv(e);
    });
  }
  // An end that was not unprojected is passed as zeros. That does no harm, as the callee reads
  // these values only for a slot that is not on the model.
  Draw_Rubber_Points(s[0], s[1], s[2], e[0], e[1], e[2]);
  if (depthTestOn) glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glLineWidth(1);
}

void TVexaOGL::Draw_Rubber_Points(double sx, double sy, double sz, double ex, double ey, double ez) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!vexa_->set.view.measureMode || !m) return;
  const tag_MESH_LOCATION& loc = m->meshLocation;
  const tag_MESH_SLOT &start = loc.slots[kSlotV1], &end = loc.slots[kSlotV2], &ov = loc.slots[kSlotOV];
  const tag_MEASURE_DISPLAY& show = m->measureDisplay;
  if (show.displayVertices) {
    if (start.state) {
      glPointSize(show.pointSize);
      CompileAndCall(*this, &m->measureStartList, GL_POINTS, [&] {
        // The colour is part of the list, while the point size has to be set outside it.
        glColor3fv(show.vertex1Color);
        if (start.state == kLocationOnModel)
          Point(start.point);
        else
          glVertex3d(sx, sy, sz);
      });
    }
    if (end.state) {
      CompileAndCall(*this, &m->measureEndList, GL_POINTS, [&] {
        glColor3fv(show.vertex2Color);
        if (end.state == kLocationOnModel)
          Point(end.point);
        else
          glVertex3d(ex, ey, ez);
      });
    }
  }
  if (show.displayObstructionVertex && ov.state == kLocationOnModel) {
    glPointSize(show.obstructionPointSize);
    CompileAndCall(*this, &m->obstructionList, GL_POINTS, [&] {
      glColor3fv(show.obstructionColor);
      Point(ov.point);
    });
  }
  if (loc.useObserver && show.displayObserverVertex && loc.observerState == kLocationOnModel) {
    glPointSize(show.observerPointSize);
    CompileAndCall(*this, &m->observerVertexList, GL_POINTS, [&] {
      glColor3fv(show.observerVertexColor);
      Point(loc.observerPoint);
    });
  }
  glPointSize(1);
}

// Adds one mouse position to the lasso, both as screen pixels and as a point in space. It declines
// while a frame is being drawn.
void TVexaOGL::SetLassoPoint(int x, int y) {
  TPathPoints* path = vexa_->lassoPath;
  if (!path || drawing || !glSurface || !contextReady) return;
  if (!glSurface->IsCurrent() && !glSurface->MakeCurrent()) {
    // The flag limits the message to one showing, since a drag calls this for many points. In
    // quiet mode the flag stays clear, so the message can still appear later.
    if (!contextMessagesShown[kMsgLasso] && !vexa_->quietMode) {
      contextMessagesShown[kMsgLasso] = 1;
      Show_OGL_Message("No display context for set path point.", "OpenGL Display");
    }
    return;
  }
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  // The first point freezes viewport and matrices for the whole path. Later points are unprojected
  // with the same copies, so they stay in one space even if another pass changes the live
  // matrices.
  if (path->count == 0) {
    // The picture's own matrices: what the last pass left may be a pick's
    // narrow window. The frames of the drag take them afresh.
    GetDisplayMatrices();
    std::memcpy(pathViewport, viewport, sizeof pathViewport);
    std::memcpy(pathModelviewMatrix, modelviewMatrix, sizeof pathModelviewMatrix);
    std::memcpy(pathProjectionMatrix, projectionMatrix, sizeof pathProjectionMatrix);
    // Align mode wins over the tool: with it on, a vertex colour tool still gets kColorAlignLasso.
    const int entry = vexa_->AreaUi(m).alignMode                                               ? kColorAlignLasso
                      : (m->toolMode == kToolVertexColours || m->toolMode == kToolCloudDelete) ? kColorVcLasso
                                                                                               : kColorEditLasso;
    MapColor(vexa_, entry, lassoColor);
  }
  Get_Viewport_Size();
  double o[3] = {0, 0, 0};
  Do_UnProject(x, viewHeight - y - 1, 0.1, pathModelviewMatrix, pathProjectionMatrix, pathViewport, &o[0], &o[1],
               &o[2]);
  path->Add(x, y, float(o[0]), float(o[1]), float(o[2]));
}

// Projects with the matrices and viewport as last stored; nothing is refreshed here, so the caller
// has to fetch them first. On a return of 0 the screen position is not written.
int TVexaOGL::Get_Mesh_Location_ScreenXY(double* x, double* y, double* z, int* sx, int* sy, double* depth) {
  if (!x || !y || !z || !sx || !sy || !depth) return 0;
  double wx = 0, wy = 0;
  if (Do_Project(*x, *y, *z, modelviewMatrix, projectionMatrix, viewport, &wx, &wy, depth) < 1) return 0;
  *sx = my_draw_double_to_int(wx);
  *sy = viewport[3] - my_draw_double_to_int(wy) - 1;
  return 1;
}
