// The joint dialog of the key-frame writers: its captions, pages of thirty
// joints, the clearing of unmoved joints, and that only OK stores the
// ticks and the stage choices, never with no joint left.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/vexabase.h"
#include "avatars/avatar_settings.h"
#include "avatars/avatars_part.h"
#include "avatars/forms/seqinout_dialog.h"
#include "model/mystring.h"
#include "support/dialog_test.h"
#include "support/display_dialog_test.h"
#include "support/form_clicks.h"

namespace {
class SeqInOutDialogTest : public DialogTest {
 protected:
  // Joints "j0", "j1" ...; every third one turns.
  void Rows(int count) {
    ASSERT_TRUE(core->Avatars().Alloc_JointRows(count));
    for (int k = 0; k < count; ++k) {
      tag_SEQ_JOINT& r = core->Avatars().jointRows[k];
      my_sprintf(r.jointName, sizeof r.jointName, "j%d", k);
      r.jointTag = k + 1;
      r.selected = 1;
      r.hasRotation = k % 3 == 0;
    }
  }
  void TearDown() override {
    core->Avatars().Free_JointRows();
    DialogTest::TearDown();
  }
  static TCheckBox* Box(TSeqInOutDialog& d, int k) {
    return d.Find<TCheckBox>(("JointCheck" + std::to_string(k)).c_str());
  }
};

TEST_F(SeqInOutDialogTest, CaptionAndStageBoxesFollowTheMode) {
  Rows(3);
  const struct {
    int mode, location, altitude;
    const char* caption;
    bool locationShown, altitudeShown;
  } cases[] = {
      {2, 1, 0, "Select Joints To Write To MTX File", true, false},
      {3, 0, 1, "Select Joints To Write To DirectX File", false, true},
  };
  for (const auto& c : cases) {
    core->Avatars().seqDialogMode = c.mode;
    core->Avatars().seqStageLocation = c.location, core->Avatars().seqStageAltitude = c.altitude, core->Avatars().seqStageFacing = 1;
    TSeqInOutDialog d(nullptr);
    d.Show();
    EXPECT_EQ(d.Caption().str(), c.caption);
    EXPECT_EQ(d.Find<TCheckBox>("LocationCheck")->Visible(), c.locationShown);
    EXPECT_EQ(d.Find<TCheckBox>("AltitudeCheck")->Visible(), c.altitudeShown);
    EXPECT_FALSE(d.Find<TCheckBox>("FacingCheck")->Visible());
    EXPECT_EQ(Box(d, 2)->Caption().str(), "2 - j1");
    EXPECT_TRUE(Box(d, 3)->Visible());
    EXPECT_FALSE(Box(d, 4)->Visible());
    // OK leaves the hidden choices as they were.
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrOk);
    EXPECT_EQ(core->Avatars().seqStageLocation, c.location);
    EXPECT_EQ(core->Avatars().seqStageAltitude, c.altitude);
    EXPECT_EQ(core->Avatars().seqStageFacing, 1);
  }
}

TEST_F(SeqInOutDialogTest, PagesClearingAndOkStoreTheTicks) {
  Rows(40);
  core->Avatars().seqDialogMode = 2;
  core->Avatars().seqStageLocation = 1;
  TSeqInOutDialog d(nullptr);
  d.Show();
  EXPECT_FALSE(d.Find<TSpeedButton>("PrevPage")->Enabled());
  Click(d, "ClearButton");  // unmoved joints of the first page only
  EXPECT_TRUE(Box(d, 1)->Checked());
  EXPECT_FALSE(Box(d, 2)->Checked());
  Click(d, "NextPage");
  EXPECT_EQ(Box(d, 1)->Caption().str(), "31 - j30");
  EXPECT_TRUE(Box(d, 2)->Checked());  // j31: the page was not cleared
  EXPECT_FALSE(Box(d, 11)->Visible());
  Click(d, "JointCheck1");  // untick j30
  Click(d, "PrevPage");
  EXPECT_FALSE(Box(d, 2)->Checked());  // the ticks of a page survive paging
  // Nothing reaches the rows before OK.
  EXPECT_EQ(core->Avatars().jointRows[1].selected, 1);
  Click(d, "LocationCheck");
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_EQ(core->Avatars().jointRows[0].selected, 1);
  EXPECT_EQ(core->Avatars().jointRows[1].selected, 0);
  EXPECT_EQ(core->Avatars().jointRows[30].selected, 0);
  EXPECT_EQ(core->Avatars().jointRows[31].selected, 1);
  EXPECT_EQ(core->Avatars().seqStageLocation, 0);
}

TEST_F(SeqInOutDialogTest, NoJointLeftIsRefusedAndClosingKeepsTheRows) {
  Rows(2);
  core->Avatars().seqDialogMode = 3;
  {
    TSeqInOutDialog d(nullptr);
    d.Show();
    Click(d, "JointCheck1");
    Click(d, "JointCheck2");
    Click(d, "OK");
    EXPECT_NE(d.ModalResult(), mrOk);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "No joints were selected.\n\nSelect at least one joint.");
    d.Close();
  }
  EXPECT_EQ(core->Avatars().jointRows[0].selected, 1);
  EXPECT_EQ(core->Avatars().jointRows[1].selected, 1);
}

// The SEQ modes: the reading panel for text files, the writing panel with
// its decimals, and OK's rules for each.
// The Frames box shows the frames of the file as the writer made it and the
// reader places its keys: a file of 26 frames at 30 frames a second lasts
// 833 ms, which showed as 25 frames.
TEST_F(SeqInOutDialogTest, FramesBoxShowedOneFrameFewerThanTheFileHolds) {
  core->Avatars().seqDialogMode = 0;
  core->Avatars().seqFileKind = 2;
  for (int fps : {1, 24, 25, 30, 60, 100})
    for (int frames : {1, 2, 26, 31, 300}) {
      core->set.avatar.seqInFrameRate = fps;
      core->Avatars().seqInDuration = int(std::trunc((frames - 1) * (1000.0 / fps)));  // as the writer gives it
      TSeqInOutDialog d(nullptr);
      EXPECT_EQ(d.Find<TEdit>("InFrames")->Text().str(), std::to_string(frames)) << fps << " frames a second";
    }
}

TEST_F(SeqInOutDialogTest, SeqReadAndWriteModes) {
  Rows(2);
  core->Avatars().seqInDuration = 2500;
  core->set.avatar.seqInFrameRate = 30;
  core->Avatars().seqOutFrames = 76;
  core->set.avatar.seqOutFrameRate = 30;
  const struct {
    int mode, kind;
    const char* caption;
    bool in, out;
  } cases[] = {{0, 2, "Select Joints To Read From SEQ File", true, false},
               {0, 1, "Select Joints To Read From SEQ File", false, false},
               {1, 0, "Select Joints To Write To SEQ File", false, true}};
  for (const auto& c : cases) {
    core->Avatars().seqDialogMode = c.mode;
    core->Avatars().seqFileKind = c.kind;
    TSeqInOutDialog d(nullptr);
    d.Show();
    EXPECT_EQ(d.Caption().str(), c.caption);
    EXPECT_EQ(d.Find<TPanel>("AwIn_Panel")->Visible(), c.in);
    EXPECT_EQ(d.Find<TPanel>("AwOut_Panel")->Visible(), c.out);
    EXPECT_EQ(d.Find<TPanel>("UsePanel")->Visible(), c.out);
    EXPECT_EQ(d.Find<TEdit>("InFrames")->Text().str(), "76");  // 2.5 s at 30 frames a second
    EXPECT_EQ(d.Find<TEdit>("OutSeconds")->Text().str(), "2.533");
    const int width = d.Find<TPanel>("MasterPanel")->Width();
    if (c.in || c.out) {
      EXPECT_GT(width, 500) << c.caption;
    } else {
      EXPECT_EQ(width, 8 + 484 + 12);
    }
  }
  // Reading takes no joint at all; writing asks first about translations
  // the binary form leaves out, and clamps the decimals.
  core->Avatars().seqDialogMode = 0;
  {
    TSeqInOutDialog d(nullptr);
    d.Show();
    Click(d, "JointCheck1");
    Click(d, "JointCheck2");
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrOk);
  }
  EXPECT_EQ(core->Avatars().jointRows[0].selected, 0);
  core->Avatars().seqDialogMode = 1;
  core->set.avatar.awSeqOut = 0;
  core->Avatars().jointRows[0].selected = core->Avatars().jointRows[1].selected = 1;
  core->Avatars().jointRows[1].hasTranslation = 1;
  TSeqInOutDialog d(nullptr);
  d.Show();
  // "-3" became 3, "20" 15 and text 6, the files written so: now named,
  // before any question is asked.
  const int before = core->set.avatar.seqAxisPrecision;
  for (const char* text : {"-3", "20", "x"}) {
    d.Find<TEdit>("AxisPrecision")->SetText(text);
    d.Find<TEdit>("AxisPrecision")->SetModified(true);
    ui.messages.clear();
    Click(d, "OK");
    EXPECT_NE(d.ModalResult(), mrOk);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind(std::string("The value for the axis decimals (\"") + text + "\")", 0), 0u)
        << ui.messages[0].text;
    EXPECT_EQ(core->set.avatar.seqAxisPrecision, before) << text;
  }
  d.Find<TEdit>("AxisPrecision")->SetText("9");
  ui.answers.push_back(7);  // No: the dialog stays
  ui.messages.clear();
  Click(d, "OK");
  EXPECT_NE(d.ModalResult(), mrOk);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Animation contains joint translations.\n'AW SEQ File' check box is NOT checked.\n"
                                 "Continue Save?");
  Click(d, "AwSeqOut");  // takes effect at once: no question
  EXPECT_EQ(core->set.avatar.awSeqOut, 1);
  ui.messages.clear();
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(core->set.avatar.seqAxisPrecision, 9);
}

// In help mode the buttons show their topics (the read and write modes
// differ) and a joint box clicked shows its topic and keeps its mark.
TEST_F(SeqInOutDialogTest, HelpModeShowsTopicsAndKeepsTheMarks) {
  Rows(3);
  const struct {
    int mode, clear, box;
  } cases[] = {{0, 902, 898}, {1, 904, 903}};
  for (const auto& c : cases) {
    core->Avatars().seqDialogMode = c.mode;
    TSeqInOutDialog d(nullptr);
    d.Show();
    HelpMode(true);
    for (const char* b : {"Help", "OK", "ClearButton"}) Click(d, b);
    EXPECT_TRUE(Shown(730) && Shown(731) && Shown(c.clear)) << c.mode;
    EXPECT_NE(d.ModalResult(), mrOk);
    TCheckBox* box = Box(d, 1);
    ASSERT_TRUE(box->Checked());
    Click(d, "JointCheck1");
    EXPECT_EQ(d.ContextSensitiveHelp(514, box->Handle()), c.box);
    EXPECT_TRUE(Shown(c.box)) << c.mode;
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("MasterPanel")->Handle()), -1);
    HelpMode(false);
    ui.events.clear();
  }
}

using SeqInOutOnDisplay = DisplayDialogTest;

TEST_F(SeqInOutOnDisplay, Shows) {
  ASSERT_TRUE(core->Avatars().Alloc_JointRows(3));
  core->Avatars().seqDialogMode = 3;
  ShowOnce<TSeqInOutDialog>();
  core->Avatars().Free_JointRows();
}
}  // namespace
