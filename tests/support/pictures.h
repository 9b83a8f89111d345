// Pictures of windows for people to look at: RGB rows saved as a PNG file
// (through the core's PNG writer, so a core must exist).
#pragma once

#include <filesystem>
#include <vector>

#include "textures/rwpng.h"
#include "ui/my_bitmap.h"

inline bool Save_Rgb_Picture(const std::vector<unsigned char>& rgb, int w, int h, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  TMy_Bitmap shot(1);
  shot.CreateBitmap(w, h, pf24bit, bmDIB);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = shot.GetScanLine(y);
    const unsigned char* from = rgb.data() + size_t(y) * size_t(w) * 3;
    for (int x = 0; x < w; ++x, from += 3, row += 3) row[0] = from[2], row[1] = from[1], row[2] = from[0];
  }
  return rwpng && rwpng->Write_PNG_File(path.c_str(), &shot) == 1;
}
