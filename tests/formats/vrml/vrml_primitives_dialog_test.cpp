// The "VRML Primitives" dialog, headless: counts follow the scroll bars at
// once, crease angles are taken on OK within 0 … π, help mode stores nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/vexabase.h"
#include "formats/vrml/forms/vrml_primitives_dialog.h"
#include "formats/vrml/vrml_settings.h"
#include "platform/vcl/simulate.h"
#include "support/dialog_test.h"
#include "ui/form_registry.h"

using VrmlPrimitivesDialog = DialogTest;

// One dialog serves the whole test: the scroll bar writes its setting as it moves, while the
// crease angle reaches the settings only through a click on OK.
TEST_F(VrmlPrimitivesDialog, ShowsSettingsAndTakesCreaseAnglesOnOk) {
  TVrmlPrimitivesDialog d(nullptr);
  d.Show();
  EXPECT_EQ(std::string(d.Find<TEdit>("ConeCreaseAngle")->Text().c_str()), "0.25");
  EXPECT_EQ(std::string(d.Find<TEdit>("CylinderCreaseAngle")->Text().c_str()), "0.3");
  EXPECT_EQ(std::string(d.Find<TEdit>("ConeEdit")->Text().c_str()), "24");
  EXPECT_EQ(d.Find<TScrollBar>("SphereScroll")->Max(), 20);
  EXPECT_FALSE(d.Find<TSpeedButton>("Help")->Visible());
  d.Find<TScrollBar>("SphereScroll")->SetPosition(0);
  EXPECT_EQ(core->set.vrml.vrmlSphereSegments, 0);  // at once, before OK
  EXPECT_EQ(std::string(d.Find<TEdit>("SphereEdit")->Text().c_str()), "0");
  // An angle past 0 … π or no number was stored as π or 0 without a word
  // ("2,5" as 2): it is named and the dialog stays open.
  const struct {
    // Rows run in order on the same dialog and settings. The refused ones come first because they
    // expect the initial 0.25 to survive; after "2,5" has stored 2.5 they would find that instead.
    const char* typed;
    double stored;
    const char* shown;
    // Null marks an entry that OK accepts; otherwise this is a part of the one message expected.
    const char* said;
  } cases[] = {{"10", 0.25, "10", "cone's crease angle (\"10\") is out of range"},
               {"abc", 0.25, "abc", "cone's crease angle (\"abc\") is not one number"},
               {"-1", 0.25, "-1", "out of range"},
               {"2,5", 2.5, "2.5", nullptr},
               {"0.7", 0.7, "0.7", nullptr}};
  for (const auto& c : cases) {
    d.Find<TEdit>("ConeCreaseAngle")->UserTextChanged(c.typed);
    // Clears the last row's result and messages, so that an mrOk left by "2,5" cannot pass for the
    // answer to "0.7".
    d.SetModalResult(0);
    ui.messages.clear();
    Simulate::Click(d.Find<TSpeedButton>("OK"));
    EXPECT_EQ(d.ModalResult(), c.said ? mrNone : mrOk) << c.typed;
    EXPECT_DOUBLE_EQ(core->set.vrml.vrmlConeCreaseAngle, c.stored) << c.typed;
    EXPECT_EQ(std::string(d.Find<TEdit>("ConeCreaseAngle")->Text().c_str()), c.shown) << c.typed;
    if (c.said) {
      ASSERT_EQ(ui.messages.size(), 1u) << c.typed;
      EXPECT_NE(ui.messages[0].text.find(c.said), std::string::npos) << ui.messages[0].text;
    } else {
      EXPECT_TRUE(ui.messages.empty()) << c.typed;
    }
  }
}

TEST_F(VrmlPrimitivesDialog, HelpModeShowsTopicsAndStoresNothing) {
  TVrmlPrimitivesDialog d(nullptr);
  d.Show();
  core->helpMode = 1;
  Application->ContextHelpMode = true;
  // 1 lies within 0 … π, so only help mode can keep the setting at 0.25.
  d.Find<TEdit>("ConeCreaseAngle")->SetText("1");
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_NE(d.ModalResult(), mrOk);
  EXPECT_DOUBLE_EQ(core->set.vrml.vrmlConeCreaseAngle, 0.25);
  EXPECT_NE(std::find(ui.trace.begin(), ui.trace.end(), "MainForm_DoContextSensitiveHelp 731"), ui.trace.end());
  // The bar moves to 10 but the setting must stay 24. The position is read only after the help
  // call below, by which time it must match the setting again.
  d.Find<TScrollBar>("ConeScroll")->SetPosition(10);
  EXPECT_EQ(core->set.vrml.vrmlConeSegments, 24);
  EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("ConeScroll")->Handle()), 799);
  EXPECT_EQ(d.Find<TScrollBar>("ConeScroll")->Position(), 24);  // put back
}

TEST_F(VrmlPrimitivesDialog, RunnerFindsTheForm) {
  // Registration comes first, since the form is then made by its name.
  Register_VrmlPrimitives_Form();
  IVexaForm* form = MakeRegisteredForm("VrmlPrimitivesDlg", 0);
  // The cast of a null form is null too, so this also catches a name that was not found. The test
  // owns the form and deletes it.
  ASSERT_NE(dynamic_cast<TVrmlPrimitivesDialog*>(form), nullptr);
  delete dynamic_cast<TVrmlPrimitivesDialog*>(form);
}
