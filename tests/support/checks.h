// Small checks that several test files share.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "geometry/math_types.h"

inline void Expect_Point(const tag_POYNT& p, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// How often `what` occurs in `text`, overlapping occurrences included.
inline int Count_Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
