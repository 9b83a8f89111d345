#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/gl_panel.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Group.H>
#include <FL/x.H>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gl/display.h"
#include "platform/gl/gl_current.h"

// The toolkit caches the context it made current last and skips the real
// call when asked again; this resets the cache along with the binding.
void fl_no_gl_context();

namespace {

void ReleaseWindowContext() { fl_no_gl_context(); }

// The last popup of ours (a menu, a tip) that the server took off the
// screen: the serial of that request, which the exposes it made carry too.
struct TPopups {
  std::vector<Window> shown;
  unsigned long goneSerial = 0;
  bool gone = false;
};
TPopups gPopups;

class TPanelWindow final : public Fl_Gl_Window {
 public:
  TPanelWindow(int x, int y, int w, int h) : Fl_Gl_Window(x, y, w, h) {}
  std::function<void()> paint;
  std::function<bool()> showAgain;
  std::function<bool(int)> event;

  // The view is drawn only when the core asks; a repaint request from the
  // window system becomes such a request. No swap either: the back buffer
  // holds nothing of ours at this point. Damage from exposes alone that a
  // frame swapped in later already covers is not painted again: the
  // server's expose for a resize, read after the frame at the new size,
  // drew a traced photograph's ten million faces once more for nothing.
  // What only closed popups took of the last frame is that frame shown
  // again, when the core still has it: a menu over a traced photograph
  // drew it whole when it closed.
  void flush() override {
    if (damage() == FL_DAMAGE_EXPOSE && swapped_ && !lostOtherwise_) {
      if (!lostToPopups_) return;
      if (showAgain && showAgain()) return;
    }
    if (paint) paint();
  }

  // The server numbers each event with the last of our requests it had
  // done: an expose made before the swap's first request is painted over by
  // that swap. The events themselves are left to the toolkit, which needs
  // every one (a window mapped anew waits for its first).
  void Note_Expose(unsigned long serial) {
    if (swapped_ && static_cast<long>(serial - swapSerial_) < 0) return;
    if (swapped_ && gPopups.gone && serial == gPopups.goneSerial)
      lostToPopups_ = true;
    else
      lostOtherwise_ = true;
  }
  void Note_Swap(unsigned long firstRequest) {
    swapSerial_ = firstRequest;
    swapped_ = true;
    lostToPopups_ = lostOtherwise_ = false;
  }
  void Note_Uncovered() { lostOtherwise_ = true; }
  void draw() override {
    if (paint) paint();
  }
  int handle(int e) override {
    if (event && event(e)) return 1;
    return Fl_Gl_Window::handle(e);
  }

 private:
  unsigned long swapSerial_ = 0;
  bool swapped_ = false, lostToPopups_ = false, lostOtherwise_ = false;
};

// Watches the exposes of the view windows, and our popups coming and going,
// on their way to the toolkit.
int Watch_Exposes(void* event, void*) {
  const XEvent* e = static_cast<const XEvent*>(event);
  std::vector<Window>& popups = gPopups.shown;
  switch (e->type) {
    case Expose:
      if (auto* w = dynamic_cast<TPanelWindow*>(fl_find(e->xexpose.window))) w->Note_Expose(e->xexpose.serial);
      break;
    case GraphicsExpose:
      if (auto* w = dynamic_cast<TPanelWindow*>(fl_find(e->xgraphicsexpose.drawable))) w->Note_Uncovered();
      break;
    case MapNotify:
      if (const Fl_Window* w = fl_find(e->xmap.window);
          w && (w->menu_window() || w->tooltip_window() || w->override()) && popups.size() < 64)
        popups.push_back(e->xmap.window);
      break;
    case UnmapNotify:
    case DestroyNotify: {
      const Window gone = e->type == UnmapNotify ? e->xunmap.window : e->xdestroywindow.window;
      const auto at = std::find(popups.begin(), popups.end(), gone);
      if (at == popups.end()) break;
      popups.erase(at);
      gPopups.goneSerial = e->xany.serial;
      gPopups.gone = true;
      break;
    }
    default: break;
  }
  return 0;
}

// Whether the toolkit gives `mode` the screen's own visual.
bool On_Screen_Visual(int mode) {
  if (!fl_display || !Fl_Gl_Window::can_do(mode)) return false;
  XVisualInfo* const visual = fl_visual;
  const Colormap colormap = fl_colormap;
  const bool same = Fl::gl_visual(mode) && fl_visual &&
                    fl_visual->visualid == XVisualIDFromVisual(DefaultVisual(fl_display, fl_screen));
  fl_visual = visual;
  fl_colormap = colormap;
  return same;
}

// The view's visual: RGBA with 8 bits a channel, a back buffer, depth and
// stencil; a display that can't give that gets the closest it can, and the
// format check decides. 0 when the display offers no OpenGL visual. The
// screen's own visual serves when it can, with the alpha it carries: the
// windows then share one visual, and whatever reads the screen by visual
// (xwd -root) reads every window, dialogs and the view alike, as shown.
int View_Mode() {
  const int modes[] = {FL_RGB8 | FL_DOUBLE | FL_DEPTH | FL_STENCIL, FL_RGB | FL_DOUBLE | FL_DEPTH | FL_STENCIL,
                       FL_RGB | FL_DOUBLE | FL_DEPTH, FL_RGB | FL_DEPTH};
  for (int mode : modes) {
    if (!Fl_Gl_Window::can_do(mode)) continue;
    if (!On_Screen_Visual(mode) && On_Screen_Visual(mode | FL_ALPHA)) return mode | FL_ALPHA;
    return mode;
  }
  return 0;
}

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

class TWindowContext;

class TWindowSurface final : public TGLSurface {
 public:
  explicit TWindowSurface(TWindowContext& context) : context_(context) {}
  int Width() const override;
  int Height() const override;
  bool MakeCurrent() override;
  bool IsCurrent() const override;
  bool SwapBuffers() override;
  TGLContext& Context() override;

 private:
  TWindowContext& context_;
};

class TFramebufferSurface final : public TGLSurface {
 public:
  TFramebufferSurface(TWindowContext& context, int width, int height) : context_(context), width_(width), height_(height) {}
  ~TFramebufferSurface() override;
  bool Build(std::string* error);
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool MakeCurrent() override;
  bool IsCurrent() const override;
  bool SwapBuffers() override;
  TGLContext& Context() override;

 private:
  TWindowContext& context_;
  int width_, height_;
  GLuint framebuffer_ = 0, color_ = 0, depthStencil_ = 0;
};

class TWindowContext final : public TGLContext {
 public:
  explicit TWindowContext(TPanelWindow& window) : window_(window), main_(*this) {}
  ~TWindowContext() override { ReleaseCurrent(); }

  TPanelWindow& Window() { return window_; }
  TGLSurface& Main() override { return main_; }

  TGLPixelFormat PixelFormat() override {
    if (!IsCurrentContext() && !MakeWindowCurrent()) return {};
    TGLPixelFormat f = GLReadCurrentFormat();
    f.drawToWindow = true;
    return f;
  }

  bool OffscreenAvailable() override {
    if (!IsCurrentContext() && !MakeWindowCurrent()) return false;
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return HasExtension(ext, "GL_EXT_framebuffer_object") && HasExtension(ext, "GL_EXT_packed_depth_stencil");
  }

  bool OffscreenMaxSize(int* width, int* height) override {
    *width = *height = 0;
    if (!OffscreenAvailable()) return false;
    // The same limits a framebuffer is built against.
    GLint maxSize = 0, maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &maxSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    while (glGetError() != GL_NO_ERROR) {
    }
    GLMaskFpExceptions();
    *width = maxSize < maxViewport[0] ? maxSize : maxViewport[0];
    *height = maxSize < maxViewport[1] ? maxSize : maxViewport[1];
    return *width > 0 && *height > 0;
  }

  std::unique_ptr<TGLSurface> CreateOffscreen(int width, int height, std::string* error) override {
    if (!OffscreenAvailable()) {
      if (error) *error = "off-screen surfaces are not available";
      return nullptr;
    }
    auto surface = std::make_unique<TFramebufferSurface>(*this, width, height);
    if (!surface->Build(error)) return nullptr;
    return surface;
  }

  void ReleaseCurrent() override {
    if (GLCurrentApi() != TGLApi::Window) return;
    // The framebuffer stays bound in the context's state; bound_ keeps
    // saying so until the window is made current again.
    ReleaseWindowContext();
    GLNoteReleased(TGLApi::Window);
    GLMaskFpExceptions();
  }

  // The window's context on the window's own drawable (no framebuffer bound).
  bool MakeWindowCurrent() {
    if (!window_.shown()) return false;
    GLBeginMakeCurrent(TGLApi::Window);
    window_.make_current();
    GLMaskFpExceptions();
    if (!IsCurrentContext()) {
      GLNoteReleased(TGLApi::Window);
      return false;
    }
    if (bound_) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    bound_ = nullptr;
    return true;
  }

  bool Bind(TFramebufferSurface* surface, GLuint framebuffer) {
    if (!IsCurrentContext() && !MakeWindowCurrent()) return false;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    bound_ = surface;
    return true;
  }

  bool IsCurrentContext() const {
    return GLCurrentApi() == TGLApi::Window && window_.context() && glXGetCurrentContext() == window_.context() &&
           glXGetCurrentDrawable() == fl_xid(&window_);
  }
  const TGLSurface* Bound() const { return bound_; }
  void Unbound(const TGLSurface* surface) {
    if (bound_ == surface) bound_ = nullptr;
  }

 private:
  TPanelWindow& window_;
  TWindowSurface main_;
  const TGLSurface* bound_ = nullptr;
};

int TWindowSurface::Width() const { return context_.Window().w(); }
int TWindowSurface::Height() const { return context_.Window().h(); }
bool TWindowSurface::MakeCurrent() { return context_.MakeWindowCurrent(); }
bool TWindowSurface::IsCurrent() const { return context_.IsCurrentContext() && context_.Bound() == nullptr; }
bool TWindowSurface::SwapBuffers() {
  if (!IsCurrent()) return false;
  const unsigned long firstRequest = NextRequest(fl_display);
  context_.Window().swap_buffers();
  GLMaskFpExceptions();
  context_.Window().Note_Swap(firstRequest);
  return true;
}
TGLContext& TWindowSurface::Context() { return context_; }

bool TFramebufferSurface::Build(std::string* error) {
  if (!context_.MakeWindowCurrent()) {
    if (error) *error = "the window's context cannot be made current";
    return false;
  }
  GLint maxSize = 0, maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &maxSize);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  if (width_ < 1 || height_ < 1 || width_ > maxSize || height_ > maxSize || width_ > maxViewport[0] ||
      height_ > maxViewport[1]) {
    if (error) *error = "off-screen size out of range";
    return false;
  }
  glGenFramebuffersEXT(1, &framebuffer_);
  glGenRenderbuffersEXT(1, &color_);
  glGenRenderbuffersEXT(1, &depthStencil_);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, color_);
  glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, width_, height_);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthStencil_);
  glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH24_STENCIL8_EXT, width_, height_);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, color_);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthStencil_);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthStencil_);
  const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  const bool failed = glGetError() != GL_NO_ERROR || status != GL_FRAMEBUFFER_COMPLETE_EXT;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLMaskFpExceptions();
  if (failed) {
    if (error) *error = "the off-screen framebuffer is incomplete";
    return false;  // the destructor frees the names
  }
  return true;
}

// Freeing the names needs the context: when another one is current, the
// window's context becomes current for it and stays so.
TFramebufferSurface::~TFramebufferSurface() {
  if (!framebuffer_ && !color_ && !depthStencil_) return;
  if (context_.IsCurrentContext() || context_.MakeWindowCurrent()) {
    if (context_.Bound() == this) context_.MakeWindowCurrent();
    glDeleteFramebuffersEXT(1, &framebuffer_);
    glDeleteRenderbuffersEXT(1, &color_);
    glDeleteRenderbuffersEXT(1, &depthStencil_);
    GLMaskFpExceptions();
  }
  context_.Unbound(this);
}
bool TFramebufferSurface::MakeCurrent() { return context_.Bind(this, framebuffer_); }
bool TFramebufferSurface::IsCurrent() const { return context_.IsCurrentContext() && context_.Bound() == this; }
bool TFramebufferSurface::SwapBuffers() {
  if (!IsCurrent()) return false;
  glFinish();
  GLMaskFpExceptions();
  return true;
}
TGLContext& TFramebufferSurface::Context() { return context_; }

}  // namespace

struct TGLPanel::TImpl {
  TPanelWindow* window = nullptr;
  std::unique_ptr<Fl_Widget_Tracker> tracker;  // the parent group may delete the window first
  bool visible = true;
  std::unique_ptr<TWindowContext> context;
};

TGLPanel::TGLPanel(Fl_Group* parent, int x, int y, int width, int height) : impl_(std::make_unique<TImpl>()) {
  Fl_Group* saved = Fl_Group::current();
  Fl_Group::current(nullptr);
  impl_->window = new TPanelWindow(x, y, width, height);
  impl_->window->end();
  Fl_Group::current(saved);
  if (parent) parent->add(impl_->window);
  impl_->tracker = std::make_unique<Fl_Widget_Tracker>(impl_->window);
}

TGLPanel::~TGLPanel() {
  impl_->context.reset();
  if (impl_->tracker->deleted()) return;
  if (Fl_Group* parent = impl_->window->parent()) parent->remove(impl_->window);
  delete impl_->window;
}

void TGLPanel::SetPaintHandler(std::function<void()> handler) { impl_->window->paint = std::move(handler); }
void TGLPanel::SetShowAgainHandler(std::function<bool()> handler) { impl_->window->showAgain = std::move(handler); }
void TGLPanel::SetEventHandler(std::function<bool(int)> handler) { impl_->window->event = std::move(handler); }
void TGLPanel::SetBounds(int x, int y, int width, int height) { impl_->window->resize(x, y, width, height); }
int TGLPanel::Left() const { return impl_->window->x(); }
int TGLPanel::Top() const { return impl_->window->y(); }
int TGLPanel::Width() const { return impl_->window->w(); }
int TGLPanel::Height() const { return impl_->window->h(); }

bool TGLPanel::Realize(std::string* error) {
  if (impl_->context) return true;
  if (IsHeadlessProcess()) {
    if (error) *error = "no display in this run";
    return false;
  }
  if (!fl_display && !EnsureDisplayOpen()) {  // the toolkit would end the process
    if (error) *error = "no display can be opened";
    return false;
  }
  TPanelWindow* w = impl_->window;
  if (w->parent() && (!w->window() || !w->window()->shown())) {
    if (error) *error = "the panel's parent window is not shown";
    return false;
  }
  const int mode = View_Mode();
  if (!mode) {
    if (error) *error = "the display offers no OpenGL visual";
    return false;
  }
  w->mode(mode);
  GLRegisterRelease(TGLApi::Window, ReleaseWindowContext);
  static const bool watching = (Fl::add_system_handler(Watch_Exposes, nullptr), true);
  (void)watching;
  w->show();
  if (!w->shown()) {
    if (error) *error = "the panel's window could not be created";
    return false;
  }
  if (!impl_->visible) XUnmapWindow(fl_display, fl_xid(w));
  // Panels laid over the view are windows of their own: the view stays
  // below them whenever it was made.
  XLowerWindow(fl_display, fl_xid(w));
  auto context = std::make_unique<TWindowContext>(*w);
  if (!context->MakeWindowCurrent() || !glGetString(GL_VERSION)) {
    if (error) *error = "no rendering context could be made current on the panel";
    return false;
  }
  impl_->context = std::move(context);
  return true;
}

bool TGLPanel::Realized() const { return impl_->context != nullptr; }

void TGLPanel::SetVisible(bool visible) {
  impl_->visible = visible;
  TPanelWindow* w = impl_->window;
  if (!w->shown()) return;
  if (visible)
    XMapWindow(fl_display, fl_xid(w));
  else
    XUnmapWindow(fl_display, fl_xid(w));
  XFlush(fl_display);
}

bool TGLPanel::Visible() const { return impl_->visible; }
TGLContext* TGLPanel::Context() { return impl_->context.get(); }
void* TGLPanel::Widget() { return impl_->window; }
