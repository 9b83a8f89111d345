// The extrusion dialogs and pages without a display: the profile tables and
// what their buttons do to the edited set, the layer sets, Extrude Special's
// ranges, the extrusion on OK, and the two pages' forwarding.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "extrude/bevel_tables.h"
#include "extrude/extrude_fixtures.h"
#include "extrude/extrude_part.h"
#include "extrude/forms/demmult_dialog.h"
#include "extrude/forms/extrude_dialogs.h"
#include "extrude/forms/extrude_pages.h"
#include "mainwindow/mainwindow_part.h"
#include "meshops/meshops_part.h"
#include "model/storage_part.h"
#include "platform/vcl/forms.h"
#include "support/form_clicks.h"

namespace {
class ExtrudeForms : public ExtrudeTest {
protected:
  void SetUp() override {
    Application->ResetForTests();
    ExtrudeTest::SetUp();
    core->dropZerosDisplay = 1;
  }
  void TearDown() override {
    core->helpMode = 0;
    Application->ContextHelpMode = false;
    ExtrudeTest::TearDown();
    Application->ResetForTests();
  }
  std::vector<double> Upper(const tag_IFF_EXTRUSION* s, int from, int to) {
    return std::vector<double>(s->StepWidth + from, s->StepWidth + to + 1);
  }
};
}  // namespace

TEST_F(ExtrudeForms, TablesShowPageAndWriteBackTheEditedSet) {
  Polyline(Layer("A"), kSquare10, true, 9019);
  Hold();
  tag_IFF_EXTRUSION* s = Profile({{1, 2}, {3, 4}}, {{5, 6}}, 30);
  m->currentExtrusionSettings = s;
  TExtrudeDialog d(nullptr);
  d.Show();
  EXPECT_EQ(m->ExtrudeDialogOpen, 1);
  // One layer: nothing to choose between.
  for (const char* c : {"Skip", "SkipCombo", "LayersCombo", "MakeCombo", "Make1"})
    EXPECT_FALSE(d.Find<TControl>(c)->Visible()) << c;
  EXPECT_EQ(Text(d, "W2A"), "3");
  EXPECT_EQ(Text(d, "Z1B"), "6");
  EXPECT_EQ(Text(d, "TotalEdit"), "30");
  // Typed values are read back before a page turns; "E" shows steps 25 to 30.
  d.Find<TEdit>("W3A")->SetText("7.5");
  Click(d, "ForwardAllA");
  EXPECT_DOUBLE_EQ(s->StepWidth[3], 7.5);
  EXPECT_EQ(d.Find<TSpeedButton>("Action1A")->Caption().str(), "25");
  Click(d, "BackAllA");
  // Row action "Delete" on step 1 moves the upper steps down.
  d.Find<TComboBox>("InOutACombo")->SetItemIndex(1);
  d.Find<TComboBox>("InOutACombo")->OnChange(nullptr);
  Click(d, "Action1A");
  EXPECT_EQ(Upper(s, 1, 3), (std::vector<double>{3, 7.5, 0}));
  // Counts are held to 1..n; the total grows to an even count of at least 6.
  d.Find<TEdit>("UpperCount")->SetText("99");
  Click(d, "UpperUp");
  EXPECT_EQ(s->UpperCount, 30);
  for (auto [typed, total] : {std::pair{"7", 8}, std::pair{"2", 6}}) {
    d.Find<TEdit>("TotalEdit")->SetText(typed);
    Click(d, "TotalBevels");
    EXPECT_EQ(s->TotalBevels, total) << typed;
  }
  Click(d, "UpperBevels");
  EXPECT_EQ(s->UpperBevels, 0);
}

TEST_F(ExtrudeForms, LayersGetSetsOfTheirOwnAndOneIsEdited) {
  Polyline(Layer("A"), kSquare10, true, 9019);
  Polyline(Layer("B"), {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, true, 9019);
  Hold();
  Profile({{1, 1}});
  m->currentExtrusionSettings = &m->extrusionSettings[0];
  TExtrudeDialog d(nullptr);
  d.Show();
  TComboBox* make = d.Find<TComboBox>("MakeCombo");
  TComboBox* layers = d.Find<TComboBox>("LayersCombo");
  ASSERT_EQ(make->Items()->Count(), 2);
  EXPECT_EQ(m->SkipLayer, m->firstLayer);  // none chosen: the first layer
  Click(d, "Make1");
  EXPECT_EQ(make->Items()->Count(), 1);
  EXPECT_EQ(layers->Items()->Count(), 2);
  Click(d, "MakeAll");
  EXPECT_FALSE(d.Find<TControl>("Make1")->Visible());
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) EXPECT_NE(l->extrusion, nullptr) << l->name;
  // Choosing a layer edits its set; the default set keeps its values.
  layers->SetItemIndex(1);
  layers->OnChange(nullptr);
  tag_IFF_EXTRUSION* own = nullptr;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (layers->Items()->Strings(1).str() == l->name) own = l->extrusion;
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(m->currentExtrusionSettings, own);
  EXPECT_EQ(ed.EditedSet, own);
  d.Find<TEdit>("W1A")->SetText("0.25");
  Click(d, "Cancel");
  EXPECT_DOUBLE_EQ(m->extrusionSettings[0].StepWidth[1], 1);
}

TEST_F(ExtrudeForms, OkExtrudesTheSquareWithItsInsetTop) {
  Faced(Layer("A"), kSquare10);
  Hold();
  m->currentExtrusionSettings = Profile({});
  TExtrudeDialog d(nullptr);
  d.Show();
  d.Find<TEdit>("W1A")->SetText("1");
  d.Find<TEdit>("Z1A")->SetText("2");
  Click(d, "UpperBevels");  // on
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  ASSERT_NE(m->firstDXF, nullptr);
  EXPECT_EQ(Ring_At(m->firstDXF, 2), (std::vector<std::array<double, 2>>{{1, 1}, {1, 9}, {9, 1}, {9, 9}}));
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
}

// The dialog's flag goes with the form, however it goes: left set, the
// extrusion commands stayed refused for the work area.
TEST_F(ExtrudeForms, DialogOpenFlagStayedSetWhenTheFormWentOutsideItsCommand) {
  Faced(Layer("A"), kSquare10);
  Hold();
  {
    TExtrudeDialog d(nullptr);
    EXPECT_EQ(m->ExtrudeDialogOpen, 1);
  }
  EXPECT_EQ(m->ExtrudeDialogOpen, 0);
}

// OK extrudes only bevels that make a solid: a lower profile that rises
// through the upper one or into the top cap, an upper one that runs back
// over itself, and steps that give no thickness are named with what they
// need, and the dialog stays open; a recess, a level step, a tray's rim and
// an extrusion downwards are solids.
TEST_F(ExtrudeForms, OkAcceptedBevelsThatMadeNoSolid) {
  const Steps upper{{1, 2}, {0.5, 1.25}};
  enum Said { kNothing, kCrossed, kFlat };
  const struct {
    const char* what;
    Steps upper, lower;
    Said said;
  } cases[] = {
      {"lower step down", upper, {{1, -1}}, kNothing},
      {"lower step level", upper, {{1, 0}}, kNothing},
      {"lower step up into a recess", upper, {{1, 1}}, kNothing},
      {"lower step up through the upper walls", upper, {{1, 3}}, kCrossed},
      {"lower step straight up across the upper walls", upper, {{0, 1}}, kCrossed},
      {"upper steps running back under the base", {{2, 1}, {-1, -2}}, {}, kCrossed},
      {"upper steps running back over themselves", {{1, 1}, {-1, -1}}, {}, kFlat},
      {"a rim down to the bottom", {{0, 5}, {1, -5}}, {}, kCrossed},
      {"a tray's rim", {{0.5, 1}, {0.5, -0.5}}, {}, kNothing},
      {"extruded downwards", {{0, -5}}, {}, kNothing},
      {"no height", {{1, 0}}, {}, kFlat},
  };
  core->quietMode = 0;  // a user at the dialog is told
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Clear_Model();
    Faced(Layer("A"), kSquare10);
    Hold();
    m->currentExtrusionSettings = Profile(k.upper, k.lower);
    const size_t shown = ui.messages.size();
    TExtrudeDialog d(nullptr);
    d.Show();
    Click(d, "OK");
    if (k.said == kNothing) {
      EXPECT_EQ(d.ModalResult(), mrOk);
      EXPECT_EQ(ui.messages.size(), shown);
      double volume = 0;
      EXPECT_EQ(core->Meshops().Calculate_Mesh_Volume(&volume), 1);
      EXPECT_GT(volume, 0);
      continue;
    }
    EXPECT_NE(d.ModalResult(), mrOk);
    EXPECT_EQ(m->firstDXF, nullptr) << "nothing was extruded";
    ASSERT_EQ(ui.messages.size(), shown + 1);
    EXPECT_EQ(ui.messages.back().title, "Extrude Outlines");
    EXPECT_NE(ui.messages.back().text.find(k.said == kCrossed ? "overlap itself" : "no thickness"), std::string::npos)
        << ui.messages.back().text;
    EXPECT_NE(ui.messages.back().text.find("\"Default\""), std::string::npos);
  }
}

// Bevels of a traced photograph's outlines, a pixel or two wide, once
// changed nothing and said nothing: an inset past an outline's middle lands
// on its far side. OK names the outlines too narrow for the bevels, and the
// dialog stays open.
TEST_F(ExtrudeForms, OkRefusesBevelsWiderThanHalfTheirOutlines) {
  const struct {
    const char* what;
    Points outline;
    double width;
    bool refused;
  } cases[] = {
      {"a pixel", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1, true},
      {"a pixel, half its width", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0.5, true},
      {"a strip of pixels", {{0, 0, 0}, {9, 0, 0}, {9, 1, 0}, {0, 1, 0}}, 0.6, true},
      {"a pixel, bevelled a little", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0.3, false},
      {"a square", kSquare10, 1, false},
  };
  core->quietMode = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Clear_Model();
    Faced(Layer("A"), k.outline);
    Hold();
    m->currentExtrusionSettings = Profile({{k.width, 2}, {0, 8}});
    const size_t shown = ui.messages.size();
    TExtrudeDialog d(nullptr);
    d.Show();
    Click(d, "OK");
    if (!k.refused) {
      EXPECT_EQ(d.ModalResult(), mrOk);
      EXPECT_EQ(ui.messages.size(), shown);
      EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
      continue;
    }
    EXPECT_NE(d.ModalResult(), mrOk);
    EXPECT_EQ(m->firstDXF, nullptr);
    ASSERT_EQ(ui.messages.size(), shown + 1);
    EXPECT_NE(ui.messages.back().text.find("1 of the outlines that use them are at most twice that wide"), std::string::npos)
        << ui.messages.back().text;
  }
}

TEST_F(ExtrudeForms, ExtrudeSpecialTakesItsRangeFromTheBoxes) {
  tag_IFF_EXTRUSION* s = Profile({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, {}, 30);
  m->currentExtrusionSettings = s;
  ASSERT_TRUE(Bevel_Edit_Reset(*core));
  const struct {
    int side, action, type;
    const char *title, *all;
  } titles[] = {{0, 0, 1, "Clear Upper Widths", "Clear All"},
                {1, 1, 0, "Copy to Upper Bevels", "Copy All"},
                {1, 2, 2, "Flip Lower Bevels", "Flip All"},
                {0, 5, 2, "Factor Upper Heights", "Divide All"}};
  for (const auto& t : titles) {
    ed.SpecialSide = t.side, ed.SpecialAction = t.action;
    (t.side ? ed.TypeB : ed.TypeA) = t.type;
    TExtCCDialog d(nullptr);
    EXPECT_EQ(d.Find<TLabel>("Title")->Caption().str(), t.title);
    EXPECT_EQ(d.Find<TSpeedButton>("All")->Caption().str(), t.all);
    EXPECT_EQ(d.Find<TControl>("To2")->Visible(), t.action == 1 || t.action >= 4) << t.title;
  }
  ed.SpecialSide = 0, ed.SpecialAction = 3, ed.TypeA = 0;  // invert the upper steps 2 to 5
  TExtCCDialog d(nullptr);
  d.Show();
  d.Find<TEdit>("From1")->SetText("2");
  d.Find<TEdit>("To1")->SetText("5");
  Click(d, "Range");
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_EQ(ed.SpecialResult, 3);
  EXPECT_EQ(Upper(s, 1, 6), (std::vector<double>{1, 5, 4, 3, 2, 6}));
  // Text that is no number reads as 0 and then 1; 99 is held to n.
  TExtCCDialog again(nullptr);
  again.Show();
  again.Find<TEdit>("From1")->SetText("x");
  again.Find<TEdit>("To1")->SetText("99");
  Click(again, "Range");
  EXPECT_EQ(ed.FromA, 1);
  EXPECT_EQ(ed.ToA, 30);
  TExtCCDialog cancelled(nullptr);
  cancelled.Show();
  Click(cancelled, "Cancel");
  EXPECT_EQ(ed.SpecialResult, 1);
}

TEST_F(ExtrudeForms, JoinPageForwardsAndClosesWhenNothingIsLeft) {
  Polyline(Layer("A"), kSquare10, true, 9019);
  core->Storage().Alloc_joinDXF();
  ASSERT_EQ(m->joinDXFCount, 1);
  TJoinDialog page(nullptr);
  page.Show();
  EXPECT_EQ(page.BorderStyle(), bsNone);
  EXPECT_EQ(m->joinMode, 1);
  Click(page, "RedUp");  // one outline: nothing to step to
  EXPECT_EQ(m->RedIndex, 0);
  Click(page, "FaceAll");
  EXPECT_EQ(m->joinDXFCount, 0);
  EXPECT_EQ(m->joinMode, 0);
  EXPECT_EQ(core->MainWindow().joinDlgCloseRequest, 1);
  core->MainWindow().joinDlgCloseRequest = 0;
}

TEST_F(ExtrudeForms, GhostPageListsLayersInUseAndLeaves) {
  tag_DXF_LAYER* a = Layer("A");
  tag_DXF_LAYER* b = Layer("B");
  b->used = 0;
  Polyline(a, kSquare10, true);
  TGhostDialog page(nullptr);
  page.Show();
  TComboBox* list = page.Find<TComboBox>("LayersCombo");
  ASSERT_EQ(list->Items()->Count(), 1);
  EXPECT_EQ(list->ItemIndex(), 0);
  page.LayersComboClick();
  EXPECT_EQ(m->editLayer, a);
  m->GhostPicking = 1;
  Click(page, "Cancel");
  EXPECT_EQ(m->GhostPicking, 0);
  EXPECT_EQ(core->MainWindow().ghostDlgCloseRequest, 1);
  core->MainWindow().ghostDlgCloseRequest = 0;
}

TEST_F(ExtrudeForms, ContourMapRuleIsReadWithItsFallbacks) {
  const struct {
    const char *m1, *m2, *low, *spacing;
    double multipliers[2], minimum, xy;
  } cases[] = {
      {"2", "300", "-5", "1,000", {2, 127}, 5, 1000},
      {"x", "0", "y", "-1", {1, 1}, 0, 30},
      {"0.5", "12.25", "3", "7.5", {0.5, 12.25}, 3, 7.5},
  };
  for (const auto& c : cases) {
    TDemMultDialog d(nullptr);
    d.Show();
    d.Find<TEdit>("Multiplier1")->SetText(c.m1);
    d.Find<TEdit>("Multiplier2")->SetText(c.m2);
    d.Find<TEdit>("MinHeight")->SetText(c.low);
    d.Find<TEdit>("XYSpacing")->SetText(c.spacing);
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrOk);
    EXPECT_DOUBLE_EQ(core->demMultSpacing[0], c.multipliers[0]) << c.m1;
    EXPECT_DOUBLE_EQ(core->demMultSpacing[1], c.multipliers[1]) << c.m2;
    EXPECT_DOUBLE_EQ(core->Extrude().contourMapMinHeight, c.minimum) << c.low;
    EXPECT_DOUBLE_EQ(core->Extrude().contourMapSpacing, c.xy) << c.spacing;
  }
  // Sea level at colour 4 uses the lower multiplier instead of the minimum height.
  core->Extrude().contourMapSeaLevel = 0;
  TDemMultDialog d(nullptr);
  d.Show();
  EXPECT_FALSE(d.Find<TControl>("Multiplier1")->Enabled());
  Click(d, "SeaLevel");
  EXPECT_EQ(core->Extrude().contourMapSeaLevel, 1);
  EXPECT_TRUE(d.Find<TControl>("Multiplier1")->Enabled());
  EXPECT_FALSE(d.Find<TControl>("MinHeight")->Enabled());
  Click(d, "VariableSpacing");
  EXPECT_EQ(core->Extrude().contourMapVariable, 1);
  EXPECT_FALSE(d.Find<TControl>("ConstantGroup")->Enabled());
}
