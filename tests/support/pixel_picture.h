// A one-pixel picture for tests that need a texture file to exist.
#pragma once

#include <string>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "ui/my_bitmap.h"

// Writes a black 1 x 1 picture to `path` through the core's picture writer;
// its type follows the extension. True when it was written.
inline bool Write_Pixel_Picture(TVexaBase& core, const std::string& path) {
  TMy_Bitmap pixel(1);
  pixel.CreateBitmap(1, 1, pf24bit, bmDIB);
  return core.Pictures().Write_Bitmap(path.c_str(), &pixel) == 1;
}
