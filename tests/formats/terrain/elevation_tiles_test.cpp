// The USGS ASCII DEM, GTOPO30, SRTM and MICRODEM readers through the
// converter, with fixtures written in their layouts.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "formats/kit/output_settings.h"
#include "grid_fixture.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "support/corpus.h"

namespace {
// ---- USGS ASCII DEM fixtures: 1024-byte blocks of fixed-width fields ----

void Put(std::string& block, int position, const std::string& text, int width) {
  std::string field = text.size() < size_t(width) ? std::string(size_t(width) - text.size(), ' ') + text : text;
  block.replace(size_t(position - 1), size_t(width), field.substr(0, size_t(width)));
}

struct UsgsHeader {
  std::string name = "TEST DEM";
  int groundUnit = 2, accuracy = 0, rows = 1, columns = 1;
  std::string xRes = "0.300000E+02", yRes = "0.300000E+02", zRes = "0.100000E+01";
  // The quadrangle's corners, south-west, north-west, north-east, south-east (x, y each).
  std::vector<double> corners;
};

std::string Usgs_Header(const UsgsHeader& h) {
  std::string b(1024, ' ');
  Put(b, 1, h.name, int(h.name.size()));
  Put(b, 529, std::to_string(h.groundUnit), 6);
  Put(b, 811, std::to_string(h.accuracy), 6);
  Put(b, 817, h.xRes, 12);
  Put(b, 829, h.yRes, 12);
  Put(b, 841, h.zRes, 12);
  Put(b, 853, std::to_string(h.rows), 6);
  Put(b, 859, std::to_string(h.columns), 6);
  for (size_t i = 0; i < h.corners.size() && i < 8; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15E", h.corners[i]);
    Put(b, 547 + 24 * int(i), text, 24);
  }
  return b;
}

// One profile: its blocks, 146 elevations in the first and 170 in each further one.
std::string Usgs_Profile(int row, int column, const std::vector<int>& heights, const char* datum = "0.0D+00",
                         const char* maximum = "0.1D+05", const char* northing = "0.0D+00",
                         const char* easting = "0.0D+00") {
  std::string out(1024, ' ');
  Put(out, 1, std::to_string(row), 6);
  Put(out, 7, std::to_string(column), 6);
  Put(out, 13, std::to_string(heights.size()), 6);
  Put(out, 25, easting, 24);
  Put(out, 49, northing, 24);
  Put(out, 73, datum, 24);
  Put(out, 121, maximum, 24);
  size_t at = 144, inBlock = 0, perBlock = 146;
  for (int h : heights) {
    if (inBlock == perBlock) {
      out += std::string(1024, ' ');
      at = out.size() - 1024;
      inBlock = 0;
      perBlock = 170;
    }
    Put(out, int(at + 1), std::to_string(h), 6);
    at += 6;
    ++inBlock;
  }
  return out;
}

std::vector<int> Count_Up(int n, int from = 1) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i);
  return v;
}

// ---- MICRODEM fixtures: text prologue, binary header, columns of samples ----

struct MicrodemFile {
  std::string firstLine = "*MICRODEM DEM";
  int columns = 3, rows = 2, nameLength = 4;
  int rowWhole = 0, columnWhole = 0;
  float rowSpacing = 10, columnSpacing = 20;
  int elevationUnit = 0, spacingUnit = 0;
  bool offsets = true;
  std::string headerOffset = "200";
};

void Le16(std::string& s, int v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void LeFloat(std::string& s, float f) { s.append(reinterpret_cast<const char*>(&f), 4); }

std::string Microdem(const MicrodemFile& f, const std::vector<int>& samples) {
  std::string s = f.firstLine + "\r\n";
  if (f.offsets) s += f.headerOffset + " Offset to Header\r\n300 Offset to DEM\r\n";
  s += "*END\r\n";
  s.resize(200, ' ');
  Le16(s, f.columns);
  Le16(s, f.rows);
  s += char(f.nameLength);
  s += std::string(size_t(f.nameLength > 0 ? f.nameLength : 0), 'n');
  Le16(s, 0);
  Le16(s, 0);
  s += char(f.rowWhole);
  s += char(f.columnWhole);
  LeFloat(s, f.rowSpacing);
  LeFloat(s, f.columnSpacing);
  LeFloat(s, 0);
  LeFloat(s, 0);
  s += std::string(4, '\0');
  LeFloat(s, 0);
  LeFloat(s, 0);
  s += char(f.elevationUnit);
  s += std::string(8, '\0');
  s += std::string(2, '\0');
  s += char(f.spacingUnit);
  s.resize(300, '\0');
  for (int v : samples) Le16(s, v);
  return s;
}

using TileReadTest = GridReadTest;
}  // namespace

TEST_F(TileReadTest, UsgsCorpusFilesReadAsGdalReadsThem) {
  CORPUS_PATH_OR_SKIP(usgsdem, "public-samples/usgsdem");
  const std::filesystem::path folder = usgsdem;
  struct Cell {
    int row, column;
    float height;
  };
  struct Case {
    const char* file;
    int columns, rows, points;
    float minimum, maximum;
    std::vector<Cell> cells;
  } cases[] = {
      // Three profiles of 8, 132 and 256 elevations ending on one northing;
      // the fourth runs into the accuracy block and is no profile. gdal
      // fills the same 3 x 256 cells (its grid spans the quadrangle's corners).
      {"usgsdem_with_extra_values_at_end_of_profile.dem", 3, 256, 8 + 132 + 256, -1, 36,
       {{248, 0, 0}, {254, 0, 0}, {255, 0, 1}, {124, 1, -1}, {172, 1, 36}, {255, 1, 1},
        {0, 2, -1}, {172, 2, 35}, {255, 2, 1}}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Read((folder / c.file).string(), kInUsgsDem), 0) << c.file << ": " << error;
    EXPECT_EQ(G().columns, c.columns) << c.file;
    EXPECT_EQ(G().rows, c.rows) << c.file;
    EXPECT_EQ(core->currentModel->readPointCount, c.points) << c.file;
    EXPECT_DOUBLE_EQ(G().xSpacing, 30) << c.file;
    EXPECT_DOUBLE_EQ(G().ySpacing, 30) << c.file;
    EXPECT_FLOAT_EQ(G().minimum, c.minimum) << c.file;
    EXPECT_FLOAT_EQ(G().maximum, c.maximum) << c.file;
    for (const Cell& k : c.cells)
      EXPECT_FLOAT_EQ(H(k.row, k.column), k.height) << c.file << " " << k.row << "," << k.column;
  }
}

TEST_F(TileReadTest, UsgsProfilesStandOnTheirNorthingsAndEndBeforeTheAccuracyBlock) {
  // Profiles starting 60 m apart with a y resolution of 30 stand two rows apart.
  struct Case {
    const char* yRes;
    const char* north2;
    int rows;
    int start2;  // the row of the second profile's first elevation
  } cases[] = {
      {"0.300000E+02", "0.1060D+04", 4, 2},
      {"0.300000E+02", "0.0940D+04", 5, 0},  // the second is the southern one: the first rises
      {"0.300000E+02", "0.1000D+04", 3, 0},
      {"0.000000E+00", "0.1060D+04", 3, 0},  // no resolution: by row numbers
      {"0.300000E+02", "0.1D+99", 3, 0},      // beyond the data: by row numbers
  };
  for (const Case& c : cases) {
    UsgsHeader h;
    h.columns = 2;
    h.yRes = c.yRes;
    const std::string file = Usgs_Header(h) + Usgs_Profile(1, 1, {1, 2, 3}, "0.0D+00", "0.1D+05", "0.1000D+04") +
                             Usgs_Profile(1, 2, {7, 8}, "0.0D+00", "0.1D+05", c.north2);
    ASSERT_EQ(Read(Write("n.dem", file), kInUsgsDem), 0) << c.north2 << ": " << error;
    EXPECT_EQ(G().rows, c.rows) << c.north2;
    EXPECT_FLOAT_EQ(H(c.start2, 1), 7) << c.north2;
    EXPECT_FLOAT_EQ(H(c.start2 + 1, 1), 8) << c.north2;
    EXPECT_FLOAT_EQ(H(c.rows == 5 ? 2 : 0, 0), 1) << c.north2;
  }

  // With an accuracy block, a profile that would run into it is not read
  // (a header that counts its profiles says whether the block is there).
  UsgsHeader h;
  h.accuracy = 1;
  h.columns = 0;
  const std::string file =
      Usgs_Header(h) + Usgs_Profile(1, 1, {4, 5}) + Usgs_Profile(1, 2, Count_Up(200, 900));  // 1 + 2 blocks
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("a.dem", file), kInUsgsDem), 0) << error;
  EXPECT_NE(testing::internal::GetCapturedStderr().find("runs into the accuracy block"), std::string::npos);
  EXPECT_EQ(G().columns, 1);
  EXPECT_EQ(G().rows, 2);
  EXPECT_FLOAT_EQ(G().maximum, 5);
}

TEST_F(TileReadTest, UsgsProfilesFillColumnsFromTheirFirstRowNorth) {
  UsgsHeader h;
  h.groundUnit = 3;  // neither feet nor metres: 30 x the resolution
  h.xRes = h.yRes = "0.300000E+01";
  h.zRes = "0.500000E+00";
  h.accuracy = 1;
  h.columns = 2;
  // 316 elevations take two blocks; the next profile follows them. The last
  // block stands for accuracy data and must not be read as a profile.
  const std::string file = Usgs_Header(h) + Usgs_Profile(1, 1, Count_Up(316)) +
                           Usgs_Profile(3, 2, {10, 20}, "0.1D+03") + Usgs_Profile(1, 9, {5});
  ASSERT_EQ(Read(Write("a.dem", file), kInUsgsDem), 0) << error;
  EXPECT_EQ(G().columns, 2);
  EXPECT_EQ(G().rows, 316);
  EXPECT_DOUBLE_EQ(G().xSpacing, 90);
  EXPECT_DOUBLE_EQ(G().ySpacing, 90);
  EXPECT_FLOAT_EQ(H(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(H(146, 0), 73.5f);  // the first elevation of the second block
  EXPECT_FLOAT_EQ(H(315, 0), 158);
  EXPECT_FLOAT_EQ(H(2, 1), 105);  // 10 x 0.5 above a datum of 100
  EXPECT_FLOAT_EQ(H(3, 1), 110);

  // CDED shares the layout; spacing by unit code and the MICRODEM no-data rule.
  struct Case {
    int unit;
    const char* xRes;
    double spacing;
    const char* name;
    float top;  // the height kept for an elevation of 32767; 0: filled from below
  } cases[] = {
      {0, "0.000000E+00", 90, "PLAIN", 32767},
      {0, "0.100000E+01", 30, "PLAIN", 32767},
      {1, "0.100000E+02", 3.048, "PLAIN", 32767},
      {2, "0.000000E+00", 30, "PLAIN", 32767},  // no zero spacing
      {2, "0.500000E+01", 5, "  by PETMAR Trilobites MicroDEM", 0},
  };
  for (const Case& c : cases) {
    UsgsHeader k;
    k.groundUnit = c.unit;
    k.xRes = k.yRes = c.xRes;
    k.name = c.name;
    const std::string text = Usgs_Header(k) + Usgs_Profile(1, 1, {30, 35, 32767}, "0.0D+00", "0.4D+02");
    ASSERT_EQ(Read(Write("c.dem", text), kInCded), 0) << c.unit << " " << c.xRes << ": " << error;
    EXPECT_NEAR(G().xSpacing, c.spacing, 1e-9) << c.unit << " " << c.xRes;
    if (c.top) EXPECT_FLOAT_EQ(H(2, 0), c.top) << c.name;
    else EXPECT_TRUE(H(2, 0) >= 30 && H(2, 0) <= 35) << H(2, 0);
  }
}

TEST_F(TileReadTest, UsgsFileCutInsideABlockReadsItsWholeHeightFieldsAndSaysItEndsEarly) {
  // Two profiles of 400 elevations (three blocks each); the file ends 303
  // bytes into the second one's second block, with or without an accuracy
  // code (a cut file holds no accuracy block): the 50 fields there are
  // whole, the 51st is cut.
  for (int accuracy : {0, 1}) {
    UsgsHeader h;
    h.accuracy = accuracy;
    h.columns = 2;
    std::string cut = Usgs_Profile(1, 2, Count_Up(400, 1000));
    cut.resize(1024 + 303);
    const std::string file = Usgs_Header(h) + Usgs_Profile(1, 1, Count_Up(400)) + cut;
    testing::internal::CaptureStderr();
    const int read = Read(Write("cut.dem", file), kInUsgsDem);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(read, 0) << accuracy << ": " << error;
    EXPECT_NE(said.find("ends inside a profile (2 of 2)"), std::string::npos) << said;
    EXPECT_EQ(G().columns, 2);
    EXPECT_EQ(G().rows, 400);
    EXPECT_EQ(core->currentModel->readPointCount, 400 + 146 + 50) << accuracy;
    EXPECT_FLOAT_EQ(H(399, 0), 400) << accuracy;
    EXPECT_FLOAT_EQ(H(0, 1), 1000) << accuracy;
    EXPECT_FLOAT_EQ(H(195, 1), 1195) << accuracy;  // the last whole field
    EXPECT_NE(H(196, 1), -32767) << "cells past the end are filled";
  }
  // A whole file says nothing of the kind.
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("whole.dem", Usgs_Header(UsgsHeader{}) + Usgs_Profile(1, 1, Count_Up(400))), kInUsgsDem), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A DEM whose header gives an accuracy code but which holds no accuracy
// block lost its last profile when that profile took more than one block:
// the profile was counted before it was found to run into the supposed
// block, so the walk without that block never came. Five profiles of 300
// rows (two blocks each), with and without the code, with a real accuracy
// block, and cut at a block's end inside the last profile.
TEST_F(TileReadTest, UsgsProfilesSpanningBlocksAreKeptWhateverTheAccuracyCodeSays) {
  const struct {
    const char* what;
    int accuracy;
    bool block, cut;
    int lastHeights;  // heights of profile 5 the file holds
    const char* said;
  } cases[] = {
      {"no code", 0, false, false, 300, ""},
      {"code, no block", 1, false, false, 300, ""},
      {"code and block", 1, true, false, 300, ""},
      {"cut at a block's end", 1, false, true, 146, "The file ends inside a profile (5 of 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UsgsHeader h;
    h.accuracy = c.accuracy;
    h.columns = 5;
    h.rows = 300;
    std::string file = Usgs_Header(h);
    for (int p = 1; p <= 5; ++p) file += Usgs_Profile(1, p, Count_Up(300, 1000 * p));
    if (c.cut) file.resize(file.size() - 1024);
    if (c.block) file += std::string(1024, ' ').replace(0, 6, "     1");
    ASSERT_EQ(file.size() % 1024, 0u);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(Write("five.dem", file), kInUsgsDem), 0) << error;
    const std::string said = testing::internal::GetCapturedStderr();
    if (*c.said)
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    else
      EXPECT_EQ(said, "");
    EXPECT_EQ(said.find("accuracy block"), std::string::npos) << said;
    ASSERT_EQ(G().columns, 5);
    ASSERT_EQ(G().rows, 300);
    EXPECT_EQ(core->currentModel->readPointCount, 4 * 300 + c.lastHeights);
    int wrong = 0;
    for (int col = 0; col < 5; ++col)
      for (int r = 0; r < (col == 4 ? c.lastHeights : 300); ++r) wrong += H(r, col) != float(1000 * (col + 1) + r);
    EXPECT_EQ(wrong, 0);
  }
}

// A DEM whose converter numbered its profiles from 0 lost the first one:
// only columns 1..C were taken, so the second became column 0 and the last
// column was made up from its neighbours.
TEST_F(TileReadTest, UsgsProfilesNumberedFromZeroKeepTheirFirstProfile) {
  UsgsHeader h;
  h.columns = 2;
  const std::string file = Usgs_Header(h) + Usgs_Profile(1, 0, Count_Up(77, 100)) + Usgs_Profile(1, 1, Count_Up(148, 500));
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("zero.dem", file), kInUsgsDem), 0) << error;
  // Column 0's profile is the shorter: the 71 cells it does not reach are filled, and that is said.
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("\n71 cells hold no height in the file: the mesh and the view show them filled"),
            std::string::npos)
      << said;
  EXPECT_EQ(G().columns, 2);
  EXPECT_EQ(G().rows, 148);
  EXPECT_EQ(core->currentModel->readPointCount, 77 + 148);
  EXPECT_FLOAT_EQ(H(0, 0), 100);
  EXPECT_FLOAT_EQ(H(76, 0), 176);
  EXPECT_FLOAT_EQ(H(0, 1), 500);
  EXPECT_FLOAT_EQ(H(147, 1), 647);
}

// Cut anywhere, a DEM read as a grid of the shape of its header (3 columns,
// the rows its quadrangle holds over them), saying what is missing; a
// profile after the header's count of columns is left out and said, however
// the file ends. Before, the same file read as 3 x 1, 3 x 7 or 4 x 11, with
// no word. The quadrangle's west edge slants: profile 1 (x 0) holds one
// elevation at 300, profile 2 (x 30) seven from 120, profile 3 (x 60) eleven from 0.
TEST_F(TileReadTest, UsgsFileCutAnywhereKeepsItsHeadersShapeAndSaysWhatIsMissing) {
  UsgsHeader h;
  h.columns = 3;
  h.accuracy = 1;
  h.corners = {45, 0, 0, 300, 90, 300, 90, 0};
  std::string file = Usgs_Header(h) + Usgs_Profile(1, 1, {7}, "0.0D+00", "0.1D+05", "0.3000D+03", "0.0D+00") +
                     Usgs_Profile(1, 2, Count_Up(7, 20), "0.0D+00", "0.1D+05", "0.1200D+03", "0.3000D+02") +
                     Usgs_Profile(1, 3, Count_Up(11, 40), "0.0D+00", "0.1D+05", "0.0D+00", "0.6000D+02") +
                     Usgs_Profile(1, 4, Count_Up(200, 90), "0.0D+00", "0.1D+05", "0.0D+00", "0.9000D+02") +
                     std::string(1024, ' ');  // the accuracy block
  const int64_t whole = int64_t(file.size());
  struct Case {
    int64_t size;
    int points;
    const char* said;  // a part of what is said; nullptr: the profile past the count only
  } cases[] = {
      {whole, 1 + 7 + 11, nullptr},
      {whole - 1, 1 + 7 + 11, "ends inside a block after its last profile"},
      {2048 + 100, 1, "ends inside a profile (2 of 3)"},  // its header cut
      {2048 + 144 + 6 * 4 + 3, 1 + 4, "ends inside a profile (2 of 3)"},
      {3072, 1 + 7, "ends after profile 2 of its 3"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(Write("q.dem", file.substr(0, size_t(c.size))), kInUsgsDem), 0) << c.size << ": " << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(G().columns, 3) << c.size;
    EXPECT_EQ(G().rows, 11) << c.size;
    EXPECT_EQ(core->currentModel->readPointCount, c.points) << c.size;
    EXPECT_FLOAT_EQ(H(10, 0), 7) << c.size;
    if (c.points > 1) {
      EXPECT_FLOAT_EQ(H(4, 1), 20) << c.size;
    }
    if (c.points > 8) {
      EXPECT_FLOAT_EQ(H(0, 2), 40) << c.size;
    }
    if (c.said) {
      EXPECT_NE(said.find(c.said), std::string::npos) << c.size << ": " << said;
    }
    const bool past = c.size > 5 * 1024;
    EXPECT_EQ(said.find("1 profile(s) past the header's count of 3") != std::string::npos, past) << c.size << said;
    // The place of the lower-left cell: profile 1's easting, the quadrangle's southern row.
    EXPECT_EQ(G().cornerKind, 1) << c.size;
    EXPECT_DOUBLE_EQ(G().cornerX, 0) << c.size;
    EXPECT_DOUBLE_EQ(G().cornerY, 0) << c.size;
  }
}

// Three profiles that all said column 1 read as column 1 from the last one
// and two made-up columns, said as "1 profile(s) past the header's count";
// a profile numbered 999999 or -5 was said as "The file ends after profile
// 2 of its 3" while the file went on. Each profile left out is named with
// why, and a file ends only where it ends.
TEST_F(TileReadTest, UsgsMisnumberedProfilesAreNamedAndTheFileEndsOnlyAtItsEnd) {
  struct Case {
    const char* what;
    std::vector<int> columns;
    std::vector<std::string> said;
    int column1;  // the height at the foot of column 1
    int column3 = 0;  // the height at the foot of column 3; 0: not looked at
  } cases[] = {
      {"all column 1",
       {1, 1, 1},
       {"2 profile(s) give the column and row of an earlier profile and were left out: profile 2 (column 1), "
        "profile 3 (column 1).",
        "No profile gives columns 2, 3."},
       10},
      {"999999", {1, 999999, 3}, {"1 profile(s) name a column or row outside the grid and were left out: "
                                  "profile 2 (column 999999).", "No profile gives column 2."}, 10},
      {"-5", {-5, 2, 3}, {"profile 1 (column -5).", "No profile gives column 1."}, 0},
      // The repeat used up a column of the count: profile 4 was left out as
      // past it, and its column said to be given by none.
      {"a repeat before the last column",
       {1, 2, 2, 3},
       {"1 profile(s) give the column and row of an earlier profile and were left out: profile 3 (column 2)."},
       10,
       40},
  };
  for (const Case& c : cases) {
    UsgsHeader h;
    h.columns = 3;
    std::string file = Usgs_Header(h);
    for (size_t k = 0; k < c.columns.size(); ++k)
      file += Usgs_Profile(1, c.columns[k], {10 * int(k + 1), 10 * int(k + 1) + 1});
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(Write("m.dem", file), kInUsgsDem), 0) << c.what << ": " << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(G().columns, 3) << c.what;
    for (const std::string& part : c.said) EXPECT_NE(said.find(part), std::string::npos) << c.what << ": " << said;
    EXPECT_EQ(said.find("ends"), std::string::npos) << c.what << ": " << said;
    EXPECT_EQ(said.find("past the header's count"), std::string::npos) << c.what << ": " << said;
    if (c.column1) {
      EXPECT_FLOAT_EQ(H(0, 0), float(c.column1)) << c.what;
    }
    if (c.column3) {
      EXPECT_FLOAT_EQ(H(0, 2), float(c.column3)) << c.what;
      EXPECT_EQ(said.find("No profile gives"), std::string::npos) << c.what << ": " << said;
    }
  }
}

TEST_F(TileReadTest, HostileUsgsFilesAreRefusedWithAReason) {
  UsgsHeader h;
  UsgsHeader wide = h;
  wide.columns = 999999;
  const std::pair<const char*, std::string> cases[] = {
      {"header only", Usgs_Header(h)},
      {"columns far beyond the data", Usgs_Header(wide) + Usgs_Profile(1, 1, {1, 2})},
      {"column number far beyond the data", Usgs_Header(h) + Usgs_Profile(1, 999999, Count_Up(100))},
      {"negative count", Usgs_Header(h) + Usgs_Profile(1, 1, {}).replace(12, 6, "    -5")},
      {"rows past any whole number", Usgs_Header(h).replace(852, 6, "  9e99") + Usgs_Profile(1, 1, {1, 2})},
      {"count past any whole number", Usgs_Header(h) + Usgs_Profile(1, 1, {}).replace(12, 6, "  9e99")},
  };
  for (const auto& [what, text] : cases) {
    const std::string said = Refused(Write("bad.dem", text), kInUsgsDem);
    EXPECT_NE(said.find("USGS DEM"), std::string::npos) << what << ": " << said;
  }
}

TEST_F(TileReadTest, Gtopo30ReadsItsWindowNorthRowFirstAndZeroesMinus9999) {
  // A square tile of 4 x 4 samples: 1..16 with -9999 in the sixth.
  std::string bytes;
  for (int i = 1; i <= 16; ++i) bytes += Be16({i == 6 ? -9999 : i});
  const std::string path = Write("t.dem", bytes);
  ASSERT_EQ(Read(path, kInGtopo30), 0) << error;
  EXPECT_EQ(G().columns, 4);
  EXPECT_EQ(G().rows, 4);
  EXPECT_DOUBLE_EQ(G().xSpacing, 900);
  EXPECT_EQ(H(3, 0), 1);  // the first stored row is the northern one
  EXPECT_EQ(H(2, 1), 0);
  EXPECT_EQ(H(0, 3), 16);
  // The window of rows 1-2 and columns 2-3 of the same file.
  rwdem->gtopoClipFromRow = 1;
  rwdem->gtopoClipToRow = 2;
  rwdem->gtopoClipFromColumn = 2;
  rwdem->gtopoClipToColumn = 3;
  ASSERT_EQ(Read(path, kInGtopo30), 0) << error;
  EXPECT_EQ(G().columns, 2);
  EXPECT_EQ(G().rows, 2);
  EXPECT_EQ(H(1, 0), 2);
  EXPECT_EQ(H(0, 1), 7);
  // Known tile sizes.
  for (auto [size, columns, rows] : {std::tuple{57600000, 4800, 6000}, std::tuple{51840000, 3600, 7200},
                                     std::tuple{58320000, 5400, 5400}, std::tuple{1000, 22, 22}}) {
    rwdem->Derive_Gtopo30_Settings(size);
    EXPECT_EQ(rwdem->gtopoColumns, columns) << size;
    EXPECT_EQ(rwdem->gtopoRows, rows) << size;
  }
}

TEST_F(TileReadTest, Gtopo30SizeComesFromItsHeader) {
  // 5 columns by 3 rows would pass for a square of 3 x 3 without the header.
  std::string bytes;
  for (int i = 1; i <= 15; ++i) bytes += Be16({i});
  Write("w100n40.hdr", "BYTEORDER M\nLAYOUT BIL\nNROWS 3\nNCOLS 5\nNBANDS 1\nNBITS 16\nNODATA -9999\n");
  ASSERT_EQ(Read(Write("w100n40.dem", bytes), kInGtopo30), 0) << error;
  EXPECT_EQ(G().columns, 5);
  EXPECT_EQ(G().rows, 3);
  EXPECT_EQ(H(2, 0), 1);
  EXPECT_EQ(H(1, 0), 6);
  EXPECT_EQ(H(0, 4), 15);
}

TEST_F(TileReadTest, Gtopo30LittleEndianHeaderIsNotReadByteSwappedAsASquare) {
  // 5 x 3 little-endian samples 1000..1014.
  std::string le;
  for (int i = 0; i < 15; ++i) le += std::string{char((1000 + i) & 0xFF), char((1000 + i) >> 8)};
  const std::string path = Write("e020n40.dem", le);
  for (const char* order : {"I", "LSBFIRST"}) {
    Write("e020n40.hdr", std::string("BYTEORDER ") + order + "\nLAYOUT BIL\nNROWS 3\nNCOLS 5\nNBITS 16\n");
    ASSERT_EQ(Read(path, kInGtopo30), 0) << order << ": " << error;
    EXPECT_EQ(G().columns, 5) << order;
    EXPECT_EQ(G().rows, 3) << order;
    EXPECT_EQ(H(2, 0), 1000) << order;
    EXPECT_EQ(H(0, 4), 1014) << order;
  }
  // A header this reader cannot follow is said, not guessed around.
  for (const char* header : {"NROWS 3\nNCOLS 5\nNBITS 32\nPIXELTYPE FLOAT\n", "NROWS 30\nNCOLS 5\nNBITS 16\n",
                             "NROWS 3\nNCOLS 4\nNBITS 16\nSKIPBYTES 6\n"}) {
    Write("e020n40.hdr", header);
    EXPECT_NE(Refused(path, kInGtopo30).find(".hdr"), std::string::npos) << header;
  }
  // A header that names no grid leaves the size to the file.
  Write("e020n40.hdr", "samples = 5\nlines = 3\n");
  ASSERT_EQ(Read(path, kInGtopo30), 0) << error;
  EXPECT_EQ(G().columns, 3);
}

// Grids whose files give their place were written as ArcInfo at a made-up
// corner (xllcenter 424490, yllcenter 4289050, cellsize 900.0): each now
// carries the place of its lower-left cell and its cell size in the file's units.
TEST_F(TileReadTest, GridsWrittenAsArcInfoKeepTheirFilesPlaceNotAStandIn) {
  std::string samples;
  for (int i = 0; i < 6 * 4; ++i) samples += Be16({i});
  const char* place = "ULXMAP -99.99583333333333\nULYMAP 39.99583333333333\nXDIM 0.00833333333333\nYDIM 0.00833333333333\n";
  Write("w100n40.hdr", std::string("BYTEORDER M\nNROWS 4\nNCOLS 6\nNBITS 16\n") + place);
  Write("grid.hdr", "BYTEORDER M\nNROWS 4\nNCOLS 6\nNBITS 16\nULXMAP 500015\nULYMAP 4200985\nXDIM 30\nYDIM 30\n");
  struct Case {
    const char* file;
    int type;
    int clip[4];  // GTOPO30 window: rows, then columns, from 1; 0 for the whole grid
    double x, y, cell;
  } cases[] = {
      {"w100n40.dem", kInGtopo30, {}, -99.99583333333333, 39.99583333333333 - 3 * 0.00833333333333, 0.00833333333333},
      {"w100n40.dem", kInGtopo30, {2, 3, 3, 6}, -99.99583333333333 + 2 * 0.00833333333333,
       39.99583333333333 - 2 * 0.00833333333333, 0.00833333333333},
      {"N37W120.hgt", kInSrtm, {}, -120, 37, 0.5},  // 3 x 3 samples over one degree
      {"s05e012.hgt", kInSrtm, {}, 12, -5, 0.5},
      {"grid.bil", kInBinaryToDem, {}, 500015, 4200985 - 3 * 30, 30},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.file, c.type == kInSrtm ? Be16({1, 2, 3, 4, 5, 6, 7, 8, 9}) : samples);
    rwdem->gtopoClipFromRow = c.clip[0], rwdem->gtopoClipToRow = c.clip[1];
    rwdem->gtopoClipFromColumn = c.clip[2], rwdem->gtopoClipToColumn = c.clip[3];
    ASSERT_EQ(Read(path, c.type), 0) << c.file << ": " << error;
    EXPECT_EQ(G().cornerKind, 1) << c.file;
    Step(1);
    rwdem->Write_DEM_Heights_File(Out("out.asc").c_str(), 2);
    const std::string text = Slurp(Out("out.asc"));
    double x = 0, y = 0, cell = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "ncols %*d nrows %*d xllcenter %lf yllcenter %lf cellsize %lf", &x, &y, &cell), 3)
        << c.file << ": " << text.substr(0, 120);
    EXPECT_NEAR(x, c.x, 1e-9) << c.file;
    EXPECT_NEAR(y, c.y, 1e-9) << c.file;
    EXPECT_NEAR(cell, c.cell, 1e-12) << c.file;
  }
  // A tile with neither a header that places it nor a name that does keeps the stand-in.
  ASSERT_EQ(Read(Write("tile.hgt", Be16({1, 2, 3, 4, 5, 6, 7, 8, 9})), kInSrtm), 0) << error;
  EXPECT_EQ(G().cornerKind, 0);
}

// A ".hdr" of 40000 x 40000 over a sparse file of 3.2 GB was held whole
// (3.1 GB, 7 s) before the grid was weighed: refused now from the header
// and the file's size, without holding the file.
TEST_F(TileReadTest, Gtopo30HeaderOfAHugeGridIsWeighedBeforeTheFileIsHeld) {
  const std::string path = Write("e020n90.dem", "");
  std::filesystem::resize_file(path, int64_t(40000) * 40000 * 2);
  Write("e020n90.hdr", "BYTEORDER M\nNROWS 40000\nNCOLS 40000\nNBITS 16\n");
  TReadBudgetScope budget(int64_t(1) << 30);
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  EXPECT_NE(Refused(path, kInGtopo30).find("would need"), std::string::npos);
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 512 * 1024) << "kB: the file was held";
}

// A standard tile of 6000 x 4800 (57.6 MB) was refused as "about 1757 MB"
// under a 1 GB budget while its read makes 205 MB: a grid is weighed at what
// holding it takes, not at a mesh point a height. The same on a tile of
// 600 x 480: its 1.4 MB of heights fit a budget of 4 MB, where a point a
// height (18 MB) did not.
TEST_F(TileReadTest, Gtopo30TileIsWeighedAtWhatItsReadMakes) {
  const std::string path = Write("w020n40.dem", "");
  std::filesystem::resize_file(path, 600 * 480 * 2);
  Write("w020n40.hdr", "BYTEORDER M\nNROWS 600\nNCOLS 480\nNBITS 16\n");
  TReadBudgetScope budget(int64_t(4) << 20);
  ASSERT_EQ(Read(path, kInGtopo30), 0) << error;
  EXPECT_EQ(G().columns, 480);
  EXPECT_EQ(G().rows, 600);
}

// A square of another size is read as one, and said: a 1201 tile cut at
// 2 MiB (2 x 1024 x 1024 bytes) was read as 1024 x 1024 sheared rows silently.
TEST_F(TileReadTest, SrtmTilesAreSquaresSizedByTheFile) {
  // 3 x 3: the first row read is the northern one; -32768 is filled.
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("n.hgt", Be16({1, 2, 3, 4, -32768, 6, 7, 8, 9})), kInSrtm), 0) << error;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("The file holds 18 bytes: 3 x 3 samples, which is no SRTM tile's size (1201 x 1201 or 3601 x "
                      "3601). It was read as a square of 3 x 3 samples 30 m apart."),
            std::string::npos)
      << said;
  EXPECT_EQ(G().columns, 3);
  EXPECT_EQ(G().rows, 3);
  EXPECT_DOUBLE_EQ(G().xSpacing, 30);
  EXPECT_EQ(H(2, 0), 1);
  EXPECT_EQ(H(0, 2), 9);
  EXPECT_NE(H(1, 1), -32768);
  // 1201 x 1201 samples are SRTM-3: 90 metres, nothing said.
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("s3.hgt", std::string(2884802, '\0')), kInSrtm), 0) << error;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(G().columns, 1201);
  EXPECT_DOUBLE_EQ(G().xSpacing, 90);
  EXPECT_NE(Refused(Write("tiny.hgt", "ab"), kInSrtm).find("SRTM"), std::string::npos);
}

// A 1201 x 1201 tile less its last byte read as 1200 x 1200 at 30 m, each
// row one sample further on; one byte too many read as the tile, silently.
TEST_F(TileReadTest, SrtmTileCutOrRunningOnIsReadAsFarAsItGoesAndSaid) {
  constexpr int64_t kWhole = 2 * 1201 * 1201;
  std::string tile;
  tile.reserve(size_t(kWhole) + 1);
  for (int r = 0; r < 1201; ++r)
    for (int c = 0; c < 1201; ++c) tile += Be16({(r * 7 + c) % 30000});
  struct Case {
    const char* what;
    int64_t size;
    int rows;
    const char* said;
  } cases[] = {
      {"less its last byte", kWhole - 1, 1200, "ends inside row 1201 of its 1201 x 1201 tile, 1 byte short"},
      {"two and a half rows", 2 * 1201 * 5 / 2, 2, "ends inside row 3 of its 1201 x 1201 tile"},
      {"one byte too many", kWhole + 1, 1201, "1 byte past the end of its 1201 x 1201 tile"},
  };
  for (const Case& c : cases) {
    std::string bytes = tile.substr(0, size_t(std::min(c.size, kWhole)));
    bytes.resize(size_t(c.size), 'x');
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(Write("N37W120.hgt", bytes), kInSrtm), 0) << c.what << ": " << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    EXPECT_EQ(G().columns, 1201) << c.what;
    EXPECT_EQ(G().rows, c.rows) << c.what;
    EXPECT_DOUBLE_EQ(G().xSpacing, 90) << c.what;
    // The first stored row is the northern one, every row whole and in place.
    int wrong = 0;
    for (int r = 0; r < c.rows; ++r)
      for (int col = 0; col < 1201; col += 100) wrong += H(c.rows - 1 - r, col) != float((r * 7 + col) % 30000);
    EXPECT_EQ(wrong, 0) << c.what;
    // The rows held are the tile's northern ones.
    EXPECT_NEAR(G().cornerY, 37 + double(1201 - c.rows) / 1200, 1e-12) << c.what;
  }
  // A 3601 tile less one sample, sparse; a size no tile has is refused with it.
  const std::string path = Write("N01E001.hgt", "");
  std::filesystem::resize_file(path, int64_t(2) * 3601 * 3601 - 2);
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(path, kInSrtm), 0) << error;
  EXPECT_NE(testing::internal::GetCapturedStderr().find("row 3601 of its 3601 x 3601 tile, 2 bytes short"),
            std::string::npos);
  EXPECT_EQ(G().rows, 3600);
  EXPECT_EQ(G().columns, 3601);
  std::filesystem::resize_file(path, int64_t(2) * 3601 * 3601 + 3 * 3601);
  EXPECT_NE(Refused(path, kInSrtm).find("holds 25945205 bytes"), std::string::npos);
}

// A sparse 800 MB tile (20,000 x 20,000 heights) is weighed before the grid
// is made or the file held: refused at once with a message.
TEST_F(TileReadTest, SparseHgtIsWeighedBeforeItIsHeld) {
  const std::string path = Write("N20E020.hgt", "");
  std::filesystem::resize_file(path, 800000000);
  TReadBudgetScope budget(int64_t(256) << 20);
  EXPECT_NE(Refused(path, kInSrtm).find("would need"), std::string::npos);
}

TEST_F(TileReadTest, MicrodemGridsAreIdentifiedAndReadByColumn) {
  // 3 columns of 2 rows each, the first sample of a column the southern one.
  MicrodemFile f;
  f.elevationUnit = 5;
  f.rowWhole = 3;
  f.columnWhole = 4;
  f.spacingUnit = 1;  // 30 per unit
  ASSERT_EQ(Read(Write("m.dem", Microdem(f, {10, 20, 0, 32767, 50, 60})), -1), 0) << error;
  EXPECT_EQ(core->importFileKind, kKindMicroDem);
  EXPECT_EQ(G().columns, 3);
  EXPECT_EQ(G().rows, 2);
  EXPECT_FLOAT_EQ(H(0, 0), 1);
  EXPECT_FLOAT_EQ(H(1, 0), 2);
  EXPECT_FLOAT_EQ(H(1, 2), 6);
  EXPECT_NE(H(1, 1), 32767);  // no-data, filled
  EXPECT_DOUBLE_EQ(G().xSpacing, 120);
  EXPECT_DOUBLE_EQ(G().ySpacing, 90);
  // Without whole-number spacings the floats are taken; a zero keeps 30.
  f.rowWhole = f.columnWhole = 0;
  f.spacingUnit = 0;
  f.rowSpacing = 0;
  ASSERT_EQ(Read(Write("m.dem", Microdem(f, {1, 2, 3, 4, 5, 6})), kInMicroDem), 0) << error;
  EXPECT_DOUBLE_EQ(G().xSpacing, 20);
  EXPECT_DOUBLE_EQ(G().ySpacing, 30);
}

// A USGS resolution or a MICRODEM spacing that is no spacing (0, negative,
// no number, or a grid past what a float holds) was replaced by 30 without
// a word, or taken, and every save then refused. It is said, and 30 taken.
TEST_F(TileReadTest, UsgsAndMicrodemSpacingsThatSpanNoGridAreSaid) {
  const struct {
    const char* what;
    std::string xRes;   // USGS; "" a MICRODEM grid
    float columnSpacing;  // MICRODEM
    const char* said;
  } cases[] = {
      {"USGS x resolution 0", "0.000000E+00", 0,
       "The x resolution 0 of the header is no spacing of its 3 columns: they were taken 30 apart."},
      {"USGS x resolution past a float", "0.2000E+39", 0, "The x resolution 2e+38 of the header is no spacing of its 3"},
      {"USGS x resolution negative", "-.300000E+02", 0, "The x resolution -30 of the header is no spacing"},
      {"MICRODEM column spacing no number", "", NAN,
       "The column spacing nan of the header is no spacing of its 3 columns: they were taken 30 apart."},
      {"MICRODEM column spacing past a float", "", 3e38f, "The column spacing 3.000000005e+38 of the header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file;
    int type = kInUsgsDem;
    if (!c.xRes.empty()) {
      UsgsHeader h;
      h.columns = 3;
      h.xRes = c.xRes;
      file = Usgs_Header(h);
      for (int p = 1; p <= 3; ++p) file += Usgs_Profile(1, p, {10 * p, 10 * p + 1});
    } else {
      MicrodemFile f;
      f.columnSpacing = c.columnSpacing;
      file = Microdem(f, {10, 11, 20, 21, 30, 31});
      type = kInMicroDem;
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(Write("lie.dem", file), type), 0) << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_DOUBLE_EQ(G().xSpacing, 30);
    EXPECT_EQ(G().columns, 3);
    EXPECT_EQ(H(0, 2), 30);
    EXPECT_EQ(H(1, 2), 31);
  }
}

TEST_F(TileReadTest, BadMicrodemFilesSayWhy) {
  MicrodemFile old, noOffsets, huge, negativeName, farHeader;
  old.firstLine = "*MICRODEM 2.0";
  farHeader.headerOffset = "9e99";
  noOffsets.offsets = false;
  huge.columns = huge.rows = 3000;
  negativeName.nameLength = -20;
  const std::pair<MicrodemFile, const char*> cases[] = {
      {old, "unsupported MicroDem version"},
      {noOffsets, "no offsets"},
      {huge, "larger than the data"},
      {negativeName, "damaged"},
      {farHeader, "damaged"},
  };
  for (const auto& [file, why] : cases) {
    const std::string said = Refused(Write("bad.dem", Microdem(file, {1, 2, 3, 4, 5, 6})), kInMicroDem);
    EXPECT_NE(said.find(why), std::string::npos) << why << ": " << said;
  }
  EXPECT_NE(Refused(Write("dtm.ntf", "01"), kInOsDtm).find("Not currently supported."), std::string::npos);
}

namespace {
// The heights of an ArcInfo grid file, northern row first, as written.
std::vector<std::string> ArcInfo_Values(const std::string& text) {
  std::istringstream in(text.substr(text.find("NODATA_value")));
  std::string word;
  in >> word >> word;  // the key and its value
  std::vector<std::string> out;
  while (in >> word) out.push_back(word);
  return out;
}
}  // namespace

// No-data cells were written back as the fill's made-up heights: the hugo
// site grid's 2,028 holes came back as heights of 1,660-1,709 under a header
// that still declared NODATA_value -9999, and USGS voids, GTOPO30's sea and a
// BIL grid's .hdr NODATA likewise. The grid keeps its holes for grid files;
// the mesh and the view keep the fill.
TEST_F(TileReadTest, NoDataCellsGoBackAsHolesNotAsTheFillsMadeUpHeights) {
  Write("g.hdr", "BYTEORDER M\nLAYOUT BIL\nNROWS 2\nNCOLS 3\nNBITS 16\nNODATA -9999\n");
  UsgsHeader usgs;
  usgs.columns = 2;
  struct Case {
    const char* what;
    const char* file;
    int type;
    std::string bytes;
    int columns, rows;
    std::vector<std::pair<int, int>> holes;  // (row, column), row 0 the southern
    const char* shown;  // what the read says the mesh shows for them
  } cases[] = {
      {"ArcInfo NODATA_value", "a.asc", kInArcInfoGrid,
       "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -32768\n1 -32768 3\n4 5 -32768\n", 3, 2,
       {{1, 1}, {0, 2}}, "filled from their neighbours"},
      {"BIL with NODATA in its .hdr", "g.bil", kInBinaryToDem, Be16({1, -9999, 3, 4, 5, -9999}), 3, 2,
       {{1, 1}, {0, 2}}, "filled from their neighbours"},
      // No cell to fill from: said as filled from their neighbours.
      {"ArcInfo, every cell a hole", "h.asc", kInArcInfoGrid,
       "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n-9999 -9999\n", 2, 1,
       {{0, 0}, {0, 1}}, "at 0"},
      {"GTOPO30 sea", "t.dem", kInGtopo30, Be16({1, 2, 3, 4, -9999, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -9999}), 4, 4,
       {{2, 0}, {0, 3}}, "at 0"},
      {"USGS DEM voids", "u.dem", kInUsgsDem,
       Usgs_Header(usgs) + Usgs_Profile(1, 1, {1, 2, 3, 4}) + Usgs_Profile(2, 2, {10, 20}), 2, 4, {{0, 1}, {3, 1}},
       "filled from their neighbours"},
  };
  for (const Case& c : cases) {
    rwdem->binColumns = rwdem->binRows = rwdem->binSkipBytes = 0;
    rwdem->binUseNoData = 0;
    // The fill was said by the USGS reader only: each read says it once.
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(Write(c.file, c.bytes), c.type), 0) << c.what << ": " << error;
    const std::string read = testing::internal::GetCapturedStderr();
    EXPECT_NE(read.find("2 cells hold no height in the file: the mesh and the view show them " + std::string(c.shown)),
              std::string::npos)
        << c.what << ": " << read;
    EXPECT_EQ(read.find(c.file), read.rfind(c.file)) << c.what << ": " << read;
    ASSERT_EQ(G().columns, c.columns) << c.what;
    ASSERT_EQ(G().rows, c.rows) << c.what;
    EXPECT_EQ(G().noDataCount, int64_t(c.holes.size())) << c.what;
    for (auto [r, k] : c.holes) {
      EXPECT_NE(G().noData[int64_t(r) * G().side + k], 0) << c.what << " " << r << "," << k;
      EXPECT_GT(H(r, k), -9999) << c.what << ": the fill stays for the mesh";
    }
    std::string said;
    ASSERT_EQ(Vexa_Save(*core, Out("out.asc").c_str(), kOutArcInfoGrid, &said), 0) << c.what << ": " << said;
    const std::vector<std::string> values = ArcInfo_Values(Slurp(Out("out.asc")));
    ASSERT_EQ(values.size(), size_t(c.columns * c.rows)) << c.what;
    for (int r = 0; r < c.rows; ++r)
      for (int k = 0; k < c.columns; ++k) {
        const bool hole = std::find(c.holes.begin(), c.holes.end(), std::pair{r, k}) != c.holes.end();
        EXPECT_EQ(values[size_t((c.rows - 1 - r) * c.columns + k)] == "-9999", hole) << c.what << " " << r << "," << k;
      }
    // Read back, the holes are holes again.
    ASSERT_EQ(Read(Out("out.asc"), kInArcInfoGrid), 0) << c.what << ": " << error;
    EXPECT_EQ(G().noDataCount, int64_t(c.holes.size())) << c.what;
  }
  // XYZ leaves a hole out; a format with no mark for one says how many it filled.
  ASSERT_EQ(Read(Out("out.asc"), kInArcInfoGrid), 0) << error;
  core->set.out.xyzFormat = core->set.out.xyzWriteHeader = 0;
  std::string said;
  ASSERT_EQ(Vexa_Save(*core, Out("out.xyz").c_str(), kOutXyz, &said), 0) << said;
  const std::string xyz = Slurp(Out("out.xyz"));
  EXPECT_EQ(std::count(xyz.begin(), xyz.end(), '\n'), 8 - 2) << xyz;
  testing::internal::CaptureStderr();
  ASSERT_EQ(Vexa_Save(*core, Out("out.txt").c_str(), kOutDemToAscii, &said), 0) << said;
  EXPECT_NE(testing::internal::GetCapturedStderr().find("2 written cells held no height"), std::string::npos);
}
