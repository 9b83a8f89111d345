// The sanitizer build's default runtime options, linked into every program
// of that build. ASAN_OPTIONS is read after them and can still set each one.
//
// intercept_tls_get_addr=0: GCC 12's runtime guesses the bounds of a dynamic
// TLS block from glibc 2.19's layout whenever the block starts 16 bytes into
// a page. Today's glibc makes the block an ordinary heap chunk, so the guess
// takes the chunk's header for the bounds, and the leak check at exit scans
// from a small address and dies ("Tracer caught signal 11"). Whether a run
// meets it depends only on where the allocator put the block (libLLVM's, made
// on the window thread by the first OpenGL view), so it comes and goes with
// unrelated changes and with load. Every other guess the interceptor makes on
// this glibc is an empty range; the leak check still finds the blocks through
// the loader's allocations, which it takes as roots.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
