// The Color Map and drawing-pens dialogs without a display: they edit a
// working copy, OK writes it and Cancel leaves the core alone, and
// context-help clicks change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/forms/drawpens_dialog.h"
#include "app/forms/dxfcolors_dialog.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "platform/vcl/simulate.h"
#include "support/core_test.h"
#include "ui/form_registry.h"
#include "ui/ui_part.h"

namespace {

class PrefsDialogs : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    Application->ResetForTests();
  }
  void TearDown() override {
    // The core is still needed here, so the base class's TearDown runs last.
    core->helpMode = 0;
    Application->ContextHelpMode = false;
    Application->ResetForTests();
    CoreTest::TearDown();
  }
  bool Shown(int topic) {
    const std::string e = "MainForm_DoContextSensitiveHelp " + std::to_string(topic);
    return std::find(ui.trace.begin(), ui.trace.end(), e) != ui.trace.end();
  }
  void HelpMode(bool on) {
    core->helpMode = on;
    Application->ContextHelpMode = on;
  }
};

TEST_F(PrefsDialogs, ColorMapEntryNames) {
  // The caller supplies the space for a name. The longest one tested has 31 characters and fits
  // with its closing zero.
  char buffer[40];
  // Entries run from 0 to 334, so 335 and -1 lie just outside either end and must give "Unknown"
  // rather than read past the table.
  const std::pair<int, const char*> names[] = {{0, "Background for wireframe"},
                                               {7, "DXF Pen 7"},
                                               {256, "Background for solid paint"},
                                               {264, "Stage: wireframe"},
                                               {334, "OpenGL: vertex colors - color 4"},
                                               {335, "Unknown"},
                                               {-1, "Unknown"}};
  for (auto [entry, name] : names) EXPECT_STREQ(Color_Map_Entry_Name(entry, buffer), name) << entry;
}

TEST_F(PrefsDialogs, ColorMapEditsAWorkingCopy) {
  uint8_t before[335][3];
  std::memcpy(before, core->colorMap, sizeof before);
  TDxfColorsDialog d(nullptr);
  d.Show();
  EXPECT_EQ(d.Find<TEdit>("ColorName")->Text().str(), "Background for wireframe");
  // Entry 256 by the entry value button, then its default.
  core->Ui().colorTableEntry = 256;
  d.SelectChange();
  // The core's entry is changed after the dialog has taken its copy. This tells the two buttons
  // apart: Default1 gives 147, 175, 218, while Reset1 brings back the core's present red of 1. The
  // snapshot is updated to match for the comparison after Cancel.
  core->colorMap[256][0] = 1;
  std::memcpy(before[256], core->colorMap[256], 3);
  Simulate::Click(d.Find<TSpeedButton>("Default1"));
  EXPECT_EQ(d.working[256][0], 147);
  EXPECT_EQ(d.working[256][1], 175);
  EXPECT_EQ(d.working[256][2], 218);
  EXPECT_EQ(d.Find<TEdit>("GreenEdit")->Text().str(), "175");
  Simulate::Click(d.Find<TSpeedButton>("Reset1"));
  EXPECT_EQ(d.working[256][0], 1);
  // A value button's change lands in the working copy only, clamped.
  core->Ui().rgbValue[2] = 300;
  d.BlueChange();
  EXPECT_EQ(d.working[256][2], 255);
  // The chart's named colours.
  TListBox* list = d.Find<TListBox>("RgbList");
  ASSERT_EQ(list->Items()->Count(), core->Prefs().rgbChartCount);
  // Item 1 is the second colour, so the chart needs at least two.
  if (core->Prefs().rgbChartCount > 1) {
    Simulate::SelectItem(list, 1);
    EXPECT_EQ(d.working[256][0], core->Prefs().rgbChart[1]->red);
  }
  // Every entry of the copy is overwritten before Cancel, so that any leak into the core would
  // show in the comparison.
  Simulate::Click(d.Find<TSpeedButton>("DefaultAll"));
  Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  EXPECT_EQ(d.ModalResult(), mrCancel);
  EXPECT_EQ(std::memcmp(before, core->colorMap, sizeof before), 0);
  // OK takes the copy whole.
  TDxfColorsDialog ok(nullptr);
  ok.Show();
  // Entry 5 is written without being selected first, which shows that OK stores more than the
  // selected entry.
  ok.working[5][0] = 9;
  Simulate::Click(ok.Find<TSpeedButton>("OK"));
  EXPECT_EQ(ok.ModalResult(), mrOk);
  EXPECT_EQ(core->colorMap[5][0], 9);
}

TEST_F(PrefsDialogs, ColorMapHelpClicksChangeNothing) {
  TDxfColorsDialog d(nullptr);
  d.Show();
  uint8_t working[335][3];
  std::memcpy(working, d.working, sizeof working);
  HelpMode(true);
  const std::pair<const char*, int> clicks[] = {{"DefaultAll", 333}, {"Default1", 334}, {"Reset1", 339},
                                                {"ResetAll", 338},   {"OK", 731},       {"Cancel", 680},
                                                {"ColorPicker", 1075}, {"RGBScroll", 1215}, {"ColorScroll", 330}};
  for (auto [name, topic] : clicks) {
    Simulate::Click(d.Find<TControl>(name));
    EXPECT_TRUE(Shown(topic)) << name;
  }
  EXPECT_EQ(d.ModalResult(), mrNone);
  // The two scroll controls were clicked as well, and neither may leave a button marked as
  // scrolling.
  EXPECT_EQ(core->Ui().scrollButtonId, 0);
  EXPECT_EQ(std::memcmp(working, d.working, sizeof working), 0);
}

TEST_F(PrefsDialogs, DrawPensPagesScrollAndReset) {
  // All 26 pens are kept, so that Cancel can be checked over every page at once.
  int before[26];
  std::memcpy(before, core->drawPens, sizeof before);
  TDrawPensDialog d(nullptr);
  d.Show();
  EXPECT_EQ(d.selectedPen, 0);
  EXPECT_TRUE(d.Find<TRadioButton>("PointsRadio")->Checked());
  EXPECT_EQ(d.Find<TScrollBar>("ScrollPens1")->Position(), core->drawPens[0]);
  Simulate::SetPosition(d.Find<TScrollBar>("ScrollPens1"), 200);
  EXPECT_EQ(d.working[0], 200);
  EXPECT_EQ(d.Find<TEdit>("PointsEdit")->Text().str(), "200");
  Simulate::Click(d.Find<TRadioButton>("LinesRadio"));
  Simulate::SetPosition(d.Find<TScrollBar>("ScrollPens1"), 100);
  // Pen 1 was moved to 100 and goes back to the core's value; pen 0 must keep its 200.
  Simulate::Click(d.Find<TSpeedButton>("ResetPens1"));
  EXPECT_EQ(d.working[1], core->drawPens[1]);  // only the selected pen
  EXPECT_EQ(d.working[0], 200);
  // A page change selects its first pen; "Reset All" restores that page only.
  Simulate::SelectTab(d.Find<TPageControl>("DrawPensPageControl"), 1);
  // The second page starts at pen 8, so its scroll bar now edits working[8].
  EXPECT_EQ(d.selectedPen, 8);
  Simulate::SetPosition(d.Find<TScrollBar>("ScrollPens2"), 50);
  EXPECT_EQ(d.working[8], 50);
  Simulate::Click(d.Find<TSpeedButton>("ResetAllPens2"));
  EXPECT_EQ(d.working[8], core->drawPens[8]);
  EXPECT_EQ(d.working[0], 200);
  // Help mode: nothing moves, the topic shows.
  HelpMode(true);
  Simulate::Click(d.Find<TRadioButton>("BackRadio"));
  EXPECT_EQ(d.selectedPen, 8);
  EXPECT_TRUE(Shown(298));
  Simulate::SelectTab(d.Find<TPageControl>("DrawPensPageControl"), 2);
  // The tab change is refused in help mode, so the dialog stays on its second page.
  EXPECT_EQ(d.page, 1);
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_TRUE(Shown(731));
  HelpMode(false);
  // Cancel writes nothing to the core but leaves the working copy as it is. The dialog object
  // still exists, so the OK that follows can store the 200 set near the start.
  Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  EXPECT_EQ(std::memcmp(before, core->drawPens, sizeof before), 0);
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_EQ(core->drawPens[0], 200);
}

TEST_F(PrefsDialogs, RegisteredForms) {
  Register_DxfColors_Form();
  Register_DrawPens_Form();
  for (const char* global : {"DxfColorsDlg", "DrawPensDlg"}) {
    // Each form made here belongs to the caller, which deletes it.
    IVexaForm* form = MakeRegisteredForm(global, 0);
    EXPECT_NE(form, nullptr) << global;
    delete form;
  }
}

}  // namespace
