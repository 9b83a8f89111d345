// The object axes at the object page's origin and the small view-axes
// indicator in the lower-left corner of the view.
#include <GL/gl.h>

#include "app/vexabase.h"
#include "render/render_part.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// One GL_LINES list of the 17 segments of a 34-point table with the three
// arrow colours.
void CompileAxes(TVexaOGL& r, const TVexaBase* core, uint32_t id, const tag_SVECTOR* points) {
  glNewList(id, r.listCompileMode);
  glBegin(GL_LINES);
  for (int s = 0; s < 17; ++s) {
    if (s == 0 || s == 5 || s == 11) {
      float c[3];
      MapColor(core, s == 0 ? kColorArrowX : s == 5 ? kColorArrowY : kColorArrowZ, c);
      glColor3fv(c);
    }
    for (int k = 0; k < 2; ++k) {
      const tag_SVECTOR& p = points[2 * s + k];
      glVertex3d(p.x, p.z, -p.y);
    }
  }
  glEnd();
  glEndList();
}
}  // namespace

void TVexaOGL::Draw_Object_Axes() {
  if (!vexa_->set.view.objectPivotSet || !vexa_->set.view.showObjectAxes) return;
  if (texturesUsed) glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  if (vexa_->Render().objectAxesStale) {
    vexa_->Render().objectAxesStale = 0;
    if (!objectAxesList) objectAxesList = glGenLists(1);
    if (objectAxesList) {
      vexa_->View().aka_Draw_Object_Axes();
      CompileAxes(*this, vexa_, objectAxesList, vexa_->View().objectAxesPoints);
    }
  }
  if (objectAxesList) glCallList(objectAxesList);
  glEnable(GL_LIGHTING);
}

void TVexaOGL::OGL_Draw_View_Axes() {
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || !m->currentCamera || !vexa_->set.view.viewAxes) return;
  const tag_VIEW_CAMERA* cam = m->currentCamera;
  if (texturesUsed) glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  Get_Viewport_Size();
  const double w = viewWidth / 5.0;
  double h = viewHeight / 5.0;
  if (h < 1e-12 && h > -1e-12) h = 1;
  glViewport(0, 0, GLsizei(w), GLsizei(h));
  constexpr double D = 70;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (m->parallelView) {
    const double e = 0.3 * D;
    glOrtho(-e, e, -e * h / (w ? w : 1), e * h / (w ? w : 1), 0.01 * D, 6 * D);
  } else {
    Do_Perspective(30, (w ? w : 1) / h, 0.01 * D, 6 * D);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(0, 0, -D);
  // Turned exactly as the scene's camera turns, so the arrows lie as the model's axes do.
  glRotated(-cam->rotateY, 0, 0, 1);
  glRotated(cam->rotateX, 1, 0, 0);
  glRotated(cam->rotateZ, 0, 1, 0);
  if (!viewAxesList) {
    viewAxesList = glGenLists(1);
    if (viewAxesList) {
      vexa_->View().aka_Get_View_Axes();
      CompileAxes(*this, vexa_, viewAxesList, vexa_->View().viewAxesPoints);
    }
  }
  if (viewAxesList) glCallList(viewAxesList);
}
