// A shared library loaded by its soname on first use instead of linked, as
// a delay-loaded library would be: a run that never reads a TIFF picture,
// looks up a font or projects a window point does not load the library, nor
// the dozen it needs, at start-up.
#pragma once

#include <mutex>
#include <string>

class TLazyLibrary {
public:
  explicit TLazyLibrary(const char* soname) : soname_(soname) {}
  TLazyLibrary(const TLazyLibrary&) = delete;
  TLazyLibrary& operator=(const TLazyLibrary&) = delete;

  // The library's function `name`; null when the library cannot be loaded
  // or has no such function, with the reason in Error().
  void* Function(const char* name);
  // Binds `fn` to the function `name` with the type of its declaration;
  // false when it cannot be had.
  template <class F>
  bool Bind(F*& fn, const char* name) {
    fn = reinterpret_cast<F*>(Function(name));
    return fn != nullptr;
  }
  std::string Error();

private:
  const char* soname_;
  std::once_flag loaded_;
  std::mutex lock_;
  void* handle_ = nullptr;
  std::string error_;
};

// The functions of a library loaded on first use are listed once, as
// X(name) entries of a list macro: VEXA_LAZY_MEMBER makes each a member
// typed and named as the library declares it, VEXA_LAZY_BIND binds it.
#define VEXA_LAZY_MEMBER(fn) decltype(&::fn) fn = nullptr;
#define VEXA_LAZY_BIND(fn) &&library.Bind(functions.fn, #fn)

// Writes why a library's functions cannot be had, after `failure`, to the
// error stream.
void Lazy_Report(const char* failure, TLazyLibrary& library);

// The functions a caller needs of one library, bound once with the first
// call: `bind` fills an F from the library. Null when any of them cannot be
// had, with the reason reported once after `failure`.
template <class F>
const F* Lazy_Functions(const char* soname, const char* failure, bool (*bind)(TLazyLibrary&, F&)) {
  static TLazyLibrary library(soname);
  static F functions;
  static const F* const loaded =
      bind(library, functions) ? &functions : (Lazy_Report(failure, library), static_cast<const F*>(nullptr));
  return loaded;
}
