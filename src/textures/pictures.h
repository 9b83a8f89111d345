// Helpers shared by the picture readers.
#pragma once

#include <cstdint>

// The grey level 0..255 of a colour, as the input map and the converters use it.
int Picture_Grey_Level(int red, int green, int blue);

// The extension of a path with its dot ("" when none); either separator splits.
inline const char* Picture_Extension(const char* path) {
  const char* dot = nullptr;
  for (const char* p = path; p && *p; ++p) {
    if (*p == '/' || *p == '\\') dot = nullptr;
    else if (*p == '.') dot = p;
  }
  return dot ? dot : "";
}

// True when a picture of this size and bytes per pixel may be decoded.
inline bool Picture_Size_Allowed(int64_t width, int64_t height, int bytesPerPixel) {
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return false;
  return uint64_t(width) * uint64_t(height) * uint64_t(bytesPerPixel) <= (uint64_t(1) << 30);
}
