// Element access for loops over the paged element arrays: arrays made in one
// block are indexed directly, others go through the core's page lookup.
#pragma once

#include "model/records.h"

tag_FVECTOR* Paged_Slow_Get(tag_FVECTORS* array, int i);
tag_EDGE* Paged_Slow_Get(tag_EDGES* array, int i);
tag_CONNECT* Paged_Slow_Get(tag_CONNECTS* array, int i);

// Element i, or null outside [0, count). Array and count are read live, so
// an array released or shrunk between calls is seen as it is.
template <class A>
struct Paged_At {
  using E = typename A::Element;
  A* const& array;
  const int& count;
  E* operator()(int i) const {
    if (i < 0 || i >= count || !array) return nullptr;
    if (array->block) return i < array->blockCount ? static_cast<E*>(array->block) + i : nullptr;
    return Paged_Slow_Get(array, i);
  }

  // The array as it is now, for a loop that neither releases nor shrinks it:
  // stores into elements cannot change what it reads.
  struct Fixed {
    E* block;
    int n;
    A* array;
    E* operator()(int i) const {
      if (unsigned(i) >= unsigned(n)) return nullptr;
      return block ? block + i : Paged_Slow_Get(array, i);
    }
  };
  Fixed Now() const {
    if (!array) return {nullptr, 0, nullptr};
    if (array->block) return {static_cast<E*>(array->block), count < array->blockCount ? count : array->blockCount, array};
    return {nullptr, count, array};
  }
};

// Page p of the array (its element count and first element), or an empty
// page outside it.
template <class A>
tag_ELEMENT_PAGE Paged_Page(const A* array, int p) {
  if (!array || p < 0 || p >= array->pageCount) return {};
  if (!array->block) return array->pageBlock[p];
  const int first = p * A::kPageSize, left = array->blockCount - first;
  return {left < A::kPageSize ? left : A::kPageSize, static_cast<typename A::Element*>(array->block) + first};
}

// Index of a record of the array, or -1 for a pointer that is not one.
template <class A>
int Paged_Index(const A* array, const typename A::Element* record) {
  using E = typename A::Element;
  if (!array || !record) return -1;
  const auto at = reinterpret_cast<uintptr_t>(record);
  if (array->block) {
    const auto first = reinterpret_cast<uintptr_t>(array->block);
    if (at < first || (at - first) % sizeof(E)) return -1;
    const uintptr_t i = (at - first) / sizeof(E);
    return i < uintptr_t(array->blockCount) ? int(i) : -1;
  }
  int index = 0;
  for (int p = 0; p < array->pageCount; ++p) {
    const tag_ELEMENT_PAGE& page = array->pageBlock[p];
    if (!page.data) return -1;
    const auto first = reinterpret_cast<uintptr_t>(page.data);
    if (at >= first && at < first + sizeof(E) * uintptr_t(page.count))
      return (at - first) % sizeof(E) ? -1 : index + int((at - first) / sizeof(E));
    index += page.count;
  }
  return -1;
}
