// "Convert Bitmap To 3D": what it shows, how its boxes keep the three steps
// consistent, the height's fallbacks, and its help mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "extrude/forms/bitmap_3d_dialog.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"
#include "support/display_dialog_test.h"
#include "support/form_clicks.h"
#include "ui/look_settings.h"

namespace {
// Keeps the picture and the settings in core, where they are set before a dialog is constructed,
// because the constructor already reads them. Tests change core first and then make their dialog.
struct BitmapTo3dDialogTest : DialogTest {
  void SetUp() override {
    DialogTest::SetUp();
    core->Storage().Alloc_inputMap8(4, 3, 0, 0);
    my_strcpy(core->inputPath, sizeof core->inputPath, "/pictures/logo.bmp");
    core->Extrude().decode0 = core->Extrude().saveOutlines = core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 0;
    core->Extrude().extrudeHeight = 2.5;
    // Shown numbers are compared as exact text, such as "2.5", so the display setting that shapes
    // them is fixed here.
    core->set.look.dropZerosDisplay = 1;
  }
  void TearDown() override {
    core->helpMode = 0;
    core->customiseMode = 0;
    core->Storage().Free_inputMap8();
    DialogTest::TearDown();
  }
  // Packs the three switches into decimal digits, join then faces then extrude: 110 means joined
  // and faced but not extruded. The digits stay distinct only while each switch is 0 or 1.
  int Steps() const { return core->Extrude().joinOutlines * 100 + core->Extrude().addFaces * 10 + core->Extrude().bitmapExtrude; }
};

TEST_F(BitmapTo3dDialogTest, OpensWithThePictureAndTheSettings) {
  core->errorCount = 2;
  // Red and blue differ so that a swap would show: the panel's colour holds red in its low byte
  // and blue in its third, here 0x300010.
  core->input8Picture.palette[0][0] = 0x30, core->input8Picture.palette[0][2] = 0x10;  // blue, red
  core->Extrude().saveOutlines = 1;
  TBitmapTo3dDialog d(nullptr);
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(d.Find<TPanel>("FilePanel")->Caption().str(), "logo.bmp");
  EXPECT_EQ(Text(d, "MapWidth"), "4");
  EXPECT_EQ(Text(d, "MapHeight"), "3");
  EXPECT_EQ(Text(d, "ExtrudeHeight"), "2.5");
  EXPECT_EQ(d.Find<TPanel>("Color0Panel")->Color(), 0x10 + 65536 * 0x30);
  EXPECT_TRUE(d.Find<TCheckBox>("SaveOutlines")->Checked());
  EXPECT_FALSE(d.Find<TCheckBox>("Decode0")->Checked());
  EXPECT_EQ(d.Find<TImage>("Image1")->PictureWidth(), 4);
}

TEST_F(BitmapTo3dDialogTest, BoxesKeepTheStepsConsistent) {
  // Each click in turn, and join/faces/extrude after it.
  const struct {
    const char* box;
    // The rows build on each other, so their order matters. From 0, Extrude switches on the two
    // steps it needs (111), AddFaces off takes Extrude with it (100), and JoinOutlines off clears
    // all three (0).
    int steps;
  } clicks[] = {
      {"Extrude", 111}, {"AddFaces", 100}, {"AddFaces", 110}, {"JoinOutlines", 0}, {"AddFaces", 110},
      {"Extrude", 111}, {"Extrude", 110},  {"Decode0", 110},
  };
  TBitmapTo3dDialog d(nullptr);
  d.Show();
  for (const auto& c : clicks) {
    Click(d, c.box);
    EXPECT_EQ(Steps(), c.steps) << c.box;
    // A click can change boxes other than the one clicked, so each box is compared with its own
    // setting.
    EXPECT_EQ(d.Find<TCheckBox>("JoinOutlines")->Checked(), core->Extrude().joinOutlines != 0) << c.box;
    EXPECT_EQ(d.Find<TCheckBox>("AddFaces")->Checked(), core->Extrude().addFaces != 0) << c.box;
    EXPECT_EQ(d.Find<TCheckBox>("Extrude")->Checked(), core->Extrude().bitmapExtrude != 0) << c.box;
  }
  EXPECT_EQ(core->Extrude().decode0, 1);
}

TEST_F(BitmapTo3dDialogTest, OkTakesTheHeightTypedOrNamesItCancelDoesNot) {
  // 0, a negative, text or an infinite height became 1 without a word.
  const struct {
    const char* text;
    // Whether OK accepts the text. "1e400" is a well-formed number but too large for a double, so
    // it counts as infinite.
    bool taken;
  } cases[] = {{"4.25", true}, {"0", false}, {"-3", false}, {"tall", false}, {"1e400", false}};
  for (const auto& c : cases) {
    // A start value that differs from 4.25, so a stored height can be told from one left alone.
    core->Extrude().extrudeHeight = 1.0;
    ui.messages.clear();
    TBitmapTo3dDialog d(nullptr);
    d.Show();
    d.Find<TEdit>("ExtrudeHeight")->SetText(c.text);
    d.Find<TEdit>("ExtrudeHeight")->SetModified(true);
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult() == mrOk, c.taken) << c.text;
    EXPECT_DOUBLE_EQ(core->Extrude().extrudeHeight, c.taken ? 4.25 : 1.0) << c.text;
    EXPECT_EQ(ui.messages.size(), c.taken ? 0u : 1u) << c.text;
    // The refused text stays in the box for the user to correct.
    if (!c.taken) EXPECT_EQ(d.Find<TEdit>("ExtrudeHeight")->Text().str(), c.text);
  }
  // The last row above was refused, so the height is still 1.0 here, and Cancel must leave it so
  // despite the 9 typed.
  TBitmapTo3dDialog d(nullptr);
  d.Show();
  d.Find<TEdit>("ExtrudeHeight")->SetText("9");
  Click(d, "Cancel");
  EXPECT_EQ(d.ModalResult(), mrCancel);
  EXPECT_DOUBLE_EQ(core->Extrude().extrudeHeight, 1.0);
}

using BitmapTo3dDialogOnDisplay = DisplayDialogTest;

TEST_F(BitmapTo3dDialogOnDisplay, HelpModeShowsTopicsAndStoresNothing) {
  // This fixture is not the one above, so the test makes its own picture, clears the switches and
  // frees the map at the end.
  core->Storage().Alloc_inputMap8(2, 2, 0, 0);
  core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 0;
  ShowOnce<TBitmapTo3dDialog>([this](TBitmapTo3dDialog& d) {
    const struct {
      const char* control;
      int topic;
    } rows[] = {{"Extrude", 1450}, {"JoinOutlines", 1655}, {"ExtrudeHeight", 1654}, {"OK", 731},
                {"Help", 730},     {"Cancel", 680}};
    core->helpMode = 1;
    Application->ContextHelpMode = true;
    for (const auto& row : rows) {
      ui.trace.clear();
      Click(d, row.control);
      // Lets queued messages run before the trace is searched for the topic.
      Application->ProcessMessages();
      const std::string shown = "MainForm_DoContextSensitiveHelp " + std::to_string(row.topic);
      EXPECT_EQ(std::count(ui.trace.begin(), ui.trace.end(), shown), 1) << row.control;
      EXPECT_EQ(core->Extrude().joinOutlines + core->Extrude().addFaces + core->Extrude().bitmapExtrude, 0) << row.control;
      EXPECT_FALSE(d.Find<TCheckBox>("Extrude")->Checked()) << row.control;
      // OK and Cancel are among the rows: in help mode even they must not close the dialog.
      EXPECT_EQ(d.ModalResult(), 0) << row.control;
    }
    core->helpMode = 0;
    Application->ContextHelpMode = false;
  });
  core->Storage().Free_inputMap8();
}
}  // namespace
