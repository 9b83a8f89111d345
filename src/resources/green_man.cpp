/*
 * Holds the rectangles of the body map, finds the one under a point and paints the picture from
 * the same numbers, so moving a spot moves its image and its clickable area together. A spot's
 * index is its tag and also the index into the caller's flags, so entries must keep their places.
 * Tag 4, the head, is special in both functions because its box covers the face parts.
 */
#include "resources/green_man.h"

#include <cstddef>

// The header's extern declaration must be seen first; without it a const array at namespace scope
// would be private to this source file.
const TGreenManSpot kGreenManSpots[82] = {
    {0, 0, 0, 0},       {41, 111, 61, 126}, {47, 96, 54, 110},  {43, 72, 59, 79},   {27, 16, 75, 60},
    {33, 81, 44, 87},   {23, 82, 31, 100},  {23, 102, 28, 120}, {15, 121, 28, 128}, {2, 122, 13, 129},
    {58, 81, 68, 88},   {71, 81, 79, 100},  {75, 101, 79, 121}, {75, 121, 87, 128}, {90, 122, 100, 129},
    {39, 127, 43, 150}, {38, 151, 43, 174}, {31, 175, 44, 183}, {14, 177, 26, 183}, {59, 127, 63, 150},
    {58, 151, 63, 174}, {59, 175, 71, 183}, {75, 177, 85, 183}, {44, 61, 59, 70},   {71, 148, 84, 155},
    {88, 153, 99, 159}, {90, 163, 99, 173}, {91, 176, 100, 185}, {3, 98, 19, 114},  {3, 78, 19, 93},
    {3, 60, 19, 74},    {27, 1, 38, 16},    {43, 1, 50, 16},    {55, 1, 63, 16},    {65, 1, 73, 16},
    {36, 89, 46, 99},   {56, 89, 66, 99},   {32, 25, 47, 33},   {56, 25, 70, 32},   {47, 42, 56, 47},
    {46, 29, 56, 41},   {19, 24, 26, 46},   {77, 24, 82, 46},   {34, 16, 50, 22},   {52, 16, 65, 22},
    {35, 22, 45, 26},   {58, 22, 68, 26},   {30, 33, 39, 43},   {62, 33, 71, 43},   {37, 42, 48, 47},
    {55, 42, 64, 47},   {47, 46, 56, 52},   {36, 46, 48, 52},   {55, 46, 64, 52},   {39, 52, 63, 58},
    {47, 81, 54, 94},   {58, 102, 66, 111}, {27, 18, 33, 22},   {66, 18, 72, 22},   {20, 130, 26, 138},
    {25, 137, 31, 143}, {15, 131, 19, 135}, {15, 137, 19, 144}, {10, 131, 14, 135}, {10, 137, 14, 146},
    {6, 131, 10, 135},  {6, 137, 10, 144},  {2, 131, 6, 135},   {2, 137, 6, 141},   {77, 131, 83, 137},
    {72, 136, 78, 142}, {84, 130, 87, 136}, {84, 136, 87, 145}, {89, 130, 92, 136}, {89, 136, 92, 147},
    {93, 130, 96, 136}, {93, 136, 96, 145}, {97, 130, 100, 136}, {97, 136, 100, 142}, {83, 83, 93, 92},
    {65, 43, 73, 56},   {84, 102, 93, 111}};

namespace {
// Strict on all four sides: tag 1 spans x 41 to 61, so it is hit from 42 to 60. The border left
// out is the rim that Green_Man_Picture draws.
bool Green_Man_Inside(int tag, int x, int y) {
  const TGreenManSpot& s = kGreenManSpots[tag];
  return s.x1 < x && x < s.x2 && s.y1 < y && y < s.y2;
}
}  // namespace

// Scans upward, so where enabled spots overlap the lowest tag wins, except within the head.
int Green_Man_Hit(int x, int y, const int enabled[82]) {
  // The parts whose boxes lie within the head's box; tags 41 and 42 stand beside it and are found
  // by the main scan.
  static const int kFaceParts[] = {37, 38, 39, 40, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 57, 58, 80};
  for (int tag = 1; tag < 82; ++tag) {
    if (!enabled[tag] || !Green_Man_Inside(tag, x, y)) continue;
    if (tag != 4) return tag;
    // Point 60, 20 lies in the head and in tag 44, so it gives 44, or 4 when that part is
    // disabled.
    for (int face : kFaceParts)
      if (enabled[face] && Green_Man_Inside(face, x, y)) return face;
    return 4;
  }
  return 0;
}

std::vector<uint8_t> Green_Man_Picture() {
  // Grey ground, each part a green block with a darker rim; face parts are
  // drawn after the head so they stay visible on it.
  std::vector<uint8_t> rgb(size_t(kGreenManWidth) * kGreenManHeight * 3, 0);
  auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    // The present spots reach only 100, 185 and fit; the check keeps a larger one from writing
    // outside the buffer.
    if (x < 0 || y < 0 || x >= kGreenManWidth || y >= kGreenManHeight) return;
    uint8_t* p = &rgb[(size_t(y) * kGreenManWidth + size_t(x)) * 3];
    p[0] = r, p[1] = g, p[2] = b;
  };
  for (int y = 0; y < kGreenManHeight; ++y)
    for (int x = 0; x < kGreenManWidth; ++x) put(x, y, 212, 208, 200);
  auto block = [&](int tag, uint8_t light) {
    const TGreenManSpot& s = kGreenManSpots[tag];
    for (int y = s.y1; y <= s.y2; ++y)
      for (int x = s.x1; x <= s.x2; ++x) {
        const bool rim = x == s.x1 || x == s.x2 || y == s.y1 || y == s.y2;
        if (rim)
          put(x, y, 0, 96, 0);
        else
          put(x, y, 0, light, 0);
      }
  };
  block(4, 170);
  for (int tag = 1; tag < 82; ++tag)
    if (tag != 4) block(tag, tag >= 24 && tag <= 30 ? 140 : (tag >= 79 ? 120 : 200));
  return rgb;
}
