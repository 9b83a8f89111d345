// The object axes at the object page's origin and the small view-axes
// indicator in the lower-left corner of the view.
#include <GL/gl.h>

#include "app/vexabase.h"
#include "render/render_util.h"
#include "render/vexaogl.h"

namespace {
// The axes shape: 17 segments (X arrow and letter, Y arrow and letter, Z
// arrow and letter), shafts 10 units long.
constexpr double kDefaultArrows[34][3] = {
    {0, 0, 0},   {10, 0, 0},  {10, 0, 0},  {8, 1, 0},   {10, 0, 0},  {8, -1, 0},  {12, 2, 0},  {14, -2, 0},
    {12, -2, 0}, {14, 2, 0},  {0, 0, 0},   {0, 10, 0},  {0, 10, 0},  {1, 8, 0},   {0, 10, 0},  {-1, 8, 0},
    {-1, 14, 0}, {0, 13, 0},  {1, 14, 0},  {0, 13, 0},  {0, 13, 0},  {0, 12, 0},  {0, 0, 0},   {0, 0, 10},
    {0, 0, 10},  {0, 1, 8},   {0, 0, 10},  {0, -1, 8},  {0, 2, 14},  {0, 2, 12},  {0, 2, 12},  {0, -2, 14},
    {0, -2, 14}, {0, -2, 12}};

// One GL_LINES list of the 17 segments with the three arrow colours.
void CompileAxes(TVexaOGL& r, const TVexaBase* core, uint32_t id, const double (*points)[3]) {
  glNewList(id, r.listCompileMode);
  glBegin(GL_LINES);
  for (int s = 0; s < 17; ++s) {
    if (s == 0 || s == 5 || s == 11) {
      float c[3];
      MapColor(core, s == 0 ? kColorArrowX : s == 5 ? kColorArrowY : kColorArrowZ, c);
      glColor3fv(c);
    }
    for (int k = 0; k < 2; ++k) {
      const double* p = points[2 * s + k];
      glVertex3d(p[0], p[2], -p[1]);
    }
  }
  glEnd();
  glEndList();
}
}  // namespace

void TVexaOGL::Draw_Object_Axes() {
  if (!vexa_->rotateAboutOrigin || !vexa_->showObjectAxes) return;
  if (texturesUsed) glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  if (vexa_->objectAxesStale) {
    vexa_->objectAxesStale = 0;
    if (!objectAxesList) objectAxesList = glGenLists(1);
    if (objectAxesList) {
      vexa_->aka_Draw_Object_Axes();
      CompileAxes(*this, vexa_, objectAxesList, vexa_->objectAxesPoints);
    }
  }
  if (objectAxesList) glCallList(objectAxesList);
  glEnable(GL_LIGHTING);
}

void TVexaOGL::OGL_Draw_View_Axes() {
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m || !m->currentCamera || !vexa_->viewAxes) return;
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
    if (viewAxesList) CompileAxes(*this, vexa_, viewAxesList, kDefaultArrows);
  }
  if (viewAxesList) glCallList(viewAxesList);
}
