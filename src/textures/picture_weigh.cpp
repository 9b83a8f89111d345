// Pictures weighed from their headers against the read's budget.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "io/read_budget.h"
#include "textures/pictures.h"

bool Picture_Weigh(TVexaBase& core, const char* path, int64_t width, int64_t height, int64_t bytes) {
  // The same picture is read again for each use (the texture check, the
  // view, each writer): its refusal is said once a read.
  static std::string lastRefused;
  static int64_t lastRead = -1;
  if (width <= 0 || height <= 0) return false;
  if (Read_Budget().Fits(bytes)) {
    lastRefused.clear();
    return true;
  }
  const std::string name = path ? path : "";
  if (name == lastRefused && lastRead == Read_Budget().Reads()) return false;
  lastRefused = name;
  lastRead = Read_Budget().Reads();
  char what[120];
  std::snprintf(what, sizeof what, "The picture of %lld x %lld pixels", (long long)width, (long long)height);
  Read_Budget_Say_Refused(core, name.c_str(), bytes, what, "The picture is not read.");
  return false;
}

namespace {
uint32_t Picture_Be(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}
uint32_t Picture_Le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}
}  // namespace

bool Picture_Header_Size(const uint8_t* b, size_t n, int64_t* width, int64_t* height) {
  auto starts = [&](const char* mark, size_t k) { return n >= k && std::memcmp(b, mark, k) == 0; };
  auto give = [&](int64_t w, int64_t h) {
    *width = w, *height = h;
    return w > 0 && h > 0;
  };
  if (starts("\x89PNG\r\n\x1a\n", 8)) {
    if (n < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    return give(Picture_Be(b + 16, 4), Picture_Be(b + 20, 4));
  }
  if (starts("GIF8", 4)) return n >= 10 && give(Picture_Le(b + 6, 2), Picture_Le(b + 8, 2));
  if (starts("BM", 2)) {
    if (n < 26) return false;
    if (Picture_Le(b + 14, 4) == 12) return give(Picture_Le(b + 18, 2), Picture_Le(b + 20, 2));
    const int64_t h = int32_t(Picture_Le(b + 22, 4));
    return give(int32_t(Picture_Le(b + 18, 4)), h < 0 ? -h : h);
  }
  if (starts("\xFF\xD8", 2)) {
    // Segments up to the frame header, which holds the size.
    for (size_t at = 2; at + 9 <= n;) {
      if (b[at] != 0xFF) return false;
      const uint8_t marker = b[at + 1];
      if (marker == 0xFF) {
        ++at;
        continue;
      }
      const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) return give(Picture_Be(b + at + 7, 2), Picture_Be(b + at + 5, 2));
      at += 2 + Picture_Be(b + at + 2, 2);
    }
    return false;
  }
  if (starts("II*\0", 4) || starts("MM\0*", 4)) {
    const bool little = b[0] == 'I';
    auto get = [&](size_t at, int k) { return little ? Picture_Le(b + at, k) : Picture_Be(b + at, k); };
    const size_t ifd = get(4, 4);
    if (ifd + 2 > n) return false;
    int64_t w = 0, h = 0;
    for (size_t i = 0, count = get(ifd, 2); i < count && ifd + 2 + 12 * i + 12 <= n; ++i) {
      const size_t e = ifd + 2 + 12 * i;
      const uint32_t tag = get(e, 2), type = get(e + 2, 2);
      const int64_t value = type == 3 ? get(e + 8, 2) : type == 4 ? get(e + 8, 4) : 0;
      if (tag == 256) w = value;
      if (tag == 257) h = value;
    }
    return give(w, h);
  }
  if (starts("FORM", 4)) {
    for (size_t at = 12; at + 12 <= n;) {
      const uint32_t size = Picture_Be(b + at + 4, 4);
      if (std::memcmp(b + at, "BMHD", 4) == 0) return give(Picture_Be(b + at + 8, 2), Picture_Be(b + at + 10, 2));
      at += 8 + size + (size & 1);
    }
    return false;
  }
  return Picture_Bytes(b, n) && give(Picture_Le(b + 12, 2), Picture_Le(b + 14, 2));
}
