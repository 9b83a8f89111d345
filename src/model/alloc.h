// Zero-filled allocation of model memory. Every model allocator goes through
// here so that byte counts are computed in 64 bits and refused when they do
// not fit, and so that tests can make allocations fail on demand (Linux
// overcommit hides real failures).
#pragma once

#include <cstddef>
#include <cstdint>

// Largest single block the model asks for; anything larger is treated as an
// allocation failure rather than trusted.
constexpr uint64_t kModelMaxBlockBytes = uint64_t(1) << 40;

// count * size zero-filled bytes, or null when the product overflows, exceeds
// kModelMaxBlockBytes, the failure hook says so, or the system refuses.
// count 0 gives a valid (non-null) empty block.
void* Model_Calloc(uint64_t count, uint64_t size);
void Model_Free(void* p);

// One zero-filled block that is handed out in pieces (the pages of a paged
// array). The same 64-bit checks as Model_Calloc, but it takes no slot of the
// failure hook: the pieces do, one by one. Large blocks come straight from
// the system as untouched zero pages (huge pages where offered), so they cost
// no clearing pass. Freed with Model_Free.
void* Model_Calloc_Block(uint64_t count, uint64_t size);

// Byte count of count * size saturated to 64 bits (for messages).
uint64_t Model_ByteCount(int64_t count, uint64_t size);

template <class T>
T* Model_New(int64_t count) {
  if (count < 0) return nullptr;
  return static_cast<T*>(Model_Calloc(uint64_t(count), sizeof(T)));
}

// Test hook: after `succeedFirst` more successful allocations, the next
// `failCount` allocations fail (failCount < 0: all of them). SetAllocFailure(-1, 0)
// turns the hook off.
void SetAllocFailure(int succeedFirst, int failCount);
// Allocations refused by the hook since it was last set.
int AllocFailuresInjected();
// True when the hook refuses the next allocation; consumes one allocation
// slot. Used by allocators that do not go through Model_Calloc (objects).
bool Model_InjectFailure();
