// Stable merge sort over an array of pointers. Safe with comparisons that are
// not a strict weak order (tolerances, nulls compared equal): it only ever
// reads inside the array and always ends, whatever the comparison answers.
#pragma once

#include <cstddef>
#include <vector>

template <class T, class Compare>
bool Merge_Sort(T* items, size_t count, Compare compare) {
  if (count < 2) return true;
  std::vector<T> tmp;
  try {
    tmp.resize(count);
  } catch (...) {
    return false;
  }
  for (size_t width = 1; width < count; width *= 2) {
    for (size_t lo = 0; lo < count; lo += 2 * width) {
      size_t mid = lo + width < count ? lo + width : count;
      size_t hi = lo + 2 * width < count ? lo + 2 * width : count;
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) tmp[k++] = compare(items[j], items[i]) < 0 ? items[j++] : items[i++];
      while (i < mid) tmp[k++] = items[i++];
      while (j < hi) tmp[k++] = items[j++];
    }
    for (size_t k = 0; k < count; ++k) items[k] = tmp[k];
  }
  return true;
}
