// The Adjust Lights and Materials window against an off-screen view: what
// its controls write into the core shows in the next frame.
#include <memory>
#include <string>

#include "layers/layer_settings.h"
#include "mainwindow/mainwindow_part.h"
#include "model/mystring.h"
#include "platform/vcl/simulate.h"
#include "render/forms/ogllights_dialog.h"
#include "render/render_fixture.h"
#include "render/render_settings.h"
#include "ui/ui_part.h"

namespace {

class LightsDialog : public RenderFixture {
protected:
  void Type(TEdit* edit, const char* text) {
    edit->SetText("");
    Simulate::TypeText(edit, text);
    Simulate::PressKey(edit, VK_RETURN);
  }
  Rgb DrawnAt(std::array<int, 2> at) {
    Draw();
    return Pixel(at[0], at[1]);
  }
};

TEST_F(LightsDialog, LightTwoAndTheBackgroundChangeTheOffScreenPicture) {
  tag_DXF_LAYER* grey = AddLayer("Grey", 0.3f, 0.3f, 0.3f);
  AddSquare(grey, -1, -1, 1, 1, 0);
  Finish();
  core->set.render.oglDrawMode = 7;
  ASSERT_EQ(core->lights.light[1].enabled, 0) << "only light 1 is on by default";
  const auto centre = WindowOf(0, 0, 0);
  const Rgb before = DrawnAt(centre), corner = Pixel(2, 2);
  ASSERT_GT(before.r, 20);

  TOglLightsDialog d(nullptr);
  d.Show();
  Simulate::Click(d.Find<TCheckBox>("UseLight2"));
  EXPECT_EQ(core->lights.light[1].enabled, 1);
  const Rgb lit = DrawnAt(centre);
  EXPECT_GT(lit.r, before.r + 20) << before << " " << lit;

  // A light's colour while it is on: diffuse red of light 2 to 0.
  Simulate::Click(d.Find<TRadioButton>("AdjustLight2"));
  Type(d.Find<TEdit>("RedLightsEdit1"), "0");
  EXPECT_FLOAT_EQ(core->lights.light[1].diffuse[0], 0.0f);
  EXPECT_FLOAT_EQ(core->lights.light[1].diffuse[1], 0.5f) << "green keeps the light's value";
  const Rgb tinted = DrawnAt(centre);
  EXPECT_LT(tinted.r, lit.g - 10) << tinted;

  // The Other page's first row is the view's background.
  Simulate::SelectTab(d.Find<TPageControl>("PageControl1"), TOglLightsDialog::kOtherPage);
  ASSERT_EQ(d.currentPage, TOglLightsDialog::kOtherPage);
  Type(d.Find<TEdit>("GreenOtherEdit1"), "200");
  EXPECT_EQ(core->colorMap[272][1], 200);
  const Rgb background = DrawnAt({2, 2});
  EXPECT_NE(background.g, corner.g);
  EXPECT_NEAR(background.g, 200, 2);
  // Default brings back the built-in colour.
  Simulate::Click(d.Find<TSpeedButton>("DefaultOther"));
  EXPECT_EQ(core->colorMap[272][1], core->defaultColorMap[272][1]);
}

// A colour of 300 or -5 was held to 255 or 0, "abc" was 0, a position of
// 2.5 was held to 1, without a word: each is named and the light stays.
TEST_F(LightsDialog, EditsNameWhatIsOutOfRangeAndPositionsTruncate) {
  core->quietMode = 0;  // the messages reach the box
  TOglLightsDialog d(nullptr);
  d.Show();
  struct Case {
    const char* edit;
    const char* text;
    float stored;
    bool said;
  } const colours[] = {{"RedLightsEdit1", "300", 1.0f, true}, {"RedLightsEdit1", "-5", 1.0f, true},
                       {"RedLightsEdit1", "abc", 1.0f, true}, {"RedLightsEdit1", "51", 0.2f, false},
                       {"RedLightsEdit2", "0,5", 0.5f, false}};
  for (const Case& c : colours) {
    ui.messages.clear();
    Type(d.Find<TEdit>(c.edit), c.text);
    EXPECT_FLOAT_EQ(core->lights.light[0].diffuse[0], c.stored) << c.text;
    EXPECT_EQ(ui.messages.size(), c.said ? 1u : 0u) << c.text;
  }
  EXPECT_EQ(core->Ui().rgbValue[0], 127) << "0.5 is 127 of 255";
  ui.messages.clear();
  Type(d.Find<TEdit>("PositionXEdit"), "2.5");
  EXPECT_FLOAT_EQ(core->lights.light[0].position[0], 0.0f);
  EXPECT_EQ(ui.messages.size(), 1u);
  Type(d.Find<TEdit>("PositionXEdit"), "-0.257");
  EXPECT_FLOAT_EQ(core->lights.light[0].position[0], -0.257f);
  EXPECT_EQ(core->Ui().lightPosition[0], -25);
  // The global ambient light has no place and no components.
  Simulate::Click(d.Find<TRadioButton>("AdjustAmbient"));
  EXPECT_FALSE(d.Find<TGroupBox>("PositionGroup")->Visible());
  EXPECT_FALSE(d.Find<TRadioButton>("DiffuseLights")->Visible());
  Type(d.Find<TEdit>("BlueLightsEdit1"), "51");
  EXPECT_FLOAT_EQ(core->lights.globalAmbient[2], 0.2f);
}

// The wrapper's setter ticks the box and the box's handler stores the state,
// as the menu's "Light Both Sides" relies on.
TEST_F(LightsDialog, TwoSidedSetterRunsTheBoxHandler) {
  // The window side makes the real form for this wrapper.
  struct RealLightsUi : FakeUi {
    IVexaForm* CreateForm(const char* name, int arg) override {
      if (std::string(name) == "OglLightsDlg") return new TOglLightsDialog(nullptr);
      return FakeUi::CreateForm(name, arg);
    }
  };
  auto real = std::make_unique<RealLightsUi>();
  OglLightsDlg = new WOglLightsDialog;
  ASSERT_NE(OglLightsDlg->Form(), nullptr);
  auto* d = dynamic_cast<TOglLightsDialog*>(OglLightsDlg->Form());
  ASSERT_NE(d, nullptr);
  OglLightsDlg->Show();
  for (int on : {0, 1}) {
    core->lights.twoSided = on;
    OglLightsDlg->Set_TwoSided_Checked(on);
    EXPECT_EQ(d->Find<TCheckBox>("TwoSided")->Checked(), on != 0);
    EXPECT_EQ(core->lights.twoSided, on);
    // Ticked in the window: the core follows.
    Simulate::Click(d->Find<TCheckBox>("TwoSided"));
    EXPECT_EQ(core->lights.twoSided, on ? 0 : 1);
  }
  delete OglLightsDlg;
  OglLightsDlg = nullptr;
  real.reset();
  SetVexaUi(&ui);
  VexaAppForm = &ui.appForm;
}

TEST_F(LightsDialog, LayersPageEditsTheSelectedLayersMaterial) {
  tag_DXF_LAYER* a = AddLayer("Alpha", 1, 0, 0);
  AddSquare(a, -1, -1, 1, 1, 0);
  tag_DXF_LAYER* b = AddLayer("Beta", 0, 0, 1);
  AddSquare(b, 2, -1, 3, 1, 0);
  Finish();
  core->set.render.useFractionDiffuse = 1;
  TOglLightsDialog d(nullptr);
  d.Show();
  Simulate::SelectTab(d.Find<TPageControl>("PageControl1"), TOglLightsDialog::kLayersPage);
  ASSERT_EQ(d.selectedLayer, a);
  core->set.render.useFractionDiffuse = 1;
  d.ResetMaterialsPage();
  EXPECT_FALSE(d.Find<TEdit>("RedLayersEdit1")->Enabled()) << "the diffuse colour follows the fraction";
  Type(d.Find<TEdit>("FractionEdit2"), "0.5");
  EXPECT_FLOAT_EQ(a->origLD.diffuseRGB[0], 0.5f * a->origLD.colorRGB[0]);
  ui.messages.clear();
  core->quietMode = 0;
  Type(d.Find<TEdit>("ShininessEdit1"), "300");  // it was held to 255: named
  core->quietMode = 1;
  EXPECT_EQ(ui.messages.size(), 1u);
  Type(d.Find<TEdit>("ShininessEdit1"), "255");
  EXPECT_FLOAT_EQ(a->origLD.shininess, 1.0f);
  EXPECT_EQ(d.Find<TEdit>("ShininessEdit1")->Text().str(), "255");
  // Copying the diffuse fraction: a layer not marked for display is left
  // alone unless Global Apply is on; the copy keeps each layer's own hue.
  b->display = 0;
  Simulate::Click(d.Find<TCheckBox>("GlobalApply"));
  ASSERT_EQ(core->set.layers.globalCopyOption, 0);
  Simulate::Click(d.Find<TSpeedButton>("GlobalCopy"));
  EXPECT_FLOAT_EQ(b->origLD.diffuseRGB[2], 1.0f);
  Simulate::Click(d.Find<TCheckBox>("GlobalApply"));
  Simulate::Click(d.Find<TSpeedButton>("GlobalCopy"));
  EXPECT_FLOAT_EQ(b->origLD.diffuseRGB[2], 0.5f);
  EXPECT_FLOAT_EQ(b->origLD.diffuseRGB[0], 0.0f);
  b->display = 1;
  // Another layer picked in the list; a material changed elsewhere shows
  // once the page is reset.
  Simulate::SelectItem(d.Find<TComboBox>("LayersCombo"), 1);
  ASSERT_EQ(d.selectedLayer, b);
  b->origLD.shininess = 0.2f;
  d.ResetMaterialsPage();
  EXPECT_EQ(d.Find<TEdit>("ShininessEdit1")->Text().str(), "51");
}

// A red fraction 0.35 and a shininess 0.3, each left with Tab, were dropped
// (only Return took them), and one typed and then OK too: each goes to the
// layer's material, as on Return.
TEST_F(LightsDialog, ValuesLeftWithTabOrTakenByOkReachTheLayer) {
  tag_DXF_LAYER* a = AddLayer("Alpha", 1, 1, 1);
  AddSquare(a, -1, -1, 1, 1, 0);
  Finish();
  core->set.render.useFractionDiffuse = 0;
  TOglLightsDialog d(nullptr);
  d.Show();
  Simulate::SelectTab(d.Find<TPageControl>("PageControl1"), TOglLightsDialog::kLayersPage);
  ASSERT_EQ(d.selectedLayer, a);
  Simulate::Click(d.Find<TRadioButton>("DiffuseLayers"));
  TEdit* red = d.Find<TEdit>("RedLayersEdit2");
  ASSERT_TRUE(red->Enabled());
  red->SetFocus();
  red->UserTextChanged("0.35");
  d.Find<TEdit>("ShininessEdit2")->SetFocus();  // Tab
  EXPECT_FLOAT_EQ(a->origLD.diffuseRGB[0], 0.35f);
  d.Find<TEdit>("ShininessEdit2")->UserTextChanged("0.3");
  d.Find<TEdit>("GreenLayersEdit2")->SetFocus();  // a click elsewhere
  EXPECT_FLOAT_EQ(a->origLD.shininess, 0.3f);
  d.Find<TEdit>("GreenLayersEdit2")->UserTextChanged("0,45");
  Simulate::Click(d.Find<TSpeedButton>("OK"));
  EXPECT_FLOAT_EQ(a->origLD.diffuseRGB[1], 0.45f);
  EXPECT_EQ(core->MainWindow().oglLightsDlgCloseRequest, 1);
}

// "Global Apply" is the stored switch the Layer Attributes dialog shares: an
// opening shows it as it was left, and both copies follow it.
TEST_F(LightsDialog, GlobalApplyStartedOnAtEachOpening) {
  tag_DXF_LAYER* a = AddLayer("Alpha", 1, 0, 0);
  AddSquare(a, -1, -1, 1, 1, 0);
  tag_DXF_LAYER* b = AddLayer("Beta", 0, 0, 1);
  AddSquare(b, 2, -1, 3, 1, 0);
  Finish();
  for (tag_DXF_LAYER* l : {a, b}) {
    my_strcpy(l->origLD.textureName, 80, l == a ? "wood" : "stone");
    my_strcpy(l->origLD.textureExt, 256, ".png");
    my_strcpy(l->origLD.textureDir, 260, l == a ? "/maps/new/" : "/maps/old/");
  }
  b->display = 0;
  core->set.layers.globalCopyOption = 0;
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    TOglLightsDialog d(nullptr);
    d.Show();
    Simulate::SelectTab(d.Find<TPageControl>("PageControl1"), TOglLightsDialog::kLayersPage);
    ASSERT_EQ(d.selectedLayer, a);
    const bool on = opening == 1;
    EXPECT_EQ(d.Find<TCheckBox>("GlobalApply")->Checked(), on) << "the box shows the stored switch";
    Simulate::Click(d.Find<TSpeedButton>("TextureGlobal"));
    EXPECT_STREQ(b->origLD.textureDir, on ? "/maps/new/" : "/maps/old/") << "the folder copy reaches Beta only when on";
    my_strcpy(b->origLD.textureDir, 260, "/maps/old/");
    if (opening < 2) Simulate::Click(d.Find<TCheckBox>("GlobalApply"));
    EXPECT_EQ(core->set.layers.globalCopyOption, opening == 0 ? 1 : 0);
  }
}

}  // namespace
