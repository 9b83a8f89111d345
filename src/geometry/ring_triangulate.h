// Triangulation of one large ring in the plane, in O(n log n): the divider
// hands rings of many corners to these instead of trying every corner pair.
// A ring is given by its corners' x and y in order, wound counter-clockwise;
// triangles come back as triples of ring positions.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vexa_ring {

// A corner with its position in the ring.
struct Corner {
  double x, y;
  int id;
};

// Twice the signed area of (a, b, c), positive for a left turn. The three
// corners are always taken in the order of their positions, so a nearly
// straight triple gets one answer however it is asked.
inline double Orient(Corner a, Corner b, Corner c) {
  bool flip = false;
  if (a.id > b.id) std::swap(a, b), flip = !flip;
  if (b.id > c.id) std::swap(b, c), flip = !flip;
  if (a.id > b.id) std::swap(a, b), flip = !flip;
  const double d = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return flip ? -d : d;
}

struct Ring {
  const double* x;
  const double* y;
  int n;
  Corner At(int i) const { return {x[i], y[i], i}; }
  double Orient(int a, int b, int c) const { return vexa_ring::Orient(At(a), At(b), At(c)); }
};

// Twice the ring's signed area (positive when counter-clockwise).
double Twice_Area(const Ring& ring);

// The order of the sweep: from top to bottom, equal heights left to right,
// equal places by position.
inline bool Before_In_Sweep(const Corner& a, const Corner& b) {
  if (a.y != b.y) return a.y > b.y;
  if (a.x != b.x) return a.x < b.x;
  return a.id < b.id;
}

// Cuts the ring along the diagonals (pairs of positions, reordered in place)
// and triangulates each piece, which must be monotone in y. False when the
// diagonals do not cut the ring into such pieces.
bool Triangulate_Monotone_Pieces(const Ring& ring, std::vector<std::pair<int, int>>* diagonals,
                                 std::vector<int32_t>* triangles);

// A sweep from top to bottom cuts the ring into pieces that are monotone in
// y, and each piece is triangulated in one pass. False when the ring crosses
// or folds back on itself, or the triangles do not cover it exactly once;
// `triangles` is then to be thrown away.
bool Triangulate_By_Sweep(const Ring& ring, std::vector<int32_t>* triangles);

// Ear clipping for rings the sweep refuses: ears are tested against the
// corners that are not convex, held in a grid, and the neighbours of a cut
// ear are tested again. Rings that cross themselves may leave no proper ear;
// then, or when `budget` point tests are spent, convex corners are cut
// without the test, so every ring ends in bounded time. `sharedPlace[i]`
// marks corners whose place another corner shares (a bridge to a hole);
// `place[i]` numbers the place (equal numbers, equal places).
void Triangulate_By_Ears(const Ring& ring, const int32_t* place, const uint8_t* sharedPlace, int64_t budget,
                         std::vector<int32_t>* triangles);

}  // namespace vexa_ring
