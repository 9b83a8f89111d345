// Contour maps: the picture's size and layout, the colour index of each
// height under the three placements, the palette, the factors proposed;
// and the contour interval read back from its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "commands/commands_part.h"
#include "formats/kit/terrain_formats_part.h"
#include "grid_fixture.h"
#include "io/iotypes.h"
#include "support/corpus.h"

namespace {
class ContourMapTest : public GridReadTest {
protected:
  std::string Map(const char* name) {
    const std::string path = Out(name);
    core->TerrainFormats().Write_BMP_ContourMap_File(path.c_str());
    EXPECT_EQ(core->errorCount, 0);
    return Slurp(path);
  }
  static uint32_t U32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | uint8_t(b[at + size_t(k)]);
    return v;
  }
  static int Pixel(const std::string& b, int rowBytes, int row, int column) {
    return uint8_t(b[1078 + size_t(row * rowBytes + column)]);
  }
  // Palette entry e as red, green, blue.
  static std::string Entry(const std::string& b, int e) {
    const size_t at = 54 + 4 * size_t(e);
    return std::to_string(uint8_t(b[at + 2])) + "," + std::to_string(uint8_t(b[at + 1])) + "," +
           std::to_string(uint8_t(b[at]));
  }
};
}  // namespace

TEST_F(ContourMapTest, CorpusGridGivesAnEightBitPictureOfItsRegion) {
  CORPUS_PATH_OR_SKIP(in, "public-samples/aaigrid/4x3_no_nodata.asc");
  ASSERT_EQ(Read(in, kInArcInfoGrid), 0) << error;
  const std::string b = Map("map.bmp");
  // 3 cells wide (rows of 4 bytes), 4 high.
  ASSERT_EQ(b.size(), 4u * 4 + 1078);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(U32(b, 2), 1094u);
  EXPECT_EQ(U32(b, 10), 1078u);
  EXPECT_EQ(U32(b, 18), 3u);
  EXPECT_EQ(U32(b, 22), 4u);
  EXPECT_EQ(uint8_t(b[28]), 8);
  EXPECT_EQ(U32(b, 46), 256u);
  // The lowest height at colour 0: heights 0 to 11 over 255 bands. The
  // first row in the file is the southern one (9, 10, 11).
  EXPECT_EQ(Pixel(b, 4, 0, 0), 209);
  EXPECT_EQ(Pixel(b, 4, 0, 2), 255);
  EXPECT_EQ(Pixel(b, 4, 3, 0), 0);
  EXPECT_EQ(Pixel(b, 4, 0, 3), 0);  // the padding byte
}

TEST_F(ContourMapTest, SeaLevelAtColourFourSplitsBelowAndAbove) {
  const float h[5] = {-40, -5, 0, 1, 500};
  MakeGrid(1, 5, 1, 1, [&](int, int c) { return h[c]; });
  rwdem->Check_DEM_Min_Max();
  core->demMapStepChoice = 0;
  core->TerrainFormats().Propose_Map_Factors();
  EXPECT_DOUBLE_EQ(core->demMapSteps[0], 10);
  EXPECT_DOUBLE_EQ(core->demMapSteps[1], 2);
  const std::string b = Map("sea.bmp");
  ASSERT_EQ(b.size(), 8u + 1078);  // 5 cells: rows of 8 bytes
  const int want[5] = {0, 4, 4, 5, 255};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Pixel(b, 8, 0, c), want[c]) << c;
  EXPECT_EQ(Entry(b, 50), "80,108,44");  // the elevation palette
  EXPECT_EQ(Entry(b, 244), "120,56,28");  // then the browns
  core->TerrainFormats().mapGreyScale = 1;
  const std::string grey = Map("grey.bmp");
  EXPECT_EQ(Entry(grey, 77), "77,77,77");
  EXPECT_EQ(grey.substr(1078), b.substr(1078));
}

TEST_F(ContourMapTest, FactorsProposedForEachPlacement) {
  MakeGrid(2, 2, 1, 1, [](int, int) { return 40.0f; });  // flat, above 0
  rwdem->Check_DEM_Min_Max();
  core->demMapStepChoice = 2;
  core->TerrainFormats().Propose_Map_Factors();
  EXPECT_DOUBLE_EQ(core->TerrainFormats().mapBaseHeight, 40);
  EXPECT_DOUBLE_EQ(core->demMapSteps[1], 10.0 / 255);
  core->demMapStepChoice = 1;
  core->TerrainFormats().Propose_Map_Factors();
  EXPECT_DOUBLE_EQ(core->TerrainFormats().mapBaseHeight, 0);
  EXPECT_DOUBLE_EQ(core->demMapSteps[1], 40.0 / 255);
  // Placement 1 puts index 0 at the sea-level colour.
  const std::string b = Map("p1.bmp");
  EXPECT_EQ(Entry(b, 0), "60,168,248");
  EXPECT_EQ(Pixel(b, 4, 0, 0), 255);
}

TEST_F(ContourMapTest, TheCommandAsksItsDialogOnlyInTheWindow) {
  for (const bool quiet : {false, true}) {
    MakeGrid(2, 2, 1, 1, [](int, int) { return 1.0f; });
    core->currentModel->viewOpen = 1;
    core->quietMode = quiet;
    ui.shownModal.clear();
    ui.modalResults["DemMapDlg"] = 1;
    const std::string path = Out(quiet ? "quiet.bmp" : "asked.bmp");
    ui.saveAnswers.push_back(path);
    core->Commands().Cm_File_Save_Contour_Map();
    EXPECT_EQ(std::count(ui.shownModal.begin(), ui.shownModal.end(), "DemMapDlg"), quiet ? 0 : 1);
    EXPECT_EQ(Slurp(path).size(), 4u * 2 + 1078) << quiet;
  }
}

