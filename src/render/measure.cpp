// The tape measure's lines and points, the lasso's path points and the
// window position of a model point.
#include <GL/gl.h>

#include "app/vexabase.h"
#include "platform/gl/gl_surface.h"
#include "render/render_util.h"
#include "render/vexaogl.h"

namespace {
constexpr int kMsgLasso = 13;

// Measure settings kept per work area: colours (line, start, end,
// obstruction, observer line, observer point), widths and sizes, switches.
enum { kSwitchDepthTest, kSwitchVertices, kSwitchObstruction, kSwitchObserverLine, kSwitchObserverVertex };

void Point(const double p[3]) { glVertex3d(p[0], p[2], -p[1]); }

// A list of the work area, named on first use and compiled each time it is drawn.
template <class F>
void CompileAndCall(TVexaOGL& r, uint32_t* id, GLenum primitive, F&& emit) {
  if (!*id) *id = glGenLists(1);
  glNewList(*id, r.listCompileMode);
  glBegin(primitive);
  emit();
  glEnd();
  glEndList();
  glCallList(*id);
}
}  // namespace

void TVexaOGL::Draw_Rubber_Line() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!vexa_->measureMode || !m || (!m->measureStartKind && !m->measureEndKind)) return;
  const TVexaBase::tag_AREA_UI& ui = vexa_->AreaUi(m);
  Get_Viewport_Size();
  GetMatrices();
  double s[3] = {0, 0, 0}, e[3] = {0, 0, 0};
  const double H = viewHeight;
  if (m->measureStartKind == 1)
    Do_UnProject(m->measureStart[0], H - m->measureStart[1] - 1, 0.1, modelviewMatrix, projectionMatrix, viewport,
                 &s[0], &s[1], &s[2]);
  if (m->measureEndKind == 1)
    Do_UnProject(m->measureEnd[0], H - m->measureEnd[1] - 1, 0.1, modelviewMatrix, projectionMatrix, viewport, &e[0],
                 &e[1], &e[2]);
  if (ui.measureSwitches[kSwitchDepthTest])
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  const bool observer = m->useObserver && m->observerKind == 2;
  if (m->measureStartKind == 2 && observer && ui.measureSwitches[kSwitchObserverLine]) {
    glLineWidth(ui.measureLineWidths[1]);
    glColor3fv(ui.measureColors[4]);
    CompileAndCall(*this, &m->observerLineList, GL_LINES, [&] {
      Point(m->measureStartPoint);
      Point(m->observerPoint);
    });
  }
  const bool apart = m->measureStart[0] != m->measureEnd[0] || m->measureStart[1] != m->measureEnd[1];
  if (apart && m->measureStartKind && m->measureEndKind) {
    glLineWidth(ui.measureLineWidths[0]);
    glColor3fv(ui.measureColors[0]);
    CompileAndCall(*this, &m->measureLineList, GL_LINES, [&] {
      if (observer)
        Point(m->observerPoint);
      else if (m->measureStartKind == 2)
        Point(m->measureStartPoint);
      else
        glVertex3dv(s);
      if (m->measureEndKind == 2)
        Point(m->measureEndPoint);
      else
        glVertex3dv(e);
    });
  }
  Draw_Rubber_Points(s[0], s[1], s[2], e[0], e[1], e[2]);
  if (depthTestOn) glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glLineWidth(1);
}

void TVexaOGL::Draw_Rubber_Points(double sx, double sy, double sz, double ex, double ey, double ez) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!vexa_->measureMode || !m) return;
  const TVexaBase::tag_AREA_UI& ui = vexa_->AreaUi(m);
  if (ui.measureSwitches[kSwitchVertices]) {
    if (m->measureStartKind) {
      glPointSize(ui.measurePointSizes[0]);
      CompileAndCall(*this, &m->measureStartList, GL_POINTS, [&] {
        glColor3fv(ui.measureColors[1]);
        if (m->measureStartKind == 2)
          Point(m->measureStartPoint);
        else
          glVertex3d(sx, sy, sz);
      });
    }
    if (m->measureEndKind) {
      CompileAndCall(*this, &m->measureEndList, GL_POINTS, [&] {
        glColor3fv(ui.measureColors[2]);
        if (m->measureEndKind == 2)
          Point(m->measureEndPoint);
        else
          glVertex3d(ex, ey, ez);
      });
    }
  }
  if (ui.measureSwitches[kSwitchObstruction] && m->obstructionKind == 2) {
    glPointSize(ui.measurePointSizes[1]);
    CompileAndCall(*this, &m->obstructionList, GL_POINTS, [&] {
      glColor3fv(ui.measureColors[3]);
      Point(m->obstructionPoint);
    });
  }
  if (m->useObserver && ui.measureSwitches[kSwitchObserverVertex] && m->observerKind == 2) {
    glPointSize(ui.measurePointSizes[2]);
    CompileAndCall(*this, &m->observerVertexList, GL_POINTS, [&] {
      glColor3fv(ui.measureColors[5]);
      Point(m->observerPoint);
    });
  }
  glPointSize(1);
}

void TVexaOGL::SetLassoPoint(int x, int y) {
  TPathPoints* path = vexa_->lassoPath;
  if (!path || drawing || !glSurface || !contextReady) return;
  if (!glSurface->IsCurrent() && !glSurface->MakeCurrent()) {
    if (!contextMessagesShown[kMsgLasso] && !vexa_->quietMode) {
      contextMessagesShown[kMsgLasso] = 1;
      Show_OGL_Message("No display context for set path point.", "OpenGL Display");
    }
    return;
  }
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  if (path->count == 0) {
    GetPathPointMatrices();
    const int entry = vexa_->AreaUi(m).alignMode                 ? kColorAlignLasso
                      : (m->toolMode == 8 || m->toolMode == 9) ? kColorVcLasso
                                                               : kColorEditLasso;
    MapColor(vexa_, entry, lassoColor);
  }
  Get_Viewport_Size();
  double o[3] = {0, 0, 0};
  Do_UnProject(x, viewHeight - y - 1, 0.1, pathModelviewMatrix, pathProjectionMatrix, pathViewport, &o[0], &o[1],
               &o[2]);
  path->Add(x, y, float(o[0]), float(o[1]), float(o[2]));
}

int TVexaOGL::Get_Mesh_Location_ScreenXY(double* x, double* y, double* z, int* sx, int* sy, double* depth) {
  if (!x || !y || !z || !sx || !sy || !depth) return 0;
  double wx = 0, wy = 0;
  if (Do_Project(*x, *y, *z, modelviewMatrix, projectionMatrix, viewport, &wx, &wy, depth) < 1) return 0;
  *sx = my_draw_double_to_int(wx);
  *sy = viewport[3] - my_draw_double_to_int(wy) - 1;
  return 1;
}
