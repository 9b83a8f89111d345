// Vectors for the bulk lists of a reader (numbers of a large file, the
// corners of a mesh in the making). Blocks of a few megabytes and more are
// asked to come in huge pages: filling them then takes a page fault per two
// megabytes instead of one per four kilobytes.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

// `bytes` of uninitialised memory, or null; freed with Model_Free.
void* Model_Alloc_Large(size_t bytes);
void Model_Free(void* p);

template <class T>
struct Large_Allocator {
  using value_type = T;
  Large_Allocator() = default;
  template <class U>
  Large_Allocator(const Large_Allocator<U>&) {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* p = Model_Alloc_Large(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { Model_Free(p); }
  template <class U>
  bool operator==(const Large_Allocator<U>&) const {
    return true;
  }
};

template <class T>
using Large_Vector = std::vector<T, Large_Allocator<T>>;
