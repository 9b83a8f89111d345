// Model memory held by scope: the owners of blocks from the allocators in
// model/alloc.h, freed when they go out of scope.
#pragma once

#include <cstdint>
#include <memory>

#include "model/alloc.h"

// Scratch arrays of plain records from Model_Calloc_Block, zero-filled
// and freed with their owner; null when the memory cannot be had.
struct Model_Block_Free {
  void operator()(void* p) const { Model_Free(p); }
};
template <class T>
using Model_Block = std::unique_ptr<T[], Model_Block_Free>;
template <class T>
Model_Block<T> Model_Make_Block(uint64_t count) {
  return Model_Block<T>(static_cast<T*>(Model_Calloc_Block(count ? count : 1, sizeof(T))));
}

// Model memory that is freed when its holder goes out of scope:
// Model_Ptr<int[]> table(Model_New<int>(n)).
struct Model_Deleter {
  void operator()(void* p) const { Model_Free(p); }
};
template <class T>
using Model_Ptr = std::unique_ptr<T, Model_Deleter>;
