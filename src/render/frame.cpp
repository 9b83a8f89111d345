// One frame into the window (or a pending off-screen read), the plain clear,
// the capture of the matrices and the projection helpers.
#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <new>

#include "app/vexabase.h"
#include "platform/gl/gl_surface.h"
#include "platform/win32/messages.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "textures/textures_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

// Draws the current model's frame into the back buffer, or into a pending off-screen read, and
// swaps what is meant for the window. The drawing flag turns away a second entry while a frame is
// under way, and a raised glErrorSeen refuses later frames. A slow frame is copied before its swap
// and stamped with the swap count, so it can be shown again only while no other swap has followed.
// The matrix capture runs the same drawing path with a flag set that ends it early.
void TVexaOGL::Set_glClearColor() {
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  const tag_VIEW_SCALE* vs = m ? m->currentViewScale : nullptr;
  int entry = kColorBackground;
  // Without a model the switch sees 0 and keeps the ordinary background. An avatar mode takes the
  // shaded background only at level 3 of its own setting; a missing view scale gives the plain
  // avatar one.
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
  // An active off-screen buffer goes before the window's size. The height can be 0, so callers
  // raise it to 1 before dividing by it.
  if (readPBuffer.active && readPBuffer.surface) {
    viewWidth = float(readPBuffer.width);
    viewHeight = float(readPBuffer.height);
  } else {
    viewWidth = float(vexa_->View().viewAreaWidth);
    viewHeight = float(vexa_->View().viewAreaHeight);
  }
}

void TVexaOGL::Do_Perspective(double fovy, double aspect, double zNear, double zFar) {
  // Dividing by 360 rather than 180 halves the angle while turning it into radians: fovy 90 with
  // zNear 1 gives tan(pi/4), so half is 1, and an aspect of 2 makes the near plane 4 wide and 2
  // high.
  const double half = zNear * std::tan(fovy / 360.0 * M_PI);
  glFrustum(-half * aspect, half * aspect, -half, half, zNear, zFar);
}

void TVexaOGL::Do_PickMatrix(double x, double y, double width, double height, const int vp[4]) {
  // Multiplies the current matrix, so it must come before the projection itself. With a viewport
  // 800 wide at 0, x 100 and width 5, the shift is (800 - 200) / 5 = 120 and the scale 160: the
  // pointer's -0.75 becomes -120 + 120 = 0, the centre. y counts from the bottom.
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
  // Kept apart from GetMatrices' set, so a later capture does not replace the matrices the lasso
  // was drawn with.
  glGetIntegerv(GL_VIEWPORT, pathViewport);
  glGetDoublev(GL_MODELVIEW_MATRIX, pathModelviewMatrix);
  glGetDoublev(GL_PROJECTION_MATRIX, pathProjectionMatrix);
}

void TVexaOGL::GetDisplayMatrices() {
  if (!contextReady) return;
  // The flag makes Draw_Objects stop once the matrices are read and keeps Draw_Display from
  // swapping. If one of its guards returns first, the earlier matrices stay.
  matricesPass = 1;
  Draw_Display();
  matricesPass = 0;
}

void TVexaOGL::ClearView() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!glSurface || !m || !m->openGLViewShown || drawing || !contextReady || vexa_->set.view.drawingSuspended) return;
  if (!MakeCurrentForDrawing()) {
    Show_OGL_Message("No display context for clearing view window.", "OpenGL Display");
    return;
  }
  if (glErrorSeen) return;
  drawing = 1;
  if (!vexa_->Render().previewState) {
    Set_glClearColor();
    glClear(GL_COLOR_BUFFER_BIT);
    if (vexa_->set.render.useBackgroundImage) {
      Get_Viewport_Size();
      if (viewHeight == 0) viewHeight = 1;
      glViewport(0, 0, GLsizei(viewWidth), GLsizei(viewHeight));
      if (!defaultTexName) {
        // A plain clear does not go through Pass_Style_By_Mode, which sets this mode for a frame.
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
  // Counting this swap makes the kept frame's stamp stale, so the old picture is not put back over
  // a cleared view.
  ++windowSwaps;
  drawing = 0;
}

void TVexaOGL::Draw_Display() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!glSurface || !m || !m->openGLViewShown || vexa_->set.view.drawingSuspended || drawing || !contextReady) return;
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
    // Picks, matrix captures and colour reads are not for the eye: they bypass the off-screen
    // branch and are never swapped to the window.
    const bool special = vexa_->Render().oglPickFlag || pickPass || matricesPass || colorReadPending;
    // A pending off-screen read is served in the command-line thumbnail run
    // too: that run reads its pictures from the buffer and has no other.
    if (pbufferAvailable && readPBuffer.surface && readImage.pixels && readPBuffer.width == readImage.width &&
        readPBuffer.height == readImage.height && !special && !vexa_->Render().previewState) {
      Draw_PBuffer(&readPBuffer, &readImage);
      Check_For_OGL_Error();
    } else {
      const auto start = std::chrono::steady_clock::now();
      Draw_Objects();
      Check_For_OGL_Error();
      // A pass that is not shown leaves its picture in the back buffer,
      // where read-backs and thumbnails find it.
      if (!special && !vexa_->Render().thumbCommandLine) {
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Must run before the swap, after which the back buffer's contents are undefined. Only
        // frames that took at least keepFrameFrom seconds are worth the read-back; a quicker one
        // drops the older copy.
        if (took >= keepFrameFrom && !glErrorSeen && !SessionEndRequested())
          Keep_Frame();
        else
          keptFrame = TKeptFrame{};
        if (!glSurface->SwapBuffers()) {
          Show_OGL_Message("No display context for SwapBuffers.", "OpenGL: SwapBuffers for display");
          ++glErrorSeen;
        }
        // Stamped with the number this swap is about to get: at windowSwaps 7 the stamp is 8, and
        // the count then reaches 8.
        if (!keptFrame.rgba.empty()) keptFrame.swap = windowSwaps + 1;
        ++windowSwaps;
      }
    }
  }
  drawing = 0;
}

// The frame in the back buffer, about to be shown, copied whole.
void TVexaOGL::Keep_Frame() {
  // Dropped first, so an early return leaves no older picture behind.
  keptFrame = TKeptFrame{};
  const int w = glSurface->Width(), h = glSurface->Height();
  if (w <= 0 || h <= 0) return;
  try {
    keptFrame.rgba.resize(size_t(w) * size_t(h) * 4);
  } catch (const std::bad_alloc&) {
    // No copy: a popup closed over the view draws it again.
    keptFrame = TKeptFrame{};
    return;
  }
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // Pixels of four bytes make each row a multiple of 4, so no padding is added and the rows fill
  // the array exactly.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, keptFrame.rgba.data());
  glPopClientAttrib();
  if (glGetError() != GL_NO_ERROR) {
    keptFrame = TKeptFrame{};
    return;
  }
  keptFrame.width = w, keptFrame.height = h;
}

// The kept frame shown again, when it is the one on screen and the window
// has its size still.
bool TVexaOGL::Show_Kept_Frame() {
  const TKeptFrame& k = keptFrame;
  if (!glSurface || drawing || !contextReady || glErrorSeen || k.rgba.empty() || k.swap != windowSwaps ||
      k.width != glSurface->Width() || k.height != glSurface->Height())
    return false;
  if (!MakeCurrentForDrawing()) return false;
  drawing = 1;
  // The attribute stack does not hold the matrices themselves, so both are pushed separately
  // below.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Drawn pixels pass through texturing, fog, blending and the fragment tests like any others, and
  // each of these could change or drop some of them.
  for (GLenum cap : {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_BLEND, GL_COLOR_LOGIC_OP,
                     GL_DITHER, GL_FOG, GL_LIGHTING, GL_TEXTURE_2D})
    glDisable(cap);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
  for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE}) glPixelTransferf(scale, 1.0f);
  for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS}) glPixelTransferf(bias, 0.0f);
  glPixelZoom(1.0f, 1.0f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glDrawBuffer(GL_BACK);
  glViewport(0, 0, k.width, k.height);
  // With both matrices identity, this is the viewport's lower left corner, where the first row
  // read belongs.
  glRasterPos2f(-1.0f, -1.0f);
  glDrawPixels(k.width, k.height, GL_RGBA, GL_UNSIGNED_BYTE, k.rgba.data());
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopClientAttrib();
  glPopAttrib();
  const bool drawn = glGetError() == GL_NO_ERROR;
  // A failed draw is not swapped, so the window keeps what it shows.
  const bool shown = drawn && glSurface->SwapBuffers();
  drawing = 0;
  if (!shown) return false;
  // Count and stamp move together, so the same copy can be shown again.
  keptFrame.swap = ++windowSwaps;
  return true;
}
