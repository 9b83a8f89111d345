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

void Type(TForm& d, const char* box, const char* text) { d.Find<TEdit>(box)->SetText(text); }

TEST_F(AnimDialogs, DirectxOkStoresTheFourSettingsCorrected) {
  const struct {
    const char *fps, *rotation, *translation;
    int storedFps, storedRotation, storedTranslation;
  } cases[] = {
      {"24", "2", "7", 24, 2, 7},      {"0", "-3", "20", 1, 3, 15}, {"-5", "2.5", "x", 1, 3, 6},
      {"2.5", "", "", 30, 3, 6},       {" 12 ", "15", "0", 12, 15, 0},
  };
  for (const auto& c : cases) {
    TDirectxAnimDialog d(nullptr);
    d.Show();
    Type(d, "AnimName", "run");
    Type(d, "AnimFPS", c.fps);
    Type(d, "RotationPrecision", c.rotation);
    Type(d, "TranslationPrecision", c.translation);
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrOk);
    EXPECT_STREQ(core->directxAnimName, "run");
    EXPECT_EQ(core->directxAnimFrames, c.storedFps) << c.fps;
    EXPECT_EQ(core->set.anim.directxRotationPrecision, c.storedRotation) << c.rotation;
    EXPECT_EQ(core->set.anim.directxTranslationPrecision, c.storedTranslation) << c.translation;
  }
  // A long name keeps 79 characters.
  TDirectxAnimDialog d(nullptr);
  d.Show();
  Type(d, "AnimName", std::string(120, 'n').c_str());
  Click(d, "OK");
  EXPECT_EQ(std::string(core->directxAnimName), std::string(79, 'n'));
}

TEST_F(AnimDialogs, DirectxShowsTheSettingsAndKeepsThemWithoutOk) {
  my_strcpy(core->directxAnimName, sizeof core->directxAnimName, "walk");
  core->directxAnimFrames = 25, core->set.anim.directxRotationPrecision = 4, core->set.anim.directxTranslationPrecision = 6;
  {
    TDirectxAnimDialog d(nullptr);
    d.Show();
    EXPECT_EQ(d.Caption().str(), "Write Key Frames to DirectX File");
    EXPECT_EQ(Text(d, "AnimName"), "walk");
    EXPECT_EQ(Text(d, "AnimFPS"), "25");
    EXPECT_EQ(Text(d, "RotationPrecision"), "4");
    EXPECT_EQ(Text(d, "TranslationPrecision"), "6");
    EXPECT_EQ(d.FindControl("Cancel"), nullptr);
    Type(d, "AnimName", "other");
    Type(d, "AnimFPS", "12");
    // In context-help mode OK shows its topic and stores nothing.
    HelpMode(true);
    Click(d, "OK");
    EXPECT_TRUE(Shown(731));
    EXPECT_NE(d.ModalResult(), mrOk);
    EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("AnimFPS")->Handle()), 1297);
    EXPECT_TRUE(Shown(1297));
    HelpMode(false);
    d.Close();
  }
  EXPECT_STREQ(core->directxAnimName, "walk");
  EXPECT_EQ(core->directxAnimFrames, 25);
  core->directxAnimName[0] = 0;
  TDirectxAnimDialog empty(nullptr);
  empty.Show();
  EXPECT_EQ(Text(empty, "AnimName"), "");
}

TEST_F(AnimDialogs, MtxOkStoresEveryEditWithItsFallback) {
  const struct {
    const char *box, *typed;
    double stored;
  } cases[] = {
      {"FPS", "24.5", 30},       {"FPS", "0", 0},           {"Duration", "12.5", 12.5}, {"Duration", "x", 60},
      {"Clamp", "3", 3},         {"Clamp", "", 0},          {"ScaleFactor", "2.5", 2.5}, {"ScaleFactor", "abc", 1},
      {"TimePrecision", "", 4},  {"RotationPrecision", "-2", 2}, {"RotationPrecision", "99", 15},
      {"TranslationPrecision", "1.5", 6},
  };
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
    TMtxAnimDialog d(nullptr);
    d.Show();
    Type(d, c.box, c.typed);
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrOk);
    EXPECT_DOUBLE_EQ(stored(c.box), c.stored) << c.box << " " << c.typed;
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
  EXPECT_EQ(Text(again, "Duration"), "60.0");
}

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
