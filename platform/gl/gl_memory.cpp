// Contexts that draw into memory, for runs without a display.
#include <GL/osmesa.h>

#include <cstdint>
#include <vector>

#include "platform/gl/gl_current.h"
#include "platform/gl/gl_library.h"
#include "platform/gl/gl_surface.h"

namespace {

// The memory library's own calls, found once the library is loaded.
struct TOSMesaCalls {
  decltype(&::OSMesaCreateContextExt) createContextExt = nullptr;
  decltype(&::OSMesaMakeCurrent) makeCurrent = nullptr;
  decltype(&::OSMesaDestroyContext) destroyContext = nullptr;
  decltype(&::OSMesaGetCurrentContext) getCurrentContext = nullptr;
  decltype(&::OSMesaGetIntegerv) getIntegerv = nullptr;
};

// Copied in whole by FindCalls once every lookup has succeeded, so it holds either all the calls
// or only nulls.
TOSMesaCalls g_osmesa;

template <class F>
bool FindCall(F* call, const char* name, std::string* error) {
  *call = reinterpret_cast<F>(GLLibrarySymbol(name));
  if (!*call && error) *error = std::string("the OpenGL library lacks ") + name;
  return *call != nullptr;
}

// The load and the lookups run once per process; the statics keep the outcome and its message, so
// a later caller gets the same answer without another try.
bool FindCalls(std::string* error) {
  static std::string failure;
  static const bool found = [] {
    if (!GLLibraryLoad(&failure)) return false;
    TOSMesaCalls calls;
    if (!FindCall(&calls.createContextExt, "OSMesaCreateContextExt", &failure) ||
        !FindCall(&calls.makeCurrent, "OSMesaMakeCurrent", &failure) ||
        !FindCall(&calls.destroyContext, "OSMesaDestroyContext", &failure) ||
        !FindCall(&calls.getCurrentContext, "OSMesaGetCurrentContext", &failure) ||
        !FindCall(&calls.getIntegerv, "OSMesaGetIntegerv", &failure))
      return false;
    g_osmesa = calls;
    return true;
  }();
  if (!found && error) *error = failure;
  return found;
}

// Also registered for GLBeginMakeCurrent to call, where no context object is at hand, so bound_
// keeps its old value when the window kind takes over.
void ReleaseMemoryContext() { g_osmesa.makeCurrent(nullptr, nullptr, 0, 0, 0); }

class TMemoryContext;

class TMemorySurface final : public TGLSurface {
 public:
  // Four bytes a pixel, widened to size_t before multiplying: 640 by 480 takes 1,228,800 bytes.
  // The vector is never resized, so the pointer given to makeCurrent holds for the surface's life.
  TMemorySurface(TMemoryContext& context, int width, int height)
      : context_(context), width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 4) {}
  ~TMemorySurface() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool MakeCurrent() override;
  bool IsCurrent() const override;
  bool SwapBuffers() override;
  TGLContext& Context() override;
  unsigned char* Pixels() { return pixels_.data(); }

 private:
  TMemoryContext& context_;
  int width_, height_;
  std::vector<unsigned char> pixels_;
};

class TMemoryContext final : public TGLContext {
 public:
  explicit TMemoryContext(OSMesaContext osmesa) : osmesa_(osmesa) {}
  ~TMemoryContext() override {
    // ReleaseCurrent clears bound_ while the pixels still exist. Without it, main_.reset() would
    // empty main_ and then run Forget, which could bind a null surface. The IsCurrentContext test
    // leaves another memory context current, since ReleaseCurrent looks only at the kind.
    if (IsCurrentContext()) ReleaseCurrent();
    main_.reset();
    g_osmesa.destroyContext(osmesa_);
    GLMaskFpExceptions();
  }

  bool Start(int width, int height, std::string* error) {
    main_ = std::make_unique<TMemorySurface>(*this, width, height);
    if (!Bind(main_.get())) {
      if (error) *error = "the memory context cannot be made current";
      return false;
    }
    g_osmesa.getIntegerv(OSMESA_MAX_WIDTH, &maxWidth_);
    g_osmesa.getIntegerv(OSMESA_MAX_HEIGHT, &maxHeight_);
    return true;
  }

  TGLSurface& Main() override { return *main_; }

  TGLPixelFormat PixelFormat() override {
    // An off-screen surface that is bound stays so; the main buffer is bound only when this
    // context is not current.
    if (!IsCurrentContext() && !Bind(main_.get())) return {};
    TGLPixelFormat f = GLReadCurrentFormat();
    f.memory = true;
    return f;
  }

  bool OffscreenAvailable() override { return true; }

  bool OffscreenMaxSize(int* width, int* height) override {
    *width = maxWidth_;
    *height = maxHeight_;
    return maxWidth_ > 0 && maxHeight_ > 0;
  }

  std::unique_ptr<TGLSurface> CreateOffscreen(int width, int height, std::string* error) override {
    if (width < 1 || height < 1 || width > maxWidth_ || height > maxHeight_) {
      if (error) *error = "off-screen size out of range";
      return nullptr;
    }
    return std::make_unique<TMemorySurface>(*this, width, height);
  }

  void ReleaseCurrent() override {
    if (GLCurrentApi() != TGLApi::Memory) return;
    ReleaseMemoryContext();
    GLNoteReleased(TGLApi::Memory);
    bound_ = nullptr;
    GLMaskFpExceptions();
  }

  bool Bind(TMemorySurface* surface) {
    GLBeginMakeCurrent(TGLApi::Memory);
    const bool ok = g_osmesa.makeCurrent(osmesa_, surface->Pixels(), GL_UNSIGNED_BYTE, surface->Width(), surface->Height());
    bound_ = ok ? surface : nullptr;
    // GLBeginMakeCurrent has already recorded the memory kind, so a failed call must take that
    // back.
    if (!ok) GLNoteReleased(TGLApi::Memory);
    GLMaskFpExceptions();
    return ok;
  }

  // The recorded kind alone can't tell two memory contexts apart, so the library's current handle
  // is compared too.
  bool IsCurrentContext() const { return GLCurrentApi() == TGLApi::Memory && g_osmesa.getCurrentContext() == osmesa_; }
  // bound_ may outlast a release, so it counts only while the context is current.
  bool IsBound(const TMemorySurface* surface) const { return IsCurrentContext() && bound_ == surface; }

  // An off-screen surface going away must not stay the drawable of a
  // current context: the window role goes back to the main buffer.
  void Forget(TMemorySurface* surface) {
    if (bound_ != surface || surface == main_.get()) return;
    if (IsCurrentContext())
      Bind(main_.get());
    else
      bound_ = nullptr;
  }

 private:
  OSMesaContext osmesa_;
  std::unique_ptr<TMemorySurface> main_;
  TMemorySurface* bound_ = nullptr;
  GLint maxWidth_ = 0, maxHeight_ = 0;
};

TMemorySurface::~TMemorySurface() { context_.Forget(this); }
bool TMemorySurface::MakeCurrent() { return context_.Bind(this); }
bool TMemorySurface::IsCurrent() const { return context_.IsBound(this); }
bool TMemorySurface::SwapBuffers() {
  if (!IsCurrent()) return false;
  // There is no second buffer to show; finishing makes the pixels complete in memory before the
  // caller reads them.
  glFinish();
  GLMaskFpExceptions();
  return true;
}
TGLContext& TMemorySurface::Context() { return context_; }

}  // namespace

std::unique_ptr<TGLContext> TGLContext::CreateMemory(int width, int height, std::string* error) {
  // The product is taken in 64 bits, as 65536 by 65536 would overflow an int. 16384 by 16384 is
  // exactly the limit of 2^28 pixels and passes, taking 1 GiB.
  if (width < 1 || height < 1 || int64_t(width) * height > (int64_t(1) << 28)) {
    if (error) *error = "memory context size out of range";
    return nullptr;
  }
  if (!GLEntryPointsAreOurs()) {
    if (error) *error = "the program does not export its GL entry points";
    return nullptr;
  }
  if (!FindCalls(error)) return nullptr;
  GLRegisterRelease(TGLApi::Memory, ReleaseMemoryContext);
  // Asks for 24 depth bits, 8 stencil bits and no accumulation buffer, and shares nothing with
  // another context.
  OSMesaContext osmesa = g_osmesa.createContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  GLMaskFpExceptions();
  if (!osmesa) {
    if (error) *error = "no memory context could be created";
    return nullptr;
  }
  auto context = std::make_unique<TMemoryContext>(osmesa);
  // On failure the context object goes out of scope and its destructor destroys the OSMesa handle.
  if (!context->Start(width, height, error)) return nullptr;
  return context;
}
