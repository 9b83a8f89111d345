// "Convert Bitmap To XYZ File": what it shows of the picture and the
// settings, what its controls store, its help and customise modes, and the
// negative image that the file is written from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "extrude/forms/bitmap_xyz_dialog.h"
#include "formats/terrain/grid_settings.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"
#include "support/display_dialog_test.h"
#include "support/form_clicks.h"
#include "ui/look_settings.h"

namespace {
// The core's 8-bit input map of w x h bytes, value (x + y) * 10 + 1.
void Picture(TVexaBase& core, int w, int h) {
  core.Storage().Alloc_inputMap8(w, h, 0, 0);
  // Rows are rowBytes apart, which need not equal w. A 3 x 2 picture holds 1, 11, 21 and then 11,
  // 21, 31; in larger ones the value wraps at 256, so x + y = 26 gives 5.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) core.input8Picture.pixels[y * core.input8Picture.rowBytes + x] = uint8_t((x + y) * 10 + 1);
  my_strcpy(core.inputPath, sizeof core.inputPath, "/pictures/relief.bmp");
}

struct BitmapXyzDialogTest : DialogTest {
  void SetUp() override {
    DialogTest::SetUp();
    Picture(*core, 3, 2);
    core->set.look.dropZerosDisplay = 1;
    // Width, depth and height in that order, all different, so a box filled from the wrong one
    // would show.
    core->bitmapToXyz[0] = 6, core->bitmapToXyz[1] = 4, core->bitmapToXyz[2] = 2.5;
    // 0 scales by the width (X) and 1 by the depth (Y); only the chosen one's size box is enabled.
    core->set.grid.bitmapToXyzScaleAxis = 0;
    core->set.grid.bitmapToXyzNoZero = 0;
    core->set.grid.bitmapToXyzPrecision = 3;
  }
  void TearDown() override {
    core->customiseMode = 0;
    core->Storage().Free_inputMap8();
    DialogTest::TearDown();
  }
};

TEST_F(BitmapXyzDialogTest, OpensWithThePictureAndTheSettings) {
  core->errorCount = 3;
  // The first pixel's value is 1, so entry 1 of the palette colours it. The palette stores blue
  // first and the image red first, which is why 30 is expected at byte 0 and 10 at byte 2 below.
  core->input8Picture.palette[1][0] = 10;  // blue first
  core->input8Picture.palette[1][2] = 30;
  TBitmapToXyzDialog d(nullptr);
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(d.Find<TPanel>("FilePanel")->Caption().str(), "relief.bmp");
  EXPECT_EQ(Text(d, "WidthPixels"), "3");
  EXPECT_EQ(Text(d, "HeightPixels"), "2");
  EXPECT_EQ(Text(d, "UnitsX"), "6");
  EXPECT_EQ(Text(d, "UnitsZ"), "2.5");
  EXPECT_EQ(Text(d, "Precision"), "3");
  EXPECT_TRUE(d.Find<TRadioButton>("ScaleX")->Checked());
  EXPECT_FALSE(d.Find<TCheckBox>("NoZero")->Checked());
  EXPECT_TRUE(d.Find<TControl>("UnitsX")->Enabled());
  EXPECT_FALSE(d.Find<TControl>("UnitsY")->Enabled());
  // A small picture is shown at its own size, in its palette's colours.
  TImage* image = d.Find<TImage>("Image1");
  ASSERT_EQ(image->PictureWidth(), 3);
  EXPECT_EQ(image->PictureHeight(), 2);
  EXPECT_EQ(image->Pixels()[0], 30);
  EXPECT_EQ(image->Pixels()[2], 10);
  // A larger one is scaled so that its longer side fills the image's width.
  for (auto [w, h] : {std::pair{800, 200}, std::pair{100, 400}}) {
    Picture(*core, w, h);
    TBitmapToXyzDialog big(nullptr);
    TImage* i = big.Find<TImage>("Image1");
    EXPECT_EQ(std::max(i->PictureWidth(), i->PictureHeight()), i->Width()) << w;
    // Compares the proportions by cross-multiplying, without division. Both pictures are 4 to 1,
    // so this holds exactly only when the longer shown side is a multiple of 4.
    EXPECT_EQ(i->PictureWidth() * h, i->PictureHeight() * w) << w;
  }
}

TEST_F(BitmapXyzDialogTest, OkStoresTheSizesAndDecimalsTypedOrNamesTheFirstRefused) {
  // Text, 0 or an infinite size became 1, 20 decimals 15, without a word.
  // The depth is read only when the scale axis is Y.
  const struct {
    // Decides which of x and y is read: "abc" passes in the first row as the depth and in the
    // second as the width, and the unread size keeps its 1. The second row also shows a decimal
    // comma, "2,5", taken as 2.5.
    int axis;
    const char *x, *y, *z, *precision;
    // How the message goes on after "The value for "; empty when OK accepts everything.
    const char* refused;
    double units[3];
    // The refused rows expect 6, the value set before each dialog, even where a valid 4 was typed:
    // one bad size keeps the precision from being stored too.
    int decimals;
  } cases[] = {
      {0, "2.5", "abc", "10", "4", "", {2.5, 1, 10}, 4},
      {1, "abc", "3", "2,5", "15", "", {1, 3, 2.5}, 15},
      {0, "abc", "3", "1", "4", "the width (X) (\"abc\")", {1, 1, 1}, 6},
      {1, "1", "-2", "1", "4", "the depth (Y) (\"-2\")", {1, 1, 1}, 6},
      {0, "1", "1", "0", "4", "the height (Z) (\"0\")", {1, 1, 1}, 6},
      {0, "1e400", "1", "1", "4", "the width (X) (\"1e400\")", {1, 1, 1}, 6},
      {0, "1", "1", "1", "20", "the precision (\"20\")", {1, 1, 1}, 6},
      {0, "1", "1", "1", "-1", "the precision (\"-1\")", {1, 1, 1}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.precision);
    // Start values are put back for each row, so nothing stored by an accepted row reaches the
    // next.
    for (double& u : core->bitmapToXyz) u = 1;
    core->set.grid.bitmapToXyzPrecision = 6;
    core->set.grid.bitmapToXyzScaleAxis = c.axis;
    ui.messages.clear();
    TBitmapToXyzDialog d(nullptr);
    d.Show();
    for (auto [box, text] : {std::pair{"UnitsX", c.x}, std::pair{"UnitsY", c.y}, std::pair{"UnitsZ", c.z},
                             std::pair{"Precision", c.precision}}) {
      d.Find<TEdit>(box)->SetText(text);
      d.Find<TEdit>(box)->SetModified(true);
    }
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult() == mrOk, !*c.refused);
    if (*c.refused) {
      ASSERT_EQ(ui.messages.size(), 1u);
      // Searching backwards from position 0 can match only at the start, so this tests the
      // message's opening words and leaves the rest free.
      EXPECT_EQ(ui.messages[0].text.rfind(std::string("The value for ") + c.refused, 0), 0u) << ui.messages[0].text;
    }
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(core->bitmapToXyz[k], c.units[k]) << k;
    EXPECT_EQ(core->set.grid.bitmapToXyzPrecision, c.decimals);
  }
}

TEST_F(BitmapXyzDialogTest, NegativeImageInvertsTheMapAndTheShownCopy) {
  TBitmapToXyzDialog d(nullptr);
  d.Show();
  // A reference to the core's map, so it follows each click, while the shown pixels below are
  // copied to keep their state before the first one.
  const tag_INPUTMAP8& map = core->input8Picture;
  const std::vector<uint8_t> shown = d.Find<TImage>("Image1")->Pixels();
  Click(d, "NegativeImage");
  EXPECT_EQ(map.pixels[0], 255 - 1);
  // The last pixel, x 2 and y 1, held 31 and becomes 224. Reaching it through rowBytes checks that
  // the second row is inverted as well.
  EXPECT_EQ(map.pixels[map.rowBytes + 2], 255 - 31);
  EXPECT_EQ(d.Find<TImage>("Image1")->Pixels()[0], 255 - shown[0]);
  // Inverting twice gives back the start, 255 - 224 = 31, in the map and in the shown copy.
  Click(d, "NegativeImage");
  EXPECT_EQ(map.pixels[map.rowBytes + 2], 31);
  EXPECT_EQ(d.Find<TImage>("Image1")->Pixels(), shown);
}

// Each row: a click and what the settings and the size boxes show after it.
struct ClickRow {
  // The rows run in order in one open dialog, and each expects the full state after its click,
  // including what earlier rows left behind.
  const char* control;
  int helpMode, customiseMode;
  int scaleAxis, noZero;
  bool unitsXOn;
  int modal, topic;  // the modal result left, the help topic shown (0 none)
  // The map's first byte: 1 as made, 254 once the negative has been taken.
  uint8_t firstByte;
};
// NoZero stays 1 from the second row on, and the last NegativeImage click leaves 254 for the row
// after it. Cancel with both modes off has to come last, as it sets the modal result that the
// other rows expect to be 0.
const ClickRow kClicks[] = {
    {"ScaleY", 0, 0, 1, 0, false, 0, 0, 1},
    {"NoZero", 0, 0, 1, 1, false, 0, 0, 1},
    {"ScaleX", 0, 0, 0, 1, true, 0, 0, 1},
    // Context help: every control shows its topic and stores nothing.
    {"ScaleY", 1, 0, 0, 1, true, 0, 1453, 1},
    {"NoZero", 1, 0, 0, 1, true, 0, 1455, 1},
    {"UnitsZ", 1, 0, 0, 1, true, 0, 1454, 1},
    {"NegativeImage", 1, 0, 0, 1, true, 0, 1458, 1},
    {"OK", 1, 0, 0, 1, true, 0, 731, 1},
    {"Cancel", 1, 0, 0, 1, true, 0, 680, 1},
    // While toolbars are arranged the buttons do nothing.
    {"NegativeImage", 0, 1, 0, 1, true, 0, 0, 1},
    {"OK", 0, 1, 0, 1, true, 0, 0, 1},
    {"NegativeImage", 0, 0, 0, 1, true, 0, 0, 254},
    {"Cancel", 0, 0, 0, 1, true, mrCancel, 0, 254},
};

using BitmapXyzDialogOnDisplay = DisplayDialogTest;

TEST_F(BitmapXyzDialogOnDisplay, ClicksStoreSettingsOrShowTopics) {
  Picture(*core, 3, 2);
  core->set.grid.bitmapToXyzScaleAxis = 0;
  core->set.grid.bitmapToXyzNoZero = 0;
  ShowOnce<TBitmapToXyzDialog>([this](TBitmapToXyzDialog& d) {
    for (const ClickRow& row : kClicks) {
      core->helpMode = row.helpMode;
      // Help mode is held both by the core and by the application, so the two are switched
      // together.
      Application->ContextHelpMode = row.helpMode != 0;
      core->customiseMode = row.customiseMode;
      ui.trace.clear();
      Click(d, row.control);
      Application->ProcessMessages();
      const std::string at = std::string(row.control) + " help " + std::to_string(row.helpMode);
      EXPECT_EQ(core->set.grid.bitmapToXyzScaleAxis, row.scaleAxis) << at;
      EXPECT_EQ(core->set.grid.bitmapToXyzNoZero, row.noZero) << at;
      EXPECT_EQ(d.Find<TControl>("UnitsX")->Enabled(), row.unitsXOn) << at;
      // Exactly one of the two size boxes is enabled, so UnitsY must be the opposite of UnitsX.
      EXPECT_NE(d.Find<TControl>("UnitsY")->Enabled(), row.unitsXOn) << at;
      EXPECT_EQ(d.ModalResult(), row.modal) << at;
      const std::string shown = "MainForm_DoContextSensitiveHelp " + std::to_string(row.topic);
      EXPECT_EQ(std::count(ui.trace.begin(), ui.trace.end(), shown), row.topic ? 1 : 0) << at;
      EXPECT_EQ(core->input8Picture.pixels[0], row.firstByte) << at;
    }
    // The modes are switched off again while the dialog still exists, whichever row ran last.
    core->helpMode = 0;
    core->customiseMode = 0;
    Application->ContextHelpMode = false;
  });
  core->Storage().Free_inputMap8();
}
}  // namespace
