// Scenery Animator and VistaPro landscapes: the 16-bit preparation and the
// bytes written, the row codings read, round trips and hostile headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "grid_fixture.h"
#include "io/iotypes.h"

namespace {
std::string Be32(std::initializer_list<int64_t> values) {
  std::string s;
  for (int64_t v : values)
    for (int k = 3; k >= 0; --k) s += char((v >> (8 * k)) & 0xFF);
  return s;
}
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(v & 0xFF);
  return s;
}
std::string Chunk(const char* id, const std::string& data) { return std::string(id, 4) + Be32({int64_t(data.size())}) + data; }

// A "DEMH" chunk of rows x columns, spacing 30, named `name`.
std::string Demh(int64_t rows, int64_t columns, const std::string& name = "") {
  std::string d = Be32({0, rows, columns, 0, 0}) + Be16({0, 30, 1}) + Be32({0, 0});
  std::string n = name;
  n.resize(66, '\0');
  return Chunk("DEMH", d + n);
}
std::string Sanm(const std::string& chunks) { return "SANM" + Be32({7}) + chunks; }

// A VistaPro file of `columns` x `rows` (as the header says) over the row records.
std::string Vista(int64_t columns, int64_t rows, const std::string& records) {
  std::string h(2048, '\0');
  h.replace(0, 14, "Vista DEM File");
  h.replace(128, 24, Be32({1, 1, columns, rows, 1, 0}));
  return h + records;
}

// `rows` VistaPro row records of `columns` cells of height 7: the first
// height, then repeat runs of up to 129 steps of 0.
std::string Flat_Rows(int64_t columns, int64_t rows) {
  std::string record = Bytes({1}) + Be16({7});
  for (int64_t left = columns - 1; left > 0; left -= std::min<int64_t>(left, 129))
    record += Bytes({int(1 - std::min<int64_t>(left, 129)), 0});
  std::string out;
  for (int64_t r = 0; r < rows; ++r) out += Be16({int(record.size())}) + record;
  return out;
}

class LandscapeTest : public GridReadTest {
protected:
  // The current grid written as the landscape kind at step s; the file's bytes.
  std::string WriteLandscape(int kind, int s, const char* name) {
    core->exportFileKind = kind;
    Step(s);
    const std::string path = Out(name);
    rwdem->Write_SANM_VistaPro_File(path.c_str());
    EXPECT_EQ(core->errorCount, 0) << name;
    return Slurp(path);
  }
  std::vector<float> Row(int r) {
    std::vector<float> out;
    for (int c = 0; c < G().columns; ++c) out.push_back(H(r, c));
    return out;
  }
};
}  // namespace

// Each step was held to 127 from the cell before: the third row came back
// as 197. A row is written as it is; the lowest height moves to 0 and is said.
TEST_F(LandscapeTest, SceneryAnimatorShiftsToZeroAndWritesEachRowAsItIs) {
  const float rowHeights[3] = {-20, 50, 300};
  MakeGrid(3, 3, 30, 30, [&](int r, int) { return rowHeights[r]; });
  testing::internal::CaptureStderr();
  const std::string file = WriteLandscape(kKindSceneryAnimator, 1, "g.land");
  const std::string said = testing::internal::GetCapturedStderr();
  // Head, the five colour chunks, "DEMH", then "DEM ".
  ASSERT_EQ(file.size(), 8u + 56 + 20 + 20 + 40 + 72 + 108 + 8 + 12);
  EXPECT_EQ(file.substr(0, 16), "SANM" + Be32({7}) + "COLR" + Be32({48}));
  const std::string demh = file.substr(216, 108);
  EXPECT_EQ(demh.substr(0, 8), "DEMH" + Be32({100}));
  EXPECT_EQ(demh.substr(8, 26), Be32({0, 3, 3, 0, 320}) + Be16({0, 30, 1}));
  EXPECT_EQ(demh.substr(42, 5), std::string("land\0", 5));  // the grid's layer name
  EXPECT_EQ(file.substr(324), "DEM " + Be32({12}) + Bytes({0, 0, 0, 0, 0, 0x46, 0, 0, 0x01, 0x40, 0, 0}));
  EXPECT_EQ(G().intMinimum, 0);
  EXPECT_EQ(G().intMaximum, 320);
  EXPECT_EQ(G().headerColumns, 3);  // the grid's own size again after the write
  EXPECT_NE(said.find("Every height was written 20 higher"), std::string::npos) << said;

  // A region of 10 x 10 cells at step 4: columns west, west + 4, west + 8.
  tag_SANM_DATA* g = MakeGrid(12, 12, 30, 30, [](int r, int c) { return float(r + c); });
  g->regionWest = g->regionSouth = 1;
  g->regionEast = g->regionNorth = 10;
  const std::string stepped = WriteLandscape(kKindSceneryAnimator, 4, "s.land");
  EXPECT_EQ(stepped.substr(224, 12), Be32({0, 3, 3}));
  EXPECT_EQ(stepped.substr(324, 8), "DEM " + Be32({12}));
}

TEST_F(LandscapeTest, SceneryAnimatorRowsLakesAndHeader) {
  struct Case {
    const char* what;
    std::string chunks;
    std::vector<float> row;
  } cases[] = {
      {"deltas and an escaped height", Demh(1, 4) + Chunk("DEM ", Be16({500}) + Bytes({5, -128}) + Be16({700}) + Bytes({3})),
       {500, 505, 700, 703}},
      {"lake cells take their level", Demh(1, 3) + Chunk("LAKE", Be16({0, 0, 0, 0, 42}) + std::string(248, '\0')) +
                                          Chunk("DEM ", Be16({int16_t(0x8300)}) + Bytes({4, 5})),
       {42, 42, 42}},
      {"lake without a table", Demh(1, 3) + Chunk("DEM ", Be16({int16_t(0x8300)}) + Bytes({4, 5})), {0, 0, 0}},
      {"unknown and odd chunks are passed over", Chunk("ODD1", "x") + Bytes({0}) + Demh(1, 2) + Chunk("CMAP", "ab") +
                                                     Chunk("DEM ", Be16({7}) + Bytes({10})),
       {7, 17}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Read(Write("c.land", Sanm(c.chunks)), -1), 0) << c.what << ": " << error;
    EXPECT_EQ(core->importFileKind, kKindSceneryAnimator) << c.what;
    EXPECT_EQ(Row(0), c.row) << c.what;
  }
  // The header's name names the layer, the change the rules make said;
  // spacing, UTM and colours are kept.
  const std::string colr = Chunk("COLR", Be32({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x123456}));
  std::string demh = Demh(2, 2, "Mount Hood");
  demh.replace(8 + 22, 2, Be16({10}));
  demh.replace(8 + 26, 8, Be32({500000, 4000000}));
  testing::internal::CaptureStderr();
  const int failed =
      Read(Write("h.dem", Sanm(colr + demh + Chunk("DEM ", Be16({1}) + Bytes({1}) + Be16({2}) + Bytes({1})))), -1);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(failed, 0) << error;
  EXPECT_STREQ(core->currentModel->firstLayer->name, "Mount_Hood");
  EXPECT_NE(said.find("\"Mount Hood\" as Mount_Hood"), std::string::npos) << said;
  EXPECT_DOUBLE_EQ(G().xSpacing, 10);
  EXPECT_EQ(G().utmX, 500000);
  EXPECT_EQ(G().landscapeColors[11], 0x123456);
  EXPECT_EQ(Row(1), (std::vector<float>{2, 3}));
}

TEST_F(LandscapeTest, BadLandscapeHeadersAreRefusedWithAReason) {
  const std::pair<const char*, std::string> sanm[] = {
      {"rows before a header", Chunk("DEM ", Be16({1, 2}))},
      {"size far past the rows", Demh(100000, 100000) + Chunk("DEM ", Be16({1, 2}))},
      {"negative size", Demh(-3, 2) + Chunk("DEM ", std::string(20, '\0'))},
      {"chunk claiming more than the file", Demh(4, 4) + "DEM " + Be32({0x7FFFFFFF}) + Be16({1})},
      {"no rows at all", Demh(2, 2)},
  };
  for (const auto& [what, chunks] : sanm) {
    const std::string said = Refused(Write("bad.land", Sanm(chunks)), kInSceneryAnimator);
    EXPECT_NE(said.find("Scenery Animator"), std::string::npos) << what << ": " << said;
  }
  const std::pair<const char*, std::string> vista[] = {
      {"negative columns", Vista(-5, 2, std::string(100, '\0'))},
      {"rows past the file", Vista(10, 100000, std::string(100, '\0'))},
      {"cells past the file", Vista(30000, 30000, std::string(4000, '\0'))},
      {"header cut short", Vista(10, 10, "").substr(0, 138)},
  };
  for (const auto& [what, text] : vista) {
    const std::string said = Refused(Write("bad.dem", text), kInVistaPro);
    EXPECT_NE(said.find("VistaPro"), std::string::npos) << what << ": " << said;
  }
  // Not landscapes at all: the content tests say no.
  EXPECT_NE(Read(Write("f.land", "FORM" + Be32({4}) + "ILBM"), -1), 0);
  EXPECT_NE(Read(Write("e.dem", "\r\n\n\r\n"), kInVistaPro), 0);
}

TEST_F(LandscapeTest, VistaProRowRecords) {
  struct Case {
    const char* what;
    std::string record;
    std::vector<float> row;
  } cases[] = {
      // The header's 6 columns give way to the cells each row holds.
      {"one literal run", Bytes({0, 7, 5, 1, 0xF4, 2, 0xFE, 0xFD, 4}), {500, 502, 500, 497, 501}},
      {"literal then repeat", Bytes({0, 6, 2, 1, 0xF4, 0xFD, 0xFD, 5}), {500, 497, 502, 507, 512, 517}},
      {"escaped height", Bytes({0, 6, 3, 0, 10, 0x80, 0x01, 0x00}), {10, 256}},
      {"split first height", Bytes({0, 4, 0, 2, 0, 5}), {517}},
      {"cells past the header's columns", Bytes({0, 5, 1, 0, 1, 0xF7, 0}), std::vector<float>(11, 1)},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Read(Write("v.dem", Vista(6, 2, c.record + std::string(800, '\0'))), -1), 0) << c.what << error;
    EXPECT_EQ(core->importFileKind, kKindVistaPro) << c.what;
    EXPECT_EQ(Row(0), c.row) << c.what;
  }
  // Columns 0 means 258 x 258; rows 1 means as many rows as columns.
  for (auto [columns, rows, side] : {std::tuple{0, 9, 258}, std::tuple{200, 1, 200}}) {
    ASSERT_EQ(Read(Write("z.dem", Vista(columns, rows, Flat_Rows(side, side))), kInVistaPro), 0) << error;
    EXPECT_EQ(G().columns, side);
    EXPECT_EQ(G().rows, side);
    EXPECT_EQ(H(side - 1, side - 1), 7);
    EXPECT_DOUBLE_EQ(G().xSpacing, 30);
  }
}

TEST_F(LandscapeTest, VistaProRunsAndRecordSizes) {
  MakeGrid(2, 250, 30, 30, [](int r, int c) { return float(100 + r + (c % 7)); });
  const std::string file = WriteLandscape(kKindVistaPro, 1, "w.dem");
  EXPECT_EQ(file.substr(0, 14), "Vista DEM File");
  EXPECT_EQ(file.substr(136, 8), Be32({250, 2}));
  EXPECT_EQ(file.substr(1116, 4), Be32({0x909090}));
  const std::string row = file.substr(2048, 256);
  EXPECT_EQ(row.substr(0, 5), Be16({254}) + Bytes({101}) + Be16({100}));
  EXPECT_EQ(uint8_t(row[2 + 1 + 2 + 100]), 99);
  EXPECT_EQ(uint8_t(row[2 + 1 + 2 + 100 + 1 + 100]), 48);
  EXPECT_EQ(file.size(), 2048u + 2 * 256);

  MakeGrid(3, 1, 30, 30, [](int r, int) { return float(r * 1000); });
  EXPECT_EQ(WriteLandscape(kKindVistaPro, 1, "o.dem").substr(2048),
            Be16({3}) + Bytes({1}) + Be16({0}) + Be16({3}) + Bytes({1}) + Be16({1000}) + Be16({3}) + Bytes({1}) +
                Be16({2000}));
}

TEST_F(LandscapeTest, BothLandscapesReadBackWhatWasWritten) {
  auto smooth = [](int r, int c) { return float(3000 + 37 * r - 23 * c + (r * c) % 5); };
  struct Case {
    int kind, inputType;
    const char* name;
  } cases[] = {{kKindSceneryAnimator, kInSceneryAnimator, "rt.land"}, {kKindVistaPro, kInVistaPro, "rt.dem"}};
  for (const Case& c : cases) {
    MakeGrid(7, 130, 30, 30, smooth);
    WriteLandscape(c.kind, 1, c.name);
    core->Free_Object_Data_Memory();
    ASSERT_EQ(Read(Out(c.name), -1), 0) << c.name << error;
    EXPECT_EQ(core->importFileKind, c.kind);
    ASSERT_EQ(G().columns, 130);
    ASSERT_EQ(G().rows, 7);
    for (int r = 0; r < 7; ++r)
      for (int k = 0; k < 130; ++k) ASSERT_EQ(H(r, k), smooth(r, k)) << c.name << " " << r << "," << k;
    EXPECT_NE(totals.find("grid=130x7"), std::string::npos) << totals;
  }
  // Through the converter: a landscape in, the other one out, read back.
  ASSERT_EQ(Vexa_Convert(*core, Out("rt.land").c_str(), Out("via.dem").c_str(), kOutVistaPro, &totals, &error), 0)
      << error;
  ASSERT_EQ(Read(Out("via.dem"), kInVistaPro), 0) << error;
  EXPECT_EQ(H(6, 129), smooth(6, 129));
  // Steeper than one byte: each step is written as a whole height.
  MakeGrid(2, 3, 30, 30, [](int, int c) { return float(c * 1000); });
  WriteLandscape(kKindVistaPro, 1, "steep.dem");
  ASSERT_EQ(Read(Out("steep.dem"), kInVistaPro), 0) << error;
  EXPECT_EQ(Row(0), (std::vector<float>{0, 1000, 2000}));
}

// A cliff of 300 came back from both landscapes as a ramp of 127 a cell
// (100 100 100 100 100 227 354 400 ...), and the cells north of a cliff
// across the rows the same. A step past one byte is written as the escape
// and the whole height; nothing of such a grid needs saying.
TEST_F(LandscapeTest, LandscapeCliffsComeBackAsCliffsNotRamps) {
  auto cliffs = [](int r, int c) { return float((c < 5 ? 100 : 400) + (r < 4 ? 0 : 1000) - 3 * r); };
  struct Case {
    int kind, inputType;
    const char* name;
  } cases[] = {{kKindSceneryAnimator, kInSceneryAnimator, "cliff.land"}, {kKindVistaPro, kInVistaPro, "cliff.dem"}};
  for (const Case& c : cases) {
    MakeGrid(8, 10, 300, 300, cliffs);
    testing::internal::CaptureStderr();
    WriteLandscape(c.kind, 1, c.name);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
    core->Free_Object_Data_Memory();
    ASSERT_EQ(Read(Out(c.name), c.inputType), 0) << c.name << error;
    ASSERT_EQ(G().columns, 10);
    ASSERT_EQ(G().rows, 8);
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 10; ++k) ASSERT_EQ(H(r, k), cliffs(r, k)) << c.name << " " << r << "," << k;
  }
  // A run of escapes in VistaPro: its runs stay within the 128 bytes a
  // control byte counts.
  auto saw = [](int, int c) { return float(c % 2 ? 5000 : -3000); };
  MakeGrid(2, 250, 30, 30, saw);
  WriteLandscape(kKindVistaPro, 1, "saw.dem");
  ASSERT_EQ(Read(Out("saw.dem"), kInVistaPro), 0) << error;
  for (int k = 0; k < 250; ++k) ASSERT_EQ(H(1, k), saw(1, k)) << k;
}

// Heights moved up, held at 16 bits or nearer their neighbours were changed
// without a word. Each is said once, with how many.
TEST_F(LandscapeTest, LandscapeSaysOnceWhatItsSixteenBitsChanged) {
  struct Case {
    const char* what;
    int kind, columns;
    std::function<float(int, int)> h;
    std::vector<std::string> said;  // empty: nothing said
    double spacing = 30;
  } cases[] = {
      {"negative heights, Scenery Animator", kKindSceneryAnimator, 4, [](int, int c) { return float(c - 10); },
       {"Every height was written 10 higher"}},
      {"negative heights, VistaPro", kKindVistaPro, 4, [](int, int c) { return float(c - 10); }, {}},
      {"past 16 bits", kKindVistaPro, 4, [](int, int c) { return c == 0 ? 40000.0f : -40000.0f; },
       {"8 heights lie beyond -32768 to 32767"}},
      {"pushed past 16 bits by the move", kKindSceneryAnimator, 3,
       [](int, int c) { return c == 0 ? -100.0f : 32700.0f; },
       {"Every height was written 100 higher", "4 heights then lay past 32767"}},
      // 1234.56 was written as 1234, -0.7 as 0, without a word.
      {"decimals cut, VistaPro", kKindVistaPro, 3, [](int, int c) { return c == 0 ? 1234.56f : -0.7f; },
       {"6 heights have decimals, which whole numbers do not hold"}},
      {"decimals cut, Scenery Animator", kKindSceneryAnimator, 3, [](int, int c) { return c == 0 ? 1234.56f : 5.0f; },
       {"2 heights have decimals"}},
      // A spacing of 2.5 was written as 3, 5 cm as 1.
      {"spacing rounded, Scenery Animator", kKindSceneryAnimator, 3, [](int, int) { return 5.0f; },
       {"The spacing of 2.5 by 2.5 was written as 3"}, 2.5},
      {"spacing of 5 cm, Scenery Animator", kKindSceneryAnimator, 3, [](int, int) { return 5.0f; },
       {"The spacing of 0.05 by 0.05 was written as 1"}, 0.05},
      {"a row too long for its escapes", kKindVistaPro, 12000, [](int, int c) { return float(c % 2 ? 1000 : 0); },
       {"heights were written within 127 of the height before them"}},
  };
  for (const Case& c : cases) {
    MakeGrid(2, c.columns, c.spacing, c.spacing, c.h);
    testing::internal::CaptureStderr();
    WriteLandscape(c.kind, 1, "said.land");
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.said.empty()) {
      EXPECT_EQ(said, "") << c.what;
    }
    for (const std::string& part : c.said) EXPECT_NE(said.find(part), std::string::npos) << c.what << ": " << said;
    // One message, whatever it holds.
    EXPECT_EQ(said.find("said.land"), said.rfind("said.land")) << c.what << ": " << said;
  }
  // The long row, written last, still reads back whole, its escaped cells exact.
  ASSERT_EQ(Read(Out("said.land"), kInVistaPro), 0) << error;
  ASSERT_EQ(G().columns, 12000);
  EXPECT_EQ(H(1, 1), 1000);
  EXPECT_EQ(H(1, 2), 0);
}

// A 30 x 20 grid whose header was changed to say 40 rows read as 30 x 40
// with rows 21-40 all 0; one that said 5 rows dropped the other 15 silently.
TEST_F(LandscapeTest, LandscapeWhoseRowCountLiesKeepsTheRowsItHoldsAndSaysSo) {
  auto cliffs = [](int r, int c) { return float((c < 15 ? 100 : 900) + 7 * r); };
  struct Case {
    int kind, inputType;
    int headerRows, rows;
    const char* said;
  } cases[] = {
      {kKindSceneryAnimator, kInSceneryAnimator, 40, 20, "ends inside row 21 of the 40 its header gives"},
      {kKindSceneryAnimator, kInSceneryAnimator, 5, 5, "of heights past row 5, the last its header gives"},
      {kKindVistaPro, kInVistaPro, 700, 20, "ends inside row 21 of the 700 its header gives"},
      {kKindVistaPro, kInVistaPro, 3, 3, "of heights past row 3, the last its header gives"},
  };
  for (const Case& c : cases) {
    MakeGrid(20, 30, 30, 30, cliffs);
    std::string file = WriteLandscape(c.kind, 1, "lie.dem");
    const size_t rowsAt = c.kind == kKindVistaPro ? 140 : file.find("DEMH") + 12;
    file.replace(rowsAt, 4, Be32({c.headerRows}));
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(Write("lie.dem", file), c.inputType), 0) << c.headerRows << ": " << error;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << c.headerRows << ": " << said;
    ASSERT_EQ(G().columns, 30);
    ASSERT_EQ(G().rows, c.rows) << c.headerRows;
    EXPECT_EQ(G().regionNorth, c.rows - 1);
    int wrong = 0;
    for (int r = 0; r < c.rows; ++r)
      for (int k = 0; k < 30; ++k) wrong += H(r, k) != cliffs(r, k);
    EXPECT_EQ(wrong, 0) << c.headerRows;
  }
}

// A VistaPro header whose column count lies: 40 for a 30-column grid read
// as 40 x 20 with columns of 0 and no word, 20 dropped 10 columns of every
// row, 0 gave 258 x 20 with 228 columns of 0. The rows give the width, and
// it is said; rows of different lengths keep every cell, the cells a short
// row lacks read as holes.
TEST_F(LandscapeTest, VistaProHeaderWhoseColumnCountLiesReadsTheColumnsItsRowsHold) {
  auto heights = [](int r, int c) { return float(200 + 5 * r + 3 * c); };
  MakeGrid(20, 30, 30, 30, heights);
  const std::string file = WriteLandscape(kKindVistaPro, 1, "good.dem");
  const struct {
    int columns;
    const char* said;
  } cases[] = {
      {40, "The header gives 40 columns, but each of its rows holds 30 cells: the grid was read 30 columns wide."},
      {20, "The header gives 20 columns, but each of its rows holds 30 cells"},
      {0, "The header gives no column count (258 by the format's rule), but each of its rows holds 30 cells"},
      {30, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    std::string lie = file;
    lie.replace(136, 4, Be32({c.columns}));
    testing::internal::CaptureStderr();
    ASSERT_EQ(Read(Write("lie.dem", lie), kInVistaPro), 0) << error;
    const std::string said = testing::internal::GetCapturedStderr();
    if (*c.said)
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    else
      EXPECT_EQ(said, "");
    ASSERT_EQ(G().columns, 30);
    ASSERT_EQ(G().rows, 20);
    int wrong = 0;
    for (int r = 0; r < 20; ++r)
      for (int k = 0; k < 30; ++k) wrong += H(r, k) != heights(r, k);
    EXPECT_EQ(wrong, 0);
  }
  // Row 1 cut to its first 3 cells (one literal run of the first height
  // and two steps): its 27 other cells are holes, filled from the rows beside them.
  std::string ragged = file.substr(0, 2048);
  for (size_t at = 2048, r = 0; at < file.size(); ++r) {
    const size_t record = size_t(uint8_t(file[at])) * 256 + uint8_t(file[at + 1]) + 2;
    ragged += r == 1 ? Be16({5}) + Bytes({3}) + Be16({int(heights(1, 0))}) + Bytes({3, 3}) : file.substr(at, record);
    at += record;
  }
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("ragged.dem", ragged), kInVistaPro), 0) << error;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("its rows hold from 3 to 30 cells: the grid was read 30 columns wide"), std::string::npos) << said;
  EXPECT_NE(said.find("27 cells hold no height in the file"), std::string::npos) << said;
  ASSERT_EQ(G().columns, 30);
  ASSERT_EQ(G().rows, 20);
  EXPECT_EQ(G().noDataCount, 27);
  EXPECT_TRUE(G().Hole(1, 3));
  EXPECT_FALSE(G().Hole(1, 2));
  EXPECT_EQ(H(1, 2), heights(1, 2));
  EXPECT_EQ(H(1, 20), (heights(0, 20) + heights(2, 20)) / 2);  // from the rows beside it
}

// A Scenery Animator header whose spacing word is 0 laid every cell on one
// point: a mesh of 2 vertices, and "cellsize 0" written. It is said, and
// 30 taken.
TEST_F(LandscapeTest, SceneryAnimatorSpacingOfZeroIsSaid) {
  MakeGrid(4, 5, 30, 30, [](int r, int c) { return float(100 + 10 * r + c); });
  rwdem->Check_DEM_Min_Max();
  std::string file = WriteLandscape(kKindSceneryAnimator, 1, "s.land");
  const size_t spacing = file.find("DEMH") + 8 + 22;
  ASSERT_EQ(file.substr(spacing, 2), Be16({30}));
  file.replace(spacing, 2, Be16({0}));
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Write("zero.land", file), kInSceneryAnimator), 0) << error;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("The spacing 0 of the header is no spacing of its 5 x 4 cells: they were taken 30 apart."),
            std::string::npos)
      << said;
  EXPECT_DOUBLE_EQ(G().xSpacing, 30);
  EXPECT_DOUBLE_EQ(G().ySpacing, 30);
  EXPECT_EQ(H(3, 4), 134);
}

// A grid of one row written as VistaPro had "rows 1", which the format
// reads as a square grid, and our own read-back said the file was cut. It
// is refused with the reason; a single cell is a square and is written.
TEST_F(LandscapeTest, VistaProRefusesAGridOfOneRowWhichTheFormatReadsAsASquare) {
  ASSERT_EQ(Read(Write("row.asc", "ncols 5\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 30\n0 10 20 30 40\n"),
                 kInArcInfoGrid),
            0)
      << error;
  Step(1);
  testing::internal::CaptureStderr();
  EXPECT_NE(Vexa_Save(*core, Out("row.dem").c_str(), kOutVistaPro, &error), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("The grid is 1 row deep at this step: VistaPro reads a grid of one row as a square one"),
            std::string::npos)
      << error;
  EXPECT_FALSE(std::filesystem::exists(Out("row.dem")));
  MakeGrid(1, 1, 30, 30, [](int, int) { return 42.0f; });
  WriteLandscape(kKindVistaPro, 1, "cell.dem");
  testing::internal::CaptureStderr();
  ASSERT_EQ(Read(Out("cell.dem"), kInVistaPro), 0) << error;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(G().columns, 1);
  EXPECT_EQ(G().rows, 1);
  EXPECT_EQ(H(0, 0), 42);
}

// A VistaPro grid 33,000 cells wide was written with exit 0, every cell
// reading back wrong: its rows' 16-bit byte counts overflowed.
TEST_F(LandscapeTest, VistaProRowsWiderThanTheirByteCountAreRefused) {
  MakeGrid(3, 33000, 30, 30, [](int r, int c) { return float(r + c % 50); });
  core->exportFileKind = kKindVistaPro;
  Step(1);
  testing::internal::CaptureStderr();
  rwdem->Write_SANM_VistaPro_File(Out("wide.dem").c_str());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(core->errorCount, 0);
  EXPECT_NE(said.find("The grid is 33000 cells wide at this step: a VistaPro row holds at most 32441 cells"),
            std::string::npos)
      << said;
  // The widest row that fits reads back whole; at step 2 the wide grid fits too.
  for (auto [columns, step] : {std::pair{32441, 1}, std::pair{33000, 2}}) {
    MakeGrid(3, columns, 30, 30, [](int r, int c) { return float(r + c % 50); });
    WriteLandscape(kKindVistaPro, step, "widest.dem");
    core->Free_Object_Data_Memory();
    ASSERT_EQ(Read(Out("widest.dem"), kInVistaPro), 0) << error;
    const int written = (columns - 1) / step + 1;
    ASSERT_EQ(G().columns, written);
    int wrong = 0;
    for (int k = 0; k < written; ++k) wrong += H(0, k) != float((k * step) % 50);
    EXPECT_EQ(wrong, 0) << columns;
  }
}

// Heights past 16 bits wrapped onto the other sign: 40000 became -25536.
TEST_F(LandscapeTest, HeightsBeyond16BitsAreHeldAtTheNearestEndNotWrapped) {
  struct Case {
    int kind, inputType;
    const char* name;
  } cases[] = {{kKindSceneryAnimator, kInSceneryAnimator, "high.land"}, {kKindVistaPro, kInVistaPro, "high.dem"}};
  for (const Case& c : cases) {
    MakeGrid(2, 3, 30, 30, [](int, int k) { return float(40000 + k); });
    WriteLandscape(c.kind, 1, c.name);
    core->Free_Object_Data_Memory();
    ASSERT_EQ(Read(Out(c.name), c.inputType), 0) << c.name << error;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(H(0, k), 32767) << c.name << " " << k;
  }
}

TEST_F(LandscapeTest, EveryPrefixOfALandscapeReadsOrIsRefused) {
  MakeGrid(4, 5, 30, 30, [](int r, int c) { return float(r * 3 + c); });
  const std::string files[] = {WriteLandscape(kKindSceneryAnimator, 1, "p.land"),
                               WriteLandscape(kKindVistaPro, 1, "p.dem")};
  for (const std::string& whole : files)
    for (size_t k = 0; k < whole.size(); k += (k < 2100 && k > 300 ? 97 : 1)) {
      testing::internal::CaptureStderr();
      const int status = Read(Write("cut.dem", whole.substr(0, k)), -1);
      testing::internal::GetCapturedStderr();
      if (status == 0) {
        EXPECT_NE(G().heights, nullptr) << k;
        EXPECT_EQ(core->currentModel->demActive, 1) << k;
      } else {
        EXPECT_EQ(core->currentModel->demActive, 0) << k;
      }
    }
}

// The spacing word was always 30: a 10 m grid came back as 30 m.
TEST_F(LandscapeTest, SceneryAnimatorWritesTheGridsOwnSpacingNotAlways30) {
  struct Case {
    double spacing;
    int step;
    double back;
  } cases[] = {{10, 1, 10}, {10, 2, 20}, {2.6, 1, 3}, {0.3, 1, 1}, {30, 4, 120}};
  for (const Case& c : cases) {
    MakeGrid(9, 9, c.spacing, c.spacing, [](int r, int k) { return float(100 + r + k); });
    WriteLandscape(kKindSceneryAnimator, c.step, "s.land");
    core->Free_Object_Data_Memory();
    ASSERT_EQ(Read(Out("s.land"), kInSceneryAnimator), 0) << error;
    EXPECT_DOUBLE_EQ(G().xSpacing, c.back) << c.spacing << " step " << c.step;
    EXPECT_DOUBLE_EQ(G().ySpacing, c.back) << c.spacing << " step " << c.step;
  }
}

// A geographic ArcInfo grid read without its dialog took its cell size of
// 0.000833 degrees for metres, and its Scenery Animator file said spacing 1:
// a tile 13 km wide came out 144 m wide. Degrees are known by a ".prj" beside
// the grid or by a place on the globe at a cell size no metre grid has, and
// become metres at the program's 108,000 m a degree; the next grid of the
// same run, in metres, is not taken for degrees.
TEST_F(LandscapeTest, SceneryAnimatorOfAGridInDegreesGetsItsMetresNotSpacing1) {
  auto grid = [](const char* corner, const char* cell) {
    std::string text = std::string("ncols 9\nnrows 9\n") + corner + "cellsize " + cell + "\n";
    for (int i = 0; i < 81; ++i) text += std::to_string(100 + i % 9) + (i % 9 == 8 ? "\n" : " ");
    return text;
  };
  struct Case {
    const char* name;
    std::string file;
    const char* prj;  // nullptr: none beside
    double spacing;
  } cases[] = {
      {"geo.asc", grid("xllcorner -105\nyllcorner 40\n", "0.000833333333333"), nullptr, 90},
      {"metres.asc", grid("xllcorner 556440\nyllcorner 5394932\n", "10"), nullptr, 10},
      {"wgs.asc", grid("xllcorner -105\nyllcorner 40\n", "0.5"), "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\"]]", 54000},
      {"utm.asc", grid("xllcorner 10\nyllcorner 20\n", "0.05"), "PROJCS[\"UTM 13N\",GEOGCS[\"WGS 84\"]]", 0.05},
      {"local.asc", grid("xllcorner 0\nyllcorner 0\n", "0.05"), nullptr, 0.05},
  };
  for (const Case& c : cases) {
    if (c.prj) Write(std::string(c.name).replace(std::string(c.name).size() - 3, 3, "prj"), c.prj);
    ASSERT_EQ(Read(Write(c.name, c.file), kInArcInfoGrid), 0) << c.name << ": " << error;
    EXPECT_NEAR(G().xSpacing, c.spacing, 1e-9) << c.name;
    EXPECT_NEAR(G().ySpacing, c.spacing, 1e-9) << c.name;
  }
  ASSERT_EQ(Read(Out("geo.asc"), kInArcInfoGrid), 0) << error;
  WriteLandscape(kKindSceneryAnimator, 1, "g.land");
  core->Free_Object_Data_Memory();
  ASSERT_EQ(Read(Out("g.land"), kInSceneryAnimator), 0) << error;
  EXPECT_DOUBLE_EQ(G().xSpacing, 90);
}
