// The heights writer: its three layouts, the write step, and round trips
// through the grid readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/terrain/grid_settings.h"
#include "grid_fixture.h"
#include "io/iotypes.h"

namespace {
class HeightsTest : public GridTest {
protected:
  std::string WriteHeights(const char* name, int mode) {
    const std::string path = Out(name);
    rwdem->Write_DEM_Heights_File(path.c_str(), mode);
    EXPECT_EQ(core->errorCount, 0) << name;
    return Slurp(path);
  }
};
float Ramp(int r, int c) { return float(r * 10 + c); }
}  // namespace

TEST_F(HeightsTest, ArcInfoHeaderAndOneLineOfIntegersNorthFirst) {
  MakeGrid(5, 5, 2.5, 2.5, Ramp);
  Step(1);
  const std::string text = WriteHeights("g.asc", 2);
  const std::string head =
      "ncols 5\r\nnrows 5\r\nxllcenter 424490\r\nyllcenter 4289050\r\ncellsize 2.5\r\nNODATA_value -9999\r\n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.substr(head.size()), "40 41 42 43 44 30 31 32 33 34 20 21 22 23 24 10 11 12 13 14 0 1 2 3 4");
}

// Integer heights wrapped at 16 bits: 40000 was written as -25536.
TEST_F(HeightsTest, StepKeepsTheRegionsLastColumnAndIntegerHeightsKeepTheirSigns) {
  tag_SANM_DATA* g = MakeGrid(2, 11, 1, 1, Ramp);
  g->heights[0] = 40000;
  g->heights[1] = -2.7f;
  Step(4);
  core->set.grid.ascReturn = 1;
  core->set.grid.ascCorner = core->set.grid.ascOrder = core->set.grid.ascNumberType = 0;
  EXPECT_EQ(WriteHeights("g.txt", 0), "40000 4 8 10\r\n10 14 18 20\r\n");
  EXPECT_EQ(core->TerrainFormats().demOutColumns, 4);
  // By column, north-west first: one line per column, the northern height first.
  core->set.grid.ascOrder = core->set.grid.ascCorner = 1;
  Step(1);
  g->regionEast = 1;
  Step(1);
  EXPECT_EQ(WriteHeights("c.txt", 0), "10 40000\r\n11 -2\r\n");
}

TEST_F(HeightsTest, BinaryIntegersBeyond16BitsAreWrittenAsTheNearestEndNotWrapped) {
  tag_SANM_DATA* g = MakeGrid(1, 4, 1, 1, Ramp);
  g->heights[0] = 40000;
  g->heights[1] = -40000;
  g->heights[2] = -2.7f;
  g->heights[3] = 32767.9f;
  Step(1);
  core->set.grid.binByteOrder = 1;
  core->set.grid.binNumberType = core->set.grid.binCorner = core->set.grid.binOrder = 0;
  EXPECT_EQ(WriteHeights("g.bin", 1), std::string("\x7F\xFF\x80\x00\xFF\xFE\x7F\xFF", 8));
}

TEST_F(HeightsTest, BinaryBigEndianFloats) {
  MakeGrid(1, 2, 1, 1, [](int, int c) { return c ? 1.0f : -2.0f; });
  Step(1);
  core->set.grid.binByteOrder = core->set.grid.binNumberType = 1;
  core->set.grid.binCorner = core->set.grid.binOrder = 0;
  EXPECT_EQ(WriteHeights("g.bin", 1), std::string("\xC0\x00\x00\x00\x3F\x80\x00\x00", 8));
}

TEST_F(HeightsTest, EachLayoutReadsBackToTheSameGrid) {
  struct Case {
    const char* name;
    int mode, inputType;
  } cases[] = {{"g.txt", 0, kInAsciiToDem}, {"g.bin", 1, kInBinaryToDem}, {"g.asc", 2, kInArcInfoGrid}};
  for (const Case& c : cases) {
    MakeGrid(3, 4, 30, 30, Ramp);
    Step(1);
    core->set.grid.ascReturn = 1;
    core->set.grid.ascCorner = core->set.grid.ascOrder = core->set.grid.ascNumberType = 0;
    core->set.grid.binByteOrder = core->set.grid.binNumberType = 1;
    core->set.grid.binCorner = core->set.grid.binOrder = 0;
    WriteHeights(c.name, c.mode);
    rwdem->binMotorola = rwdem->binFloat = 1;
    rwdem->binNWCorner = rwdem->binByColumn = rwdem->binReadClip = 0;
    rwdem->binColumns = 4;
    rwdem->binRows = 3;
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, Out(c.name).c_str(), "-", 0, &totals, &error, c.inputType), 0) << c.name << error;
    const tag_SANM_DATA* g = core->currentModel->currentGrid;
    ASSERT_EQ(g->columns, 4) << c.name;
    ASSERT_EQ(g->rows, 3) << c.name;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(g->heights[r * g->side + k], Ramp(r, k)) << c.name << " " << r << "," << k;
    core->Free_Object_Data_Memory();
  }
}

// The ArcInfo writer cut heights to whole numbers and wrapped them at 16
// bits (40000 came out as -25536, -0.7 as 0): each height is written as it
// is held, a whole one as an integer, and reads back as itself.
TEST_F(HeightsTest, ArcInfoHeightsKeepTheirDecimalsAndSignsNotCutTo16BitIntegers) {
  const std::string file =
      "ncols 3\nnrows 2\nxllcorner 10\nyllcorner 20\ncellsize 5\nNODATA_value -9999\n"
      "40000 1234.56 -0.7\n32767.9 -40000 5\n";
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, Write("in.asc", file).c_str(), "-", 0, &totals, &error, kInArcInfoGrid), 0) << error;
  Step(1);
  const std::string text = WriteHeights("out.asc", 2);
  EXPECT_EQ(text.substr(text.find("-9999\r\n") + 7), "40000 1234.56 -0.7 32767.9 -40000 5");
  ASSERT_EQ(Vexa_Convert(*core, Out("out.asc").c_str(), "-", 0, &totals, &error, kInArcInfoGrid), 0) << error;
  const tag_SANM_DATA* g = core->currentModel->currentGrid;
  const float back[2][3] = {{32767.9f, -40000, 5}, {40000, 1234.56f, -0.7f}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g->heights[r * g->side + c], back[r][c]) << r << "," << c;
}

// ArcInfo wrote NODATA_value -9999 whatever the grid held: a real height of
// -9999 (from a BIL whose no-data is another value) came back as a hole.
TEST_F(HeightsTest, ArcInfoNoDataValueIsOneNoCellHolds) {
  tag_SANM_DATA* g = MakeGrid(1, 4, 10, 10, [](int, int c) { return c == 1 ? -9999.0f : c == 3 ? -99999.0f : 7.0f; });
  float* holes = rwdem->NoData_Cells();
  ASSERT_NE(holes, nullptr);
  holes[2] = 1, g->noDataCount = 1;
  Step(1);
  const std::string text = WriteHeights("nd.asc", 2);
  EXPECT_NE(text.find("NODATA_value -999999\r\n7 -9999 -999999 -99999"), std::string::npos) << text;
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, Out("nd.asc").c_str(), "-", 0, &totals, &error, kInArcInfoGrid), 0) << error;
  const tag_SANM_DATA* back = core->currentModel->currentGrid;
  EXPECT_EQ(back->noDataCount, 1);
  EXPECT_EQ(back->heights[1], -9999.0f);
  EXPECT_EQ(back->heights[3], -99999.0f);
}

// DEM To ASCII held its whole numbers to 32 bits: the lowest float, a
// height of a float grid, was written as -2147483648; read back, ASCII
// heights past 3e38 were held to 3e38.
TEST_F(HeightsTest, DemToAsciiWholeNumbersOfAnySizeReadBackAsThemselves) {
  MakeGrid(1, 3, 10, 10, [](int, int c) { return c == 0 ? -FLT_MAX : c == 1 ? 5e9f : -2.7f; });
  Step(1);
  core->set.grid.ascReturn = 1;
  core->set.grid.ascCorner = core->set.grid.ascOrder = core->set.grid.ascNumberType = 0;
  EXPECT_EQ(WriteHeights("big.txt", 0), "-340282346638528859811704183484516925440 5000000000 -2\r\n");
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, Out("big.txt").c_str(), "-", 0, &totals, &error, kInAsciiToDem), 0) << error;
  const tag_SANM_DATA* g = core->currentModel->currentGrid;
  EXPECT_EQ(g->heights[0], -FLT_MAX);
  EXPECT_EQ(g->heights[1], 5e9f);
}

// DEM To ASCII and binary heights wrote 1234.56 as 1234 and -0.7 as 0 without a word.
TEST_F(HeightsTest, WholeNumberLayoutsSayHowManyDecimalsTheyCut) {
  struct Case {
    const char* what;
    int mode, asFloat;
    const char* said;  // nullptr: nothing
  } cases[] = {
      {"DEM To ASCII, whole numbers", 0, 0, "2 heights have decimals, which whole numbers do not hold"},
      {"binary heights, 16-bit", 1, 0, "2 heights have decimals, which whole numbers do not hold"},
      {"DEM To ASCII, decimals", 0, 1, nullptr},
      {"binary heights, floats", 1, 1, nullptr},
  };
  for (const Case& c : cases) {
    MakeGrid(1, 4, 10, 10, [](int, int k) { return k == 0 ? 1234.56f : k == 1 ? -0.7f : float(k); });
    Step(1);
    core->set.grid.ascNumberType = core->set.grid.binNumberType = c.asFloat;
    testing::internal::CaptureStderr();
    WriteHeights(c.mode ? "cut.bin" : "cut.txt", c.mode);
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.said)
      EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    else
      EXPECT_EQ(said, "") << c.what;
  }
}

// A grid of 10 m columns and 20 m rows (a BIL's XDIM 10, YDIM 20) was
// written with cellsize 10 and no word: GDAL put its rows half as far apart.
TEST_F(HeightsTest, ArcInfoSaysRowsSpacedOtherwiseThanItsOneCellSize) {
  for (const double dy : {20.0, 10.0}) {
    MakeGrid(3, 4, 10, dy, Ramp);
    Step(1);
    testing::internal::CaptureStderr();
    const std::string text = WriteHeights("rows.asc", 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("cellsize 10.0\r\n"), std::string::npos) << text.substr(0, 100);
    if (dy == 10)
      EXPECT_EQ(said, "");
    else
      EXPECT_NE(said.find("The grid's columns lie 10 apart and its rows 20: an ArcInfo grid holds one cell size, so "
                          "the rows were written 10 apart, as the columns."),
                std::string::npos)
          << said;
  }
}

namespace {
// The header lines of an ArcInfo grid as (key, value) in file order.
std::vector<std::pair<std::string, std::string>> Header_Of(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    const size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    out.emplace_back(line.substr(0, line.find(' ')), line.substr(line.find(' ') + 1));
    at = end + 2;
  }
  return out;
}
}  // namespace

// A grid read from an ArcInfo header keeps its place and cell size when it
// is written back: no stand-in corner, no cell size of 0 for a geographic
// grid, and the region and the step move the corner as they move the cells.
// At a step the last column and row went out a short interval too far: the
// lattice has one cell size, so only its own columns and rows are written.
TEST_F(HeightsTest, ArcInfoGridWrittenBackKeepsItsCornerAndCellSizeNotAStandInOrZero) {
  struct Case {
    const char *corner, *cellsize;
    int west, south, step;
    const char* kind;  // the keyword written
    double x, y, cell;
    int columns, rows;  // written
  } cases[] = {
      {"corner -105.5\nyllcorner 40.25", "0.000833333333333", 0, 0, 1, "corner", -105.5, 40.25, 0.000833333333333, 8, 6},
      {"corner -105.5\nyllcorner 40.25", "0.000833333333333", 2, 1, 2, "corner",
       -105.5 + 1.5 * 0.000833333333333, 40.25 + 0.5 * 0.000833333333333, 0.001666666666666, 3, 3},
      {"center 1000\nyllcenter 2000", "10", 3, 2, 1, "center", 1030, 2020, 10, 5, 4},
      // Columns 0 and 4 of 0..7 and rows 0 and 4 of 0..5: never column 7 or row 5.
      {"center 1000\nyllcenter 2000", "10", 0, 0, 4, "center", 1000, 2000, 40, 2, 2},
  };
  for (const Case& c : cases) {
    std::string file = std::string("ncols 8\nnrows 6\nxll") + c.corner + "\ncellsize " + c.cellsize + "\nNODATA_value -9999\n";
    for (int i = 0; i < 48; ++i) file += std::to_string(100 + i) + (i % 8 == 7 ? "\n" : " ");
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, Write("in.asc", file).c_str(), "-", 0, &totals, &error, kInArcInfoGrid), 0) << error;
    tag_SANM_DATA* g = core->currentModel->currentGrid;
    g->regionWest = c.west;
    g->regionSouth = c.south;
    Step(c.step);
    const std::string text = WriteHeights("out.asc", 2);
    const auto head = Header_Of(text);
    EXPECT_EQ(head[0].second, std::to_string(c.columns)) << c.corner << " step " << c.step;
    EXPECT_EQ(head[1].second, std::to_string(c.rows)) << c.corner << " step " << c.step;
    EXPECT_EQ(head[2].first, std::string("xll") + c.kind) << c.corner;
    EXPECT_EQ(head[3].first, std::string("yll") + c.kind) << c.corner;
    const double x = std::stod(head[2].second), y = std::stod(head[3].second), cell = std::stod(head[4].second);
    EXPECT_NEAR(x, c.x, 1e-12) << head[2].second;
    EXPECT_NEAR(y, c.y, 1e-12) << head[3].second;
    EXPECT_NEAR(cell, c.cell, 1e-15 * std::max(1.0, c.cell)) << head[4].second;
    // Every written height is the source's cell at the place the header gives it.
    const bool corner = std::string(c.kind) == "corner";
    const double sx = corner ? -105.5 : 1000, sy = corner ? 40.25 : 2000, sc = std::stod(c.cellsize);
    const double half = corner ? 0.5 : 0;
    std::istringstream values(text.substr(text.find("-9999\r\n") + 7));
    int n = 0;
    for (int value; values >> value; ++n) {
      const int j = n / c.columns, k = n % c.columns;  // northern row first
      const double column = (x + (k + half) * cell - sx) / sc - half;
      const double row = (y + (c.rows - 1 - j + half) * cell - sy) / sc - half;
      ASSERT_NEAR(column, std::round(column), 1e-6) << c.corner << " " << j << "," << k;
      ASSERT_NEAR(row, std::round(row), 1e-6) << c.corner << " " << j << "," << k;
      EXPECT_EQ(value, 100 + (5 - int(std::lround(row))) * 8 + int(std::lround(column))) << c.corner << " " << j << "," << k;
    }
    EXPECT_EQ(n, c.columns * c.rows) << c.corner;
    // Read back, the cell size is the one written (a geographic grid's in
    // degrees, its spacing in metres).
    ASSERT_EQ(Vexa_Convert(*core, Out("out.asc").c_str(), "-", 0, &totals, &error, kInArcInfoGrid), 0) << error;
    g = core->currentModel->currentGrid;
    EXPECT_DOUBLE_EQ(g->xSpacing * g->cornerUnitsPerSpacing, c.cell) << c.corner;
  }
}

// A quiet run wrote every grid wider than 601 cells at the step chosen for
// its size, without a word: a 700 x 650 grid came out 351 x 326 as ArcInfo,
// XYZ and DEM To ASCII. A grid file keeps every cell unless a step was
// picked; a mesh keeps the size's step and says so once.
TEST_F(HeightsTest, QuietRunWritesABigGridWholeToGridFilesAndSaysTheStepOfAMesh) {
  std::string file = "ncols 602\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 602; ++c) file += std::to_string(r * 1000 + c) + (c == 601 ? "\n" : " ");
  std::string totals, error, said;
  ASSERT_EQ(Vexa_Convert(*core, Write("big.asc", file).c_str(), "-", 0, &totals, &error, kInArcInfoGrid), 0) << error;
  ASSERT_EQ(core->demStepIndex, 1);  // what the step dialog offers for its size
  core->set.out.xyzFormat = core->set.out.xyzWriteHeader = 0;
  core->set.grid.ascReturn = 0;
  struct Case {
    int type;
    const char* name;
    char split;     // what separates the cells
    size_t cells;
  } grids[] = {{kOutArcInfoGrid, "g.asc", ' ', 602 * 2 + 5}, {kOutXyz, "g.xyz", '\n', 602 * 2}, {kOutDemToAscii, "g.txt", ' ', 602 * 2 - 1}};
  for (const Case& c : grids) {
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vexa_Save(*core, Out(c.name).c_str(), c.type, &said), 0) << c.name << ": " << said;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
    const std::string text = Slurp(Out(c.name));
    EXPECT_EQ(size_t(std::count(text.begin(), text.end(), c.split)), c.cells) << c.name;
  }
  // A mesh: the size's step, said once.
  for (int k = 0; k < 2; ++k) {
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vexa_Save(*core, Out("g.obj").c_str(), kOutObj, &said), 0) << said;
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText.find("written at step 2") != std::string::npos, k == 0) << stderrText;
    if (k == 0) {
      EXPECT_NE(stderrText.find("302 x 2 cells, 604 of its 1,204"), std::string::npos) << stderrText;
    }
  }
  // A step picked after the read is kept, for grid files too, on its lattice.
  ASSERT_EQ(Vexa_Grid_Step(*core, 2, &error), 0) << error;
  ASSERT_EQ(Vexa_Save(*core, Out("p.asc").c_str(), kOutArcInfoGrid, &said), 0) << said;
  EXPECT_EQ(Slurp(Out("p.asc")).substr(0, 20), "ncols 301\r\nnrows 1\r\n");
}
