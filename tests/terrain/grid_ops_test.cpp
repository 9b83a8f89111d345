// The whole-grid edits on plain arrays: quarter turns of grids of any
// shape, mirrors with their regions, smoothing, the lake fill and the
// resize copy.
#include <gtest/gtest.h>

#include <vector>

#include "model/records.h"
#include "terrain/grid_ops.h"

namespace {
// A rows x columns grid at stride side; h(r, c) = 100 r + c + 1, zeros beyond.
std::vector<float> Square(int rows, int columns, int side) {
  std::vector<float> a(size_t(rows) * side, 0.0f);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) a[size_t(r) * side + c] = float(100 * r + c + 1);
  return a;
}
}  // namespace

TEST(GridOps, QuarterTurnsPlaceEveryCell) {
  struct Case {
    int rows, columns;
  } cases[] = {{3, 5}, {5, 3}, {4, 4}, {1, 6}, {7, 2}, {33, 70}};
  for (const Case& k : cases) {
    for (int ccw = 0; ccw < 2; ++ccw) {
      const std::vector<float> a = Square(k.rows, k.columns, k.columns);
      std::vector<float> turned(a.size(), 0.0f);
      Grid_Turn(a.data(), k.columns, k.rows, k.columns, turned.data(), ccw);
      std::vector<float> want(size_t(k.rows) * k.columns, 0.0f);
      for (int r = 0; r < k.rows; ++r)
        for (int c = 0; c < k.columns; ++c) {
          const int nr = ccw ? c : k.columns - 1 - c, nc = ccw ? k.rows - 1 - r : r;
          want[size_t(nr) * k.rows + nc] = float(100 * r + c + 1);
        }
      EXPECT_EQ(std::vector<float>(turned.begin(), turned.begin() + k.rows * k.columns), want)
          << k.rows << "x" << k.columns << (ccw ? " counter-clockwise" : " clockwise");
    }
  }
}

// A grid of one row held as its cells, not as a square of its length.
TEST(GridOps, ALongThinGridTurnsWithinItsOwnCells) {
  tag_SANM_DATA g{};
  std::vector<float> a = {1, 2, 3, 4, 5, 6}, marks = {0, 1, 0, 0, 0, 1};
  g.heights = a.data(), g.noData = marks.data(), g.side = 6, g.rows = 1, g.columns = 6, g.heightCount = 6;
  g.regionEast = g.savedEast = 5;
  ASSERT_TRUE(Grid_Record_Rotate(g, 0));
  EXPECT_EQ(g.rows, 6);
  EXPECT_EQ(g.columns, 1);
  EXPECT_EQ(g.side, 1);
  EXPECT_TRUE(g.Holds_Grid());
  EXPECT_EQ(a, (std::vector<float>{6, 5, 4, 3, 2, 1}));  // the east end is the new south row
  EXPECT_EQ(marks, (std::vector<float>{1, 0, 0, 0, 1, 0}));
  ASSERT_TRUE(Grid_Record_Rotate(g, 1));
  EXPECT_EQ(a, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(g.side, 6);
}

// A grid of 10 m columns and 20 m rows kept its spacings through a turn:
// its turned rows, 20 m apart, stood 10 m apart.
TEST(GridOps, FourTurnsGiveBackTheGridAndItsRegions) {
  tag_SANM_DATA g{};
  std::vector<float> a = Square(3, 5, 5);
  const std::vector<float> before = a;
  g.heights = a.data(), g.side = 5, g.rows = 3, g.columns = 5;
  g.xSpacing = 10, g.ySpacing = 20;
  g.regionWest = 1, g.regionEast = 3, g.regionSouth = 0, g.regionNorth = 1;
  g.savedWest = 0, g.savedEast = 4, g.savedSouth = 1, g.savedNorth = 2;
  for (int ccw = 0; ccw < 2; ++ccw) {
    Grid_Record_Rotate(g, ccw);
    EXPECT_EQ(g.rows, 5);
    EXPECT_EQ(g.columns, 3);
    EXPECT_EQ(g.xSpacing, 20);
    EXPECT_EQ(g.ySpacing, 10);
    // Clockwise the region's west comes from the old south.
    if (!ccw) {
      EXPECT_EQ((std::vector<int>{g.regionWest, g.regionEast, g.regionSouth, g.regionNorth}),
                (std::vector<int>{0, 1, 1, 3}));
    }
    for (int i = 0; i < 3; ++i) Grid_Record_Rotate(g, ccw);
    EXPECT_EQ(a, before);
    EXPECT_EQ(g.xSpacing, 10);
    EXPECT_EQ((std::vector<int>{g.regionWest, g.regionEast, g.regionSouth, g.regionNorth, g.savedWest, g.savedEast,
                                g.savedSouth, g.savedNorth}),
              (std::vector<int>{1, 3, 0, 1, 0, 4, 1, 2}));
  }
}

TEST(GridOps, MirrorsKeepAnOddMiddleAndMoveTheRegion) {
  tag_SANM_DATA g{};
  std::vector<float> a = Square(5, 4, 5);
  g.heights = a.data(), g.side = 5, g.rows = 5, g.columns = 4;
  g.regionSouth = 0, g.regionNorth = 1, g.regionWest = 0, g.regionEast = 2;
  g.savedSouth = 1, g.savedNorth = 3, g.savedWest = 1, g.savedEast = 3;
  Grid_Record_Flip_NS(g);
  EXPECT_EQ(a[2 * 5 + 0], 201);  // the middle row stays
  EXPECT_EQ(a[0], 401);
  EXPECT_EQ(g.regionSouth, 3);
  EXPECT_EQ(g.regionNorth, 4);
  EXPECT_EQ(g.savedSouth, 1);
  EXPECT_EQ(g.savedNorth, 3);
  Grid_Record_Flip_WE(g);
  EXPECT_EQ(a[0], 404);
  EXPECT_EQ(a[4], 0);  // past the grid's columns nothing moves in
  EXPECT_EQ(g.regionWest, 1);
  EXPECT_EQ(g.regionEast, 3);
  EXPECT_EQ(g.savedWest, 0);
  EXPECT_EQ(g.savedEast, 2);
}

// The cells a file held no height for must stay under the heights they
// mark, or a flipped grid written back puts its holes where it has data.
TEST(GridOps, NoDataCellsMoveWithTheirHeightsInMirrorsAndTurns) {
  tag_SANM_DATA g{};
  std::vector<float> a = Square(3, 5, 5), marks = a;
  g.heights = a.data(), g.noData = marks.data(), g.side = 5, g.rows = 3, g.columns = 5;
  g.regionEast = g.savedEast = 4, g.regionNorth = g.savedNorth = 2;
  Grid_Record_Flip_NS(g);
  EXPECT_EQ(marks, a);
  Grid_Record_Flip_WE(g);
  EXPECT_EQ(marks, a);
  Grid_Record_Rotate(g, 0);
  EXPECT_EQ(marks, a);
  Grid_Record_Rotate(g, 1);
  EXPECT_EQ(marks, a);
}

TEST(GridOps, SmoothingMeansSlopesAndKeepsPeaksAndEdges) {
  struct Case {
    std::vector<float> row, want;
  } cases[] = {
      {{0, 1, 4, 9}, {0, 2, 5.5f, 9}},  // the second triple sees the new 2
      {{0, 5, 0}, {0, 5, 0}},
      {{3, 3, 3}, {3, 3, 3}},
      {{1, 7}, {1, 7}},  // fewer than three columns: no row pass
  };
  for (const Case& k : cases) {
    std::vector<float> a = k.row;
    const int n = int(a.size());
    std::vector<float> square(size_t(n) * n, 0.0f);
    std::copy(a.begin(), a.end(), square.begin());
    Grid_Smooth(square.data(), n, 1, n, false);
    EXPECT_EQ(std::vector<float>(square.begin(), square.begin() + n), k.want);
  }
  // The column pass after the row pass; the brush form skips empty cells.
  std::vector<float> column = {0, 0, 0, 4, 0, 0, 8, 0, 0};
  Grid_Smooth(column.data(), 3, 3, 1, false);
  EXPECT_EQ(column[3], 4);
  std::vector<float> brush = {0, -32767, 4, 0};
  Grid_Smooth(brush.data(), 4, 1, 4, true);
  EXPECT_EQ(brush[1], -32767);
}

TEST(GridOps, LakeJoinsDiagonalBasinsUpToItsLevelAndStaysInTheGrid) {
  // Two pits that touch at a corner, a wall of 9 elsewhere.
  const int R = 5, C = 5;
  std::vector<float> h(25, 9.0f);
  h[1 * 5 + 1] = 2, h[2 * 5 + 2] = 1, h[3 * 5 + 3] = 2, h[0 * 5 + 4] = 3;
  std::vector<int8_t> marks(25, 0);
  std::vector<uint8_t> map(25, 7);
  Grid_Mark_Lake(h.data(), 5, R, C, 2, 2, marks.data(), 2.0f, map.data(), 5, 5, 255);
  EXPECT_NE(marks[1 * 5 + 1], 0);
  EXPECT_NE(marks[3 * 5 + 3], 0);
  EXPECT_EQ(marks[0 * 5 + 4], 0);  // higher than the level
  EXPECT_EQ(marks[2 * 5 + 2], 2);
  EXPECT_EQ(map[(5 - 1 - 1) * 5 + 1], 255);
  EXPECT_EQ(map[(5 - 1 - 2) * 5 + 2], 7);  // the seed keeps its colour
  // A flat plain fills to its rim, border cells included.
  std::vector<float> plain(16, 0.0f);
  std::vector<int8_t> all(16, 0);
  Grid_Mark_Lake(plain.data(), 4, 4, 4, 3, 3, all.data(), 0.0f, nullptr, 0, 0, 255);
  for (int8_t m : all) EXPECT_NE(m, 0);
}

TEST(GridOps, ResizePlansAndCopiesWholeCells) {
  // A 100 x 80 grid (rows x columns) spaced 30.
  struct Case {
    double west, east, south, north;
    int rows, columns;
    bool unchanged, small;
  } cases[] = {
      {0, 2370, 0, 2970, 100, 80, true, false},
      {300, 2070, 0, 2970, 100, 60, false, false},
      {-150, 2370, 0, 2970, 100, 85, false, false},
      {0, 2370, 0, 3270, 110, 80, false, false},
      {0, 250, 0, 2970, 0, 0, false, true},
      {2000, 2200, 0, 2970, 0, 0, false, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Grid_Resize_Unchanged(100, 80, 30, 30, k.west, k.east, k.south, k.north), k.unchanged);
    EXPECT_EQ(Grid_Resize_Too_Small(30, 30, k.west, k.east, k.south, k.north), k.small);
    if (k.unchanged || k.small) continue;
    const TGridResize p = Grid_Resize_Plan(100, 80, 30, 30, k.west, k.east, k.south, k.north);
    EXPECT_EQ(p.newRows, k.rows);
    EXPECT_EQ(p.newColumns, k.columns);
  }
  // Cut 1 west and add 2 east and 1 north on a 3 x 3 grid: edges copied out.
  const std::vector<float> from = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const TGridResize p{1, 0, 2, 1, 4, 4};
  std::vector<float> to(16, 0.0f);
  Grid_Resize_Copy(from.data(), 3, 3, 3, to.data(), 4, p);
  EXPECT_EQ(to, (std::vector<float>{2, 3, 3, 3, 5, 6, 6, 6, 8, 9, 9, 9, 8, 9, 9, 9}));
  // Added south rows and west columns copy the first kept row and column.
  const TGridResize q{0, -1, 0, -1, 4, 4};
  std::fill(to.begin(), to.end(), 0.0f);
  Grid_Resize_Copy(from.data(), 3, 3, 3, to.data(), 4, q);
  EXPECT_EQ(to, (std::vector<float>{1, 1, 2, 3, 1, 1, 2, 3, 4, 4, 5, 6, 7, 7, 8, 9}));
}
