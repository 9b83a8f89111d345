// The Stage Attributes dialog headless: size and colour edits with their
// fallbacks and clamps, its value buttons, clicks in context-help mode, and
// redraws at once.
#include "ui/look_settings.h"
#include "view/forms/stage_dialog.h"
#include "support/fake_pointer.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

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
    delete page;
    Application->ResetForTests();
    ViewTest::TearDown();
  }
  TEdit* Edit(const char* name) { return page->Find<TEdit>(name); }
  void Enter(const char* name, const char* text) {
    TEdit* e = Edit(name);
    e->SetText(text);
    char key = '\r';
    e->OnKeyPress(e, key);
  }
  int Whole(int k) const { return core->Ui().rgbValue[k]; }
  int Redraws() { return int(std::count(ui.trace.begin(), ui.trace.end(), "MainForm_SoftImage_Update")); }
  TStageDialog* page = nullptr;
};

TEST_F(StagePage, SizeEditsFallBackAndNormalise) {
  struct Case {
    const char* edit;
    const char* text;
    double TViewSettings::*field;
    double want;
  } cases[] = {
      {"StageWidth", "abc", &TViewSettings::stageWidth, 10},      {"StageDepth", "-30", &TViewSettings::stageDepth, 30},
      {"StageGridSpacing", "0", &TViewSettings::stageGridSpacing, 1}, {"OriginX", "99", &TViewSettings::stageOriginX, 10},
      {"StageWidth", "1", &TViewSettings::stageWidth, 2},
  };
  for (const Case& c : cases) {
    core->View().stageDirty = 0;
    Enter(c.edit, c.text);
    EXPECT_EQ(core->set.view.*c.field, c.want) << c.edit << " " << c.text;
    EXPECT_EQ(core->View().stageDirty, 1);
  }
  EXPECT_GE(Redraws(), int(std::size(cases)));
}

TEST_F(StagePage, ColourEditsClampAndWriteTheColourMap) {
  EXPECT_TRUE(page->Find<TRadioButton>("ColorWires")->Checked());
  core->set.look.dropZerosDisplay = 1;
  Enter("RedEdit1", "300");
  EXPECT_EQ(Whole(0), 255);
  EXPECT_EQ(Edit("RedEdit2")->Text().str(), "1");
  EXPECT_EQ(core->colorMap[264][0], 255);
  Enter("GreenEdit2", "1.5");
  EXPECT_EQ(Whole(1), 255);
  Enter("BlueEdit1", "x");
  EXPECT_EQ(Whole(2), 0);
  EXPECT_EQ(core->colorMap[264][2], 0);
  // Squares 1 edits entry 265.
  page->Find<TRadioButton>("ColorSquares1")->SetChecked(true);
  EXPECT_EQ(Whole(0), core->colorMap[265][0]);
}

// The value buttons as a user works them, on the dialog as the program
// opens it (the core's value-button machinery reaches it through StageDlg).
TEST_F(StagePage, ValueButtonsStepAndDragTheSelectedColour) {
  delete page;
  page = nullptr;
  Register_Stage_Form();
  ui.realForms = {"StageDlg"};
  FakePointer pointer{500, 300};
  SetPointerDevice(&pointer);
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
    uint8_t start[3], want[3];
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
  EXPECT_EQ(std::count_if(ui.trace.begin(), ui.trace.end(), [](const std::string& e) { return e.rfind("MainForm_DoContextSensitiveHelp", 0) == 0; }), 1);
  const std::pair<const char*, int> topics[] = {{"StageDepth", 988}, {"OriginY", 1647}, {"BlueEdit2", 1088},
                                                {"RgbScroll", 1214}, {"ColorPicker", 1075}, {"SizeGroup", -1}};
  for (auto [name, topic] : topics) EXPECT_EQ(page->ContextSensitiveHelp(512, page->Find<TControl>(name)), topic) << name;
  core->helpMode = 0;
  ui.trace.clear();
  page->Find<TCheckBox>("DisplayStage")->SetChecked(false);
  EXPECT_EQ(core->set.view.useStage, 0);
  EXPECT_EQ(Redraws(), 1);
  page->Find<TSpeedButton>("OK")->Click();
  EXPECT_EQ(page->ModalResult(), mrOk);
}

}  // namespace
