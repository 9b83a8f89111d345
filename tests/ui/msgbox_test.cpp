#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/mystring.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/fontmetrics.h"
#include "platform/vcl/message_text.h"
#include "platform/vcl/screen.h"
#include "support/fake_pointer.h"
#include "support/fake_ui.h"
#include "ui/form_registry.h"
#include "ui/forms/msgbox_dialog.h"
#include "ui/forms/msghelp_dialog.h"
#include "ui/forms/toolpalette_dialog.h"

void ClickControl(TControl* control);

namespace {
// The framework's own forms, as the window side would make them.
struct RealFormsUi : FakeUi {
  IVexaForm* CreateForm(const char* name, int arg) override { return MakeRegisteredForm(name, arg); }
};

struct MsgBox : ::testing::Test {
  void SetUp() override {
    Application->ResetForTests();
    SetPointerDevice(&pointer);
    core = std::make_unique<TVexaBase>();
  }
  void TearDown() override {
    core->Close_vexabase();
    core.reset();
    vexa = nullptr;
    SetPointerDevice(nullptr);
    Application->ResetForTests();
  }
  std::unique_ptr<TMsgBoxDialog> Box(const std::string& text, int style, int checkBox) {
    my_strcpy(core->msgText, sizeof core->msgText, text.c_str());
    my_strcpy(core->msgTitle, sizeof core->msgTitle, "Title");
    core->msgStyle = style;
    return std::make_unique<TMsgBoxDialog>(nullptr, checkBox);
  }
  RealFormsUi ui;
  FakePointer pointer{500, 400};
  std::unique_ptr<TVexaBase> core;
};
}  // namespace

namespace {
// Ten words of 40 characters: one to a line.
std::string TenLines() {
  std::string s;
  for (int i = 0; i < 10; ++i) s += (i ? " " : "") + std::string(40, 'x');
  return s;
}
}  // namespace

// Without a display text is measured with the font's glyph widths; a line
// of the dialog font (height -13) is 17 pixels.
TEST_F(MsgBox, LayoutFollowsTheText) {
  const std::string longWord(50, 'W');
  const int excess = FaceTextWidth(FaceOf(*Box("x", 0, 0)->MsgText->Font()), longWord) + kMessageSidePad - 293;
  ASSERT_GT(excess, 0);
  const struct {
    const char* what;
    std::string text;
    int checkBox;
    int width, panelWidth, buttonsTop, height;
  } cases[] = {
      {"one line", "Done.", 0, 387 + 6, 362, 12 + 34 + 8, 26 + 12 + 34 + 8 + 28 + 12},
      {"short words on one line", "Do you want to shutdown?", 0, 387 + 6, 362, 12 + 34 + 8, 26 + 12 + 34 + 8 + 28 + 12},
      {"one long word", longWord, 0, 387 + excess + 6, 362 + excess, 54, 26 + 54 + 40},
      {"with the check box", "Done.", 1, 393, 362, 54 + 33 + 8, 26 + 95 + 40},
      {"ten lines", TenLines(), 0, 393, 362, 12 + 10 * 17 + 2 + 8, 26 + 12 + 10 * 17 + 2 + 8 + 40},
  };
  for (const auto& c : cases) {
    auto b = Box(c.text, 0, c.checkBox);
    EXPECT_EQ(b->Width(), c.width) << c.what;
    EXPECT_EQ(b->MasterPanel->Width(), c.panelWidth) << c.what;
    EXPECT_EQ(b->OK->Top(), c.buttonsTop) << c.what;
    EXPECT_EQ(b->Yes->Top(), c.buttonsTop) << c.what;
    EXPECT_EQ(b->Height(), c.height) << c.what;
    EXPECT_EQ(b->CheckPanel->Visible(), c.checkBox != 0) << c.what;
    EXPECT_EQ(b->Caption(), "Title");
  }
}

TEST_F(MsgBox, OpensCentredOnTheMainWindowWhereverThePointerIs) {
  // The main window spans 100..900 by 50..650; the one-line box is 393 by
  // 120. Where the pointer is (over the menu, in a corner) changes nothing.
  for (auto [x, y] : {std::pair{500, 400}, {110, 60}, {890, 640}, {0, 0}}) {
    pointer.x = x, pointer.y = y;
    auto b = Box("Done.", 0, 0);
    EXPECT_EQ(b->Left(), 100 + (800 - 393) / 2) << x;
    EXPECT_EQ(b->Top(), 50 + (600 - 120) / 2) << y;
  }
  // Taller than the main window: its top stays at the window's top, so its
  // caption can be reached.
  std::string tall;
  for (int i = 0; i < 40; ++i) tall += "line\n";
  auto b = Box(tall, 0, 0);
  EXPECT_GT(b->Height(), 600);
  EXPECT_EQ(b->Top(), 50);
  EXPECT_FALSE(b->MsgText->Fitted().scrolls);
  // Taller than the screen (1920 by 1040 without a display): the text
  // scrolls and the box, its buttons with it, stays on the screen.
  for (int i = 0; i < 60; ++i) tall += "line\n";
  b = Box(tall, 0, 0);
  EXPECT_TRUE(b->MsgText->Fitted().scrolls);
  EXPECT_GE(b->Top(), 0);
  EXPECT_LE(b->Top() + b->Height(), 1040);
  EXPECT_LE(b->OK->Top() + b->OK->Height(), b->MasterPanel->Height());
}

TEST_F(MsgBox, StylesAnswersAndTheCheckBox) {
  auto info = Box("Note", 48 | 0, 0);  // icon bits change nothing
  EXPECT_TRUE(info->OK->Visible());
  EXPECT_TRUE(info->InfoMark->Visible());
  EXPECT_FALSE(info->Yes->Visible());
  EXPECT_FALSE(info->QuestionMark->Visible());
  auto ask = Box("Sure?", 4, 1);
  EXPECT_TRUE(ask->Yes->Visible());
  EXPECT_TRUE(ask->No->Visible());
  EXPECT_TRUE(ask->QuestionMark->Visible());
  EXPECT_FALSE(ask->OK->Visible());
  EXPECT_EQ(ask->QuestionMark->Top(), 12);
  // The answers keep their edges with the button-edges setting off (its default).
  EXPECT_FALSE(ask->Yes->Flat());
  EXPECT_FALSE(ask->No->Flat());
  core->msgNoDisplayAgain = 1;
  ask->Form_Setup();
  EXPECT_EQ(core->msgNoDisplayAgain, 0);
  ask->NoDisplay->SetChecked(true);  // its click copies the state
  EXPECT_EQ(core->msgNoDisplayAgain, 1);
  core->helpMode = 1;
  ask->NoDisplay->SetChecked(false);
  EXPECT_EQ(core->msgNoDisplayAgain, 1);  // help mode leaves the answer alone
  core->helpMode = 0;

  // Through the core: No gives the runner 0 and aka_MessageBox 7, Yes 6, OK 1.
  Application->SetModalScript("TMsgBoxDialog", [](TForm& f) {
    ClickControl(f.Find<TSpeedButton>("No"));
    return 0;
  });
  EXPECT_EQ(core->aka_MessageBox("Sure?", "Ask", 4), 7);
  Application->SetModalScript("TMsgBoxDialog", [](TForm& f) {
    ClickControl(f.Find<TSpeedButton>("Yes"));
    return 0;
  });
  EXPECT_EQ(core->aka_MessageBox("Sure?", "Ask", 4 | 32), 6);
  Application->SetModalScript("TMsgBoxDialog", [](TForm& f) {
    ClickControl(f.Find<TSpeedButton>("OK"));
    return 0;
  });
  EXPECT_EQ(core->aka_MessageBox("Note", "Info", 0), 1);
  // Closed some other way: the runner reads it as No.
  Application->SetModalScript("TMsgBoxDialog", [](TForm&) { return int(mrCancel); });
  EXPECT_EQ(core->Do_MsgBoxDlg(0), 0);
  EXPECT_EQ(MsgBoxDlg, nullptr);
}

// No is an answer, not a Cancel: "Do NOT display this message again" ticked
// with it silences the question as it does with Yes. Put back with the boxes
// of a dialog left without OK, the tick went with No.
TEST_F(MsgBox, NoWithDoNotDisplayAgainTickedLostTheTick) {
  for (const char* answer : {"Yes", "No"}) {
    SCOPED_TRACE(answer);
    Application->SetModalScript("TMsgBoxDialog", [answer](TForm& f) {
      ClickControl(f.Find<TCheckBox>("NoDisplay"));
      ClickControl(f.Find<TSpeedButton>(answer));
      return 0;
    });
    int askAgain = 1;
    EXPECT_EQ(core->Ask_Unless_Silenced("Sure?", "Ask", askAgain), answer[0] == 'Y');
    EXPECT_EQ(askAgain, 0) << "asked again";
  }
}

TEST_F(MsgBox, HelpNoticeNeverGrowsPastItsDesign) {
  TMsgHelpDialog notice(nullptr);
  EXPECT_EQ(notice.designedWidth, 648);
  EXPECT_EQ(notice.designedHeight, 790);
  notice.SetBounds(0, 0, 700, 900);
  EXPECT_EQ(notice.Width(), 648);
  EXPECT_EQ(notice.Height(), 790);
  notice.SetBounds(0, 0, 400, 500);  // smaller is the user's choice
  EXPECT_EQ(notice.Width(), 400);
  EXPECT_EQ(notice.Height(), 500);
  // On a monitor whose usable height is below the design it opens at that height.
  ui.monitor = tag_MONITOR_DATA{0, 1280, 0, 700, 700, 1280, 0};
  TMsgHelpDialog small(nullptr);
  small.FormShow(&small);
  EXPECT_EQ(small.Height(), 700);
  EXPECT_TRUE(small.AutoScroll());

  TToolPaletteDialog palette(nullptr);
  EXPECT_EQ(palette.Caption(), "Tool Palette");
  EXPECT_EQ(palette.ClientWidth(), 272);
  EXPECT_EQ(palette.Left(), 0);
  EXPECT_EQ(palette.GetVisible(), 0);
  EXPECT_EQ(palette.Get_Handle(), &palette);
}
