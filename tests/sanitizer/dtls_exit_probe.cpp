// Puts the main thread's dynamic TLS block of a dlopen'd library 16 bytes
// into a page, as the allocator now and then does for libLLVM's block in the
// window suites, then ends normally. The leak check at exit must finish: a
// runtime that takes such a block for glibc 2.19's layout scans from a bogus
// address and dies ("Tracer caught signal 11"). Exits 77 when the block
// cannot be placed (another allocator or loader).
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
constexpr size_t kBlockSize = 24;  // the library's TLS block, in one size class with this
constexpr int kSkip = 77;

bool At_Page_Offset_16(const void* p) { return reinterpret_cast<uintptr_t>(p) % 4096 == 16; }
}  // namespace

int main() {
  void* library = dlopen(DTLS_PROBE_LIBRARY, RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "dtls_exit_probe: %s\n", dlerror());
    return 1;
  }
  auto block_of_thread = reinterpret_cast<void* (*)()>(dlsym(library, "Dtls_Probe_Block"));
  if (!block_of_thread) return 1;
  // Take chunks of the block's size until one starts 16 bytes into a page,
  // and free it: the block, made next, gets it.
  std::vector<void*> taken;
  void* spot = nullptr;
  for (int i = 0; i < 100000 && !spot; ++i) {
    void* p = std::malloc(kBlockSize);
    if (At_Page_Offset_16(p)) {
      spot = p;
    } else {
      taken.push_back(p);
    }
  }
  if (spot) std::free(spot);
  void* block = block_of_thread();
  for (void* p : taken) std::free(p);
  if (!spot || block != spot) {
    std::printf("dtls_exit_probe: the TLS block is at %p, not 16 bytes into a page; nothing to check here\n", block);
    return kSkip;
  }
  std::printf("dtls_exit_probe: the TLS block is at %p; the leak check runs at exit\n", block);
  std::fflush(stdout);  // a leak check that dies ends the process unflushed
  return 0;
}
