/*
 * Opens the library once, under the once flag, and looks names up in it; a failed open is not
 * tried again, so later calls return null and Error() keeps the loader's reason.
 */
#include "platform/rtl/lazylib.h"

#include <dlfcn.h>

#include <cstdio>

void* TLazyLibrary::Function(const char* name) {
  std::call_once(loaded_, [this] {
    handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* why = ::dlerror();
      std::lock_guard<std::mutex> hold(lock_);
      error_ = why ? why : std::string(soname_) + ": cannot be loaded";
    }
  });
  if (!handle_ || !name) return nullptr;
  void* fn = ::dlsym(handle_, name);
  if (!fn) {
    // Callers on several threads may fail together, so lock_ guards the text.
    std::lock_guard<std::mutex> hold(lock_);
    error_ = std::string(soname_) + " has no function " + name;
  }
  return fn;
}

std::string TLazyLibrary::Error() {
  std::lock_guard<std::mutex> hold(lock_);
  return error_;
}

void Lazy_Report(const char* failure, TLazyLibrary& library) {
  std::fprintf(stderr, "%s: %s\n", failure, library.Error().c_str());
}
