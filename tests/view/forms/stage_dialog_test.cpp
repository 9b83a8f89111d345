// The Stage Attributes dialog headless: size and colour edits with their
// fallbacks and clamps, clicks in context-help mode, and redraws at once.
#include "view/forms/stage_dialog.h"
#include "view/view_fixture.h"
#include "view/view_part.h"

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
  int Redraws() { return int(std::count(ui.trace.begin(), ui.trace.end(), "MainForm_SoftImage_Update")); }
  TStageDialog* page = nullptr;
};

TEST_F(StagePage, SizeEditsFallBackAndNormalise) {
  struct Case {
    const char* edit;
    const char* text;
    double TVexaBase::*field;
    double want;
  } cases[] = {
      {"StageWidth", "abc", &TVexaBase::stageWidth, 10},      {"StageDepth", "-30", &TVexaBase::stageDepth, 30},
      {"StageGridSpacing", "0", &TVexaBase::stageGridSpacing, 1}, {"OriginX", "99", &TVexaBase::stageOriginX, 10},
      {"StageWidth", "1", &TVexaBase::stageWidth, 2},
  };
  for (const Case& c : cases) {
    core->View().stageDirty = 0;
    Enter(c.edit, c.text);
    EXPECT_EQ(core->*c.field, c.want) << c.edit << " " << c.text;
    EXPECT_EQ(core->View().stageDirty, 1);
  }
  EXPECT_GE(Redraws(), int(std::size(cases)));
}

TEST_F(StagePage, ColourEditsClampAndWriteTheColourMap) {
  EXPECT_TRUE(page->Find<TRadioButton>("ColorWires")->Checked());
  core->dropZerosDisplay = 1;
  Enter("RedEdit1", "300");
  EXPECT_EQ(page->component[0], 255);
  EXPECT_EQ(Edit("RedEdit2")->Text().str(), "1");
  EXPECT_EQ(core->colorMap[264][0], 255);
  Enter("GreenEdit2", "1.5");
  EXPECT_EQ(page->component[1], 255);
  Enter("BlueEdit1", "x");
  EXPECT_EQ(page->component[2], 0);
  EXPECT_EQ(core->colorMap[264][2], 0);
  // Squares 1 edits entry 265.
  page->Find<TRadioButton>("ColorSquares1")->SetChecked(true);
  EXPECT_EQ(page->component[0], core->colorMap[265][0]);
}

TEST_F(StagePage, AllThreeComponentsRedrawOncePerStep) {
  page->Find<TRadioButton>("ColorSquares2")->SetChecked(true);
  const int start[3] = {10, 20, 250};
  for (int k = 0; k < 3; ++k) page->component[k] = start[k];
  ui.trace.clear();
  // As the <RGB> value button moves 300 pixels right in three steps.
  for (int step = 0; step < 3; ++step) {
    for (int k = 0; k < 3; ++k) page->component[k] = std::min(page->component[k] + 100, 255);
    page->holdApply = 1;
    page->RedChange();
    page->GreenChange();
    page->holdApply = 0;
    page->BlueChange();
  }
  EXPECT_EQ(Redraws(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(core->colorMap[266][k], 255);
}

TEST_F(StagePage, HelpModeClicksShowTopicsAndChangeNothing) {
  core->useStage = 1;
  core->helpMode = 1;
  page->Find<TCheckBox>("DisplayStage")->SetChecked(false);
  EXPECT_EQ(core->useStage, 1);
  page->Find<TSpeedButton>("OK")->Click();
  EXPECT_EQ(page->ModalResult(), mrNone);
  EXPECT_EQ(std::count_if(ui.trace.begin(), ui.trace.end(), [](const std::string& e) { return e.rfind("MainForm_DoContextSensitiveHelp", 0) == 0; }), 1);
  const std::pair<const char*, int> topics[] = {{"StageDepth", 988}, {"OriginY", 1647}, {"BlueEdit2", 1088},
                                                {"RgbScroll", 1214}, {"ColorPicker", 1075}, {"SizeGroup", -1}};
  for (auto [name, topic] : topics) EXPECT_EQ(page->ContextSensitiveHelp(512, page->Find<TControl>(name)), topic) << name;
  core->helpMode = 0;
  ui.trace.clear();
  page->Find<TCheckBox>("DisplayStage")->SetChecked(false);
  EXPECT_EQ(core->useStage, 0);
  EXPECT_EQ(Redraws(), 1);
  page->Find<TSpeedButton>("OK")->Click();
  EXPECT_EQ(page->ModalResult(), mrOk);
}

}  // namespace
