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
