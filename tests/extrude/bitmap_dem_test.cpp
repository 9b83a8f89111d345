// Contour-map pictures to elevation grids: heights by constant spacing, with
// sea level, or from a heights file (its errors and its lenient parts), the
// rows in order, and a brush that gets no layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "formats/terrain/rwdem.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "bitmap_fixtures.h"
#include "support/core_file_test.h"

namespace {
class BitmapDemTest : public CoreFileTest {
protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    core->quietMode = 1;
  }
  // A picture of the given rows (top first) of palette indexes, made a grid.
  void Convert(const std::vector<std::vector<int>>& rows) {
    const int h = int(rows.size()), w = int(rows[0].size());
    // As a picture read from a file: the work area starts empty.
    if (core->currentModel->currentGrid != &core->currentModel->demBrush) core->Free_Object_Data_Memory();
    core->Storage().Alloc_inputMap8(w, h, 0, 0);
    ASSERT_NE(core->input8Picture.pixels, nullptr);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        core->input8Picture.pixels[r * core->input8Picture.rowBytes + c] = uint8_t(rows[size_t(r)][size_t(c)]);
    tmold->Make_DEM_From_Bitmap();
    core->Storage().Free_inputMap8();
  }
  // The heights of indexes 0 to 255 as a one-row picture gives them.
  std::vector<float> Table() {
    std::vector<int> all(256);
    for (int i = 0; i < 256; ++i) all[size_t(i)] = i;
    Convert({all});
    const tag_SANM_DATA& g = *core->currentModel->currentGrid;
    return std::vector<float>(g.heights, g.heights + 256);
  }
  // The heights file's result, with its lines joined by `end`.
  int HeightsFile(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const std::string& l : lines) text += l + end;
    my_strcpy(core->Extrude().contourMapHeightsFile, sizeof core->Extrude().contourMapHeightsFile, Write("h.txt", text).c_str());
    float heights[256];
    core->quietMessage[0] = 0;
    testing::internal::CaptureStderr();
    const int error = tmold->Read_Contour_Map_Heights_File(heights);
    testing::internal::GetCapturedStderr();
    read.assign(heights, heights + 256);
    return error;
  }
  std::vector<float> read;
};
const char* const kRoot = "<Vexamorph_3D type=\"Contour_Map_Heights\" version=\"1.0\">";
}  // namespace

TEST_F(BitmapDemTest, ConstantSpacingAndSeaLevel) {
  core->Extrude().contourMapSeaLevel = 0;
  core->demMultSpacing[1] = 10;
  core->Extrude().contourMapMinHeight = 100;
  std::vector<float> t = Table();
  EXPECT_FLOAT_EQ(t[0], 100);
  EXPECT_FLOAT_EQ(t[3], 130);
  EXPECT_FLOAT_EQ(t[255], 2650);
  core->Extrude().contourMapSeaLevel = 1;
  core->demMultSpacing[0] = 5;
  core->demMultSpacing[1] = 20;
  t = Table();
  const float want[6] = {-20, -15, -10, -5, 0, 20};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(t[size_t(i)], want[i]) << i;
  EXPECT_FLOAT_EQ(t[10], 120);
}

TEST_F(BitmapDemTest, TopRowBecomesTheLastGridRow) {
  core->Extrude().contourMapSpacing = 25;
  core->demMultSpacing[1] = 1;
  core->Extrude().contourMapMinHeight = 0;
  Convert({{1, 2, 3}, {4, 5, 6}});
  const tag_SANM_DATA& g = *core->currentModel->currentGrid;
  ASSERT_EQ(core->currentModel->demActive, 1);
  ASSERT_EQ(g.columns, 3);
  ASSERT_EQ(g.rows, 2);
  EXPECT_DOUBLE_EQ(g.xSpacing, 25);
  EXPECT_FLOAT_EQ(g.heights[0], 4);         // grid row 0: the bottom row
  EXPECT_FLOAT_EQ(g.heights[g.side + 2], 3);  // the top row last
  EXPECT_NE(g.proxyLayer, nullptr);
}

TEST_F(BitmapDemTest, ABrushGetsHeightsButNoLayer) {
  core->currentModel->currentGrid = &core->currentModel->demBrush;
  Convert({{1, 2}, {3, 4}});
  EXPECT_NE(core->currentModel->demBrush.heights, nullptr);
  EXPECT_EQ(core->currentModel->demBrush.proxyLayer, nullptr);
  EXPECT_EQ(core->currentModel->firstLayer, nullptr);
  core->currentModel->currentGrid = &core->currentModel->demMain;
  rwdem->Free_SANM_Data(&core->currentModel->demBrush);
}

TEST_F(BitmapDemTest, HeightsFileErrorsFiveSixAndSeven) {
  EXPECT_EQ(HeightsFile({"<?xml version=\"1.0\"?>", kRoot}), 5);
  EXPECT_STREQ(core->quietMessage, "Error:  File is NOT an Vexamorph_3D file.");
  EXPECT_EQ(HeightsFile({"<Vexamorph_3D", "type=\"Contour_Map_Heights\" version=\"1.0\">"}), 6);
  EXPECT_STREQ(core->quietMessage, "Error:  File is NOT type Contour_Map_Heights.");
  EXPECT_EQ(HeightsFile({"<Vexamorph_3D type=\"Contour_Map_Heights\">", "<Palette index=\"1\" height=\"5\"/>"}), 7);
  EXPECT_STREQ(core->quietMessage, "Error:  File version is wrong.");
  EXPECT_FLOAT_EQ(read[1], 0);  // reading stopped at the root line
  // A value for the other keyword clears the one waiting: no type here.
  EXPECT_EQ(HeightsFile({"<Vexamorph_3D type version=\"1.0\" Contour_Map_Heights>"}), 6);
  core->Extrude().contourMapHeightsFile[0] = 0;
  float heights[256];
  EXPECT_EQ(tmold->Read_Contour_Map_Heights_File(heights), 2);
  EXPECT_EQ(tmold->Read_Contour_Map_Heights_File(nullptr), 1);
}

TEST_F(BitmapDemTest, HeightsFileTakesEachIndexItNames) {
  const int error = HeightsFile({"", kRoot, "  <Palette index=\"3\" height=\"12.5\"/>",
                                 "<Palette height=\"-7\" index=\"4\"/>", "<Palette index=\"5\" height=\"NaN\"/>",
                                 "<Palette index=\"300\" height=\"9\"/>", "<Palette index=\"-1\" height=\"9\"/>",
                                 "<Palette index=\"6\" height=\"1\" index=\"7\" height=\"2\"/>", "</Vexamorph_3D>"},
                                "\r");
  ASSERT_EQ(error, 0);
  EXPECT_FLOAT_EQ(read[3], 12.5f);
  EXPECT_FLOAT_EQ(read[4], -7);   // height before index
  EXPECT_FLOAT_EQ(read[5], 0);    // NaN reads 0
  EXPECT_FLOAT_EQ(read[6], 0);    // a repeated key: the last counts
  EXPECT_FLOAT_EQ(read[7], 2);
  EXPECT_FLOAT_EQ(read[255], 0);  // out-of-range indexes are left alone
}

TEST_F(BitmapDemTest, APictureOpensAsAGridInAQuietRun) {
  // An 8-bit BMP of 2 x 2 pixels: bottom row indexes 1, 2; top row 3, 4.
  const std::string in = Write("map.bmp", Bmp8_Of({{3, 4}, {1, 2}}, {}));
  core->demMultSpacing[1] = 10;
  core->Extrude().contourMapMinHeight = 0;
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error, kInBmpToDem), 0) << error;
  EXPECT_NE(totals.find("grid=2x2"), std::string::npos) << totals;
  const tag_SANM_DATA& g = *core->currentModel->currentGrid;
  EXPECT_FLOAT_EQ(g.heights[0], 10);
  EXPECT_FLOAT_EQ(g.heights[g.side + 1], 40);
}
