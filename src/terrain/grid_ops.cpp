/*
 * Flips, turns, smooths, floods and resizes height grids through plain array functions. The record
 * functions below run those same functions on a whole grid, then move its region sides, stride and
 * spacings to match, and they treat cells marked as holes apart. Cell offsets are formed in 64
 * bits, so a large grid does not overflow the row times stride product. Resizing takes two steps:
 * the plan turns edges into cell counts, and the copy relies on those counts being consistent with
 * each other.
 */
#include "terrain/grid_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "model/mystring.h"
#include "model/records.h"

void Grid_Flip_Heights(float* heights, int side, int rows, int columns, double level) {
  if (!heights) return;
  for (int64_t r = 0; r < rows; ++r) {
    // Only the first `columns` values of a row are changed; whatever lies between them and the
    // stride stays as it was.
    float* row = heights + r * side;
    for (int c = 0; c < columns; ++c) row[c] = my_double_to_float(level - double(row[c]));
  }
}

void Grid_Flip_Rows(float* heights, int side, int rows, int columns) {
  if (!heights) return;
  // Stopping at rows / 2 keeps each pair from being swapped back. With 5 rows, 0 and 4 then 1 and
  // 3 trade places, and row 2 stays.
  for (int64_t i = 0; i < rows / 2; ++i)
    std::swap_ranges(heights + i * side, heights + i * side + columns, heights + (rows - 1 - i) * side);
}

void Grid_Flip_Columns(float* heights, int side, int rows, int columns) {
  if (!heights) return;
  for (int64_t r = 0; r < rows; ++r) std::reverse(heights + r * side, heights + r * side + columns);
}

namespace {
// In-place transpose of the square array, tile by tile so that both sides
// of the diagonal stay in the cache.
void Grid_Transpose_Square(float* a, int64_t n) {
  constexpr int64_t kTile = 32;
  for (int64_t bi = 0; bi < n; bi += kTile)
    for (int64_t bj = bi; bj < n; bj += kTile) {
      const int64_t ie = std::min(bi + kTile, n), je = std::min(bj + kTile, n);
      for (int64_t i = bi; i < ie; ++i)
        for (int64_t j = bi == bj ? i + 1 : bj; j < je; ++j) std::swap(a[i * n + j], a[j * n + i]);
    }
}
}  // namespace

void Grid_Rotate_Square(float* heights, int side, int counterClockwise) {
  if (!heights || side <= 0) return;
  const int64_t n = side;
  // A quarter turn is a transpose followed by one reversal, which needs no second array. For n =
  // 3, cell (0, 1) first moves to (1, 0); counter-clockwise the row reversal then takes it to (1,
  // 2).
  Grid_Transpose_Square(heights, n);
  if (counterClockwise) {
    // (r, c) -> (c, n - 1 - r): the transposed rows read backwards.
    for (int64_t r = 0; r < n; ++r) std::reverse(heights + r * n, heights + (r + 1) * n);
  } else {
    // (r, c) -> (n - 1 - c, r): the transposed rows in reverse order.
    for (int64_t i = 0; i < n / 2; ++i)
      std::swap_ranges(heights + i * n, heights + (i + 1) * n, heights + (n - 1 - i) * n);
  }
}

// `to` must not overlap `from`, since cells are written while others are still to be read. With 2
// rows and 3 columns, old cell (0, 2) lands at index 0 clockwise and at index 5 counter-clockwise.
void Grid_Turn(const float* from, int side, int rows, int columns, float* to, int counterClockwise) {
  if (!from || !to || rows <= 0 || columns <= 0) return;
  const int64_t R = rows, C = columns;
  for (int64_t r = 0; r < R; ++r) {
    const float* row = from + r * side;
    if (counterClockwise) {
      for (int64_t c = 0; c < C; ++c) to[c * R + (R - 1 - r)] = row[c];
    } else {
      for (int64_t c = 0; c < C; ++c) to[(C - 1 - c) * R + r] = row[c];
    }
  }
}

TGridSides Grid_Rotate_Sides(TGridSides s, int rows, int columns, int counterClockwise) {
  // A reversed axis also swaps which limit is the lower one, so west comes from north and stays
  // below east. With 10 rows, south 2 and north 4 become west 5 and east 7.
  if (counterClockwise) return {rows - 1 - s.north, rows - 1 - s.south, s.west, s.east};
  return {s.south, s.north, columns - 1 - s.east, columns - 1 - s.west};
}

namespace {
// Equal neighbours count as between. A NaN makes both tests false, so such a triple is left alone.
inline bool Grid_Between(float a, float b, float c) { return (a <= b && b <= c) || (a >= b && b >= c); }

// The smoothing rule on one triple; b is written back in every case.
inline void Grid_Smooth_Triple(float a, float& b, float c, bool brushForm) {
  if (brushForm) {
    if (a > -1 && b > -1 && c > -1 && Grid_Between(a, b, c)) b = (a + c) / 2.0f;
  } else if (Grid_Between(a, b, c)) {
    b = my_double_to_float(double(a + c) / 2.0);
  }
}
}  // namespace

void Grid_Smooth(float* heights, int side, int rows, int columns, bool brushForm) {
  if (!heights) return;
  for (int64_t r = 0; r < rows; ++r) {
    float* row = heights + r * side;
    // The pass works in place, so a smoothed value is the left neighbour of the next triple. The
    // row 0, 2, 10, 20 becomes 0, 5, 12.5, 20. Peaks, pits and the two end values stay.
    for (int j = 0; j + 2 < columns; ++j) Grid_Smooth_Triple(row[j], row[j + 1], row[j + 2], brushForm);
  }
  // Column pass row by row, so that the walk stays along memory.
  for (int64_t j = 0; j + 2 < rows; ++j) {
    const float* a = heights + j * side;
    float* b = heights + (j + 1) * side;
    const float* c = heights + (j + 2) * side;
    // Row j + 1 is finished before it serves as the lower neighbour of the next step, so the
    // result equals that of walking each column by itself.
    for (int col = 0; col < columns; ++col) Grid_Smooth_Triple(a[col], b[col], c[col], brushForm);
  }
}

// Holes keep their fill, and a triple that holds one is left alone: the
// fill is no height to smooth towards.
void Grid_Record_Smooth(tag_SANM_DATA& g) {
  if (!g.heights) return;
  if (!g.noData) {
    Grid_Smooth(g.heights, g.side, g.rows, g.columns, false);
    return;
  }
  for (int64_t r = 0; r < g.rows; ++r)
    for (int64_t j = 0; j + 2 < g.columns; ++j)
      if (!g.Hole(r, j) && !g.Hole(r, j + 1) && !g.Hole(r, j + 2))
        Grid_Smooth_Triple(g.Height(r, j), g.Height(r, j + 1), g.Height(r, j + 2), false);
  // This pass reads the heights the row pass has already smoothed, in the same order as
  // Grid_Smooth, so swapping the two passes would change the result.
  for (int64_t j = 0; j + 2 < g.rows; ++j)
    for (int64_t c = 0; c < g.columns; ++c)
      if (!g.Hole(j, c) && !g.Hole(j + 1, c) && !g.Hole(j + 2, c))
        Grid_Smooth_Triple(g.Height(j, c), g.Height(j + 1, c), g.Height(j + 2, c), false);
}

void Grid_Record_Flip_Heights(tag_SANM_DATA& g) {
  if (!g.heights) return;
  if (!g.noData) {
    Grid_Flip_Heights(g.heights, g.side, g.rows, g.columns, g.flipSum);
    return;
  }
  // Holes are skipped because their fill would otherwise become flipSum minus the fill.
  for (int64_t r = 0; r < g.rows; ++r)
    for (int64_t c = 0; c < g.columns; ++c)
      if (!g.Hole(r, c)) g.Height(r, c) = my_double_to_float(g.flipSum - double(g.Height(r, c)));
}

namespace {
void Grid_Mirror_Sides(int32_t& low, int32_t& high, int last) {
  // Both old values are taken first, as writing low would spoil the value high is derived from.
  // With last = 9, the sides 2 and 4 become 5 and 7.
  const int32_t l = low, h = high;
  low = last - h;
  high = last - l;
}
}  // namespace

// The no-data cells move with the heights they mark.
void Grid_Record_Flip_NS(tag_SANM_DATA& g) {
  Grid_Flip_Rows(g.heights, g.side, g.rows, g.columns);
  if (g.noData) Grid_Flip_Rows(g.noData, g.side, g.rows, g.columns);
  Grid_Mirror_Sides(g.regionSouth, g.regionNorth, g.rows - 1);
  Grid_Mirror_Sides(g.savedSouth, g.savedNorth, g.rows - 1);
}

void Grid_Record_Flip_WE(tag_SANM_DATA& g) {
  Grid_Flip_Columns(g.heights, g.side, g.rows, g.columns);
  if (g.noData) Grid_Flip_Columns(g.noData, g.side, g.rows, g.columns);
  Grid_Mirror_Sides(g.regionWest, g.regionEast, g.columns - 1);
  Grid_Mirror_Sides(g.savedWest, g.savedEast, g.columns - 1);
}

bool Grid_Record_Rotate(tag_SANM_DATA& g, int counterClockwise) {
  const int R = g.rows, C = g.columns;
  // The in-place turn works on the full stride, so it needs rows, columns and stride all equal; a
  // square region with a wider stride goes through the copy.
  if (R == C && g.side == C) {
    Grid_Rotate_Square(g.heights, C, counterClockwise);
    if (g.noData) Grid_Rotate_Square(g.noData, C, counterClockwise);
  } else {
    // Another shape turns through a copy of its cells, then lies at the
    // stride of its new columns.
    std::vector<float> copy;
    // The memory is obtained before any cell or field changes, which is what lets a failure leave
    // the record intact.
    try {
      copy.resize(size_t(int64_t(R) * C));
    } catch (const std::bad_alloc&) {
      return false;
    }
    // One buffer serves both arrays in turn. It is packed at stride C, while the turned cells go
    // back at stride R.
    for (float* cells : {g.heights, g.noData}) {
      if (!cells) continue;
      for (int64_t r = 0; r < R; ++r) std::copy_n(cells + r * g.side, C, copy.data() + r * C);
      Grid_Turn(copy.data(), C, R, C, cells, counterClockwise);
    }
    g.side = R;
  }
  // The sides are turned with the old shape held in R and C, not with the new one.
  const TGridSides now = Grid_Rotate_Sides({g.regionWest, g.regionEast, g.regionSouth, g.regionNorth}, R, C,
                                           counterClockwise);
  const TGridSides saved =
      Grid_Rotate_Sides({g.savedWest, g.savedEast, g.savedSouth, g.savedNorth}, R, C, counterClockwise);
  g.regionWest = now.west, g.regionEast = now.east, g.regionSouth = now.south, g.regionNorth = now.north;
  g.savedWest = saved.west, g.savedEast = saved.east, g.savedSouth = saved.south, g.savedNorth = saved.north;
  g.rows = C;
  g.columns = R;
  // The columns now are the rows that were: they keep their distance.
  std::swap(g.xSpacing, g.ySpacing);
  return true;
}

namespace {
// Spreads from one cell; the lowest row it marked (or `row`).
int Grid_Spread_Lake(const float* heights, int64_t side, int rows, int columns, int column, int row, int8_t* marks,
                     float level, uint8_t* map, int mapHeight, int mapRowBytes, uint8_t lakePen) {
  static constexpr int kNear[8][2] = {{-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}, {1, 0}, {1, 1}, {1, -1}};
  int lowest = row;
  for (const auto& d : kNear) {
    const int c = column + d[0], r = row + d[1];
    if (c < 0 || c >= columns || r < 0 || r >= rows) continue;
    // Written as a negated test so that a NaN height also stops the spread.
    if (!(heights[r * side + c] <= level)) continue;  // higher, or no number
    int8_t& mark = marks[int64_t(r) * columns + c];
    // A cell that is already 1 or 2 is not reached again, which keeps the repeated scans finite.
    if (mark != 0) continue;
    mark = 1;
    if (map && c < mapRowBytes) {
      const int64_t mapRow = int64_t(mapHeight) - 1 - r;
      if (mapRow >= 0 && mapRow < mapHeight) map[mapRow * mapRowBytes + c] = lakePen;
    }
    lowest = std::min(lowest, r);
  }
  return lowest;
}
}  // namespace

void Grid_Mark_Lake(const float* heights, int side, int rows, int columns, int column, int row, int8_t* marks,
                    float level, uint8_t* map, int mapHeight, int mapRowBytes, uint8_t lakePen) {
  // `marks` must be zero on entry, since any other value reads as a cell already reached. The
  // seed's own height is not compared with level.
  if (!heights || !marks || column < 0 || column >= columns || row < 0 || row >= rows) return;
  Grid_Spread_Lake(heights, side, rows, columns, column, row, marks, level, map, mapHeight, mapRowBytes, lakePen);
  marks[int64_t(row) * columns + column] = 2;
  // Rows are scanned again from just below the lowest row a spread reached.
  int g = 0;
  while (g < rows) {
    int8_t* line = marks + int64_t(g) * columns;
    int restart = -1;
    for (int c = 0; c < columns; ++c) {
      if (line[c] != 1) continue;
      restart = Grid_Spread_Lake(heights, side, rows, columns, c, g, marks, level, map, mapHeight, mapRowBytes,
                                 lakePen);
      line[c] = 2;
    }
    // Keeping only the last spread's row is enough: a spread reaches at most one row down, and
    // restart - 1 is never above g - 1. So no cell marked 1 is left behind below g when the scan
    // moves on.
    g = restart >= 0 ? std::max(restart - 1, 0) : g + 1;
  }
}

namespace {
// Whole cells of `distance` at `spacing`, truncated toward zero; false when
// the count does not fit a grid.
bool Grid_Cells(double distance, double spacing, int& out) {
  const double n = std::trunc(distance / spacing);
  // The limit is tested before the cast, so the value fits an int; a zero spacing gives an
  // infinity or NaN and fails here too.
  if (!std::isfinite(n) || std::fabs(n) > 1e8) return false;
  out = int(n);
  return true;
}
}  // namespace

bool Grid_Resize_Unchanged(int rows, int columns, double xs, double ys, double west, double east, double south,
                           double north) {
  // The last column lies at (columns - 1) * xs, so 11 columns spaced 30 end at 300.
  return west == 0 && south == 0 && std::fabs(east - (columns - 1) * xs) <= 1e-12 &&
         std::fabs(north - (rows - 1) * ys) <= 1e-12;
}

bool Grid_Resize_Too_Small(double xs, double ys, double west, double east, double south, double north) {
  // One short direction is enough. With xs = 30, edges 100 and 390 span 290, less than 300, and
  // count as too small. The negated tests also catch NaN.
  return !(east >= 10 * xs) || east <= west || !(north >= 10 * ys) || north <= south || east - west < 10 * xs ||
         north - south < 10 * ys;
}

TGridResize Grid_Resize_Plan(int rows, int columns, double xs, double ys, double west, double east, double south,
                             double north) {
  TGridResize p{};
  // With 11 columns spaced 10, east 125 and west -20 give addEast 2 and removeWest -2, hence 15
  // columns. Any failure returns an all-zero plan, so newRows of 0 means no resize.
  if (!(xs > 0) || !(ys > 0) || !Grid_Cells(north - (rows - 1) * ys, ys, p.addNorth) ||
      !Grid_Cells(south, ys, p.removeSouth) || !Grid_Cells(east - (columns - 1) * xs, xs, p.addEast) ||
      !Grid_Cells(west, xs, p.removeWest))
    return TGridResize{};
  p.newColumns = columns + p.addEast - p.removeWest;
  p.newRows = rows + p.addNorth - p.removeSouth;
  if (p.newColumns <= 0 || p.newRows <= 0) return TGridResize{};
  return p;
}

void Grid_Resize_Copy(const float* from, int fromSide, int rows, int columns, float* to, int toSide,
                      const TGridResize& p) {
  if (!from || !to) return;
  const int64_t toCells = int64_t(toSide) * p.newRows, fromCells = int64_t(fromSide) * rows;
  // The kept old columns are c0 to c1 inclusive: 11 columns with addEast -3 give c1 = 7.
  const int c0 = std::max(p.removeWest, 0), c1 = (p.addEast < 0 ? columns + p.addEast : columns) - 1;
  const int r0 = std::max(p.removeSouth, 0), r1 = (p.addNorth < 0 ? rows + p.addNorth : rows) - 1;
  const int cols = std::min(p.newColumns, toSide);
  // Rows added in the south are passed over here and filled at the end.
  int newRow = p.removeSouth < 0 ? -p.removeSouth : 0;
  for (int r = r0; r <= r1 && newRow < p.newRows; ++r, ++newRow) {
    const int64_t base = int64_t(r) * fromSide;
    if (c0 > c1 || base + c1 >= fromCells) continue;
    float* out = to + int64_t(newRow) * toSide;
    int k = 0;
    for (int i = 0; i < -p.removeWest && k < cols; ++i) out[k++] = from[base + c0];
    for (int c = c0; c <= c1 && k < cols; ++c) out[k++] = from[base + c];
    for (int i = 0; i < p.addEast && k < cols; ++i) out[k++] = from[base + c1];
  }
  auto copyRow = [&](int dst, int src) {
    if (dst < 0 || src < 0 || dst >= p.newRows || src >= p.newRows) return;
    if ((int64_t(dst) + 1) * toSide > toCells) return;
    std::memcpy(to + int64_t(dst) * toSide, to + int64_t(src) * toSide, size_t(cols) * sizeof(float));
  };
  // These copies must follow the main loop, because they duplicate finished new rows, widened
  // columns included, which also fills the corners. With removeSouth -2, rows 0 and 1 copy row 2.
  for (int r = 0; r < -p.removeSouth; ++r) copyRow(r, -p.removeSouth);
  // With 15 new rows and addNorth 2, rows 13 and 14 copy row 12.
  for (int r = p.newRows - p.addNorth; p.addNorth > 0 && r < p.newRows; ++r) copyRow(r, p.newRows - p.addNorth - 1);
}
