// Box figures for the avatar tests, written as OBJ text.
#pragma once

#include <string>
#include <vector>

struct AvBox {
  const char* name;
  double lo[3], hi[3];
};

inline std::string Obj_Of(const std::vector<AvBox>& boxes) {
  std::string s;
  int base = 1;
  for (const AvBox& b : boxes) {
    s += std::string("g ") + b.name + "\nusemtl " + b.name + "\n";
    // The reader turns OBJ's y-up into our z-up: (x, y, z) is written (x, z, -y).
    for (int i = 0; i < 8; ++i)
      s += "v " + std::to_string(i & 1 ? b.hi[0] : b.lo[0]) + " " + std::to_string(i & 4 ? b.hi[2] : b.lo[2]) +
           " " + std::to_string(-(i & 2 ? b.hi[1] : b.lo[1])) + "\n";
    static const int kQuads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : kQuads)
      s += "f " + std::to_string(base + q[0]) + " " + std::to_string(base + q[1]) + " " +
           std::to_string(base + q[2]) + " " + std::to_string(base + q[3]) + "\n";
    base += 8;
  }
  return s;
}
