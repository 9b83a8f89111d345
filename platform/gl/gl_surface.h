// Drawables and rendering contexts for the OpenGL renderer.
//
// The renderer keeps display-list and texture names in the model records, so
// every surface it draws into must see the same names. A context therefore
// has one main surface (a window, or a memory buffer when there is no
// display) and may lend itself to off-screen surfaces of any size: the same
// context on another drawable (a framebuffer object for a window, another
// memory buffer for a memory context). Nothing has to be shared or rebuilt.
#pragma once

#include <memory>
#include <string>

// What the chosen visual offers, read from the live context.
struct TGLPixelFormat {
  bool rgba = false;
  int colorBits = 0;  // red + green + blue
  int alphaBits = 0;
  int depthBits = 0;
  int stencilBits = 0;
  bool doubleBuffer = false;
  bool drawToWindow = false;
  bool openGL = false;  // the context answers GL calls at all
  bool memory = false;  // a memory buffer: needs neither a window nor a back buffer
};

// Why a pixel format is not good enough for the view, in the order checked.
enum class TGLRefusal { Accepted, ColorQuality, NoDoubleBuffer, NoWindow, NoOpenGL };

TGLRefusal CheckPixelFormat(const TGLPixelFormat& format);
// The user's text for a refusal ("" when accepted).
const char* GLRefusalText(TGLRefusal refusal);

class TGLContext;

class TGLSurface {
 public:
  virtual ~TGLSurface() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Makes the owning context current on this drawable.
  virtual bool MakeCurrent() = 0;
  // True when the current context and drawable are this surface's.
  virtual bool IsCurrent() const = 0;
  // Shows what was drawn; off-screen surfaces and memory buffers only finish.
  virtual bool SwapBuffers() = 0;
  virtual TGLContext& Context() = 0;
};

class TGLContext {
 public:
  virtual ~TGLContext() = default;
  virtual TGLSurface& Main() = 0;
  virtual TGLPixelFormat PixelFormat() = 0;
  virtual bool OffscreenAvailable() = 0;
  // The largest off-screen surface this context can draw; false when it can't tell.
  virtual bool OffscreenMaxSize(int* width, int* height) {
    *width = *height = 0;
    return false;
  }
  // A surface of width x height drawn by this context. Returns null with a
  // reason in *error when the size is unusable or the drawable can't be made.
  // The surface must be destroyed before its context.
  virtual std::unique_ptr<TGLSurface> CreateOffscreen(int width, int height, std::string* error) = 0;
  // Makes no context current (of this kind).
  virtual void ReleaseCurrent() = 0;

  // A context that draws into memory; needs no display.
  static std::unique_ptr<TGLContext> CreateMemory(int width, int height, std::string* error);
};
