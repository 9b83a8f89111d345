// "Relocate Textures To New Folder" without a display: the folder comes from
// the folder browser, the rules land in the core, Cancel forgets the folder
// and help clicks only answer.
#include <algorithm>
#include <string>

#include "model/mystring.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/simulate.h"
#include "support/core_test.h"
#include "textures/forms/relocate_dialog.h"
#include "textures/texture_settings.h"
#include "ui/form_registry.h"

namespace {

class RelocateDialog : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    Application->ResetForTests();
    SetDialogServices(&script);
  }
  void TearDown() override {
    SetDialogServices(nullptr);
    core->helpMode = 0;
    Application->ContextHelpMode = false;
    Application->ResetForTests();
    CoreTest::TearDown();
  }
  std::string Label(TRelocateTexturesDialog& d) { return d.Find<TLabel>("PathLabel")->Caption().str(); }
  TScriptedDialogs script;
};

TEST_F(RelocateDialog, ChoosesFolderRuleAndFormat) {
  my_strcpy(core->inputFolder, sizeof core->inputFolder, "/data/models/");
  core->set.tex.textureOverwrite = 1;
  // The setting holds a format code, not a list position, so the dialog has to find the code's
  // place, 2, to select it in the combo.
  core->set.tex.textureCopyFormat = core->textureFormatCodes[2];
  TRelocateTexturesDialog d(nullptr);
  d.Show();
  EXPECT_EQ(Label(d), "/data/models");  // no destination yet: the model's folder
  EXPECT_TRUE(d.Find<TRadioButton>("Overwrite1")->Checked());
  EXPECT_EQ(d.Find<TComboBox>("FormatCombo")->ItemIndex(), 2);

  const std::string tooLong = "/" + std::string(300, 'a');
  // The answers are used in order, one for each FoldersList click: a path of 301 characters, a
  // good folder, then a cancel.
  script.ExpectFolder(tooLong).ExpectFolder("/tmp/out/").ExpectCancel(TScriptedDialogs::kFolder);
  Simulate::Click(d.Find<TSpeedButton>("FoldersList"));
  EXPECT_EQ(Label(d), "/data/models");  // refused, with a message
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Relocate Textures");
  Simulate::Click(d.Find<TSpeedButton>("FoldersList"));
  EXPECT_EQ(Label(d), "/tmp/out");
  Simulate::Click(d.Find<TSpeedButton>("FoldersList"));  // cancelled: kept
  EXPECT_EQ(Label(d), "/tmp/out");

  Simulate::Click(d.Find<TRadioButton>("Overwrite2"));
  EXPECT_EQ(core->set.tex.textureOverwrite, 2);
  Simulate::SelectItem(d.Find<TComboBox>("FormatCombo"), 3);
  EXPECT_EQ(core->set.tex.textureCopyFormat, core->textureFormatCodes[3]);
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_EQ(d.ModalResult(), mrOk);
  // The label drops the trailing slash, but the stored folder keeps it.
  EXPECT_STREQ(core->relocateFolder, "/tmp/out/");
  EXPECT_TRUE(script.Failures().empty());

  // The next opening starts on the last destination; Cancel forgets it.
  TRelocateTexturesDialog again(nullptr);
  again.Show();
  EXPECT_EQ(Label(again), "/tmp/out");
  // Cancel clears even the folder that the earlier OK had stored.
  Simulate::Click(again.Find<TSpeedButton>("Cancel"));
  EXPECT_EQ(again.ModalResult(), mrCancel);
  EXPECT_STREQ(core->relocateFolder, "");
}

TEST_F(RelocateDialog, HelpModeClicksOnlyAnswer) {
  // Starts at 0 so that an Overwrite2 click getting through would show as 2.
  core->set.tex.textureOverwrite = 0;
  const int format = core->set.tex.textureCopyFormat;
  TRelocateTexturesDialog d(nullptr);
  d.Show();
  // Help mode is held in two places, the core and the application, and both are set. This comes
  // after Show, so the dialog opens normally.
  core->helpMode = 1;
  Application->ContextHelpMode = true;
  // Pairs each control with the help topic its click must ask for.
  const std::pair<const char*, int> clicks[] = {
      {"FoldersList", 1337}, {"Overwrite2", 1338}, {"FormatCombo", 1339}, {"OK", 731}, {"Cancel", 680}};
  for (auto [name, topic] : clicks) {
    Simulate::Click(d.Find<TControl>(name));
    const std::string e = "MainForm_DoContextSensitiveHelp " + std::to_string(topic);
    // The trace keeps growing over the loop, so it is searched as a whole. The topics all differ,
    // so an earlier click's entry cannot satisfy a later check.
    EXPECT_NE(std::find(ui.trace.begin(), ui.trace.end(), e), ui.trace.end()) << name;
  }
  // No box seen means the FoldersList click never reached the folder browser.
  EXPECT_TRUE(script.SeenBoxes().empty());
  EXPECT_EQ(core->set.tex.textureOverwrite, 0);
  EXPECT_TRUE(d.Find<TRadioButton>("Overwrite0")->Checked());
  EXPECT_EQ(core->set.tex.textureCopyFormat, format);
  // OK and Cancel were both clicked too, yet the dialog must still be open.
  EXPECT_EQ(d.ModalResult(), mrNone);
}

TEST_F(RelocateDialog, RegisteredForm) {
  Register_RelocateTextures_Form();
  // The form is made by its registered name, and the caller owns it, hence the delete.
  IVexaForm* form = MakeRegisteredForm("RelocateTexturesDlg", 0);
  EXPECT_NE(form, nullptr);
  delete form;
}

}  // namespace
