// The window the renderer draws the 3D view into: a toolkit GL subwindow
// with its visual (RGBA, double buffer, depth, stencil) chosen when created.
// It never draws by itself: when the window system asks for a repaint the
// paint handler runs, which only raises the core's redraw request.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gl/gl_surface.h"

class Fl_Group;

class TGLPanel {
 public:
  // A child of `parent` at (x, y) in its coordinates; a top-level window
  // when `parent` is null. Opens no display by itself.
  TGLPanel(Fl_Group* parent, int x, int y, int width, int height);
  ~TGLPanel();
  TGLPanel(const TGLPanel&) = delete;
  TGLPanel& operator=(const TGLPanel&) = delete;

  void SetPaintHandler(std::function<void()> handler);
  // When all the window lost since its last frame went under popups of ours
  // (menus, tips) that have closed: shows that frame again, true when it
  // could; the paint handler runs when it could not.
  void SetShowAgainHandler(std::function<bool()> handler);
  // Toolkit events (FLTK numbers) before the panel's own handling; return
  // true when handled.
  void SetEventHandler(std::function<bool(int event)> handler);

  void SetBounds(int x, int y, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;

  // Makes the window exist (its parent must be shown) and creates the
  // rendering context on it. Returns false with a reason when no suitable
  // visual or context exists; the program then keeps its software view.
  bool Realize(std::string* error);
  bool Realized() const;
  // Maps or unmaps the window; the context and its names survive.
  void SetVisible(bool visible);
  bool Visible() const;

  // The context on this window; null until Realize succeeded. Owned by the
  // panel; destroy its off-screen surfaces before the panel, and the panel
  // before its parent (a parent deleted first takes the window with it, and
  // the context is then unusable).
  TGLContext* Context();
  // The toolkit widget (an Fl_Gl_Window), for the forms layer to host.
  // Never hide() it: the toolkit deletes a GL window's context on hide, and
  // the view's display lists and textures with it; use SetVisible.
  void* Widget();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

