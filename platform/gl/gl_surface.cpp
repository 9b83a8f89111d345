/*
 * Asks the current OpenGL context what its visual offers, judges the answer against what the view
 * needs, and words a refusal for the user. The reader leaves drawToWindow and memory false, so
 * they must be filled in before the check; a double-buffered window left that way is refused with
 * NoWindow.
 */
#include "platform/gl/gl_surface.h"

#include <GL/gl.h>

#include "platform/gl/gl_current.h"

TGLPixelFormat GLReadCurrentFormat() {
  TGLPixelFormat f;
  auto get = [](GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return int(v);
  };
  f.openGL = glGetString(GL_VERSION) != nullptr;
  if (f.openGL) {
    f.rgba = get(GL_RGBA_MODE) != 0;
    f.colorBits = get(GL_RED_BITS) + get(GL_GREEN_BITS) + get(GL_BLUE_BITS);
    f.alphaBits = get(GL_ALPHA_BITS);
    f.depthBits = get(GL_DEPTH_BITS);
    f.stencilBits = get(GL_STENCIL_BITS);
    f.doubleBuffer = get(GL_DOUBLEBUFFER) != 0;
  }
  // Queries the context doesn't support leave error flags behind; they are drained here so that a
  // later glGetError doesn't report them as its own.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLMaskFpExceptions();
  return f;
}

TGLRefusal CheckPixelFormat(const TGLPixelFormat& format) {
  if (!format.rgba || format.colorBits < 16) return TGLRefusal::ColorQuality;
  if (!format.memory && !format.doubleBuffer) return TGLRefusal::NoDoubleBuffer;
  if (!format.memory && !format.drawToWindow) return TGLRefusal::NoWindow;
  if (!format.openGL) return TGLRefusal::NoOpenGL;
  return TGLRefusal::Accepted;
}

const char* GLRefusalText(TGLRefusal refusal) {
  switch (refusal) {
    case TGLRefusal::Accepted: return "";
    case TGLRefusal::ColorQuality:
      return "OpenGL will NOT be started.\n\nSet Color Quality to Medium (16 bit) or High (32 bit).";
    case TGLRefusal::NoDoubleBuffer: return "OpenGL will NOT be started.\n\nDouble buffer is not supported";
    case TGLRefusal::NoWindow: return "OpenGL will NOT be started.\n\nCan not draw to window.";
    case TGLRefusal::NoOpenGL: return "OpenGL will NOT be started.\n\nThere is no support for OpenGL.";
  }
  return "";
}
