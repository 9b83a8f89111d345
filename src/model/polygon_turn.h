// When one polygon repeats another: the same corners in the same turn,
// from whichever corner it starts. The same corners the other way round
// make its back face, which stays (a double-sided wall, a thin plate).
// Readers that mark repeats and the weld that removes them keep to this.
#pragma once

#include <algorithm>
#include <cstdint>

// The corners turned to start at the first of their least: two polygons
// repeat each other when these agree.
template <class It>
inline void Turn_To_Least(It first, It last) {
  std::rotate(first, std::min_element(first, last), last);
}

// Turn_To_Least of a triangle's three corners, into c.
inline void Turn_To_Least(int32_t a, int32_t b, int32_t d, int32_t c[3]) {
  if (a <= b && a <= d)
    c[0] = a, c[1] = b, c[2] = d;
  else if (b <= d)
    c[0] = b, c[1] = d, c[2] = a;
  else
    c[0] = d, c[1] = a, c[2] = b;
}
