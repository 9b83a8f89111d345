// Whether a layer's faces bound closed solids: drawn with back faces culled,
// such faces cover the same pixels from any eye outside them.
#pragma once

#include <cstdint>
#include <vector>

struct tag_CONNECT;
struct tag_DXF_DATA;

// Fed a chunk at a time with the faces drawn, as they are drawn (their
// corners are then at hand). Closed when, in every chunk, every edge is met
// once each way round, and every piece of faces joined at their corners
// encloses a volume on the side the faces turn from (fronts outwards). A
// face with a corner missing, or no room for the test, counts as open.
class TClosedSolids {
public:
  void Begin(const tag_DXF_DATA* chunk);
  void Face(const tag_CONNECT* face);
  void End();
  bool Closed() const { return closed_; }

private:
  const tag_DXF_DATA* chunk_ = nullptr;
  bool closed_ = true;
  uint64_t balance_ = 0;
  double origin_[3] = {};
  double extent_ = 0;  // how far the corners reach from the origin
  std::vector<int> up_;           // the pieces, joined at corners
  std::vector<double> volume_;    // each face's volume, held at its first corner
  std::vector<uint8_t> faced_;    // the corner holds a volume
};
