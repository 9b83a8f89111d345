// Pictures the Bitmap to 3D tests read: 8-bit BMP files built in the test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rows of palette indexes, the top row first; `palette` gives entries 0,
// 1, ... as 0x00RRGGBB (the others are black).
inline std::string Bmp8_Of(const std::vector<std::vector<uint8_t>>& rows, const std::vector<uint32_t>& palette) {
  const int h = int(rows.size()), w = int(rows[0].size()), stride = (w + 3) / 4 * 4;
  std::string bmp(1078 + size_t(stride * h), '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) bmp[at + size_t(k)] = char(v >> (8 * k));
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put32(2, uint32_t(bmp.size()));
  put32(10, 1078);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  bmp[26] = 1, bmp[28] = 8;
  put32(46, 256);
  for (size_t i = 0; i < palette.size() && i < 256; ++i) put32(54 + 4 * i, palette[i]);
  for (int r = 0; r < h; ++r)  // bottom row first
    for (int c = 0; c < w; ++c) bmp[1078 + size_t((h - 1 - r) * stride + c)] = char(rows[size_t(r)][size_t(c)]);
  return bmp;
}
