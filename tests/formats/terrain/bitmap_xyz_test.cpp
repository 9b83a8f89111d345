// Bitmap to XYZ: the lines written for an 8-bit picture map, and the File
// menu command that reads a picture file into one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "formats/terrain/grid_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "support/core_file_test.h"
#include "textures/textures_part.h"
#include "ui/look_settings.h"

namespace {
// An 8-bit BMP of rows given top row first, grey palette.
std::string Bmp8(const std::vector<std::vector<int>>& rows) {
  // BMP rows are padded to a multiple of four bytes: a width of 2 gives a stride of 4, a width of
  // 5 gives 8. The width comes from the first row, so rows must not be empty and the others must
  // be at least as long.
  const int h = int(rows.size()), w = int(rows[0].size()), stride = (w + 3) / 4 * 4;
  auto le32 = [](std::string& s, int64_t v) {
    for (int k = 0; k < 4; ++k) s += char((v >> (8 * k)) & 0xFF);
  };
  auto le16 = [](std::string& s, int v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); };
  // The pixels follow a 14-byte file header, a 40-byte info header and 256 palette entries of 4
  // bytes, so they start at 1078. A 2 by 2 picture makes 1086 bytes in total.
  const int offset = 14 + 40 + 1024, size = offset + stride * h;
  std::string s = "BM";
  le32(s, size), le32(s, 0), le32(s, offset);
  le32(s, 40), le32(s, w), le32(s, h), le16(s, 1), le16(s, 8), le32(s, 0), le32(s, stride * h);
  le32(s, 2835), le32(s, 2835), le32(s, 256), le32(s, 0);
  // Entry i is the grey of level i, so a pixel's index is also its brightness. The brace list
  // keeps zero bytes that a C string would end at.
  for (int i = 0; i < 256; ++i) s += std::string{char(i), char(i), char(i), 0};
  // A positive height in the header means the bottom row is stored first, hence the backward loop.
  for (int r = h - 1; r >= 0; --r) {
    std::string line(size_t(stride), '\0');
    for (int c = 0; c < w; ++c) line[size_t(c)] = char(rows[size_t(r)][size_t(c)]);
    s += line;
  }
  return s;
}

class BitmapXyzTest : public CoreFileTest {
protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    // The fixture starts with dialogs enabled and the settings dialog answering 1, OK; tests that
    // need a quiet run or a cancel change this afterwards.
    core->quietMode = 0;
    ui.modalResults["BitmapToXyzDlg"] = 1;
  }
  // The map of `rows` (top row first) written through the save box to `name`.
  std::string Convert(const std::vector<std::vector<int>>& rows, const char* name = "p.xyz") {
    const int h = int(rows.size()), w = int(rows[0].size());
    core->Storage().Alloc_inputMap8(w, h, 0, 0);
    // Rows are rowBytes apart in the map, which need not equal w, so the index must not be built
    // from the width.
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) core->input8Picture.pixels[r * core->input8Picture.rowBytes + c] = uint8_t(rows[r][c]);
    my_strcpy(core->inputPath, sizeof core->inputPath, (dir / "picture.bmp").string().c_str());
    // Answers are queued before the conversion asks for them. The Yes is added only when the file
    // exists, since an unused answer would be left for a later question.
    ui.saveAnswers.push_back((dir / name).string());
    // The box asks before it replaces the last conversion's file: Yes.
    if (std::filesystem::exists(dir / name)) ui.answers.push_back(6);
    tmold->Make_XYZ_From_Bitmap();
    core->Storage().Free_inputMap8();
    EXPECT_EQ(core->errorCount, 0);
    return Slurp((dir / name).string());
  }
};
}  // namespace

TEST_F(BitmapXyzTest, PixelsBecomeLinesTopRowFirst) {
  // Three columns over a width of 6 step by 3. The depth follows the pixel ratio, 6 * 2 / 3 = 4,
  // and puts the top row at y = 4. Heights scale from 255 to 10, so 51 gives 2 and 128 gives 5.02.
  const std::vector<std::vector<int>> picture = {{255, 51, 0}, {0, 128, 255}};
  core->set.grid.bitmapToXyzScaleAxis = 0;
  core->bitmapToXyz[0] = 6;
  core->bitmapToXyz[2] = 10;
  core->set.grid.bitmapToXyzPrecision = 2;
  struct Case {
    int noZero, dropZeros;
    const char* text;
  } cases[] = {
      {1, 1, "0 4 10\r\n3 4 2\r\n3 0 5.02\r\n6 0 10\r\n"},
      {0, 1, "0 4 10\r\n3 4 2\r\n6 4 0\r\n0 0 0\r\n3 0 5.02\r\n6 0 10\r\n"},
      {1, 0, "0 4.0 10.0\r\n3.0 4.0 2.0\r\n3.0 0 5.02\r\n6.0 0 10.0\r\n"},
  };
  for (const Case& c : cases) {
    core->set.grid.bitmapToXyzNoZero = c.noZero;
    core->set.look.dropZerosDisplay = c.dropZeros;
    EXPECT_EQ(Convert(picture), c.text) << c.noZero << c.dropZeros;
  }
  // The depth fixes the size instead: 2 rows over 4 give 3 columns over 6.
  core->set.grid.bitmapToXyzScaleAxis = 1;
  core->bitmapToXyz[1] = 4;
  core->set.look.dropZerosDisplay = 1;
  // The bottom row is missing from the result because bitmapToXyzNoZero is still 1 from the last
  // case.
  EXPECT_EQ(Convert({{255, 255, 255}, {0, 0, 0}}), "0 4 10\r\n3 4 10\r\n6 4 10\r\n");
  // Decimals are held to 0..15; a one-pixel-wide picture has no step across; an all-zero one writes nothing.
  core->set.grid.bitmapToXyzPrecision = 20;
  core->set.grid.bitmapToXyzScaleAxis = 0;
  // One column and two rows at width 6 make a depth of 6 * 2 / 1 = 12.
  EXPECT_EQ(Convert({{51}, {255}}), "0 12 2\r\n0 0 10\r\n");
  EXPECT_EQ(core->set.grid.bitmapToXyzPrecision, 15);
  core->set.grid.bitmapToXyzPrecision = -1;
  // The text is ignored here; the call is made for the clamped precision it stores back into the
  // settings.
  Convert({{1}});
  EXPECT_EQ(core->set.grid.bitmapToXyzPrecision, 0);
  EXPECT_EQ(Convert({{0, 0}, {0, 0}}, "zero.xyz"), "");
  // The next file is offered beside the last one.
  EXPECT_EQ(std::string(core->Extrude().lastXyzPath), (dir / "zero.xyz").string());
}

TEST_F(BitmapXyzTest, TheCommandConvertsAPictureFileAndLoadsNothing) {
  const std::string picture = Write("grey.bmp", Bmp8({{10, 20}, {30, 255}}));
  // Width 1 over two columns gives steps of 1, and a height of 255 makes z equal to the pixel
  // value, so the expected lines can be read off the picture.
  core->bitmapToXyz[0] = 1;
  core->bitmapToXyz[2] = 255;
  core->set.grid.bitmapToXyzNoZero = 1;
  core->set.grid.bitmapToXyzPrecision = 3;
  core->set.look.dropZerosDisplay = 1;
  core->set.grid.bitmapToXyzScaleAxis = 0;
  ui.openAnswers.push_back(picture);
  ui.saveAnswers.push_back((dir / "grey.xyz").string());
  core->Commands().Cm_Convert_Bitmap_To_XYZ();
  EXPECT_EQ(Slurp((dir / "grey.xyz").string()), "0 1 10\r\n1 1 20\r\n0 0 30\r\n1 0 255\r\n");
  EXPECT_EQ(core->currentModel->firstDXF, nullptr);
  EXPECT_EQ(core->Textures().bitmapConvertMode, 0);
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(std::string(core->Io().inFolders[kKindPicture]), picture);

  // A file that is no picture writes nothing.
  ui.openAnswers.push_back(Write("notes.txt", "1 2 3\n"));
  ui.saveAnswers.push_back((dir / "notes.xyz").string());
  core->Commands().Cm_Convert_Bitmap_To_XYZ();
  EXPECT_FALSE(std::filesystem::exists(dir / "notes.xyz"));
}

TEST_F(BitmapXyzTest, QuietRunsKeepTheStoredSettingsAndCancelWritesNothing) {
  core->bitmapToXyz[0] = 2;
  core->bitmapToXyz[2] = 255;
  core->set.grid.bitmapToXyzScaleAxis = 0;
  core->set.grid.bitmapToXyzNoZero = 0;
  core->set.grid.bitmapToXyzPrecision = 1;
  core->set.look.dropZerosDisplay = 1;
  // The first case scripts a cancel that a quiet run must never ask for, so its lines prove that
  // the dialog was skipped. The last gives the same answer with dialogs on, and nothing is
  // written.
  const struct {
    int quiet, answer;
    const char* text;
  } cases[] = {{1, 2, "0 2 7\r\n2 2 9\r\n0 0 11\r\n2 0 13\r\n"}, {0, 1, "0 2 7\r\n2 2 9\r\n0 0 11\r\n2 0 13\r\n"}, {0, 2, ""}};
  for (const auto& c : cases) {
    core->quietMode = c.quiet;
    ui.modalResults["BitmapToXyzDlg"] = c.answer;
    ui.shownModal.clear();
    // A name per case, such as q12.xyz, keeps the cancelled run from picking up lines that an
    // earlier case wrote.
    const std::string name = "q" + std::to_string(c.quiet) + std::to_string(c.answer) + ".xyz";
    EXPECT_EQ(Convert({{7, 9}, {11, 13}}, name.c_str()), c.text) << c.quiet << c.answer;
    EXPECT_EQ(std::count(ui.shownModal.begin(), ui.shownModal.end(), "BitmapToXyzDlg"), c.quiet ? 0 : 1);
  }
}
