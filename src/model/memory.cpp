#include "model/memory.h"

#include <sys/mman.h>

#include <cstdlib>

#include "model/large_vector.h"

namespace {
// Asking for huge pages spares most of the page faults when a large block is
// filled.
void* Huge_Pages(void* p, uint64_t bytes) {
  constexpr uint64_t kHuge = uint64_t(2) << 20;
  if (p && bytes >= 2 * kHuge) {
    uintptr_t from = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~uintptr_t(kHuge - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~uintptr_t(kHuge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
  return p;
}

// Large blocks are mapped by calloc without a clearing pass.
void* Zeroed(uint64_t bytes) { return Huge_Pages(std::calloc(bytes ? size_t(bytes) : 1, 1), bytes); }

int g_succeed = -1;  // -1: hook off
int g_fail = 0;
int g_injected = 0;
}  // namespace

void SetAllocFailure(int succeedFirst, int failCount) {
  g_succeed = succeedFirst;
  g_fail = failCount;
  g_injected = 0;
}

int AllocFailuresInjected() { return g_injected; }

bool Model_InjectFailure() {
  if (g_succeed < 0) return false;
  if (g_succeed > 0) {
    --g_succeed;
    return false;
  }
  if (g_fail == 0) return false;
  if (g_fail > 0) --g_fail;
  ++g_injected;
  return true;
}

uint64_t Model_ByteCount(int64_t count, uint64_t size) {
  if (count <= 0 || size == 0) return 0;
  uint64_t c = uint64_t(count);
  if (c > UINT64_MAX / size) return UINT64_MAX;
  return c * size;
}

void* Model_Calloc(uint64_t count, uint64_t size) {
  if (size != 0 && count > kModelMaxBlockBytes / size) return nullptr;
  if (Model_InjectFailure()) return nullptr;
  uint64_t bytes = count * size;
  // calloc(0) may return null; keep a valid empty block instead.
  return Zeroed(bytes);
}

void Model_Free(void* p) { std::free(p); }

void* Model_Alloc_Large(size_t bytes) {
  // Aligned to a huge page and a whole number of them, the block has no
  // small-page head or tail to fault in page by page.
  constexpr size_t kHuge = size_t(2) << 20;
  if (bytes < 2 * kHuge || bytes > SIZE_MAX - kHuge) return std::malloc(bytes ? bytes : 1);
  const size_t rounded = (bytes + kHuge - 1) & ~(kHuge - 1);
  return Huge_Pages(std::aligned_alloc(kHuge, rounded), rounded);
}

void* Model_Calloc_Block(uint64_t count, uint64_t size) {
  if (size != 0 && count > kModelMaxBlockBytes / size) return nullptr;
  return Zeroed(count * size);
}
