// The USGS ASCII DEM, GTOPO30, SRTM and MICRODEM readers through the
// converter, with fixtures written in their layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "io/iotypes.h"
#include "io/read_budget.h"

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
  return b;
}

// One profile: its blocks, 146 elevations in the first and 170 in each further one.
std::string Usgs_Profile(int row, int column, const std::vector<int>& heights, const char* datum = "0.0D+00",
                         const char* maximum = "0.1D+05", const char* northing = "0.0D+00") {
  std::string out(1024, ' ');
  Put(out, 1, std::to_string(row), 6);
  Put(out, 7, std::to_string(column), 6);
  Put(out, 13, std::to_string(heights.size()), 6);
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
  const std::filesystem::path folder = std::filesystem::path(VEXA_CORPUS_DIR) / "public-samples" / "usgsdem";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "corpus folder absent: " << folder;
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
    h.yRes = c.yRes;
    const std::string file = Usgs_Header(h) + Usgs_Profile(1, 1, {1, 2, 3}, "0.0D+00", "0.1D+05", "0.1000D+04") +
                             Usgs_Profile(1, 2, {7, 8}, "0.0D+00", "0.1D+05", c.north2);
    ASSERT_EQ(Read(Write("n.dem", file), kInUsgsDem), 0) << c.north2 << ": " << error;
    EXPECT_EQ(G().rows, c.rows) << c.north2;
    EXPECT_FLOAT_EQ(H(c.start2, 1), 7) << c.north2;
    EXPECT_FLOAT_EQ(H(c.start2 + 1, 1), 8) << c.north2;
    EXPECT_FLOAT_EQ(H(c.rows == 5 ? 2 : 0, 0), 1) << c.north2;
  }

  // With an accuracy block, a profile that would run into it is not read.
  UsgsHeader h;
  h.accuracy = 1;
  const std::string file =
      Usgs_Header(h) + Usgs_Profile(1, 1, {4, 5}) + Usgs_Profile(1, 2, Count_Up(200, 900));  // 1 + 2 blocks
  ASSERT_EQ(Read(Write("a.dem", file), kInUsgsDem), 0) << error;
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

TEST_F(TileReadTest, UsgsFileCutInsideAProfileReadsItsWholeBlocksAndSaysItEndsEarly) {
  // Two profiles of 400 elevations (three blocks each); the file ends 300
  // bytes into the second one's second block, with or without an accuracy
  // code (a cut file holds no accuracy block).
  for (int accuracy : {0, 1}) {
    UsgsHeader h;
    h.accuracy = accuracy;
    std::string cut = Usgs_Profile(1, 2, Count_Up(400, 1000));
    cut.resize(1024 + 300);
    const std::string file = Usgs_Header(h) + Usgs_Profile(1, 1, Count_Up(400)) + cut;
    testing::internal::CaptureStderr();
    const int read = Read(Write("cut.dem", file), kInUsgsDem);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(read, 0) << accuracy << ": " << error;
    EXPECT_NE(said.find("ends inside a profile"), std::string::npos) << said;
    EXPECT_EQ(G().columns, 2);
    EXPECT_EQ(G().rows, 400);
    EXPECT_EQ(core->currentModel->readPointCount, 400 + 146) << accuracy;
    EXPECT_FLOAT_EQ(H(399, 0), 400) << accuracy;
    EXPECT_FLOAT_EQ(H(0, 1), 1000) << accuracy;
    EXPECT_FLOAT_EQ(H(145, 1), 1145) << accuracy;  // the last height of the whole block
    EXPECT_NE(H(146, 1), -32767) << "cells past the end are filled";
  }
  // A whole file says nothing of the kind.
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("whole.dem", Usgs_Header(UsgsHeader{}) + Usgs_Profile(1, 1, Count_Up(400))), kInUsgsDem), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("ends inside"), std::string::npos);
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

TEST_F(TileReadTest, SrtmTilesAreSquaresSizedByTheFile) {
  // 3 x 3: the first row read is the northern one; -32768 is filled.
  ASSERT_EQ(Read(Write("n.hgt", Be16({1, 2, 3, 4, -32768, 6, 7, 8, 9})), kInSrtm), 0) << error;
  EXPECT_EQ(G().columns, 3);
  EXPECT_EQ(G().rows, 3);
  EXPECT_DOUBLE_EQ(G().xSpacing, 30);
  EXPECT_EQ(H(2, 0), 1);
  EXPECT_EQ(H(0, 2), 9);
  EXPECT_NE(H(1, 1), -32768);
  // 1201 x 1201 samples are SRTM-3: 90 metres.
  ASSERT_EQ(Read(Write("s3.hgt", std::string(2884802, '\0')), kInSrtm), 0) << error;
  EXPECT_EQ(G().columns, 1201);
  EXPECT_DOUBLE_EQ(G().xSpacing, 90);
  EXPECT_NE(Refused(Write("tiny.hgt", "ab"), kInSrtm).find("SRTM"), std::string::npos);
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
