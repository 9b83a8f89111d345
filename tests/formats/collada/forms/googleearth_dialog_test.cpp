// "Output For Google Earth": the placement record shown as degrees, minutes
// and seconds, read back on OK, untouched on Cancel; help and customise
// modes; and one run on a real display.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/collada/forms/googleearth_dialog.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/view.h"
#include "support/dialog_test.h"
#include "ui/form_registry.h"
#include "ui/look_settings.h"

namespace {

// Drives the Google Earth output form through its named controls and checks what reaches the
// current model's placement record. A test seeds the record first, builds the form, which fills
// its boxes from it, then types and clicks, and compares record, boxes and messages. Typed text
// stays in the boxes until OK accepts them all; the copy button moves values between boxes only.
// The last fixture replaces the faked form creation with the registered forms and runs the modal
// call on a display.
class GoogleEarthDialog : public DialogTest {
protected:
  tag_GOOGLE_EARTH_DATA& Ge() { return core->currentModel->googleEarth; }
  static std::string Text(TGoogleEarthOutDialog& d, const char* edit) {
    return d.Find<TEdit>(edit)->Text().c_str();
  }
  // Typed as the user does: the box marked changed.
  static void Type(TGoogleEarthOutDialog& d, const char* edit, const char* text) {
    d.Find<TEdit>(edit)->SetText(text);
    // Set after the text, because assigning Text in the VCL clears Modified.
    d.Find<TEdit>(edit)->SetModified(true);
  }
  static void Click(TGoogleEarthOutDialog& d, const char* button) { Simulate::Click(d.Find<TSpeedButton>(button)); }
};

TEST_F(GoogleEarthDialog, ShowsTheRecordAndOkWithoutChangesStoresItAgain) {
  // 0.0014 * 3600 is 5.04 seconds, with 0 degrees and 0 minutes. A 0 cannot carry the minus, so
  // the sign button's "S" alone holds it.
  Ge().ModelLatitude = -0.0014;
  Ge().ModelLongitude = 8.25;
  Ge().LookAtLatitude = 10.1;
  Ge().LookAtLongitude = -122.5;
  Ge().ModelScaleY = 2.5;
  Ge().ModelAltitudeMode = 3;
  Ge().UseImagesFolder = 0;
  TGoogleEarthOutDialog d(nullptr);
  d.Show();
  EXPECT_EQ(std::string(d.Caption().c_str()), "Output For Google Earth");
  EXPECT_EQ(Text(d, "ModelLatitudeDegrees"), "0");
  EXPECT_EQ(Text(d, "ModelLatitudeMinutes"), "0");
  EXPECT_EQ(Text(d, "ModelLatitudeSeconds"), "5.04");
  EXPECT_EQ(std::string(d.Find<TSpeedButton>("ModelLatitudeSign")->Caption().c_str()), "S");
  EXPECT_EQ(Text(d, "ModelLongitudeDegrees"), "8");
  EXPECT_EQ(Text(d, "ModelLongitudeMinutes"), "15");
  EXPECT_EQ(std::string(d.Find<TSpeedButton>("ModelLongitudeSign")->Caption().c_str()), "E");
  // 10.1 degrees: 10, 5 and seconds a hair under 60, shown as 60.
  EXPECT_EQ(Text(d, "LookAtLatitudeDegrees"), "10");
  EXPECT_EQ(Text(d, "LookAtLatitudeMinutes"), "5");
  EXPECT_EQ(Text(d, "LookAtLatitudeSeconds"), "60.0");
  EXPECT_EQ(std::string(d.Find<TSpeedButton>("LookAtLongitudeSign")->Caption().c_str()), "W");
  EXPECT_EQ(Text(d, "ModelScaleY"), "2.5");
  EXPECT_EQ(Text(d, "PlacemarkName"), "Model");
  EXPECT_EQ(Text(d, "ModelsFolderName"), "Models");
  TComboBox* modes = d.Find<TComboBox>("ModelAltitudeMode");
  ASSERT_EQ(modes->Items()->Count(), 5);
  EXPECT_EQ(std::string((*modes->Items())[4].c_str()), "clampToSeaFloor");
  // The record's mode number is the item's index, so the order of the list is bound to the stored
  // values.
  EXPECT_EQ(modes->ItemIndex(), 3);
  EXPECT_EQ(d.Find<TComboBox>("LookAtAltitudeMode")->ItemIndex(), 1);
  EXPECT_TRUE(d.Find<TCheckBox>("UseModelsFolder")->Checked());
  EXPECT_FALSE(d.Find<TCheckBox>("UseImagesFolder")->Checked());

  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  // The value comes back through seconds / 3600. EXPECT_DOUBLE_EQ allows 4 units in the last
  // place, under 1e-18 at this size, so a fixed tolerance is used.
  EXPECT_NEAR(Ge().ModelLatitude, -0.0014, 1e-12);
  EXPECT_DOUBLE_EQ(Ge().ModelLongitude, 8.25);
  // The seconds shown as 60.0 must not make OK refuse an unedited form: 10 + 5/60 + 60/3600 is
  // 10.1 again.
  EXPECT_DOUBLE_EQ(Ge().LookAtLatitude, 10.1);
  EXPECT_DOUBLE_EQ(Ge().LookAtLongitude, -122.5);
  EXPECT_DOUBLE_EQ(Ge().ModelScaleY, 2.5);
  EXPECT_EQ(Ge().ModelAltitudeMode, 3);
  EXPECT_EQ(Ge().UseImagesFolder, 0);
}

// A minus, 75 minutes, "12.5" degrees, text and 0 scales became other
// numbers without a word: now OK names the box and stores nothing.
TEST_F(GoogleEarthDialog, OkNamesANumberOutOfItsRangeAndStoresNothing) {
  // One bad box per row: its control, the text typed and the words the message must use for it. A
  // minus is refused in degrees and seconds because the sign buttons hold the direction. An empty
  // scale is refused like text, not read as 0.
  const struct {
    const char *edit, *typed, *named;
  } cases[] = {
      {"ModelLatitudeDegrees", "-45", "the model latitude degrees"},
      {"ModelLatitudeDegrees", "91", "the model latitude degrees"},
      {"ModelLatitudeMinutes", "75", "the model latitude minutes"},
      {"ModelLatitudeSeconds", "-36", "the model latitude seconds"},
      {"ModelLongitudeDegrees", "12.5", "the model longitude degrees"},
      {"LookAtTilt", "abc", "the look-at tilt"},
      {"LookAtRange", "-1", "the look-at range"},
      {"ModelScaleX", "", "the model scale X"},
      {"ModelScaleY", "0", "the model scale Y"},
      {"ModelScaleZ", "x", "the model scale Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " \"" + c.typed + "\"");
    // A value other than the typed ones, so that a partial store would show.
    Ge().ModelLatitude = 5;
    // The message list outlives each form; without clearing it, the count of 1 below would fail
    // from the second row on.
    ui.messages.clear();
    TGoogleEarthOutDialog d(nullptr);
    d.Show();
    Type(d, c.edit, c.typed);
    // A valid edit in another box: one bad number must hold back the good values too, so the
    // record keeps "Model".
    Type(d, "PlacemarkName", "changed");
    Click(d, "OK");
    EXPECT_NE(d.ModalResult(), mrOk);
    // ASSERT, since the next line indexes the first message.
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the beginning of the message.
    EXPECT_EQ(ui.messages[0].text.rfind(std::string("The value for ") + c.named, 0), 0u) << ui.messages[0].text;
    // The refused text stays in its box for the user to correct.
    EXPECT_EQ(Text(d, c.edit), c.typed);
    EXPECT_EQ(Ge().ModelLatitude, 5);
    EXPECT_STREQ(Ge().PlacemarkName.c_str(), "Model");
  }
}

TEST_F(GoogleEarthDialog, OkReadsWhatWasTyped) {
  TGoogleEarthOutDialog d(nullptr);
  d.Show();
  Type(d, "ModelLatitudeDegrees", "45");
  Type(d, "ModelLatitudeMinutes", "15");
  Type(d, "ModelLatitudeSeconds", "36");
  Type(d, "ModelLongitudeDegrees", "0");
  Type(d, "ModelLongitudeMinutes", "30");
  // A negative tilt is valid, unlike a negative range.
  Type(d, "LookAtTilt", "-10");
  Type(d, "LookAtRange", "1500.5");
  // A decimal comma is read as a point, giving 2.5.
  Type(d, "ModelScaleY", "2,5");
  // Names may be emptied; only the number boxes insist on content.
  Type(d, "FolderName", "");
  Type(d, "FolderDescription", "Caf\xC3\xA9");
  // Longer than the record's folder name can hold: 300 characters are cut to 255.
  Type(d, "ModelsFolderName", std::string(300, 'm').c_str());
  // Turns E into W, so 0 degrees 30 minutes is stored as -0.5.
  Click(d, "ModelLongitudeSign");
  Simulate::Click(d.Find<TCheckBox>("UseModelsFolder"));
  Simulate::SelectItem(d.Find<TComboBox>("LookAtAltitudeMode"), 2);
  Click(d, "OK");
  ASSERT_EQ(d.ModalResult(), mrOk);
  // 45 + 15/60 + 36/3600 = 45.26.
  EXPECT_NEAR(Ge().ModelLatitude, 45.26, 1e-12);
  EXPECT_DOUBLE_EQ(Ge().ModelLongitude, -0.5);
  EXPECT_EQ(Ge().LookAtTilt, -10);
  EXPECT_DOUBLE_EQ(Ge().LookAtRange, 1500.5);
  EXPECT_EQ(Ge().ModelScaleX, 1.0);
  EXPECT_EQ(Ge().ModelScaleY, 2.5);
  EXPECT_STREQ(Ge().FolderName.c_str(), "");
  EXPECT_STREQ(Ge().FolderDescription.c_str(), "Caf\xC3\xA9");
  EXPECT_EQ(std::string(Ge().ModelsFolderName), std::string(255, 'm'));
  EXPECT_EQ(Ge().UseModelsFolder, 0);
  EXPECT_EQ(Ge().LookAtAltitudeMode, 2);
}

TEST_F(GoogleEarthDialog, CancelKeepsTheRecordAndCopyTakesTheTypedModelPlace) {
  Ge().LookAtLatitude = 1;
  TGoogleEarthOutDialog d(nullptr);
  d.Show();
  Type(d, "ModelLatitudeDegrees", "12.5");
  Type(d, "ModelLatitudeMinutes", "7");
  Type(d, "ModelLongitudeDegrees", "3");
  Click(d, "ModelLongitudeSign");
  Click(d, "CopyLatitudeLongitude");
  ASSERT_EQ(ui.messages.size(), 1u);  // "12.5" is no whole number of degrees
  // The refused copy left the look-at boxes as they were.
  EXPECT_EQ(Text(d, "LookAtLatitudeDegrees"), "1");
  Type(d, "ModelLatitudeDegrees", "12");
  Click(d, "CopyLatitudeLongitude");
  EXPECT_EQ(Text(d, "LookAtLatitudeDegrees"), "12");
  EXPECT_EQ(Text(d, "LookAtLatitudeMinutes"), "7");
  EXPECT_EQ(Text(d, "LookAtLongitudeDegrees"), "3");
  // The direction is copied along with the numbers.
  EXPECT_EQ(std::string(d.Find<TSpeedButton>("LookAtLongitudeSign")->Caption().c_str()), "W");
  Type(d, "PlacemarkName", "changed");
  Click(d, "Cancel");
  EXPECT_EQ(d.ModalResult(), mrCancel);
  // Copying had put 12 into the look-at box, yet the record still holds 1.
  EXPECT_EQ(Ge().LookAtLatitude, 1);
  EXPECT_EQ(Ge().ModelLongitude, 0);
  EXPECT_STREQ(Ge().PlacemarkName.c_str(), "Model");
}

TEST_F(GoogleEarthDialog, DropZerosDecidesHowNumbersShow) {
  // Half a second of arc, so the seconds box has a leading zero to drop.
  Ge().ModelLatitude = 0.5 / 3600;
  for (auto [drop, shown] : {std::pair{1, ".5"}, std::pair{0, "0.5"}}) {
    core->set.look.dropZerosDisplay = drop;
    TGoogleEarthOutDialog d(nullptr);
    // Read without Show: the constructor has already filled the boxes, so the setting must be made
    // before it runs. A plain "0" keeps its zero either way.
    EXPECT_EQ(Text(d, "ModelLatitudeSeconds"), shown) << drop;
    EXPECT_EQ(Text(d, "LookAtRange"), "0") << drop;
  }
}

TEST_F(GoogleEarthDialog, HelpAndCustomiseModesOnlyAnswer) {
  TGoogleEarthOutDialog d(nullptr);
  d.Show();
  HelpMode(true);
  // In help mode the click must not change the choice, although a check box flips itself when
  // clicked.
  Simulate::Click(d.Find<TCheckBox>("UseModelsFolder"));
  EXPECT_EQ(d.ContextSensitiveHelp(513, d.Find<TWinControl>("ModelHeading")->Handle()), 1675);
  EXPECT_FALSE(Shown(1675));  // only on the release
  EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("ModelHeading")->Handle()), 1675);
  EXPECT_TRUE(Shown(1675));
  EXPECT_TRUE(d.Find<TCheckBox>("UseModelsFolder")->Checked());  // put back from the record
  EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("ImagesFolderName")->Handle()), 1665);
  // The form's own surface has no help topic, which is answered with -1.
  EXPECT_EQ(d.ContextSensitiveHelp(514, d.Handle()), -1);
  Click(d, "OK");
  EXPECT_TRUE(Shown(731));
  // The click on OK was spent on showing help, so the form stays open.
  EXPECT_EQ(d.ModalResult(), mrNone);
  Click(d, "ModelLatitudeSign");
  EXPECT_TRUE(Shown(1676));
  EXPECT_EQ(std::string(d.Find<TSpeedButton>("ModelLatitudeSign")->Caption().c_str()), "N");
  HelpMode(false);

  core->customiseMode = 1;
  Type(d, "ModelLatitudeDegrees", "20");
  // In customise mode these clicks neither close the form nor turn the sign.
  for (const char* b : {"OK", "Cancel", "LookAtLatitudeSign"}) Click(d, b);
  EXPECT_EQ(d.ModalResult(), mrNone);
  EXPECT_EQ(std::string(d.Find<TSpeedButton>("LookAtLatitudeSign")->Caption().c_str()), "N");
  Click(d, "CopyLatitudeLongitude");  // still copies
  EXPECT_EQ(Text(d, "LookAtLatitudeDegrees"), "20");
  core->customiseMode = 0;
}

TEST_F(GoogleEarthDialog, RunnerMakesTheRegisteredForm) {
  Register_GoogleEarthOut_Form();
  IVexaForm* form = MakeRegisteredForm("GoogleEarthOutDlg", 0);
  ASSERT_NE(dynamic_cast<TGoogleEarthOutDialog*>(form), nullptr);
  // The caller owns the form. Deleting it as its own type does not depend on a virtual destructor
  // in IVexaForm.
  delete dynamic_cast<TGoogleEarthOutDialog*>(form);
}

// The runner on a real display: the form is shown, typed into and closed by
// a click on OK.
struct RealForms : FakeUi {
  IVexaForm* CreateForm(const char* name, int arg) override { return MakeRegisteredForm(name, arg); }
};
class GoogleEarthDialogOnDisplay : public DialogTestOf<RealForms> {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so neither the base set-up nor the test body runs without a
    // display.
    if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened (DISPLAY unset or unreachable)";
    DialogTestOf<RealForms>::SetUp();
    Register_GoogleEarthOut_Form();
  }
};

TEST_F(GoogleEarthDialogOnDisplay, RunnerShowsTheFormAndOkStores) {
  bool shown = false;
  // Must be set before the modal call below, which runs it. Capturing by reference is sound
  // because that call ends within this scope.
  Application->SetModalScript("TGoogleEarthOutDialog", [&](TForm& f) {
    // Events are pumped until the window appears, for about a second at most (200 * 5 ms), so a
    // display that never shows it cannot hang the test.
    for (int i = 0; i < 200 && !vclview::WindowShown(&f); ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    shown = vclview::WindowShown(&f);
    f.Find<TEdit>("ModelLatitudeDegrees")->SetText("47");
    f.Find<TEdit>("ModelLatitudeMinutes")->SetText("30");
    vclview::SendDisplayClick(f.Find<TSpeedButton>("OK"));
    // The click travels through the display and takes effect only when its events are processed,
    // hence a second bounded wait, about 2.5 seconds.
    for (int i = 0; i < 500 && f.ModalResult() == mrNone; ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
  });
  // The 1 reports the OK; the script itself returned 0.
  EXPECT_EQ(core->Dialogs().Do_GoogleEarthOutDlg(), 1);
  EXPECT_TRUE(shown);
  EXPECT_DOUBLE_EQ(core->currentModel->googleEarth.ModelLatitude, 47.5);
}

}  // namespace
