// The Stage Attributes dialog headless: size and colour edits taken or
// named, its value buttons, clicks in context-help mode, and redraws at once.
#include <string>
#include <utility>

#include "platform/vcl/simulate.h"
#include "platform/win32/messages.h"
#include "ui/look_settings.h"
#include "view/forms/stage_dialog.h"
#include "support/fake_pointer.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// Plays a user at the dialog against a real core holding one unit box: text and clicks go in
// through the page's controls, and results are read back from the core's settings and colour map.
// The shared fake `ui` records messages and traced calls, and its trace is cleared once the page
// exists, so `Redraws` starts from zero in each test. The value-button test swaps `page` for a
// dialog opened through `StageDlg`.
class StagePage : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    Application->ResetForTests();
    Add_Box(*core, Add_Layer(*core, "box"), {0, 0, 0}, {1, 1, 1});
    OpenView(32, 32);
    page = new TStageDialog(nullptr);
    ui.trace.clear();
  }
  void TearDown() override {
    // The value-button test leaves `page` null, which delete accepts.
    delete page;
    Application->ResetForTests();
    ViewTest::TearDown();
  }
  TEdit* Edit(const char* name) { return page->Find<TEdit>(name); }
  // Typed into a box of the page shown, then Return.
  void Enter(const char* name, const char* text) {
    page->Show();
    TEdit* e = Edit(name);
    e->SetText(text);
    // Flagged after the text is set, so the box counts as edited by hand when Return arrives.
    e->SetModified(true);
    Simulate::PressKey(e, VK_RETURN);
  }
  int Whole(int k) const { return core->Ui().rgbValue[k]; }
  int Redraws() { return int(std::count(ui.trace.begin(), ui.trace.end(), "MainForm_SoftImage_Update")); }
  TStageDialog* page = nullptr;
};

TEST_F(StagePage, SizeEditsTakeTheNumberTypedOrNameIt) {
  // Text became the old value, "-30" 30, "0" 1, an origin past the stage its
  // edge and a width under two squares two squares, without a word.
  struct Case {
    const char* edit;
    const char* text;
    // A pointer to member, so one loop can check whichever setting the row edits.
    double TViewSettings::*field;
    double want;
    bool named;
  } cases[] = {
      {"StageWidth", "abc", &TViewSettings::stageWidth, 10, true},
      {"StageDepth", "-30", &TViewSettings::stageDepth, 10, true},
      {"StageGridSpacing", "0", &TViewSettings::stageGridSpacing, 1, true},
      {"OriginX", "99", &TViewSettings::stageOriginX, 0, true},
      {"StageWidth", "1", &TViewSettings::stageWidth, 10, true},
      {"StageWidth", "20", &TViewSettings::stageWidth, 20, false},
      {"OriginX", "2,5", &TViewSettings::stageOriginX, 2.5, false},
  };
  core->set.view.stageWidth = core->set.view.stageDepth = 10;
  core->set.view.stageGridSpacing = 1;
  core->set.view.stageOriginX = 0;
  page->Form_Setup();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.text);
    // Both this flag and the messages are cleared per row, so the checks below see this row's
    // effect alone. The settings themselves carry over: a refused row wants the value that was
    // there before it, so row order matters.
    core->View().stageDirty = 0;
    ui.messages.clear();
    Enter(c.edit, c.text);
    EXPECT_EQ(core->set.view.*c.field, c.want);
    EXPECT_EQ(core->View().stageDirty, c.named ? 0 : 1);
    EXPECT_EQ(ui.messages.size(), c.named ? 1u : 0u);
  }
  // The trace is not cleared between rows; the two accepted rows, "20" and "2,5", owe a redraw
  // each.
  EXPECT_GE(Redraws(), 2);
}

TEST_F(StagePage, ColourEditsTakeTheComponentTypedOrNameItAndWriteTheColourMap) {
  EXPECT_TRUE(page->Find<TRadioButton>("ColorWires")->Checked());
  core->set.look.dropZerosDisplay = 1;
  // `ColorWires` edits entry 264; the copy proves that the three refused texts below leave it
  // untouched.
  const uint8_t before[3] = {core->colorMap[264][0], core->colorMap[264][1], core->colorMap[264][2]};
  // The boxes ending in 1 take whole numbers up to 255 and those ending in 2 a fraction up to 1,
  // so 300 and 1.5 are both too large, and "x" is no number.
  for (auto [box, text] : {std::pair{"RedEdit1", "300"}, {"GreenEdit2", "1.5"}, {"BlueEdit1", "x"}}) {
    ui.messages.clear();
    Enter(box, text);
    EXPECT_EQ(ui.messages.size(), 1u) << box;
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(core->colorMap[264][k], before[k]) << k;
  Enter("RedEdit1", "255");
  EXPECT_EQ(Whole(0), 255);
  // The pair shows one component in two scales: 255 / 255 is 1.
  EXPECT_EQ(Edit("RedEdit2")->Text().str(), "1");
  EXPECT_EQ(core->colorMap[264][0], 255);
  Enter("BlueEdit2", "0");
  EXPECT_EQ(core->colorMap[264][2], 0);
  // Squares 1 edits entry 265.
  page->Find<TRadioButton>("ColorSquares1")->SetChecked(true);
  EXPECT_EQ(Whole(0), core->colorMap[265][0]);
}

// The value buttons as a user works them, on the dialog as the program
// opens it (the core's value-button machinery reaches it through StageDlg).
TEST_F(StagePage, ValueButtonsStepAndDragTheSelectedColour) {
  // Nulled after the delete, or `TearDown` would delete the page a second time.
  delete page;
  page = nullptr;
  Register_Stage_Form();
  ui.realForms = {"StageDlg"};
  FakePointer pointer{500, 300};
  SetPointerDevice(&pointer);
  // Runs even when an ASSERT leaves the test early. Being declared after `pointer`, it is
  // destroyed first, so the device is unhooked while the pointer still exists.
  struct Cleanup {
    ~Cleanup() {
      delete StageDlg;
      StageDlg = nullptr;
      SetPointerDevice(nullptr);
    }
  } cleanup;
  StageDlg = NewWrapper<WStageDialog>();
  auto* dialog = dynamic_cast<TStageDialog*>(StageDlg->Form());
  ASSERT_NE(dialog, nullptr);
  const struct {
    const char* what;
    const char* button;
    int half;  // pressed left (-1) or right (1) of the middle
    std::vector<std::pair<int, int>> moves;
    // A drag adds its pixels to the component and stops at the ends of 0 to 255: blue goes 200 -
    // 30 + 10 = 180, while 300 px on all three components gives 255 each.
    uint8_t start[3], want[3];
    // One for each move, or one for a click without moves, even when the value cannot change, as
    // with green at 0.
    int redraws;
  } cases[] = {
      {"<RGB> dragged 300 px right", "RgbScroll", 1, {{100, 0}, {100, 0}, {100, 0}}, {10, 20, 250}, {255, 255, 255}, 3},
      {"<G> clicked left at 0", "GreenScroll", -1, {}, {10, 0, 5}, {10, 0, 5}, 1},
      {"<R> clicked right", "RedScroll", 1, {}, {10, 0, 5}, {11, 0, 5}, 1},
      {"<B> dragged left, then back a little", "BlueScroll", 1, {{-30, 0}, {10, 0}}, {10, 0, 200}, {10, 0, 180}, 2},
  };
  dialog->Find<TRadioButton>("ColorSquares2")->SetChecked(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::copy_n(c.start, 3, core->colorMap[266]);
    // The start colour went straight into the map, so the dialog is told to reread it before the
    // trace is cleared and the button pressed.
    dialog->SetRGBScroll();
    ui.trace.clear();
    Drag_Value_Button(dialog->Find<TSpeedButton>(c.button), pointer, c.half, c.moves);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(core->colorMap[266][k], c.want[k]) << k;
    EXPECT_EQ(Redraws(), c.redraws);
    EXPECT_EQ(dialog->Find<TEdit>("BlueEdit1")->Text().str(), std::to_string(c.want[2]));
    EXPECT_EQ(core->Ui().scrollButtonId, 0);
  }
}

TEST_F(StagePage, HelpModeClicksShowTopicsAndChangeNothing) {
  core->set.view.useStage = 1;
  core->helpMode = 1;
  page->Find<TCheckBox>("DisplayStage")->SetChecked(false);
  EXPECT_EQ(core->set.view.useStage, 1);
  page->Find<TSpeedButton>("OK")->Click();
  EXPECT_EQ(page->ModalResult(), mrNone);
  // A match at position 0 is a prefix test, so an entry with text after the name counts too. The
  // check box and OK together make one such entry.
  EXPECT_EQ(std::count_if(ui.trace.begin(), ui.trace.end(), [](const std::string& e) { return e.rfind("MainForm_DoContextSensitiveHelp", 0) == 0; }), 1);
  const std::pair<const char*, int> topics[] = {{"StageDepth", 988}, {"OriginY", 1647}, {"BlueEdit2", 1088},
                                                {"RgbScroll", 1214}, {"ColorPicker", 1075}, {"SizeGroup", -1}};
  for (auto [name, topic] : topics) EXPECT_EQ(page->ContextSensitiveHelp(512, page->Find<TControl>(name)), topic) << name;
  // The same two actions outside help mode now take effect, which shows that the mode alone held
  // them back.
  core->helpMode = 0;
  ui.trace.clear();
  page->Find<TCheckBox>("DisplayStage")->SetChecked(false);
  EXPECT_EQ(core->set.view.useStage, 0);
  EXPECT_EQ(Redraws(), 1);
  page->Find<TSpeedButton>("OK")->Click();
  EXPECT_EQ(page->ModalResult(), mrOk);
}

}  // namespace
