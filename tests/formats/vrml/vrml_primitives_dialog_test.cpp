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
  const struct {
    const char* typed;
    double stored;
    const char* shown;
  } cases[] = {{"10", M_PI, "3.1416"}, {"abc", 0, "0"}, {"-1", 0, "0"}, {"0.7", 0.7, "0.7"}};
  for (const auto& c : cases) {
    d.Find<TEdit>("ConeCreaseAngle")->SetText(c.typed);
    d.SetModalResult(0);
    Simulate::Click(d.Find<TSpeedButton>("OK"));
    EXPECT_EQ(d.ModalResult(), mrOk);
    EXPECT_DOUBLE_EQ(core->set.vrml.vrmlConeCreaseAngle, c.stored) << c.typed;
    EXPECT_EQ(std::string(d.Find<TEdit>("ConeCreaseAngle")->Text().c_str()), c.shown) << c.typed;
  }
}

TEST_F(VrmlPrimitivesDialog, HelpModeShowsTopicsAndStoresNothing) {
  TVrmlPrimitivesDialog d(nullptr);
  d.Show();
  core->helpMode = 1;
  Application->ContextHelpMode = true;
  d.Find<TEdit>("ConeCreaseAngle")->SetText("1");
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_NE(d.ModalResult(), mrOk);
  EXPECT_DOUBLE_EQ(core->set.vrml.vrmlConeCreaseAngle, 0.25);
  EXPECT_NE(std::find(ui.trace.begin(), ui.trace.end(), "MainForm_DoContextSensitiveHelp 731"), ui.trace.end());
  d.Find<TScrollBar>("ConeScroll")->SetPosition(10);
  EXPECT_EQ(core->set.vrml.vrmlConeSegments, 24);
  EXPECT_EQ(d.ContextSensitiveHelp(514, d.Find<TWinControl>("ConeScroll")->Handle()), 799);
  EXPECT_EQ(d.Find<TScrollBar>("ConeScroll")->Position(), 24);  // put back
}

TEST_F(VrmlPrimitivesDialog, RunnerFindsTheForm) {
  Register_VrmlPrimitives_Form();
  IVexaForm* form = MakeRegisteredForm("VrmlPrimitivesDlg", 0);
  ASSERT_NE(dynamic_cast<TVrmlPrimitivesDialog*>(form), nullptr);
  delete dynamic_cast<TVrmlPrimitivesDialog*>(form);
}
