// The Background and Cameras dialogs without a display: edits and their
// clamps, the core's values they write, and clicks in context-help mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/vexabase.h"
#include "mainwindow/window_settings.h"
#include "platform/vcl/simulate.h"
#include "render/forms/background_dialog.h"
#include "render/forms/cameras_dialog.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "support/dialog_test.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_settings.h"

namespace {

class Dialogs : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Three different values, so that a mixed-up component shows; the tests expect them back
    // wherever an edit is refused.
    core->colorMap[272][0] = 10, core->colorMap[272][1] = 20, core->colorMap[272][2] = 30;
  }
  // Empties the edit directly, then sends the text as keystrokes. With enter false the text stays
  // in the edit without being confirmed, which lets a test check what happens to an entry left
  // that way.
  void Type(TEdit* edit, const char* text, bool enter = true) {
    edit->SetText("");
    Simulate::TypeText(edit, text);
    if (enter) Simulate::PressKey(edit, VK_RETURN);
  }
  // Searches the whole trace and not just its last entry, so it tells that a topic was shown at
  // some time in the test.
  bool Shown(int topic) {
    const std::string e = "MainForm_DoContextSensitiveHelp " + std::to_string(topic);
    return std::find(ui.trace.begin(), ui.trace.end(), e) != ui.trace.end();
  }
  // Help mode is held in two places, by the core and by the toolkit's application object, and both
  // are set so that they agree.
  void HelpMode() {
    core->helpMode = 1;
    Application->ContextHelpMode = true;
  }
};

TEST_F(Dialogs, BackgroundEditsNameAValueOutOfRangeAndWriteTheClearColour) {
  TBackgroundDialog d(nullptr);
  d.Show();
  EXPECT_EQ(d.Find<TEdit>("RedEdit1")->Text().str(), "10");
  // "300" became 255, "-0.5" and text 0, without a word: now named, the
  // colour kept and the text left as typed.
  const struct {
    const char* edit;
    const char* text;
    // The component is 0 for red, 1 for green and 2 for blue. The stored value is the byte
    // expected afterwards, which for a refused entry is the one that was there before.
    int component, stored;
    const char* fraction;  // shown in the 0..1 edit afterwards; empty when refused
  } cases[] = {{"RedEdit1", "300", 0, 10, ""},
               {"GreenEdit2", "-0.5", 1, 20, ""},
               {"BlueEdit1", "abc", 2, 30, ""},
               {"BlueEdit2", "0.5", 2, 127, "0.5"},
               {"RedEdit1", "51", 0, 51, "0.2"}};
  // The cases share one dialog and run in order, so each starts from what the last one left. Edits
  // ending in 1 take a byte, those ending in 2 the same component as a fraction: 0.5 * 255 = 127.5
  // is stored as 127, and 51 / 255 shows as 0.2.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.text);
    ui.messages.clear();
    Type(d.Find<TEdit>(c.edit), c.text);
    EXPECT_EQ(core->Ui().rgbValue[c.component], c.stored);
    EXPECT_EQ(core->colorMap[272][c.component], c.stored);
    const char* fractionEdit[3] = {"RedEdit2", "GreenEdit2", "BlueEdit2"};
    if (*c.fraction) {
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(d.Find<TEdit>(fractionEdit[c.component])->Text().str(), c.fraction);
    } else {
      // A refused entry gives exactly one message, and the typed text stays so the user can
      // correct it.
      EXPECT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(d.Find<TEdit>(c.edit)->Text().str(), c.text);
    }
  }
  // Without Enter nothing changes.
  Type(d.Find<TEdit>("GreenEdit1"), "77", false);
  EXPECT_EQ(core->colorMap[272][1], 20);
  // With the drop-zeros preference a whole fraction shows without its decimal.
  core->set.look.dropZerosDisplay = 1;
  Type(d.Find<TEdit>("RedEdit1"), "255");
  EXPECT_EQ(d.Find<TEdit>("RedEdit2")->Text().str(), "1");
}

TEST_F(Dialogs, BackgroundChangeCallbacksWaitWhileHeldOrUpdating) {
  TBackgroundDialog d(nullptr);
  core->Ui().rgbValue[0] = 200;
  // While the hold is set, a change callback updates its edit but leaves the colour map alone.
  core->Ui().rgbHold = 1;
  d.RedChange();
  EXPECT_EQ(d.Find<TEdit>("RedEdit1")->Text().str(), "200");
  EXPECT_EQ(core->colorMap[272][0], 10);  // held: written with the last component
  core->Ui().rgbHold = 0;
  core->Ui().rgbValue[2] = 40;
  d.BlueChange();
  // Blue's callback writes the red value too, which had been waiting since the held call.
  EXPECT_EQ(core->colorMap[272][0], 200);
  EXPECT_EQ(core->colorMap[272][2], 40);
  // This flag also stops the write: 99 stays in rgbValue and the map keeps 20.
  core->Render().rgbUpdating = 1;
  core->Ui().rgbValue[1] = 99;
  d.GreenChange();
  EXPECT_EQ(core->colorMap[272][1], 20);
}

TEST_F(Dialogs, BackgroundPictureButtonsAndSwitch) {
  TBackgroundDialog d(nullptr);
  d.Show();
  ui.openAnswers.push_back("/pictures/sky.png");
  Simulate::Click(d.Find<TSpeedButton>("GetImage"));
  EXPECT_STREQ(core->Render().backgroundImageName, "/pictures/sky.png");
  EXPECT_EQ(d.Find<TEdit>("ImageFileName")->Text().str(), "/pictures/sky.png");
  EXPECT_EQ(core->backgroundChanged, 1);
  // Cleared by hand, or the 1 from the first pick would hide whether a cancelled one sets it.
  core->backgroundChanged = 0;
  ui.openAnswers.push_back("");  // cancelled
  Simulate::Click(d.Find<TSpeedButton>("GetImage"));
  EXPECT_STREQ(core->Render().backgroundImageName, "/pictures/sky.png");
  EXPECT_EQ(core->backgroundChanged, 0);
  Simulate::Click(d.Find<TSpeedButton>("EraseImage"));
  EXPECT_STREQ(core->Render().backgroundImageName, "");
  EXPECT_EQ(core->backgroundChanged, 1);
  Simulate::Click(d.Find<TCheckBox>("DisplayImage"));
  EXPECT_EQ(core->set.render.useBackgroundImage, 1);
}

TEST_F(Dialogs, BackgroundHelpModeShowsTopicsAndChangesNothing) {
  TBackgroundDialog d(nullptr);
  d.Show();
  HelpMode();
  Simulate::Click(d.Find<TCheckBox>("DisplayImage"));
  EXPECT_TRUE(Shown(1653));
  // The click is used up by the help request, so the box is not ticked and the setting behind it
  // is not written.
  EXPECT_FALSE(d.Find<TCheckBox>("DisplayImage")->Checked());
  EXPECT_EQ(core->set.render.useBackgroundImage, 0);
  const struct {
    const char* control;
    int topic;
  } clicks[] = {{"RedScroll", 1083}, {"GreenScroll", 1085}, {"BlueScroll", 1087}, {"RgbScroll", 1214},
                {"ColorPicker", 1075}, {"GetImage", 1653}, {"OK", 731}};
  for (const auto& c : clicks) {
    Simulate::Click(d.Find<TControl>(c.control));
    EXPECT_TRUE(Shown(c.topic)) << c.control;
  }
  EXPECT_EQ(core->Ui().scrollButtonId, 0);  // no drag started in help mode
  // OK was among the clicks, and it must answer with its topic without ending the dialog.
  EXPECT_NE(d.ModalResult(), mrOk);
  EXPECT_EQ(d.ContextSensitiveHelp(0, d.Find<TEdit>("GreenEdit2")->Handle()), 1082);
  // The control that holds the OK button has no topic of its own, which is reported as -1.
  EXPECT_EQ(d.ContextSensitiveHelp(0, d.Find<TSpeedButton>("OK")->Parent()->Handle()), -1);
}

class CamerasDialog : public Dialogs {
protected:
  void SetUp() override {
    Dialogs::SetUp();
    // Fixes the number format, since the tests compare edits as text: 65 shows as "65.0", and
    // fractions are cut to six decimals.
    core->set.look.dropZerosDisplay = 0;
    core->set.view.roamingDecimals = 6;
  }
};

TEST_F(CamerasDialog, OpeningOnTheMainCameraAloneAddsARoamingCamera) {
  TCamerasDialog d(nullptr);
  d.Show();
  EXPECT_EQ(core->currentModel->roamingCameras.GetCount(), 2);
  EXPECT_EQ(d.Find<TEdit>("Total_Cameras")->Text().str(), "2");
  EXPECT_EQ(d.Find<TListBox>("Design_CameraID_List")->Items()->Count(), 2);
  // The camera just added, at index 1, is the one being edited, while the main camera at index 0
  // stays active.
  EXPECT_EQ(d.designCameraIndex, 1);
  EXPECT_EQ(d.activeCameraIndex, 0);
  EXPECT_EQ(d.Find<TEdit>("FOV")->Text().str(), "65.0");  // a roaming camera's field of view
  Simulate::Click(d.Find<TButton>("Add_Camera"));
  EXPECT_EQ(d.Find<TEdit>("Total_Cameras")->Text().str(), "3");
  // Points at the last of three cameras. Freeing the roaming ones leaves only index 0, so the
  // dialog has to bring this index back or it would point past the end of the list.
  d.designCameraIndex = 2;
  Simulate::Click(d.Find<TButton>("Free_Roaming_Cameras"));
  EXPECT_EQ(d.Find<TEdit>("Total_Cameras")->Text().str(), "1");
  EXPECT_EQ(d.designCameraIndex, 0);
}

TEST_F(CamerasDialog, EditsTakeTheNumberTypedOrNameIt) {
  TCamerasDialog d(nullptr);
  d.Show();
  // "-2" became 2 and text the default step, without a word: now named,
  // the step kept.
  const struct {
    const char* edit;
    const char* text;
    double* setting;
    // The value expected after Return. Each setting is preset to 9, so 9 here also means
    // "refused", and the checks below then expect one message and the typed text kept.
    double stored;
  } steps[] = {{"Move_AheadBack_Step", "-2", &core->set.view.moveAheadBackStep, 9},
               {"Move_RightLeft_Step", "x", &core->set.view.moveRightLeftStep, 9},
               {"Move_Turn_Step", "", &core->set.view.moveTurnStep, 9},
               {"Move_Look_UpDown_Step", "0,25", &core->set.view.moveLookUpDownStep, 0.25}};
  // A negative step, a word and an empty edit are refused; "0,25" is taken as 0.25, so a comma
  // serves as the decimal sign.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.edit);
    *s.setting = 9;
    ui.messages.clear();
    Type(d.Find<TEdit>(s.edit), s.text);
    EXPECT_DOUBLE_EQ(*s.setting, s.stored);
    EXPECT_EQ(ui.messages.size(), s.stored == 9 ? 1u : 0u);
    if (s.stored == 9) {
      EXPECT_EQ(d.Find<TEdit>(s.edit)->Text().str(), s.text);
    }
  }
  // Field of view: "-45" became 45 and text 30; now named and kept, as is
  // one the view cannot show.
  auto* camera = static_cast<tag_VIEW_CAMERA*>(core->currentModel->roamingCameras.GetItem(1));
  // Return writes the value through to the camera at once. The 45 is then what every refused entry
  // below has to leave in place.
  Type(d.Find<TEdit>("FOV"), "45");
  EXPECT_DOUBLE_EQ(camera->fieldOfView, 45);
  // Both 0 and 180 are refused: a perspective view needs an angle strictly between them.
  for (const char* bad : {"-45", "wide", "180", "0"}) {
    ui.messages.clear();
    Type(d.Find<TEdit>("FOV"), bad);
    EXPECT_DOUBLE_EQ(d.designFov, 45) << bad;
    EXPECT_EQ(ui.messages.size(), 1u) << bad;
  }
  // Ranges: a From that was no number became -180.
  const double from = d.constrainRange[0][0];
  Type(d.Find<TEdit>("Constrain_From_X"), "?");
  EXPECT_DOUBLE_EQ(d.constrainRange[0][0], from);
  // A range limit may be negative, unlike a step or a field of view.
  Type(d.Find<TEdit>("Constrain_From_X"), "-90");
  EXPECT_DOUBLE_EQ(d.constrainRange[0][0], -90);
  // A value typed and left without Return reached the camera only by Set All.
  Type(d.Find<TEdit>("FOV"), "50", false);
  // The 50 was typed without Return, so OK itself has to take over the pending text.
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_DOUBLE_EQ(camera->fieldOfView, 50);
  // Numbers show with six decimals at most.
  core->set.view.moveAheadBackStep = 1.2345678;
  // The setting was changed behind the dialog's back, so the edit must be refreshed. 1.2345678 is
  // rounded, not cut, to 1.234568.
  d.Display_Step(0);
  EXPECT_EQ(d.Find<TEdit>("Move_AheadBack_Step")->Text().str(), "1.234568");
}

TEST_F(CamerasDialog, ZoomLockAndStepsButNotWhileAsking) {
  TCamerasDialog d(nullptr);
  d.Show();
  Simulate::Click(d.Find<TRadioButton>("Zoom_Lock_In"));
  EXPECT_EQ(core->set.view.roamingZoomLock, 1);
  HelpMode();
  Simulate::Click(d.Find<TRadioButton>("Zoom_Lock_Out"));
  // Still the 1 from the click made before help mode; Zoom_Lock_Out only showed its topic.
  EXPECT_EQ(core->set.view.roamingZoomLock, 1);
  EXPECT_TRUE(Shown(1796));
  const struct {
    const char* control;
    int topic;
  } clicks[] = {{"Move_Ahead_Back", 1800}, {"Look_Up_Down", 1804}, {"OK", 731}, {"Add_Camera", 1781}};
  for (const auto& c : clicks) {
    Simulate::Click(d.Find<TControl>(c.control));
    EXPECT_TRUE(Shown(c.topic)) << c.control;
  }
  EXPECT_EQ(core->Ui().scrollButtonId, 0);
  EXPECT_EQ(core->currentModel->roamingCameras.GetCount(), 2);  // Add Camera only answered
  // OK was clicked in help mode too, and must not ask for the dialog to be closed.
  EXPECT_EQ(core->Render().camerasDlgCloseRequest, 0);
  EXPECT_EQ(d.ContextSensitiveHelp(0, d.Find<TEdit>("Roaming_Up_Z")->Handle()), 1792);
}

TEST_F(CamerasDialog, OkStoresThePlacementAndAsksToBeClosed) {
  TCamerasDialog d(nullptr);
  d.Show();
  // Moved after it was shown, so the stored numbers must be read from the form when OK is clicked.
  d.SetBounds(40, 50, 300, 400);
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_EQ(core->set.win.camerasDlgLeft, 40);
  EXPECT_EQ(core->set.win.camerasDlgTop, 50);
  EXPECT_EQ(core->set.win.camerasDlgWidth, 300);
  EXPECT_FALSE(d.Visible());
  // OK hides the form and raises this flag; the dialog object itself still exists, and closing it
  // is left to whoever reads the request.
  EXPECT_EQ(core->Render().camerasDlgCloseRequest, 1);
}

}  // namespace
