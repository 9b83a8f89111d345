// The three 16 x 16 state pictures of the layer list and tree: 0 an empty
// frame, 1 a red cross (not shown), 2 a green tick (shown). Drawn here.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

inline std::vector<uint8_t> Layer_State_Picture(int which) {
  constexpr int kSide = 16;
  std::vector<uint8_t> rgba(kSide * kSide * 4, 0);
  auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
    uint8_t* p = &rgba[size_t((y * kSide + x) * 4)];
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
  };
  for (int y = 2; y <= 13; ++y)
    for (int x = 2; x <= 13; ++x) {
      const bool edge = x == 2 || x == 13 || y == 2 || y == 13;
      edge ? put(x, y, 96, 96, 96) : put(x, y, 255, 255, 255);
    }
  if (which == 1)
    for (int i = 4; i <= 11; ++i)
      for (int w = 0; w < 2; ++w) {
        put(i + w, i, 208, 0, 0);
        put(15 - i - w, i, 208, 0, 0);
      }
  if (which == 2) {
    for (int i = 0; i < 3; ++i)
      for (int w = 0; w < 2; ++w) put(4 + i, 7 + i + w, 0, 150, 0);
    for (int i = 0; i < 6; ++i)
      for (int w = 0; w < 2; ++w) put(6 + i, 9 - i + w, 0, 150, 0);
  }
  return rgba;
}
