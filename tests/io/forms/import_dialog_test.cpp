// "Open With Options" without a display: one-shot options, the extrusion
// boxes, the number edits, the type list, fonts, context help and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "io/forms/import_dialog.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"
#include "ui/form_registry.h"
#include "ui/look_settings.h"

namespace {
class ImportDialogTest : public DialogTest {
 protected:
  // The page goes first, while the services and the core it uses still exist. The services are
  // then detached because some tests install a TScriptedDialogs that lives on their own stack and
  // is gone by now; the pointer must not reach the next test.
  void TearDown() override {
    dlg.reset();
    SetDialogServices(nullptr);
    DialogTest::TearDown();
  }
  // Builds a new page and shows it, destroying the one from an earlier call, so a reference or
  // control pointer taken before that is dead. The fixture keeps ownership.
  TImportDialog& Open() {
    dlg = std::make_unique<TImportDialog>(nullptr);
    dlg->Show();
    return *dlg;
  }
  // The default type lets check boxes be fetched by name alone; other controls need theirs spelled
  // out.
  template <class T = TCheckBox>
  T* Get(const char* name) {
    T* c = dlg->Find<T>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // A click toggles, so it is sent only when the box is not yet in the wanted state. Going through
  // the click, unlike SetChecked, also runs the page's handler, which is what stores the setting.
  void Tick(const char* box, bool on) {
    if (Get(box)->Checked() != on) Simulate::Click(Get(box));
  }
  // Turns a type number into its place in the combo box, or -1 when the type is not listed. The
  // answer holds only until the list is rebuilt, as the import list changes which types are in it.
  int Position_Of(int type) {
    for (int i = 0; i < core->Io().inLabelCount; ++i)
      if (core->Io().inComboTypes[i] == type) return i;
    return -1;
  }
  std::unique_ptr<TImportDialog> dlg;
};

TEST_F(ImportDialogTest, ShowingClearsTheOneShotOptionsOnly) {
  tag_OBJECT_DATA* m = core->currentModel;
  Open();
  // Set after the first showing, so that it is the Hide and Show below that must clear them.
  m->dxfExtrude = m->dxfClosePolyline = m->dxfNoCheckPLine = m->dxfJoinOpenPLine = 1;
  core->set.io.alignOnRead = core->set.io.dxfChangePen = 1;
  core->set.dxf.dxfDivide = 0;
  core->set.dxf.dxfTextMode = 7;  // out of range: the last choice shows it
  core->set.out.jointNamesMode = 0;
  dlg->Hide();
  dlg->Show();
  // Summed so that one option left at 1 is enough to fail.
  EXPECT_EQ(m->dxfExtrude + m->dxfClosePolyline + m->dxfNoCheckPLine + m->dxfJoinOpenPLine + core->set.io.alignOnRead, 0);
  // The pen option outlives a showing, whereas opening through Cm_File_Open_As clears it too, as
  // the last test here checks.
  EXPECT_EQ(core->set.io.dxfChangePen, 1);
  EXPECT_EQ(core->set.dxf.dxfDivide, 0);
  EXPECT_FALSE(Get("Extrude")->Checked());
  EXPECT_FALSE(Get("Align")->Checked());
  EXPECT_TRUE(Get("ChangePen")->Checked());
  EXPECT_FALSE(Get("DxfDivide")->Checked());
  EXPECT_TRUE(Get<TRadioButton>("DxfTextThick")->Checked());
  EXPECT_TRUE(Get<TRadioButton>("NoReplaceJointNames")->Checked());
  EXPECT_FALSE(Get<TControl>("ClosePolyline")->Enabled());
  EXPECT_EQ(Get<TEdit>("DxfFontName")->Text().str(), core->dxfTextFontName.c_str());

  // The window's close request hides the page, which stays for the next
  // showing.
  dlg->Close();
  EXPECT_FALSE(dlg->Visible());
  dlg->Show();
  EXPECT_TRUE(dlg->Visible());
}

// The page can be left by the keyboard and its close box: Escape as
// Cancel, Return as Open (which reads the boxes first).
TEST_F(ImportDialogTest, EscapeReturnAndTheCloseBoxLeaveThePage) {
  Open();
  Simulate::PressKey(Get<TEdit>("IsfEdit"), VK_ESCAPE);
  EXPECT_FALSE(dlg->Visible());
  dlg->Show();
  Simulate::CloseBox(dlg.get());
  EXPECT_FALSE(dlg->Visible());
  dlg->Show();
  // A known start value, so the 2.5 checked below can only have come from the edit when Return was
  // pressed.
  core->inputScale = 1.0;
  Get<TEdit>("IsfEdit")->SetText("2.5");
  Simulate::PressKey(Get<TEdit>("IsfEdit"), VK_RETURN);  // the open box is cancelled
  EXPECT_FALSE(dlg->Visible());
  EXPECT_EQ(core->inputScale, 2.5);
}

TEST_F(ImportDialogTest, ExtrudeGuardsThePolylineOptions) {
  tag_OBJECT_DATA* m = core->currentModel;
  Open();
  Tick("Extrude", true);
  EXPECT_EQ(m->dxfExtrude, 1);
  // JoinDistance is an edit, not a box: it is enabled along with the other three but has no tick,
  // so the loops that tick and untick leave it out.
  for (const char* n : {"ClosePolyline", "NoCheckPLine", "JoinOpenPLine", "JoinDistance"})
    EXPECT_TRUE(Get<TControl>(n)->Enabled()) << n;
  for (const char* n : {"ClosePolyline", "NoCheckPLine", "JoinOpenPLine"}) Tick(n, true);
  EXPECT_EQ(m->dxfClosePolyline + m->dxfNoCheckPLine + m->dxfJoinOpenPLine, 3);

  // Dropping Extrude must clear the three dependent options in the model as well as their boxes; a
  // box merely greyed out would leave its option in force for the read.
  Tick("Extrude", false);
  EXPECT_EQ(m->dxfExtrude + m->dxfClosePolyline + m->dxfNoCheckPLine + m->dxfJoinOpenPLine, 0);
  for (const char* n : {"ClosePolyline", "NoCheckPLine", "JoinOpenPLine"}) {
    EXPECT_FALSE(Get(n)->Checked()) << n;
    EXPECT_FALSE(Get<TControl>(n)->Enabled()) << n;
  }
  // Extrude ticked again gives the boxes back but not their old ticks.
  Tick("Extrude", true);
  EXPECT_TRUE(Get<TControl>("ClosePolyline")->Enabled());
  EXPECT_FALSE(Get("ClosePolyline")->Checked());
}

// A scale factor typed "abc" opened the model unscaled (1.0) without a
// word: a read takes the numbers typed, and one that is none (or a factor
// of 0) is named, the page staying open and nothing read.
TEST_F(ImportDialogTest, NumberEditsTakeTheNumberTypedOrNameTheBox) {
  Open();
  // Rows run in order on one page, so a refused row expects the values in force before it. Both
  // numbers are checked before either is stored: "3" with "-1" leaves the scale at 1.0, and "0"
  // with "0.5" leaves the distance at 0.001. If both are bad the scale is named first. A negative
  // scale, a distance of 0 and a decimal comma are accepted.
  const struct {
    const char *scale, *distance;
    double wantScale, wantDistance;
    const char* said;
  } cases[] = {
      {"abc", "x", 1.0, 0.001, "the input scale factor (\"abc\") is not one number"},
      {"0", "0.5", 1.0, 0.001, "the input scale factor (\"0\") is out of range"},
      {"3", "-1", 1.0, 0.001, "the join distance (\"-1\") is out of range"},
      {"", "0", 1.0, 0.001, "the input scale factor is empty"},
      {"-2.5", "0", -2.5, 0.0, nullptr},
      {"2,5", "0,01", 2.5, 0.01, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    // An accepted row closes the page, so the next row needs it shown again.
    dlg->Show();
    Get<TEdit>("IsfEdit")->UserTextChanged(c.scale);
    Get<TEdit>("JoinDistance")->UserTextChanged(c.distance);
    ui.messages.clear();
    Simulate::Click(Get<TSpeedButton>("Read"));  // no file is chosen
    EXPECT_EQ(core->inputScale, c.wantScale);
    EXPECT_EQ(core->joinOpenPolylineDistance, c.wantDistance);
    // The page stays up exactly when a complaint is expected.
    EXPECT_EQ(dlg->Visible(), c.said != nullptr);
    if (c.said) {
      ASSERT_FALSE(ui.messages.empty());
      EXPECT_NE(ui.messages[0].text.find(c.said), std::string::npos) << ui.messages[0].text;
    }
  }
  // The accepted "2,5" is back in the edit in the display format, not as it was typed.
  EXPECT_EQ(Get<TEdit>("IsfEdit")->Text().str(), core->FormatShowFloat(core->set.look.dropZerosDisplay, 6, 2.5).c_str());
  dlg->Show();
  core->inputScale = 3;
  Simulate::Click(Get<TSpeedButton>("Reset"));
  EXPECT_EQ(core->inputScale, 1.0);
}

TEST_F(ImportDialogTest, TypeListFollowsTheImportListAndTheLastFileOfAKind) {
  // Chosen before the page is shown, since showing it selects the combo entry from this setting.
  core->set.io.inputType = kInStl;
  Open();
  TComboBox* combo = Get<TComboBox>("ImportCombo");
  EXPECT_EQ(combo->ItemIndex(), Position_Of(kInStl));

  // A kind read before puts its last file into the path; one never read does not.
  core->set.io.inputType = kInObj;
  // Brings importFileKind in line with the new inputType before it indexes inFolders below; with
  // the kind of the earlier type the path would be filed in the wrong slot.
  core->Set_importFlag();
  my_strcpy(core->Io().inFolders[core->importFileKind], 260, "/models/chair.obj");
  my_strcpy(core->inputPath, sizeof core->inputPath, "/models/kept.stl");
  Simulate::SelectItem(combo, Position_Of(kInXgl));
  EXPECT_EQ(core->set.io.inputType, kInXgl);
  EXPECT_STREQ(core->inputPath, "/models/kept.stl");
  Simulate::SelectItem(combo, Position_Of(kInObj));
  EXPECT_EQ(core->set.io.inputType, kInObj);
  EXPECT_STREQ(core->inputPath, "/models/chair.obj");

  // Help mode switched on and off keeps the picked type on show.
  Simulate::Click(Get<TSpeedButton>("ContextHelp"));
  HelpMode(true);
  Simulate::Click(Get<TSpeedButton>("ContextHelp"));
  HelpMode(false);
  EXPECT_EQ(combo->ItemIndex(), Position_Of(kInObj));

  // With the import list on and the current type hidden, the first listed type takes over.
  std::fill(std::begin(core->Io().inTypeShown), std::end(core->Io().inTypeShown), 0);
  core->Io().inTypeShown[kInStl] = core->Io().inTypeShown[kInXgl] = 1;
  // Emptied here so that the menu label event looked for below must come from this tick.
  ui.events.clear();
  Tick("FileTypeDisplay", true);
  EXPECT_EQ(core->set.io.useImportList, 1);
  EXPECT_EQ(combo->Items()->Count(), 2);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(core->set.io.inputType, core->Io().inComboTypes[0]);
  EXPECT_NE(std::find(ui.events.begin(), ui.events.end(), "MainForm_SetImportMenuLabels"), ui.events.end());
}

TEST_F(ImportDialogTest, ContextHelpAndCustomisingLeaveSettingsAlone) {
  Open();
  core->set.io.dxfAllLayersOn = 0;
  // Shown again so that the box takes up the 0 just stored; it starts unticked and the click in
  // help mode has something to disturb.
  dlg->Show();
  HelpMode(true);
  TCheckBox* box = Get("DxfAllLayersOn");
  Simulate::Click(box);
  EXPECT_EQ(core->set.io.dxfAllLayersOn, 0);
  EXPECT_EQ(dlg->ContextSensitiveHelp(514, box->Handle()), 1534);
  EXPECT_TRUE(Shown(1534));
  EXPECT_FALSE(box->Checked());
  // "Open" shows its command's topic and opens nothing.
  Simulate::Click(Get<TSpeedButton>("Read"));
  EXPECT_TRUE(Shown(207));
  EXPECT_TRUE(dlg->Visible());
  HelpMode(false);

  // Customising: boxes still work; Reset, Cancel and the font buttons do not.
  core->customiseMode = 1;
  Tick("DxfAllLayersOn", true);
  EXPECT_EQ(core->set.io.dxfAllLayersOn, 1);
  // Any value but 1.0 will do, as that is what a working Reset would put here.
  core->inputScale = 4;
  Simulate::Click(Get<TSpeedButton>("Reset"));
  Simulate::Click(Get<TSpeedButton>("Cancel"));
  // Has no answers scripted; its empty record of boxes proves that the font button never got as
  // far as asking.
  TScriptedDialogs none;
  SetDialogServices(&none);
  Simulate::Click(Get<TSpeedButton>("SelectDxfFont"));
  EXPECT_TRUE(none.SeenBoxes().empty());
  EXPECT_EQ(core->inputScale, 4);
  EXPECT_TRUE(dlg->Visible());
  // The same button works once the mode is off, so it was the mode that held it back.
  core->customiseMode = 0;
  Simulate::Click(Get<TSpeedButton>("Cancel"));
  EXPECT_FALSE(dlg->Visible());
}

TEST_F(ImportDialogTest, FontChoiceKeepsTheNameOnly) {
  Open();
  TScriptedDialogs script;
  // Answers are used up in order: the VRML button gets a font, the DXF button a cancel. The size
  // and style are part of the answer, yet just the name is expected to arrive.
  script.ExpectFont({"DejaVu Serif", 10, fsBold}).ExpectCancel(TScriptedDialogs::kFont);
  SetDialogServices(&script);
  Simulate::Click(Get<TSpeedButton>("SelectVrmlFontSans"));
  EXPECT_STREQ(core->vrmlSansFontName.c_str(), "DejaVu Serif");
  EXPECT_EQ(Get<TEdit>("VrmlFontNameSans")->Text().str(), "DejaVu Serif");
  ASSERT_EQ(script.SeenBoxes().size(), 1u);
  EXPECT_EQ(script.SeenBoxes()[0].minSize, 8);
  EXPECT_EQ(script.SeenBoxes()[0].maxSize, 10);
  // A copy, not the pointer, because the text behind c_str() could change with the click.
  const std::string dxf = core->dxfTextFontName.c_str();
  Simulate::Click(Get<TSpeedButton>("SelectDxfFont"));
  EXPECT_EQ(core->dxfTextFontName.c_str(), dxf);
  // Both answers used means the DXF box was really opened and cancelled, so the unchanged name is
  // no accident.
  EXPECT_TRUE(script.AllAnswered());
}

TEST_F(ImportDialogTest, OpenAsClearsTheOptionsAndTheFormIsRegistered) {
  tag_OBJECT_DATA* m = core->currentModel;
  m->dxfExtrude = m->dxfClosePolyline = m->dxfNoCheckPLine = m->dxfJoinOpenPLine = 1;
  // All three start at 1, so the checks below tell the two options that Open As clears from
  // dxfDivide, which it must leave.
  core->set.io.alignOnRead = core->set.io.dxfChangePen = core->set.dxf.dxfDivide = 1;
  core->Commands().Cm_File_Open_As(kInObj);
  EXPECT_EQ(core->set.io.inputType, kInObj);
  EXPECT_EQ(m->dxfExtrude + m->dxfClosePolyline + m->dxfNoCheckPLine + m->dxfJoinOpenPLine, 0);
  EXPECT_EQ(core->set.io.alignOnRead + core->set.io.dxfChangePen, 0);
  EXPECT_EQ(core->set.dxf.dxfDivide, 1);

  Register_Import_Form();
  // The registry builds the form by name and the caller owns it; the form must come back hidden,
  // to be shown later.
  std::unique_ptr<IVexaForm> form(MakeRegisteredForm("ImportDlg", 0));
  EXPECT_NE(dynamic_cast<TImportDialog*>(form.get()), nullptr);
  EXPECT_FALSE(form->GetVisible());
}
}  // namespace
