// The two key-frame dialogs: what they show, what OK stores (with the
// fallbacks of unreadable text and the decimals brought into 0 to 15),
// that leaving without OK keeps the edits' settings, and context help.
#include <gtest/gtest.h>

#include <string>

#include "app/vexabase.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/forms/anim_dialogs.h"
#include "model/mystring.h"
#include "support/dialog_test.h"
#include "support/display_dialog_test.h"
#include "support/form_clicks.h"

namespace {
using AnimDialogs = DialogTest;
using AnimDialogsOnDisplay = DisplayDialogTest;

// Typed as the user does: the box marked changed.
void Type(TForm& d, const char* box, const char* text) {
  d.Find<TEdit>(box)->SetText(text);
  d.Find<TEdit>(box)->SetModified(true);
}

// A refused row expects the reset values 30, 3 and 6 in all three settings, even for boxes whose
// text was good. With "24" and "-3" typed, the 24 must not be stored either, so the dialog has to
// check its numbers before it stores one of them.
TEST_F(AnimDialogs, DirectxOkStoresTheNumbersTypedOrNamesTheFirstRefused) {
  // 0 frames became 1, "-3" decimals 3, "20" 15 and text the defaults,
  // without a word.
  const struct {
    const char *fps, *rotation, *translation;
    // The start of the complaint after "The value for ", quoting the refused text or saying that
    // the box is empty. An empty string marks a row that OK accepts.
    const char* refused;
    int storedFps, storedRotation, storedTranslation;
  } cases[] = {
      {"24", "2", "7", "", 24, 2, 7},
      {" 12 ", "15", "0", "", 12, 15, 0},
      {"0", "2", "7", "the frames per second (\"0\")", 30, 3, 6},
      {"2.5", "2", "7", "the frames per second (\"2.5\")", 30, 3, 6},
      {"24", "-3", "7", "the rotation decimals (\"-3\")", 30, 3, 6},
      {"24", "", "7", "the rotation decimals is empty", 30, 3, 6},
      {"24", "2", "20", "the translation decimals (\"20\")", 30, 3, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    // The settings live in core and outlast the dialog, so each row starts again from 30, 3 and 6.
    // Otherwise an accepted row would leave its own numbers as the expected "unchanged" values of
    // the next.
    core->directxAnimFrames = 30, core->set.anim.directxRotationPrecision = 3;
    core->set.anim.directxTranslationPrecision = 6;
    ui.messages.clear();
    TDirectxAnimDialog d(nullptr);
    d.Show();
    Type(d, "AnimName", "run");
    Type(d, "AnimFPS", c.fps);
    Type(d, "RotationPrecision", c.rotation);
    Type(d, "TranslationPrecision", c.translation);
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult() == mrOk, !*c.refused);
    if (*c.refused) {
      // An assertion that stops the test, because the next line reads the first message and would
      // index an empty list without it.
      ASSERT_EQ(ui.messages.size(), 1u);
      // Searching backwards from position 0 can match at the very start only, so this is a prefix
      // test. The wording after the quoted value stays free.
      EXPECT_EQ(ui.messages[0].text.rfind(std::string("The value for ") + c.refused, 0), 0u) << ui.messages[0].text;
    } else {
      EXPECT_STREQ(core->directxAnimName, "run");
    }
    EXPECT_EQ(core->directxAnimFrames, c.storedFps);
    EXPECT_EQ(core->set.anim.directxRotationPrecision, c.storedRotation);
    EXPECT_EQ(core->set.anim.directxTranslationPrecision, c.storedTranslation);
  }
  // A long name keeps 79 characters.
  TDirectxAnimDialog d(nullptr);
  d.Show();
  // The number boxes are left as Show filled them. The last row was refused, so they hold 30, 3
  // and 6, and OK has nothing but the long name to deal with.
  Type(d, "AnimName", std::string(120, 'n').c_str());
  Click(d, "OK");
  EXPECT_EQ(std::string(core->directxAnimName), std::string(79, 'n'));
}

TEST_F(AnimDialogs, DirectxShowsTheSettingsAndKeepsThemWithoutOk) {
  my_strcpy(core->directxAnimName, sizeof core->directxAnimName, "walk");
  core->directxAnimFrames = 25, core->set.anim.directxRotationPrecision = 4, core->set.anim.directxTranslationPrecision = 6;
  {
    // The inner block destroys this dialog before the settings are read again, so a store made on
    // closing or destruction would be noticed too.
    TDirectxAnimDialog d(nullptr);
    d.Show();
    EXPECT_EQ(d.Caption().str(), "Write Key Frames to DirectX File");
    EXPECT_EQ(Text(d, "AnimName"), "walk");
    EXPECT_EQ(Text(d, "AnimFPS"), "25");
    EXPECT_EQ(Text(d, "RotationPrecision"), "4");
    EXPECT_EQ(Text(d, "TranslationPrecision"), "6");
    // There is no Cancel button to click, so leaving without OK is tested through Close further
    // down.
    EXPECT_EQ(d.FindControl("Cancel"), nullptr);
    Type(d, "AnimName", "other");
    Type(d, "AnimFPS", "12");
    // In context-help mode OK shows its topic and stores nothing.
    HelpMode(true);
    Click(d, "OK");
    EXPECT_TRUE(Shown(731));
    EXPECT_NE(d.ModalResult(), mrOk);
    // The help request for a box returns the topic number it showed, and the next line checks that
    // the same topic came up.
    EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("AnimFPS")->Handle()), 1297);
    EXPECT_TRUE(Shown(1297));
    HelpMode(false);
    d.Close();
  }
  // "other" and "12" were typed but not confirmed, so the name and the frames still have the
  // values set at the top.
  EXPECT_STREQ(core->directxAnimName, "walk");
  EXPECT_EQ(core->directxAnimFrames, 25);
  core->directxAnimName[0] = 0;
  TDirectxAnimDialog empty(nullptr);
  empty.Show();
  EXPECT_EQ(Text(empty, "AnimName"), "");
}

// Each row types into one box and leaves the rest as Show filled them from valid settings. A
// refusal can therefore come from the typed box alone.
TEST_F(AnimDialogs, MtxOkStoresEveryNumberTypedOrNamesItsBox) {
  // Text became the box's first value, "-2" decimals 2 and "99" 15, and
  // 0 frames per second was kept (a frame of endless time), without a word.
  const struct {
    const char *box, *typed;
    bool taken;
    // What the setting must hold after OK: the typed number when taken, else the value the loop
    // sets before the dialog opens. Note that Clamp takes -3, that Duration refuses 0, and that
    // "2,5" is read with a decimal comma as 2.5.
    double stored;
  } cases[] = {
      {"FPS", "24", true, 24},          {"FPS", "24.5", false, 30},        {"FPS", "0", false, 30},
      {"Duration", "12.5", true, 12.5}, {"Duration", "x", false, 60},      {"Duration", "0", false, 60},
      {"Clamp", "-3", true, -3},        {"Clamp", "", false, 0},           {"ScaleFactor", "2,5", true, 2.5},
      {"ScaleFactor", "abc", false, 1}, {"TimePrecision", "", false, 4},   {"RotationPrecision", "-2", false, 3},
      {"RotationPrecision", "99", false, 3}, {"TranslationPrecision", "1.5", false, 6},
      {"TranslationPrecision", "15", true, 15},
  };
  // Maps a box name to its setting, widened to double so that whole and fractional settings share
  // one comparison. The final return serves TranslationPrecision by default: a row for a new box
  // needs its own branch, or it would be compared with the translation decimals.
  auto stored = [&](const std::string& box) -> double {
    if (box == "FPS") return core->mtxAnimFrames;
    if (box == "Duration") return core->mtxAnimValues[0];
    if (box == "Clamp") return core->set.anim.mtxClamp;
    if (box == "ScaleFactor") return core->mtxAnimValues[1];
    if (box == "TimePrecision") return core->set.anim.mtxTimePrecision;
    if (box == "RotationPrecision") return core->set.anim.mtxRotationPrecision;
    return core->set.anim.mtxTranslationPrecision;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.typed + "\"");
    core->mtxAnimFrames = 30, core->mtxAnimValues[0] = 60, core->set.anim.mtxClamp = 0, core->mtxAnimValues[1] = 1;
    core->set.anim.mtxTimePrecision = 4, core->set.anim.mtxRotationPrecision = 3;
    core->set.anim.mtxTranslationPrecision = 6;
    ui.messages.clear();
    TMtxAnimDialog d(nullptr);
    d.Show();
    Type(d, c.box, c.typed);
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult() == mrOk, c.taken);
    EXPECT_EQ(ui.messages.size(), c.taken ? 0u : 1u);
    EXPECT_DOUBLE_EQ(stored(c.box), c.stored);
  }
  // An empty name is stored empty and shown empty next time.
  my_strcpy(core->mtxName, sizeof core->mtxName, "walk");
  {
    TMtxAnimDialog d(nullptr);
    d.Show();
    EXPECT_EQ(Text(d, "Name"), "walk");
    Type(d, "Name", "");
    Click(d, "OK");
  }
  EXPECT_STREQ(core->mtxName, "");
  TMtxAnimDialog again(nullptr);
  again.Show();
  EXPECT_EQ(Text(again, "Name"), "");
  // The loop's last row left the duration at 60 and the OK above stored it again. The box shows it
  // with one decimal although it is whole.
  EXPECT_EQ(Text(again, "Duration"), "60.0");
}

// Radio buttons and the check box write their setting at the click, while the edit boxes wait for
// OK. Closing without OK separates the two.
TEST_F(AnimDialogs, MtxChoicesAreStoredWhenClickedAndHelpChangesNothing) {
  core->set.anim.mtxTimeMode = 0, core->set.anim.mtxOnValue = 0, core->set.anim.mtxStand = 0;
  core->mtxAnimFrames = 30;
  {
    TMtxAnimDialog d(nullptr);
    d.Show();
    EXPECT_TRUE(d.Find<TRadioButton>("Time1")->Checked());
    EXPECT_TRUE(d.Find<TRadioButton>("On1")->Checked());
    Click(d, "Time2");
    Click(d, "Stand");
    Type(d, "FPS", "12");
    d.Close();  // no OK: the clicks stay, the edits do not
  }
  // The stored choice counts from 0, so the button named Time2 gives 1.
  EXPECT_EQ(core->set.anim.mtxTimeMode, 1);
  EXPECT_EQ(core->set.anim.mtxStand, 1);
  EXPECT_EQ(core->mtxAnimFrames, 30);
  TMtxAnimDialog d(nullptr);
  d.Show();
  EXPECT_TRUE(d.Find<TRadioButton>("Time2")->Checked());
  EXPECT_TRUE(d.Find<TCheckBox>("Stand")->Checked());
  HelpMode(true);
  Click(d, "On2");
  EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("On2")->Handle()), 880);
  EXPECT_TRUE(Shown(880));
  // Both the setting and the button on screen must stay at the first choice: a click that asks for
  // help may not move the mark either.
  EXPECT_EQ(core->set.anim.mtxOnValue, 0);
  EXPECT_TRUE(d.Find<TRadioButton>("On1")->Checked());
  Click(d, "Help");
  EXPECT_TRUE(Shown(730));
  HelpMode(false);
}

TEST_F(AnimDialogsOnDisplay, EachDialogShows) {
  ShowOnce<TDirectxAnimDialog>();
  ShowOnce<TMtxAnimDialog>();
}
}  // namespace
