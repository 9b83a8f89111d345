// The ArcInfo, plain ASCII and binary grid readers through the converter,
// and the no-data fill they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "formats/kit/terrain_formats_part.h"
#include "grid_fixture.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "support/corpus.h"

#include <sys/resource.h>


TEST_F(GridReadTest, ArcInfoCorpusGridsReadWithTheirSizeAndHeights) {
  CORPUS_PATH_OR_SKIP(aaigrid, "public-samples/aaigrid");
  const std::filesystem::path folder = aaigrid;
  struct Case {
    const char* file;
    int columns, rows;
    double spacing, minimum, maximum;
  } cases[] = {
      {"4x3_no_nodata.asc", 3, 4, 10, 0, 11},
      {"hugo_site_nodata.asc", 76, 55, 10, 1660, 1711},
      {"kootenai_uppercase_keys.asc", 50, 37, 1, 537.36, 543.81},
      // Decimal commas: ",500E+02" is a cell size of 50.
      {"pixel_per_line_comma_gdal.asc", 15, 12, 50, 0, 3450},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Read((folder / c.file).string(), kInArcInfoGrid), 0) << c.file << ": " << error;
    EXPECT_EQ(G().columns, c.columns) << c.file;
    EXPECT_EQ(G().rows, c.rows) << c.file;
    EXPECT_DOUBLE_EQ(G().xSpacing, c.spacing) << c.file;
    EXPECT_NEAR(G().minimum, c.minimum, 0.01) << c.file;
    EXPECT_NEAR(G().maximum, c.maximum, 0.01) << c.file;
    EXPECT_EQ(core->currentModel->demActive, 1) << c.file;
    EXPECT_NE(totals.find("layers=1 vertices=4"), std::string::npos) << totals;
  }
  // The first data line is the northern row.
  ASSERT_EQ(Read((folder / "4x3_no_nodata.asc").string(), kInArcInfoGrid), 0) << error;
  EXPECT_EQ(H(3, 0), 0);
  EXPECT_EQ(H(3, 2), 2);
  EXPECT_EQ(H(0, 2), 11);
  EXPECT_STREQ(G().proxyLayer->name, "4x3_no_nodata");
}

// A cut file read as a whole grid without a word: the cells it never gave
// became holes, filled in a mesh. Both are said, once.
TEST_F(GridReadTest, ArcInfoNoDataIsFilledFromItsNeighbours) {
  // Row 0 (the last line) has one missing cell between 10 and 20; a short
  // file leaves the northern cells to the fill.
  const std::string head = "ncols 6\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 5\nNODATA_value -9999\n";
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("a.asc", head + "1 1 1 1 1 1\n10 -9999 20 20 20 20\n"), kInArcInfoGrid), 0) << error;
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("1 cell holds no height in the file: the mesh and the view show it filled"), std::string::npos)
      << said;
  EXPECT_EQ(said.find("ends after"), std::string::npos) << said;
  EXPECT_FLOAT_EQ(H(0, 1), 15);
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("b.asc", head + "4 5 6 7 8 9\n10 11 12\n"), kInArcInfoGrid), 0) << error;
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("The file ends after 9 of its 6 x 2 cells: the 3 cells after them are not there."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("3 cells hold no height"), std::string::npos) << said;
  EXPECT_EQ(said.find("b.asc"), said.rfind("b.asc")) << said;
  EXPECT_FLOAT_EQ(H(0, 2), 12);
  EXPECT_FLOAT_EQ(H(0, 5), 12);  // a run to the east end takes the last height
  EXPECT_FLOAT_EQ(H(1, 0), 4);
  // The corpus grid cut at 11,000 of its bytes.
  CORPUS_PATH_OR_SKIP(hugo, "public-samples/aaigrid/hugo_site_nodata.asc");
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("hugo_cut.asc", Slurp(hugo).substr(0, 11000)), kInArcInfoGrid), 0) << error;
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("ends after 1987 of its 76 x 55 cells: the 2193 cells after them"), std::string::npos) << said;
}

TEST_F(GridReadTest, BadArcInfoHeadersGiveNoGridAndSayWhy) {
  const char* cases[] = {
      "ncols 3\nnrows 2\nxllcorner 0\nyllcenter 0\ncellsize 1\n1 2 3\n4 5 6\n",     // corner and centre
      "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize -1\n1 2 3\n4 5 6\n",    // negative cell size
      "ncols 0\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n4 5 6\n",     // no columns
      "ncols 99999999999\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n",    // beyond 32 bits
      "ncols 40000\nnrows 40000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n",    // far beyond the data
      "nrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n4 5 6\n",              // ncols missing
  };
  for (const char* text : cases) {
    testing::internal::CaptureStderr();
    EXPECT_NE(Read(Write("bad.asc", text), kInArcInfoGrid), 0) << text;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("ArcInfo ASCII Grid"), std::string::npos) << text;
    EXPECT_EQ(core->currentModel->demActive, 0);
    EXPECT_EQ(core->currentModel->currentGrid->heights, nullptr);
  }
}

// rows x columns of height row + 1, cell `hole` of row 1 missing (-1).
std::vector<float> Rows_Of(int rows, int columns, int hole) {
  std::vector<float> h;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) h.push_back(r == 1 && c == hole ? -1.0f : float(r + 1));
  return h;
}

// A quiet read took 5 cm cells at 12, 30 for degrees without a word: a mesh
// of 16,200 x 10,800 m. The guess stands, and is said once, only when no
// ".prj" decided it.
TEST_F(GridReadTest, ArcInfoDegreesGuessWithoutAPrjIsSaidOnce) {
  const std::string grid = "ncols 4\nnrows 3\nxllcorner 12\nyllcorner 30\ncellsize 0.05\n1 2 3 4\n5 6 7 8\n9 1 2 3\n";
  struct Case {
    const char* name;
    const char* prj;  // nullptr: none beside
    double spacing;
    bool said;
  } cases[] = {
      {"guess.asc", nullptr, 5400, true},
      {"geo.asc", "GEOGCS[\"WGS 84\"]", 5400, false},
      {"utm.asc", "PROJCS[\"UTM 33N\",GEOGCS[\"WGS 84\"]]", 0.05, false},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.name, grid);
    if (c.prj) Write(std::string(c.name).replace(std::string(c.name).size() - 3, 3, "prj"), c.prj);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(path, kInArcInfoGrid), 0) << c.name << ": " << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NEAR(G().xSpacing, c.spacing, 1e-9) << c.name;
    const size_t at = said.find("was taken as degrees");
    EXPECT_EQ(at != std::string::npos, c.said) << c.name << ": " << said;
    if (at != std::string::npos) {
      EXPECT_NE(said.find("no .prj file beside it said otherwise"), std::string::npos) << said;
      EXPECT_EQ(said.find("was taken as degrees", at + 1), std::string::npos) << said;
    }
  }
}

TEST_F(GridReadTest, NoDataFillRules) {
  constexpr float X = -1;
  struct Case {
    const char* what;
    int rows, columns;
    std::vector<float> in, out;  // row 0 first
  } cases[] = {
      {"row 0 interpolates, leads and trails", 1, 6, {X, 10, X, X, 40, X}, {10, 10, 20, 30, 40, 40}},
      // Row 1 misses 1 of 5 cells, not fewer than a fifth: the column pass
      // (1 of 10 cells) fills it between rows 0 and 2.
      {"a fifth missing goes to the columns", 10, 5, Rows_Of(10, 5, 1), Rows_Of(10, 5, -1)},
      // Too many gaps for rows and columns: the lowest height fills them.
      {"the lowest height fills the rest", 2, 2, {7, X, X, 9}, {7, 7, 7, 9}},
      {"all missing become 0", 2, 3, {X, X, X, X, X, X}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    tag_SANM_DATA* g = MakeGrid(c.rows, c.columns, 1, 1, [&](int r, int k) { return c.in[size_t(r * c.columns + k)]; });
    rwdem->Replace_DEM_NoData(X);
    for (int r = 0; r < c.rows; ++r)
      for (int k = 0; k < c.columns; ++k)
        EXPECT_FLOAT_EQ(g->heights[r * g->side + k], c.out[size_t(r * c.columns + k)]) << c.what << " " << r << "," << k;
    core->TerrainFormats().aka_Free_SANM_Data(g);
    core->currentModel->firstDXF = nullptr;
  }
}

TEST_F(GridReadTest, PlainAsciiGridsProposeTheirSizeFromLinesAndValues) {
  rwdem->asciiXSpacing = rwdem->asciiYSpacing = 30;
  ASSERT_EQ(Read(Write("g.txt", "1 2 3\n4 5 6\n7 8 9\n"), kInAsciiToDem), 0) << error;
  EXPECT_EQ(G().columns, 3);
  EXPECT_EQ(G().rows, 3);
  EXPECT_EQ(H(0, 0), 1);  // the first line is row 0 with a south-west start
  EXPECT_EQ(H(2, 2), 9);
  // Blanks before each line end: no line counts, so the columns are the
  // square root of the 12 values and the rows what they fill.
  ASSERT_EQ(Read(Write("g.txt", "1 2 3 \n4 5 6 \n7 8 9 \n10 11 12 \n"), kInAsciiToDem), 0) << error;
  EXPECT_EQ(G().columns, 3);
  EXPECT_EQ(G().rows, 4);
  // No line end after the last value: it still reaches the last cell.
  ASSERT_EQ(Read(Write("g.txt", "1\t2\t3\r\n4\t5\t6"), kInAsciiToDem), 0) << error;
  EXPECT_EQ(G().columns, 6);  // one counted line of six values
  EXPECT_EQ(H(0, 5), 6);
  // An exponent is text this reader does not take.
  testing::internal::CaptureStderr();
  EXPECT_NE(Read(Write("g.txt", "1 2\n1.5e3 4\n"), kInAsciiToDem), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ASCII To DEM"), std::string::npos);
  EXPECT_EQ(core->currentModel->currentGrid->heights, nullptr);
}

TEST_F(GridReadTest, BinaryGridsFollowByteOrderCornerClipAndSize) {
  // 5 columns by 4 stored rows of samples 1..20.
  std::string be, le, fl;
  for (int i = 1; i <= 20; ++i) {
    be += Be16({i});
    const int16_t v = int16_t(i);
    le.append(reinterpret_cast<const char*>(&v), 2);
    const float f = i == 7 ? std::nanf("") : float(i);
    fl.append(reinterpret_cast<const char*>(&f), 4);
  }
  struct Case {
    const char* what;
    const std::string* bytes;
    int motorola, isFloat, nwCorner, clip, fromRow, toRow, fromColumn, toColumn;
    int columns, rows;
    std::vector<std::vector<int>> cells;  // {row, column, height}
  } cases[] = {
      {"big-endian, north-west first", &be, 1, 0, 1, 0, 0, 0, 0, 0, 5, 4, {{3, 0, 1}, {3, 4, 5}, {0, 4, 20}}},
      {"clip rows 2-3, columns 2-4", &le, 0, 0, 0, 1, 2, 3, 2, 4, 3, 2, {{0, 0, 7}, {0, 2, 9}, {1, 0, 12}}},
      // The NaN is a hole, filled (here by the lowest height) for the mesh and the view.
      {"float with a NaN", &fl, 0, 1, 0, 0, 0, 0, 0, 0, 5, 4, {{1, 1, 1}, {1, 2, 8}, {3, 4, 20}}},
  };
  for (const Case& c : cases) {
    rwdem->binMotorola = c.motorola;
    rwdem->binFloat = c.isFloat;
    rwdem->binNWCorner = c.nwCorner;
    rwdem->binColumns = 5;
    rwdem->binRows = 4;
    rwdem->binReadClip = c.clip;
    // One path throughout: a clip window is kept only for the file last read.
    const std::string path = Write("g.bin", *c.bytes);
    rwdem->binClipFromRow = c.fromRow;
    rwdem->binClipToRow = c.toRow;
    rwdem->binClipFromColumn = c.fromColumn;
    rwdem->binClipToColumn = c.toColumn;
    ASSERT_EQ(Read(path, kInBinaryToDem), 0) << c.what << ": " << error;
    EXPECT_EQ(G().columns, c.columns) << c.what;
    EXPECT_EQ(G().rows, c.rows) << c.what;
    for (const auto& cell : c.cells) EXPECT_EQ(H(cell[0], cell[1]), cell[2]) << c.what << " " << cell[0] << "," << cell[1];
    EXPECT_EQ(G().noDataCount, c.isFloat ? 1 : 0) << c.what;
  }
}

// A ".hdr" beside the samples (BIL, GTOPO30) gives the grid's layout, in a
// converter run as in the window; one it cannot take leaves the square guess.
TEST_F(GridReadTest, BinaryGridsTakeTheirLayoutFromTheHeaderBeside) {
  // 50 columns by 37 rows, sample r * 50 + c + 1 in stored row r; one
  // sample is the no-data value.
  auto samples = [](bool isFloat, bool motorola) {
    std::string out;
    for (int i = 0; i < 50 * 37; ++i) {
      const float f = i == 60 ? -9999.0f : float(i + 1);
      const int16_t n = int16_t(f);
      char b[4];
      isFloat ? std::memcpy(b, &f, 4) : std::memcpy(b, &n, 2);
      const int size = isFloat ? 4 : 2;
      if (motorola) std::reverse(b, b + size);
      out.append(b, size_t(size));
    }
    return out;
  };
  struct Case {
    const char* what;
    const char* data;
    const char* header;  // its name, then its text
    std::string headerText, bytes;
    int columns, rows;
  } cases[] = {
      {"BIL, big-endian", "kootenai.bil", "kootenai.hdr",
       "BYTEORDER      M\r\nLAYOUT         BIL\r\nNROWS          37\r\nNCOLS          50\r\nNBANDS         1\r\n"
       "NBITS          16\r\nBANDROWBYTES   100\r\nTOTALROWBYTES  100\r\nNODATA         -9999\r\n",
       samples(false, true), 50, 37},
      {"floats after a skip, header in capitals", "f.flt", "F.HDR",
       "nrows 37\nncols 50\nnbits 32\npixeltype FLOAT\nbyteorder I\nskipbytes 8\nnodata_value -9999\n",
       std::string(8, 'x') + samples(true, false), 50, 37},
      // A shape the header gives is not guessed around (a square of 43 x 43).
      {"three bands: refused", "rgb.bil", "rgb.hdr", "NROWS 37\nNCOLS 50\nNBANDS 3\nNBITS 16\n",
       samples(false, false), 0, 0},
      {"more rows than the file holds: refused", "big.bil", "big.hdr", "NROWS 2000000000\nNCOLS 2000000000\n",
       samples(false, false), 0, 0},
  };
  for (const Case& c : cases) {
    rwdem->binColumns = rwdem->binRows = rwdem->binSkipBytes = 0;
    rwdem->binMotorola = rwdem->binFloat = rwdem->binNWCorner = rwdem->binUseNoData = 0;
    Write(c.header, c.headerText);
    if (c.columns == 0) {
      EXPECT_NE(Refused(Write(c.data, c.bytes), kInBinaryToDem).find(".hdr file beside it"), std::string::npos)
          << c.what;
      continue;
    }
    ASSERT_EQ(Read(Write(c.data, c.bytes), kInBinaryToDem), 0) << c.what << ": " << error;
    EXPECT_EQ(G().columns, c.columns) << c.what;
    EXPECT_EQ(G().rows, c.rows) << c.what;
    if (c.columns != 50) continue;
    EXPECT_EQ(H(36, 0), 1) << c.what;  // the first stored row is the northern one
    EXPECT_EQ(H(0, 49), 50 * 37) << c.what;
    EXPECT_EQ(H(35, 10), 61) << c.what;  // the no-data sample is filled from its row
    EXPECT_EQ(G().noDataCount, 1) << c.what;  // and kept as a hole for grid files
  }
}

// A ".hdr" that said PIXELTYPE UNSIGNEDINT was not taken: the quiet read
// guessed a grid of 28 x 29 at the stand-in corner. Without PIXELTYPE, 40000
// came back as -25536. 16-bit samples are signed only when the header says
// SIGNEDINT, or gives no pixel type and a no-data value below 0. Every grid
// here is spaced XDIM 10, which was read as 30.
TEST_F(GridReadTest, BinaryGridHeaderPixelTypeIsFollowedNotGuessedOrWrapped) {
  constexpr int kColumns = 33, kRows = 25;
  constexpr int kLowest = 5, kNaN = 9;  // the float samples -3.4028235e+38 and NaN
  auto stored = [](int i) { return uint16_t(i == 0 ? 0 : 2000 + 70 * i); };  // past 32767 from i = 440
  auto real = [](int i) { return i == kLowest ? -FLT_MAX : i == kNaN ? NAN : 0.5f + float(i); };
  std::string words, floats;
  for (int i = 0; i < kColumns * kRows; ++i) {
    words += Be16({stored(i)});
    const float f = real(i);
    char b[4];
    std::memcpy(b, &f, 4);
    std::reverse(b, b + 4);
    floats.append(b, 4);
  }
  const std::string place = "ULXMAP 712345\nULYMAP 4500240\nXDIM 10\nYDIM 10\n";
  const std::string floatType = "NBITS 32\nPIXELTYPE FLOAT\n";
  struct Case {
    const char* what;
    std::string header;
    bool isFloat, isSigned;
    std::vector<int> holes;  // samples read as no-data
    const char* said;        // nullptr: nothing
  } cases[] = {
      {"unsigned", "NBITS 16\nPIXELTYPE UNSIGNEDINT\n", false, false, {}, nullptr},
      {"no pixel type", "NBITS 16\n", false, false, {}, nullptr},
      {"signed", "NBITS 16\nPIXELTYPE SIGNEDINT\n", false, true, {}, nullptr},
      {"negative no-data value", "NBITS 16\nNODATA -9999\n", false, true, {}, nullptr},
      // The explicit type wins: 40000 stays 40000, and -9999 marks nothing.
      {"unsigned with a negative no-data value", "NBITS 16\nPIXELTYPE UNSIGNEDINT\nNODATA -9999\n", false, false,
       {}, "NODATA value -9999 of the .hdr file beside it is no value its unsigned 16-bit whole numbers can hold"},
      // "nan" was read as 0: every height of 0 became a hole.
      {"NaN no-data value of whole numbers", "NBITS 16\nNODATA nan\n", false, false, {}, "NODATA value nan"},
      // What gdal_translate -ot Float32 writes: its lowest float kept as a height of -3.4e38.
      {"float no-data value -3.4028235e+38", floatType + "NODATA -3.4028235e+38\n", true, false, {kLowest, kNaN},
       "2 cells hold no height in the file"},
      {"float no-data value nan", floatType + "NODATA nan\n", true, false, {kNaN}, "1 cell holds no height"},
      {"float NaN samples without a no-data value", floatType, true, false, {kNaN}, "1 cell holds no height"},
      // A header past 64 KB was not read: the samples became a 28 x 29 guess.
      {"a .hdr over 64 KB", "NBITS 16\nCOMMENT " + std::string(70000, 'x') + "\n", false, false, {}, nullptr},
  };
  for (const Case& c : cases) {
    rwdem->binColumns = rwdem->binRows = rwdem->binSkipBytes = 0;
    rwdem->binUseNoData = 0;
    Write("u.hdr", "BYTEORDER M\nLAYOUT BIL\nNROWS 25\nNCOLS 33\nNBANDS 1\n" + c.header + place);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(Write("u.bil", c.isFloat ? floats : words), kInBinaryToDem), 0) << c.what << ": " << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.said ? said.find(c.said) != std::string::npos : said.empty(), true) << c.what << ": " << said;
    ASSERT_EQ(G().columns, kColumns) << c.what;
    ASSERT_EQ(G().rows, kRows) << c.what;
    EXPECT_DOUBLE_EQ(G().xSpacing, 10) << c.what;
    EXPECT_DOUBLE_EQ(G().ySpacing, 10) << c.what;
    EXPECT_EQ(G().noDataCount, int64_t(c.holes.size())) << c.what;
    int wrong = 0;
    for (int i = 0; i < kColumns * kRows; ++i) {
      const int r = kRows - 1 - i / kColumns, col = i % kColumns;
      const bool hole = std::find(c.holes.begin(), c.holes.end(), i) != c.holes.end();
      if (hole) {
        wrong += !(G().noData && G().noData[int64_t(r) * G().side + col] != 0);
        continue;
      }
      const float want = c.isFloat ? real(i) : c.isSigned ? float(int16_t(stored(i))) : float(stored(i));
      wrong += H(r, col) != want;
    }
    EXPECT_EQ(wrong, 0) << c.what;
  }
  Write("u.bil", words);
  // Written as ArcInfo: at the header's corner, every cell as stored.
  Write("u.hdr", "BYTEORDER M\nNROWS 25\nNCOLS 33\nNBITS 16\nPIXELTYPE UNSIGNEDINT\n" + place);
  ASSERT_EQ(Read(Out("u.bil"), kInBinaryToDem), 0) << error;
  Step(1);
  rwdem->Write_DEM_Heights_File(Out("u.asc").c_str(), 2);
  std::istringstream text(Slurp(Out("u.asc")));
  std::string word;
  double x = 0, y = 0, cell = 0;
  int columns = 0, rows = 0;
  text >> word >> columns >> word >> rows >> word >> x >> word >> y >> word >> cell;
  EXPECT_EQ(columns, kColumns);
  EXPECT_EQ(rows, kRows);
  EXPECT_DOUBLE_EQ(x, 712345);
  EXPECT_DOUBLE_EQ(y, 4500240 - 24 * 10);
  EXPECT_DOUBLE_EQ(cell, 10);
  std::vector<std::string> cells(std::istream_iterator<std::string>(text), {});
  if (!cells.empty() && cells[0] == "NODATA_value") cells.erase(cells.begin(), cells.begin() + 2);
  ASSERT_EQ(cells.size(), size_t(kColumns * kRows));
  int same = 0;
  for (int i = 0; i < kColumns * kRows; ++i) same += cells[size_t(i)] == std::to_string(stored(i));
  EXPECT_EQ(same, kColumns * kRows);
}

// The header ESRI writes beside a ".flt" (ncols, xllcorner, cellsize, no
// NBITS) was read as 16-bit samples at 30 m: every height made of two
// halves of a float, exit 0, no word. GDAL reads floats at the cell size.
TEST_F(GridReadTest, EsriFloatHeaderBesideAFltIsReadAsFloatsAtItsCellSizeAndCorner) {
  const float heights[2][3] = {{1.5f, -2.25f, 3}, {-9999, 40000.5f, 6}};  // the northern row first
  std::string samples;
  for (const auto& row : heights)
    for (float h : row) samples.append(reinterpret_cast<const char*>(&h), 4);  // little-endian
  struct Case {
    const char* what;
    const char* data;
    std::string header;
    double x, y;  // the lower-left cell's centre
  } cases[] = {
      {"ESRI's own", "esri.flt",
       "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\nbyteorder LSBFIRST\n",
       1002.5, 2002.5},
      {"centres, upper case", "centre.flt",
       "NCOLS 3\nNROWS 2\nXLLCENTER 1000\nYLLCENTER 2000\nCELLSIZE 5\nNODATA -9999\nBYTEORDER I\n", 1000, 2000},
      // Notepad's UTF-8 mark hid the first keyword.
      {"after a UTF-8 mark", "mark.flt",
       "\xEF\xBB\xBFncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\n", 1002.5,
       2002.5},
      {"NBITS 32 without a pixel type", "nbits.flt",
       "BYTEORDER I\nNROWS 2\nNCOLS 3\nNBITS 32\nNODATA -9999\nULXMAP 1000\nULYMAP 2005\nXDIM 5\nYDIM 5\n", 1000, 2000},
  };
  for (const Case& c : cases) {
    Write(std::filesystem::path(c.data).stem().string() + ".hdr", c.header);
    ASSERT_EQ(Read(Write(c.data, samples), kInBinaryToDem), 0) << c.what << ": " << error;
    ASSERT_EQ(G().columns, 3) << c.what;
    ASSERT_EQ(G().rows, 2) << c.what;
    EXPECT_DOUBLE_EQ(G().xSpacing, 5) << c.what;
    EXPECT_DOUBLE_EQ(G().ySpacing, 5) << c.what;
    int wrong = 0;
    for (int r = 0; r < 2; ++r)
      for (int k = 0; k < 3; ++k) wrong += heights[r][k] != -9999 && H(1 - r, k) != heights[r][k];
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_EQ(G().noDataCount, 1) << c.what;
    EXPECT_EQ(G().cornerKind, 1) << c.what;
    EXPECT_DOUBLE_EQ(G().cornerX, c.x) << c.what;
    EXPECT_DOUBLE_EQ(G().cornerY, c.y) << c.what;
  }
}

// A 60 KB BIL of one row by 30,000 columns was held as a square of 30,000
// a side: 3,440 MB, refused as "would need about 4292 MB" under a 4 GB limit.
TEST_F(GridReadTest, AGridOfOneRowIsHeldAndWeighedAsItsCells) {
  std::string bytes;
  for (int i = 0; i < 30000; ++i) bytes += Be16({i % 3000});
  Write("row.hdr", "BYTEORDER M\nNROWS 1\nNCOLS 30000\nNBITS 16\n");
  TReadBudgetScope budget(int64_t(8) << 20);
  ASSERT_EQ(Read(Write("row.bil", bytes), kInBinaryToDem), 0) << error;
  EXPECT_EQ(G().rows, 1);
  EXPECT_EQ(G().columns, 30000);
  EXPECT_EQ(G().heightCount, 30000);
  EXPECT_EQ(H(0, 29999), 29999 % 3000);
}

// Binary heights and DEM To ASCII carry no shape: read back in a quiet run,
// a 33 x 25 grid became 28 x 29, 13 of its heights left over, without a word.
TEST_F(GridReadTest, HeaderlessGridReadBackSaysItsGuessedShape) {
  struct Case {
    const char* what;
    int mode, type, rows, columns;
    const char* said;
  } cases[] = {
      {"binary heights", 1, kInBinaryToDem, 25, 33,
       "taken as 28 columns by 29 rows, from the square root of its 825 values; 13 values were left over."},
      {"DEM To ASCII", 0, kInAsciiToDem, 25, 33,
       "taken as 28 columns by 29 rows, from the square root of its 825 values; 13 values were left over."},
      {"a square, binary", 1, kInBinaryToDem, 5, 5, "taken as 5 columns by 5 rows, from the square root of its 25 "
                                                  "values; no value was left over."},
  };
  for (const Case& c : cases) {
    MakeGrid(c.rows, c.columns, 30, 30, [](int r, int k) { return float(r * 40 + k); });
    Step(1);
    const std::string path = Out(c.mode ? "h.bin" : "h.txt");
    rwdem->Write_DEM_Heights_File(path.c_str(), c.mode);
    rwdem->binColumns = rwdem->binRows = rwdem->binSkipBytes = 0;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(path, c.type), 0) << c.what << ": " << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    EXPECT_EQ(said.find("h."), said.rfind("h.")) << c.what << ": " << said;
  }
  // A row a line, every value taken: the file gives its shape; nothing is said.
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("g.txt", "1 2 3\n4 5 6\n"), kInAsciiToDem), 0) << error;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(GridReadTest, BinarySizeIsGuessedSquareAndRefusedBeyondTheFile) {
  std::string bytes;
  for (int i = 0; i < 16; ++i) bytes += Be16({i});
  rwdem->binMotorola = 1;
  rwdem->binFloat = rwdem->binReadClip = rwdem->binNWCorner = 0;
  rwdem->binColumns = rwdem->binRows = 0;  // nothing given: a square of the file
  ASSERT_EQ(Read(Write("sq.bin", bytes), kInBinaryToDem), 0) << error;
  EXPECT_EQ(G().columns, 4);
  EXPECT_EQ(G().rows, 4);
  EXPECT_EQ(H(3, 3), 15);
  // More rows than the file holds, and bytes to skip past its end.
  for (auto [rows, skip] : {std::pair{5, 0}, std::pair{4, 64}}) {
    rwdem->binColumns = 4;
    rwdem->binRows = rows;
    rwdem->binSkipBytes = skip;
    testing::internal::CaptureStderr();
    EXPECT_NE(Read(Write("sq.bin", bytes), kInBinaryToDem), 0) << rows << " " << skip;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Binary To DEM"), std::string::npos);
    EXPECT_EQ(core->currentModel->currentGrid->heights, nullptr);
  }
  rwdem->binSkipBytes = 0;
}

// A .hdr whose sizes lie was read as a guess or lost what it gave: NROWS and
// NCOLS of 3037000500 beside 100 bytes read as a guessed 7 x 7; a negative
// YDIM dropped XDIM and the place too; XDIM 1e308 read silently, and every
// save was then refused; "NODATA none" was passed over without a word.
TEST_F(GridReadTest, BinaryGridHeadersThatLieAreRefusedOrSaid) {
  std::string bytes;  // 4 columns by 3 rows, stored row r holding 100 + 10 r + c
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) bytes += Be16({100 + 10 * r + c});
  const std::string size = "BYTEORDER M\nNROWS 3\nNCOLS 4\nNBITS 16\n";
  const struct {
    const char* what;
    std::string header;
    const char* said;
    bool southFirst;  // the first stored row is the grid's southern one
    double dx, dy, xll, yll;  // spacing and the lower-left cell's centre (nan: none)
  } cases[] = {
      {"sizes past 64 bits", "NROWS 3037000500\nNCOLS 3037000500\n",
       "The file holds fewer samples than the NROWS x NCOLS of the .hdr file beside it.", false, 0, 0, 0, 0},
      {"size of no number", "NROWS 3\nNCOLS four\n", "gives no NROWS and NCOLS of whole numbers above 0", false, 0, 0,
       0, 0},
      {"negative YDIM", size + "ULXMAP 1000\nULYMAP 2000\nXDIM 10\nYDIM -5\n",
       "gives YDIM -5: its first row was taken as the southern one, the rows 5 apart.", true, 10, 5, 1000, 2000},
      {"XDIM past any grid", size + "ULXMAP 1000\nULYMAP 2000\nXDIM 1e308\nYDIM 10\n",
       "The XDIM 1e+308 of the .hdr file beside it is no spacing of its 4 columns: they were taken 10 apart", false, 10,
       10, 1000, 1980},
      {"NODATA none", size + "NODATA none\nULXMAP 1000\nULYMAP 2000\nXDIM 10\nYDIM 10\n",
       "The NODATA value none of the .hdr file beside it is no number", false, 10, 10, 1000, 1980},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rwdem->binColumns = rwdem->binRows = rwdem->binSkipBytes = 0;
    rwdem->binUseNoData = 0;
    Write("lie.hdr", c.header);
    if (c.dx == 0) {
      EXPECT_NE(Refused(Write("lie.bil", bytes), kInBinaryToDem).find(c.said), std::string::npos);
      continue;
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(Write("lie.bil", bytes), kInBinaryToDem), 0) << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    ASSERT_EQ(G().columns, 4);
    ASSERT_EQ(G().rows, 3);
    EXPECT_DOUBLE_EQ(G().xSpacing, c.dx);
    EXPECT_DOUBLE_EQ(G().ySpacing, c.dy);
    int wrong = 0;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k) wrong += H(c.southFirst ? r : 2 - r, k) != float(100 + 10 * r + k);
    EXPECT_EQ(wrong, 0);
    // Saved at the place the header gives.
    std::string saved;
    ASSERT_EQ(Vexa_Save(*core, Out("lie.asc").c_str(), kOutArcInfoGrid, &saved), 0) << saved;
    std::istringstream text(Slurp(Out("lie.asc")));
    std::string word;
    double x = 0, y = 0;
    text >> word >> word >> word >> word >> word >> x >> word >> y;
    EXPECT_DOUBLE_EQ(x, c.xll);
    EXPECT_DOUBLE_EQ(y, c.yll);
  }
}

// Headers that give fewer cells than their files hold read the first cells
// and dropped the rest without a word; an ArcInfo cellsize past any grid
// was read, and every save then refused; a GTOPO30 header whose XDIM is no
// spacing lost its place unsaid, and a tile without a header was read as a
// square of a guessed size. Each is refused or said, and what is read is
// the file's first cells in their places.
TEST_F(GridReadTest, GridHeadersThatLieAboutTheirSizeOrSpacingAreRefusedOrSaid) {
  std::string arcValues, samples;  // 20 values 100, 101, ...
  for (int i = 0; i < 20; ++i) arcValues += std::to_string(100 + i) + " ", samples += Be16({100 + i});
  const std::string arc = "xllcorner 0\nyllcorner 0\n";
  const struct {
    const char* what;
    const char* file;
    std::string data, header;  // the header beside the file, "" none
    int type;
    const char* said;  // nullptr: refused with `refusal`
    int columns, rows;
    const char* refusal = nullptr;
  } cases[] = {
      {"ArcInfo ncols too small", "a.asc", "ncols 4\nnrows 4\ncellsize 10\n" + arc + arcValues, "", kInArcInfoGrid,
       "The file holds 4 values past the ncols x nrows of its header (4 x 4): they were left out.", 4, 4},
      {"ArcInfo nrows too small", "a.asc", "ncols 5\nnrows 3\ncellsize 10\n" + arc + arcValues, "", kInArcInfoGrid,
       "The file holds 5 values past the ncols x nrows of its header (5 x 3)", 5, 3},
      {"ArcInfo cellsize past any grid", "a.asc", "ncols 5\nnrows 4\ncellsize 1e308\n" + arc + arcValues, "",
       kInArcInfoGrid, nullptr, 0, 0, "The header gives cellsize 1e+308: a grid of 5 x 4 such cells reaches past"},
      {"BIL NCOLS too small", "b.bil", samples, "BYTEORDER M\nNROWS 4\nNCOLS 4\nNBITS 16\n", kInBinaryToDem,
       "The file holds 4 samples past the NROWS x NCOLS of the .hdr file beside it (4 x 4)", 4, 4},
      {"GTOPO30 NROWS too small", "g.dem", samples, "BYTEORDER M\nNROWS 3\nNCOLS 5\nNBITS 16\n", kInGtopo30,
       "The file holds 5 samples past the NROWS x NCOLS of the .hdr file beside it (3 x 5)", 5, 3},
      {"GTOPO30 XDIM 0", "g2.dem", samples,
       "BYTEORDER M\nNROWS 4\nNCOLS 5\nNBITS 16\nULXMAP 10\nULYMAP 20\nXDIM 0\nYDIM 0\n", kInGtopo30,
       "The XDIM 0 and YDIM 0 of the .hdr file beside it are no spacing of its samples: the place it gives was not "
       "used.",
       5, 4},
      {"GTOPO30 without a header", "g3.dem", samples, "", kInGtopo30,
       "it was taken as 4 columns by 4 rows, from the square root of its 20 values; 4 values were left over.", 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rwdem->binColumns = rwdem->binRows = rwdem->binSkipBytes = 0;
    if (!c.header.empty()) Write(std::filesystem::path(c.file).replace_extension(".hdr").string(), c.header);
    const std::string path = Write(c.file, c.data);
    if (!c.said) {
      EXPECT_NE(Refused(path, c.type).find(c.refusal), std::string::npos);
      continue;
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(path, c.type), 0) << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    ASSERT_EQ(G().columns, c.columns);
    ASSERT_EQ(G().rows, c.rows);
    // The file's first cells, its first row the northern one.
    int wrong = 0;
    for (int r = 0; r < c.rows; ++r)
      for (int k = 0; k < c.columns; ++k) wrong += H(c.rows - 1 - r, k) != float(100 + r * c.columns + k);
    EXPECT_EQ(wrong, 0);
  }
}

// A sparse 4 GB BIL was held whole (8.9 s, 4,103 MB) before its grid was
// weighed and refused. The grid is weighed first: a budget the grid passes
// holds nothing of the file.
TEST_F(GridReadTest, BinaryGridIsWeighedBeforeItsFileIsHeld) {
  const std::string path = Out("sparse.bil");
  {
    std::ofstream out(path, std::ios::binary);
    out.seekp((int64_t(1) << 30) - 1);
    out.put('\0');
  }
  Write("sparse.hdr", "BYTEORDER M\nNROWS 16384\nNCOLS 32768\nNBITS 16\n");
  rwdem->binColumns = rwdem->binRows = rwdem->binSkipBytes = 0;
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  {
    TReadBudgetScope budget(int64_t(64) << 20);
    EXPECT_NE(Refused(path, kInBinaryToDem).find("sparse.bil"), std::string::npos);
  }
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kB more held at the peak";
}

// GDAL's ArcInfo grids of cells longer one way than the other carry dx and
// dy lines; they were refused as having "no positive cellsize".
TEST_F(GridReadTest, ArcInfoDxAndDyLinesAreNamedForWhatTheyAre) {
  const std::string head = "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\n";
  testing::internal::CaptureStderr();
  EXPECT_NE(Read(Write("dxdy.asc", head + "dx 10\ndy 5\n1 2 3\n4 5 6\n"), kInArcInfoGrid), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("The header gives dx 10 and dy 5 in place of a cellsize"), std::string::npos) << said;
  EXPECT_EQ(said.find("no positive cellsize"), std::string::npos) << said;
  // Equal, they are a cell size.
  ASSERT_EQ(Read(Write("square.asc", head + "dx 10\ndy 10\n1 2 3\n4 5 6\n"), kInArcInfoGrid), 0) << error;
  EXPECT_DOUBLE_EQ(G().xSpacing, 10);
  EXPECT_EQ(H(0, 2), 6);
}
