// The program's GL entry points: each forwards to the memory GL library's
// entry point of the same name, resolved on its first call (see gl_library.h).
// The executables export them, so the GLU and toolkit libraries call these
// too rather than the window-system library's.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <tuple>
#include <type_traits>

#include "platform/gl/gl_current.h"
#include "platform/gl/gl_library.h"

namespace {

enum TGLEntryIndex : int {
#define VEXA_GL_ENTRY(name, arity) kEntry_##name,
#include "platform/gl/gl_entry_list.h"
#undef VEXA_GL_ENTRY
  kEntryCount
};

constexpr const char* kEntryNames[kEntryCount] = {
#define VEXA_GL_ENTRY(name, arity) #name,
#include "platform/gl/gl_entry_list.h"
#undef VEXA_GL_ENTRY
};

// Null until the first call resolves the entry.
std::atomic<void*> g_entries[kEntryCount];

struct TLibrary {
  void* handle = nullptr;
  std::string error;
};

const TLibrary& Library() {
  static const TLibrary library = [] {
    TLibrary l;
    // Local: the library's own GL symbols must never take the place of ours.
    l.handle = dlopen(VEXA_OSMESA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    GLMaskFpExceptions();
    if (!l.handle) {
      const char* why = dlerror();
      l.error = std::string("the OpenGL library " VEXA_OSMESA_LIBRARY " cannot be loaded") + (why ? std::string(": ") + why : "");
    }
    return l;
  }();
  return library;
}

// A call that finds no entry point does nothing: only a GL call made with no
// context current can get here, since making a context needs the library.
void* Resolve(int index, void* missing) {
  void* entry = GLLibrarySymbol(kEntryNames[index]);
  if (!entry) {
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) {
      const std::string& error = Library().error;
      std::fprintf(stderr, "%s: %s\n", kEntryNames[index],
                   error.empty() ? "not found in the OpenGL library; the call does nothing" : error.c_str());
    }
    entry = missing;
  }
  g_entries[index].store(entry, std::memory_order_release);
  return entry;
}

template <class F>
struct TGLSignature;

template <class R, class... A>
struct TGLSignature<R(A...)> {
  using Result = R;
  template <std::size_t I>
  using Arg = std::tuple_element_t<I, std::tuple<A...>>;
  static constexpr std::size_t kArity = sizeof...(A);

  static R Missing(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }

  template <int I>
  static R Call(A... args) {
    void* entry = g_entries[I].load(std::memory_order_acquire);
    if (!entry) entry = Resolve(I, reinterpret_cast<void*>(&Missing));
    return reinterpret_cast<R (*)(A...)>(entry)(args...);
  }
};

template <class F>
using GLResult = typename TGLSignature<F>::Result;
template <class F, std::size_t I>
using GLArg = typename TGLSignature<F>::template Arg<I>;

}  // namespace

bool GLLibraryLoad(std::string* error) {
  const TLibrary& library = Library();
  if (!library.handle && error) *error = library.error;
  return library.handle != nullptr;
}

void* GLLibrarySymbol(const char* name) {
  const TLibrary& library = Library();
  return library.handle ? dlsym(library.handle, name) : nullptr;
}

bool GLEntryPointsAreOurs() {
  Dl_info global{}, ours{};
  void* entry = dlsym(RTLD_DEFAULT, "glGetString");
  return entry && dladdr(entry, &global) && dladdr(reinterpret_cast<void*>(&Resolve), &ours) &&
         global.dli_fbase == ours.dli_fbase;
}

// Each entry takes its parameter and result types from the header's own
// declaration; the list gives only the name and the number of parameters.
#define VEXA_GL_P1(n) GLArg<decltype(::n), 0> a0
#define VEXA_GL_P2(n) VEXA_GL_P1(n), GLArg<decltype(::n), 1> a1
#define VEXA_GL_P3(n) VEXA_GL_P2(n), GLArg<decltype(::n), 2> a2
#define VEXA_GL_P4(n) VEXA_GL_P3(n), GLArg<decltype(::n), 3> a3
#define VEXA_GL_P5(n) VEXA_GL_P4(n), GLArg<decltype(::n), 4> a4
#define VEXA_GL_P6(n) VEXA_GL_P5(n), GLArg<decltype(::n), 5> a5
#define VEXA_GL_P7(n) VEXA_GL_P6(n), GLArg<decltype(::n), 6> a6
#define VEXA_GL_P8(n) VEXA_GL_P7(n), GLArg<decltype(::n), 7> a7
#define VEXA_GL_P9(n) VEXA_GL_P8(n), GLArg<decltype(::n), 8> a8
#define VEXA_GL_P10(n) VEXA_GL_P9(n), GLArg<decltype(::n), 9> a9
#define VEXA_GL_P11(n) VEXA_GL_P10(n), GLArg<decltype(::n), 10> a10
#define VEXA_GL_P0(n)
#define VEXA_GL_A0
#define VEXA_GL_A1 a0
#define VEXA_GL_A2 VEXA_GL_A1, a1
#define VEXA_GL_A3 VEXA_GL_A2, a2
#define VEXA_GL_A4 VEXA_GL_A3, a3
#define VEXA_GL_A5 VEXA_GL_A4, a4
#define VEXA_GL_A6 VEXA_GL_A5, a5
#define VEXA_GL_A7 VEXA_GL_A6, a6
#define VEXA_GL_A8 VEXA_GL_A7, a7
#define VEXA_GL_A9 VEXA_GL_A8, a8
#define VEXA_GL_A10 VEXA_GL_A9, a9
#define VEXA_GL_A11 VEXA_GL_A10, a10

#define VEXA_GL_ENTRY(name, arity)                                                                   \
  static_assert(TGLSignature<decltype(::name)>::kArity == arity, #name ": wrong parameter count"); \
  extern "C" GLResult<decltype(::name)> name(VEXA_GL_P##arity(name)) {                            \
    return TGLSignature<decltype(::name)>::Call<kEntry_##name>(VEXA_GL_A##arity);                 \
  }
#include "platform/gl/gl_entry_list.h"
#undef VEXA_GL_ENTRY
