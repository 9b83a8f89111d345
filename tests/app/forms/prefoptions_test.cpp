// "Preferences: Options" without a display: OK corrects and stores every
// edit, the check boxes keep working copies that survive page changes and
// undo help-mode clicks, Cancel puts back only the dialog font.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>

#include "app/forms/prefoptions_dialog.h"
#include "app/forms/prefoptions_tables.h"
#include "app/settings.h"
#include "app/vexabase.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/vrml/vrml_settings.h"
#include "meshops/tool_settings.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/simulate.h"
#include "render/render_settings.h"
#include "support/core_test.h"
#include "ui/form_registry.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"

namespace {

using prefoptions::kChecks;

class PrefOptions : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    Application->ResetForTests();
  }
  void TearDown() override {
    // A test's scripted dialogs are a local of its body and are already destroyed when TearDown
    // runs, so the pointer to them is dropped before anything else happens. The mode flags go back
    // while core still exists, since the base class's TearDown comes last.
    SetDialogServices(nullptr);
    core->helpMode = 0;
    core->customiseMode = 0;
    Application->ContextHelpMode = false;
    Application->ResetForTests();
    CoreTest::TearDown();
  }
  bool Shown(int topic) {
    // The entry must match in full, and the whole trace since the start of the test is searched. A
    // topic shown by an earlier click therefore counts as well, so each topic proves something
    // only the first time it is expected.
    const std::string e = "MainForm_DoContextSensitiveHelp " + std::to_string(topic);
    return std::find(ui.trace.begin(), ui.trace.end(), e) != ui.trace.end();
  }
  void HelpMode(bool on) {
    // The core and the forms layer each hold a help-mode flag. They are set together so that both
    // the dialogs' handlers and the controls see the same mode.
    core->helpMode = on;
    Application->ContextHelpMode = on;
  }
  static bool Ticked(TPrefOptionsDialog& d, const char* name) { return d.Find<TCheckBox>(name)->Checked(); }
  // A click as the user makes it: the control's page is brought up first
  // (without the page-change handler), since hidden controls take no input.
  static void Click(TPrefOptionsDialog& d, const char* name) {
    // The climb starts at the control itself and goes on to the top of the parent chain. Kind is
    // checked before the cast, so only a real tab sheet is made the active page; a control outside
    // the tabs, such as OK, changes no page.
    TControl* c = d.Find<TControl>(name);
    for (TControl* p = c; p; p = p->Parent())
      if (p->Kind() == ckTabSheet) d.Find<TPageControl>("PageControl1")->SetActivePage(static_cast<TTabSheet*>(p));
    Simulate::Click(c);
  }
};

// A number out of its box's range or none was stored as another without a
// word ("abc" frames per second as 30, a merge distance of "2,5" as 0, -20
// decimals as 15): OK takes a number in range as typed and names any other.
TEST_F(PrefOptions, OkTakesEveryNumberInItsRangeAndNamesAnyOther) {
  // NaN marks a refusal because no ordinary number is free for it: 0 is a valid result for
  // TriQuadNormalAngle and VertOutPrecision. It has to be tested with isnan, since NaN compares
  // unequal even to itself.
  struct Case {
    const char* edit;
    const char* text;
    double stored;  // NaN: refused, the setting as it was
  };
  const double kRefused = std::nan("");
  // The rows sit on both sides of each limit. An edge angle of 100 is taken while 45 and 181 are
  // refused, yet HardAngle takes 500. "2.5" is refused for the whole-number frame rate, while
  // "2,5" is read as 2.5 for the merge distance. "1e400" is too large for a double, and
  // "-2147483648" is the lowest 32-bit integer.
  const Case cases[] = {
      {"FilmstripFPS", "abc", kRefused},  {"FilmstripFPS", "0", kRefused},         {"FilmstripFPS", "-5", kRefused},
      {"FilmstripFPS", "12", 12},         {"FilmstripFPS", "2.5", kRefused},       {"TriQuadNormalAngle", "-45", kRefused},
      {"TriQuadNormalAngle", "200", kRefused}, {"TriQuadNormalAngle", "", kRefused}, {"TriQuadNormalAngle", "0", 0},
      {"TriQuadEdgeAngle", "45", kRefused}, {"TriQuadEdgeAngle", "100", 100},     {"TriQuadEdgeAngle", "181", kRefused},
      {"HardAngle", "0.5", kRefused},     {"HardAngle", "500", 500},               {"SoftAngle", "", kRefused},
      {"VertOutPrecision", "0", 0},       {"VertOutPrecision", "-20", kRefused},   {"VertOutPrecision", "x", kRefused},
      {"NormOutPrecision", "1", kRefused}, {"UvOutPrecision", "9", 9},             {"AttrOutPrecision", "-2147483648", kRefused},
      {"VrmlLightsMergeDistance", "-3.5", kRefused}, {"VrmlLightsMergeDistance", "2,5", 2.5},
      {"VrmlLightsMergeDistance", "nan", kRefused},  {"VrmlLightsMergeDistance", "1e400", kRefused},
  };
  // Each edit is paired with a reader of the setting behind it. The lambdas capture nothing, so
  // they convert to plain function pointers, and the integer settings are widened to double so
  // that one table serves both kinds.
  const std::pair<const char*, double (*)(TVexaBase&)> read[] = {
      {"FilmstripFPS", [](TVexaBase& v) { return double(v.set.render.filmstripFPS); }},
      {"TriQuadNormalAngle", [](TVexaBase& v) { return v.triToQuadAngles[0]; }},
      {"TriQuadEdgeAngle", [](TVexaBase& v) { return v.triToQuadAngles[1]; }},
      {"HardAngle", [](TVexaBase& v) { return v.set.tools.hardAngle; }},
      {"SoftAngle", [](TVexaBase& v) { return v.set.tools.softAngle; }},
      {"VertOutPrecision", [](TVexaBase& v) { return double(v.set.out.vertOutPrecision); }},
      {"NormOutPrecision", [](TVexaBase& v) { return double(v.set.out.normOutPrecision); }},
      {"UvOutPrecision", [](TVexaBase& v) { return double(v.set.out.uvOutPrecision); }},
      {"AttrOutPrecision", [](TVexaBase& v) { return double(v.set.out.attrOutPrecision); }},
      {"VrmlLightsMergeDistance", [](TVexaBase& v) { return v.set.vrml.vrmlLightsMergeDistance; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " '" + c.text + "'");
    double (*get)(TVexaBase&) = nullptr;
    for (auto [name, g] : read)
      if (std::string(name) == c.edit) get = g;
    // An edit name missing from the reader table stops the test here instead of calling through a
    // null pointer.
    ASSERT_NE(get, nullptr);
    // The core is shared by all rows, so the old value is read afresh for each. After "12" has
    // been stored as the frame rate, the refused "2.5" must leave 12 behind. The dialog is new for
    // each row, so no rejected text carries over.
    const double before = get(*core);
    TPrefOptionsDialog d(nullptr);
    d.Show();
    d.Find<TEdit>(c.edit)->UserTextChanged(c.text);
    // Cleared just before the click, so that the count of one below belongs to OK alone.
    ui.messages.clear();
    Simulate::Click(d.Find<TSpeedButton>("OK"));
    if (std::isnan(c.stored)) {
      EXPECT_EQ(d.ModalResult(), mrNone);
      ASSERT_EQ(ui.messages.size(), 1u);
      // The message has to name the field as the user sees it, by the caption of its label. That
      // label is found by adding "Label" to the edit's name, as in FilmstripFPSLabel, so a renamed
      // edit needs its label renamed too.
      EXPECT_NE(ui.messages[0].text.find(d.Find<TLabel>((std::string(c.edit) + "Label").c_str())->Caption().str()),
                std::string::npos)
          << ui.messages[0].text;
      EXPECT_EQ(get(*core), before);
    } else {
      EXPECT_EQ(d.ModalResult(), mrOk);
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_DOUBLE_EQ(get(*core), c.stored);
    }
  }
}

TEST_F(PrefOptions, SetupShowsTheCoreAndOkStoresTheControls) {
  // These settings are written before the dialog is built, since the checks below expect it to
  // show them when it opens.
  core->set.dxf.dxfTextMode = 5;
  core->set.vrml.vrmlTextMode = 1;
  core->triToQuadAngles[0] = 7.5;
  core->set.look.dropZerosDisplay = 1;
  core->set.tools.remove_Duplicates_Msg = 1;
  TPrefOptionsDialog d(nullptr);
  d.Show();
  EXPECT_TRUE(d.Find<TRadioButton>("DxfTextThick")->Checked());
  EXPECT_TRUE(d.Find<TRadioButton>("VrmlTextFlat")->Checked());
  EXPECT_EQ(d.Find<TEdit>("TriQuadNormalAngle")->Text().str(), "7.5");
  EXPECT_EQ(d.Find<TEdit>("DxfFontName")->Text().str(), core->dxfTextFontName.c_str());
  // The setting column is a pointer to a member of set.all, so one loop can read every box's
  // setting. Any nonzero value counts as ticked.
  for (const auto& row : kChecks) EXPECT_EQ(Ticked(d, row.name), core->set.all.*row.setting != 0) << row.name;
  // Every box is read back: flip them all.
  for (const auto& row : kChecks)
    if (!row.font) Click(d, row.name);
  Click(d, "VrmlTextNo");
  d.Find<TEdit>("DxfFontName")->SetText("");
  d.Find<TEdit>("VrmlFontNameSans")->SetText("Deja Sans");
  // The snapshot is taken after the clicks and before OK. If a click wrote its setting at once,
  // the snapshot would already hold the new value and the opposite expected below would fail. The
  // array must have room for every row of kChecks.
  int before[200];
  for (size_t i = 0; i < kChecks.size(); ++i) before[i] = core->set.all.*kChecks[i].setting;
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  for (size_t i = 0; i < kChecks.size(); ++i)
    if (!kChecks[i].font) { EXPECT_EQ(core->set.all.*kChecks[i].setting, before[i] ? 0 : 1) << kChecks[i].name; }
  // No DXF radio button was clicked. The mode 5 set above shows as DxfTextThick, and OK stores
  // that button's own value, 2, so the 5 does not come back.
  EXPECT_EQ(core->set.dxf.dxfTextMode, 2);
  EXPECT_EQ(core->set.vrml.vrmlTextMode, 0);
  // The edit was emptied above, and OK stores this name in place of an empty one.
  EXPECT_STREQ(core->dxfTextFontName.c_str(), "Times New Roman");
  EXPECT_STREQ(core->vrmlSansFontName.c_str(), "Deja Sans");
}

TEST_F(PrefOptions, CopiesSurvivePageChangesAndCancelKeepsResets) {
  // The FontBold box works on the dialog font, so the test cannot go on without one.
  ASSERT_NE(core->dialogFont, nullptr);
  const int bold = core->set.look.accentBold;
  core->set.vrml.vrmlMiterJointExtrusion = 1;
  core->set.tools.remove_Duplicates_Msg = 1;
  core->set.look.dropZerosDisplay = 1;
  TPrefOptionsDialog d(nullptr);
  d.Show();
  TPageControl* pages = d.Find<TPageControl>("PageControl1");
  EXPECT_EQ(pages->ActivePageIndex(), prefoptions::kGeneralPage);
  for (const char* box : {"Remove_Duplicates_Msg", "FontBold", "VrmlMiterJointExtrusion"}) {
    const bool was = Ticked(d, box);
    Click(d, box);
    // Click brings the box's page up without running the page-change handler, so the handler is
    // run here. With two different tabs at least one is a real change, whichever page the box is
    // on.
    Simulate::SelectTab(pages, 6);
    Simulate::SelectTab(pages, 3);
    EXPECT_EQ(Ticked(d, box), !was) << box;
  }
  EXPECT_EQ(core->set.look.accentBold, bold ? 0 : 1);  // the font style applies at once
  // The setting is changed after the dialog has opened, so the 25 in the edit can only come from
  // the reset button. Cancel then leaves 25 in the core, not 90: a reset writes straight to the
  // setting.
  core->set.tools.hardAngle = 90;
  Click(d, "ResetHardAngle");
  EXPECT_EQ(d.Find<TEdit>("HardAngle")->Text().str(), "25");
  Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  EXPECT_EQ(d.ModalResult(), mrCancel);
  EXPECT_EQ(core->set.tools.hardAngle, 25.0);
  EXPECT_EQ(core->set.look.accentBold, bold);
  // Both boxes were unticked above, but only in their working copies, which Cancel drops.
  EXPECT_EQ(core->set.vrml.vrmlMiterJointExtrusion, 1);
  EXPECT_EQ(core->set.tools.remove_Duplicates_Msg, 1);
  // The next opening starts on "General" however the last one was left.
  TPrefOptionsDialog again(nullptr);
  again.Show();
  EXPECT_EQ(again.Find<TPageControl>("PageControl1")->ActivePageIndex(), prefoptions::kGeneralPage);
}

TEST_F(PrefOptions, FontChoosersTakeEffectAsTheyShould) {
  ASSERT_NE(core->dialogFont, nullptr);
  TScriptedDialogs script;
  // The answers are used up in the order of the three choosers below: the dialog font, the VRML
  // typewriter font, then the DXF font, which is cancelled.
  script.ExpectFont({"Deja Sans", 9}).ExpectFont({"Deja Mono", 10}).ExpectCancel(TScriptedDialogs::kFont);
  SetDialogServices(&script);
  TPrefOptionsDialog d(nullptr);
  d.Show();
  // Kept before the first choice and copied into a string, because the font's own name is about to
  // change.
  const std::string name = core->dialogFont->GetName().c_str();
  const int size = core->dialogFont->GetSize();
  // The dialog font changes at once and Cancel puts it back.
  Simulate::Click(d.Find<TSpeedButton>("SelectFont"));
  EXPECT_STREQ(core->dialogFont->GetName().c_str(), "Deja Sans");
  EXPECT_EQ(d.Find<TEdit>("FontSize")->Text().str(), "9");
  // A text font shows in its edit; the setting waits for OK.
  Click(d, "SelectVrmlFontTypewriter");
  EXPECT_EQ(d.Find<TEdit>("VrmlFontNameTypewriter")->Text().str(), "Deja Mono");
  EXPECT_STRNE(core->vrmlTypewriterFontName.c_str(), "Deja Mono");
  Click(d, "SelectDxfFont");  // cancelled: the edit keeps its text
  EXPECT_EQ(d.Find<TEdit>("DxfFontName")->Text().str(), core->dxfTextFontName.c_str());
  ASSERT_EQ(script.SeenBoxes().size(), 3u);
  // The first box seen is the dialog font's, which offers sizes 8 to 10 only.
  EXPECT_EQ(script.SeenBoxes()[0].minSize, 8);
  EXPECT_EQ(script.SeenBoxes()[0].maxSize, 10);
  Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  EXPECT_EQ(core->dialogFont->GetName().c_str(), name);
  EXPECT_EQ(core->dialogFont->GetSize(), size);
  EXPECT_TRUE(script.Failures().empty());
}

TEST_F(PrefOptions, HelpModeClicksChangeNothing) {
  TPrefOptionsDialog d(nullptr);
  d.Show();
  // Taken before help mode starts, so that the end of the test can show that every copy is back to
  // its opening value.
  const std::vector<int> copies = d.checkCopy;
  HelpMode(true);
  // Boxes with a topic answer it; the others toggle and are put back at the
  // next page change.
  for (const auto& row : kChecks) {
    const bool was = Ticked(d, row.name);
    Click(d, row.name);
    // A result of 0 or less means the box has no topic. Such a box is not checked here, since its
    // tick does change for a while.
    const int topic = HelpTopicOf(prefoptions::kHelp, prefoptions::kHelpCount, row.name);
    if (topic > 0) {
      EXPECT_TRUE(Shown(topic)) << row.name;
      EXPECT_EQ(Ticked(d, row.name), was) << row.name;
    }
  }
  for (const char* radio : {"DxfTextFlat", "VrmlTextThick"}) Click(d, radio);
  EXPECT_TRUE(Shown(1100));
  EXPECT_TRUE(Shown(1615));
  // The clicks above moved the tabs without the page-change handler. The refused change must
  // therefore end on General, the page the dialog opened on, and not on the page that the last
  // click brought up.
  Simulate::SelectTab(d.Find<TPageControl>("PageControl1"), 5);
  EXPECT_EQ(d.Find<TPageControl>("PageControl1")->ActivePageIndex(), prefoptions::kGeneralPage);
  const std::pair<const char*, int> buttons[] = {{"OK", 731},        {"Cancel", 680},       {"Help", 730},
                                                 {"SelectFont", 1092}, {"ColorPicker", 1075}, {"SelectDxfFont", 1099},
                                                 {"ResetTriQuadEdgeAngle", 1167}};
  // A known value, so that the help click on ResetTriQuadEdgeAngle in the list above can be seen
  // to have reset nothing.
  const double edge = core->triToQuadAngles[1] = 150;
  for (auto [name, topic] : buttons) {
    Click(d, name);
    EXPECT_TRUE(Shown(topic)) << name;
  }
  EXPECT_EQ(core->triToQuadAngles[1], edge);
  // A launch button runs its command, which answers its own topic.
  Click(d, "DrawPens");
  EXPECT_TRUE(Shown(224));
  Simulate::Click(d.Find<TSpeedButton>("ContextHelp"));  // leaves help mode
  EXPECT_EQ(d.checkCopy, copies);
  for (size_t i = 0; i < kChecks.size(); ++i) EXPECT_EQ(Ticked(d, kChecks[i].name), copies[i] != 0) << kChecks[i].name;
  EXPECT_EQ(d.ModalResult(), mrNone);
  // Only the help answers showed; the launched command opened no dialog.
  EXPECT_EQ(std::count(ui.shownModal.begin(), ui.shownModal.end(), "DrawPensDlg"), 0);
  // OK in toolbar-customise mode does nothing.
  Application->ContextHelpMode = false;
  core->helpMode = 0;
  core->customiseMode = 1;
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_EQ(d.ModalResult(), mrNone);
}

TEST_F(PrefOptions, LaunchButtonsRunTheirDialogs) {
  TPrefOptionsDialog d(nullptr);
  d.Show();
  // The whole list is compared, so each button must show exactly one dialog, in the order of the
  // kLaunches table. A new launch row needs its dialog added at the same place below.
  for (const auto& l : prefoptions::kLaunches) Click(d, l.name);
  EXPECT_EQ(ui.shownModal, (std::vector<std::string>{"DxfColorsDlg", "DemColorsDlg", "DrawPensDlg", "ExtensionsDlg",
                                                     "FileTypeDisplayDlg", "TextureDirDlg", "PrefsDlg",
                                                     "DxfSegmentsDlg", "VrmlPrimitivesDlg"}));
}

TEST_F(PrefOptions, RegisteredForm) {
  // The form has to be registered before it can be made by name. The caller owns the result and
  // deletes it through the interface pointer.
  Register_PrefOptions_Form();
  IVexaForm* form = MakeRegisteredForm("PrefOptionsDlg", 0);
  EXPECT_NE(form, nullptr);
  delete form;
}

}  // namespace
