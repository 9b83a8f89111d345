// One frame into the window (or a pending off-screen read), the plain clear,
// the capture of the matrices and the projection helpers.
#include <GL/gl.h>

#include <cmath>

#include "app/vexabase.h"
#include "platform/gl/gl_surface.h"
#include "render/render_part.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "textures/textures_part.h"
#include "view/view_part.h"

void TVexaOGL::Set_glClearColor() {
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  const tag_VIEW_SCALE* vs = m ? m->currentViewScale : nullptr;
  int entry = kColorBackground;
  switch (m ? m->avMode : 0) {
    case kAvJoints:
      entry = kColorAvatarBackground;
      break;
    case kAvFrame:
      entry = vs && vs->frameLevel == 3 ? kColorAvatarShadedBackground : kColorAvatarBackground;
      break;
    case kAvPlaying:
      entry = vs && vs->playLevel == 3 ? kColorAvatarShadedBackground : kColorAvatarBackground;
      break;
    default: break;
  }
  float c[3];
  MapColor(vexa_, entry, c);
  glClearColor(c[0], c[1], c[2], 1.0f);
}

void TVexaOGL::Get_Viewport_Size() {
  if (readPBuffer.active && readPBuffer.surface) {
    viewWidth = float(readPBuffer.width);
    viewHeight = float(readPBuffer.height);
  } else {
    viewWidth = float(vexa_->View().viewAreaWidth);
    viewHeight = float(vexa_->View().viewAreaHeight);
  }
}

void TVexaOGL::Do_Perspective(double fovy, double aspect, double zNear, double zFar) {
  const double half = zNear * std::tan(fovy / 360.0 * M_PI);
  glFrustum(-half * aspect, half * aspect, -half, half, zNear, zFar);
}

void TVexaOGL::Do_PickMatrix(double x, double y, double width, double height, const int vp[4]) {
  glTranslatef(float((vp[2] + 2.0 * (vp[0] - x)) / width), float((vp[3] + 2.0 * (vp[1] - y)) / height), 0.0f);
  glScalef(float(vp[2] / width), float(vp[3] / height), 1.0f);
}

void TVexaOGL::GetMatrices() {
  glFlush();
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelviewMatrix);
  glGetDoublev(GL_PROJECTION_MATRIX, projectionMatrix);
}

void TVexaOGL::GetPathPointMatrices() {
  glFlush();
  glGetIntegerv(GL_VIEWPORT, pathViewport);
  glGetDoublev(GL_MODELVIEW_MATRIX, pathModelviewMatrix);
  glGetDoublev(GL_PROJECTION_MATRIX, pathProjectionMatrix);
}

void TVexaOGL::GetDisplayMatrices() {
  if (!contextReady) return;
  matricesPass = 1;
  Draw_Display();
  matricesPass = 0;
}

void TVexaOGL::ClearView() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!glSurface || !m || !m->openGLViewShown || drawing || !contextReady || vexa_->drawingSuspended) return;
  if (!MakeCurrentForDrawing()) {
    Show_OGL_Message("No display context for clearing view window.", "OpenGL Display");
    return;
  }
  if (glErrorSeen) return;
  drawing = 1;
  if (!vexa_->Render().previewState) {
    Set_glClearColor();
    glClear(GL_COLOR_BUFFER_BIT);
    if (vexa_->useBackgroundImage) {
      Get_Viewport_Size();
      if (viewHeight == 0) viewHeight = 1;
      glViewport(0, 0, GLsizei(viewWidth), GLsizei(viewHeight));
      if (!defaultTexName) {
        listCompileMode = GL_COMPILE;
        Create_texName();
      }
      if (defaultTexName || backgroundTexList) DrawBackground();
    }
  }
  glFinish();
  Check_For_OGL_Error();
  if (!glSurface->SwapBuffers()) {
    Show_OGL_Message("No display context for SwapBuffers for Clearing.", "OpenGL: SwapBuffers for clear window");
    ++glErrorSeen;
  }
  drawing = 0;
}

void TVexaOGL::Draw_Display() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!glSurface || !m || !m->openGLViewShown || vexa_->drawingSuspended || drawing || !contextReady) return;
  if (!m->drawDXF || !m->viewOpen || !m->displayLayerCount) return;
  if (!MakeCurrentForDrawing()) {
    Show_OGL_Message("No display context for drawing.", "OpenGL Display");
    return;
  }
  if (glErrorSeen) return;
  drawing = 1;
  Check_For_OGL_Error();
  if (!glErrorSeen) {
    if (vexa_->Textures().textureListPending) {
      vexa_->Textures().Fill_OglTextureList();
      Check_For_OGL_Error();
    }
    const bool special = vexa_->Render().oglPickFlag || pickPass || matricesPass || colorReadPending;
    // A pending off-screen read is served in the command-line thumbnail run
    // too: that run reads its pictures from the buffer and has no other.
    if (pbufferAvailable && readPBuffer.surface && readImage.pixels && readPBuffer.width == readImage.width &&
        readPBuffer.height == readImage.height && !special && !vexa_->Render().previewState) {
      Draw_PBuffer(&readPBuffer, &readImage);
      Check_For_OGL_Error();
    } else {
      Draw_Objects();
      Check_For_OGL_Error();
      // A pass that is not shown leaves its picture in the back buffer,
      // where read-backs and thumbnails find it.
      if (!special && !vexa_->Render().thumbCommandLine && !glSurface->SwapBuffers()) {
        Show_OGL_Message("No display context for SwapBuffers.", "OpenGL: SwapBuffers for display");
        ++glErrorSeen;
      }
    }
  }
  drawing = 0;
}
