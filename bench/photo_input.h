// The grey photograph of the trace benchmarks: broad waves of light and
// shade with a grain of a few levels over them, so that every level makes
// thousands of small regions. As palette indexes, row after row from the
// top, as an 8-bit BMP with a grey palette (index i is grey level i), and
// as a grey JPEG of quality 85, which blurs the grain as a camera's does.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

// After <cstdio>: the library's header uses FILE and size_t without
// including what declares them.
#include <jpeglib.h>

namespace bench_inputs {

inline std::vector<uint8_t> Photo_Levels(int side) {
  std::vector<uint8_t> levels(size_t(side) * size_t(side));
  std::mt19937 grain(7);
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double u = double(x) / side, v = double(y) / side;
      const double shade = 0.5 + 0.25 * std::sin(7 * u + 3 * v) + 0.15 * std::cos(11 * v - 5 * u * v) +
                           0.1 * std::sin(23 * (u + v));
      const int level = int(shade * 255) + noise(grain);
      levels[size_t(y) * size_t(side) + size_t(x)] = uint8_t(level < 0 ? 0 : level > 255 ? 255 : level);
    }
  return levels;
}

inline bool PhotoBmp(const std::string& path, int side) {
  const std::vector<uint8_t> levels = Photo_Levels(side);
  const uint32_t stride = (uint32_t(side) + 3) / 4 * 4, offset = 14 + 40 + 256 * 4;
  std::vector<uint8_t> bmp(offset + size_t(stride) * size_t(side), 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) bmp[at + size_t(k)] = uint8_t(v >> (8 * k));
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put32(2, uint32_t(bmp.size()));
  put32(10, offset);
  put32(14, 40);
  put32(18, uint32_t(side));
  put32(22, uint32_t(side));
  bmp[26] = 1, bmp[28] = 8;
  put32(46, 256);
  for (uint32_t i = 0; i < 256; ++i) put32(54 + 4 * i, i * 0x010101u);
  for (int y = 0; y < side; ++y)  // the bottom row first
    for (int x = 0; x < side; ++x)
      bmp[offset + size_t(side - 1 - y) * stride + size_t(x)] = levels[size_t(y) * size_t(side) + size_t(x)];
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bmp.data(), 1, bmp.size(), f) == bmp.size();
  return std::fclose(f) == 0 && ok;
}

inline bool PhotoJpeg(const std::string& path, int side) {
  std::vector<uint8_t> levels = Photo_Levels(side);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c{};
  jpeg_error_mgr e{};
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(side), c.image_height = JDIMENSION(side);
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = levels.data() + size_t(c.next_scanline) * size_t(side);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

}  // namespace bench_inputs
