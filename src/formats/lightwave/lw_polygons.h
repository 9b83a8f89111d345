// A walk over the polygons of an LWO2 polygon list whose words are in host
// order: a vertex count, then that many VX point indexes each.
#pragma once

#include <cstdint>

// A quad's points from its second on: readers take LightWave's points the
// other way round (the frame is left-handed) and split a quad from their
// first to their third, so it is divided along its second and fourth points.
inline void Lw_Quad_From_Second(uint32_t* points, int n) {
  if (n != 4) return;
  const uint32_t first = points[0];
  points[0] = points[1], points[1] = points[2], points[2] = points[3], points[3] = first;
}

struct Lw_Polygon_Walk {
  const uint16_t* words;
  int64_t count;
  int64_t at = 0;

  bool Done() const { return at >= count; }
  // The vertex count of the next polygon: the low ten bits of its word, the
  // top six being flags of the format.
  int Count() { return words[at++] & 0x03FF; }
  // The next point index; false when the data ends before it is complete.
  bool Point(uint32_t* index) {
    if (at >= count) return false;
    const uint16_t w = words[at++];
    if (w < 0xFF00) {
      *index = w;
      return true;
    }
    if (at >= count) return false;
    *index = uint32_t(w - 0xFF00) << 16 | words[at++];
    return true;
  }
  void Skip_Points(int n) {
    uint32_t ignored;
    for (int k = 0; k < n && Point(&ignored); ++k) {
    }
  }
};
