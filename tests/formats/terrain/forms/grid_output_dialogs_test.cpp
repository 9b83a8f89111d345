// The grid output dialogs without a display: what each shows for the grid
// and its caller, what its controls store, the fallbacks of unreadable
// text, and the write-step size check that keeps the dialog open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "formats/kit/output_settings.h"
#include "formats/terrain/forms/demcolors_dialog.h"
#include "formats/terrain/forms/grid_output_dialogs.h"
#include "formats/terrain/forms/meshtodem_dialog.h"
#include "formats/terrain/grid_fixture.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/terrain/grid_settings.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/vcl/forms.h"
#include "support/form_clicks.h"
#include "ui/look_settings.h"

namespace {
// Gives each test a reset Application and the grid fixture, with quiet mode off so that dialogs
// can report refused input. The tests set the shared state in core first, then construct a dialog,
// click its controls by name, and read back the control texts, the captured messages and what was
// stored in core.
class GridDialogs : public GridTest {
protected:
  void SetUp() override {
    // The application is reset before the base fixture sets itself up and again after that has
    // been torn down, so one test's forms and state don't reach the next.
    Application->ResetForTests();
    GridTest::SetUp();
    core->quietMode = 0;
    core->set.look.dropZerosDisplay = 1;
  }
  // A grid with its heights' range known, as after a read.
  void Grid(int rows, int columns, const std::function<float(int, int)>& h) {
    MakeGrid(rows, columns, 1, 1, h);
    // The dialogs that offer a lowest height or a factor depend on this range, so a test that
    // fills the grid with MakeGrid alone starts without this scan.
    rwdem->Check_DEM_Min_Max();
  }
  void TearDown() override {
    // Help mode is held in two places, core and Application, and both are switched off before the
    // base fixture goes.
    core->helpMode = 0;
    Application->ContextHelpMode = false;
    GridTest::TearDown();
    Application->ResetForTests();
  }
  bool Visible(TForm& d, const char* name) { return d.Find<TControl>(name)->Visible(); }
};
}  // namespace

// Caption and groups are checked without Show(), so the constructor alone must lay the dialog out.
// That is why the caller is stored before the dialog is constructed.
TEST_F(GridDialogs, StepDialogShowsTheGroupsAndCaptionOfItsCaller) {
  Grid(10, 9, [](int r, int c) { return float(r + c); });
  const struct {
    int caller;
    const char* caption;
    const char* shown;
    const char* hidden;
  } cases[] = {
      {0, "Write Every ? DEM (Landscape \\ Terrain) Vertex", "StepGroup", "AsciiPanel"},
      {1, "Save Elevations to ASCII File", "AsciiPanel", "BinaryPanel"},
      {2, "Save Elevations to Binary File", "BinaryPanel", "AsciiPanel"},
      {4, "Save Profiles to DXF File", "SetDXFOutput", "FileType_Group"},
      {5, "Save DEM to XYZ File", "WriteHeaderPanel", "Profiles_Group"},
      {6, "Convert DEM to a 3D mesh", "Convert3D_Group", "ScaleFactor_Group"},
  };
  for (const auto& c : cases) {
    core->TerrainFormats().demStepCaller = c.caller;
    TDemStepDialog d(nullptr);
    EXPECT_EQ(d.Caption().str(), c.caption);
    EXPECT_TRUE(Visible(d, c.shown)) << c.caller;
    EXPECT_FALSE(Visible(d, c.hidden)) << c.caller;
    // Every shown group lies inside the form, above the buttons' bottom.
    const TControl* ok = d.Find<TControl>("OkPanel");
    // The button panel's bottom edge plus a margin of 12 must fit in the form's height, whichever
    // groups the caller leaves visible.
    EXPECT_LE(ok->Top() + ok->Height() + 12, d.Height()) << c.caller;
  }
}

TEST_F(GridDialogs, StepDialogCountsTheRegionAndTakesThePick) {
  Grid(10, 9, [](int r, int c) { return float(r * 10 + c); });
  core->TerrainFormats().demStepCaller = 6;
  core->demStepIndex = 2;  // every 4th: 9 columns give 0, 4, 8
  TDemStepDialog d(nullptr);
  d.Show();
  EXPECT_EQ(Text(d, "North1"), "10");
  EXPECT_EQ(Text(d, "Total1"), "90");
  EXPECT_EQ(Text(d, "East2"), "3");
  // The last row is kept even when the step misses it: 10 rows at every 4th give 0, 4, 8 and then
  // 9, so 4 rows against 3 columns.
  EXPECT_EQ(Text(d, "North2"), "4");
  EXPECT_EQ(Text(d, "ConvertEdit"), "0");  // the grid's lowest height is offered
  // The picked step is typed only while it is chosen.
  EXPECT_FALSE(d.Find<TEdit>("PickValue")->Enabled());
  // The text goes in while the box is still disabled; choosing StepPick then makes 2 the picked
  // step, which is the value the refused entries below must leave alone.
  d.Find<TEdit>("PickValue")->SetText("2");
  Click(d, "StepPick");
  EXPECT_EQ(core->demStepIndex, 4);
  EXPECT_TRUE(d.Find<TEdit>("PickValue")->Enabled());
  // Enter takes the typed step; one over a third of the region (it became
  // 10) or no number is named.
  for (const char* typed : {"4", "abc", "-2", "3"}) {
    d.Find<TEdit>("PickValue")->UserTextChanged(typed);
    ui.messages.clear();
    char enter = 13;
    d.PickValueKeyPress(enter);
    // The limit comes from the 10 x 9 region: a third of 9 columns is 3, so 4 is refused and 3 is
    // the largest step taken. The accepted value is last in the list, so each refusal is compared
    // with the earlier 2.
    EXPECT_EQ(core->demPickedStep, std::string(typed) == "3" ? 3 : 2) << typed;
    EXPECT_EQ(ui.messages.size(), std::string(typed) == "3" ? 0u : 1u) << typed;
  }
  EXPECT_EQ(Text(d, "East2"), "4");  // step 3: 0, 3, 6, 8
  d.Find<TEdit>("ConvertEdit")->SetText("12.5");
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  // The elevation typed in ConvertEdit reaches the settings through OK, replacing the offered
  // lowest height of 0.
  EXPECT_DOUBLE_EQ(core->TerrainFormats().demDropElevation, 12.5);
}

// 200 x 200 is 40,000 points, over the 32,767 limit, so the full step as a polyface stays open.
// Step index 1 takes every 2nd line plus the last, 101 x 101 = 10,201 points, and closes. With
// dxfFaceEntity set, the limit doesn't apply and all 40,000 pass.
TEST_F(GridDialogs, StepDialogKeepsAPolyfaceTooLargeForDxfOpen) {
  Grid(200, 200, [](int, int) { return 1.0f; });
  core->TerrainFormats().demStepCaller = 0;
  core->exportFileKind = kKindDxf;
  const struct {
    int stepIndex, faceEntity;
    bool closes;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
  for (const auto& c : cases) {
    core->demStepIndex = c.stepIndex;
    core->set.out.dxfFaceEntity = c.faceEntity;
    ui.messages.clear();
    TDemStepDialog d(nullptr);
    d.Show();
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult() == mrOk, c.closes) << c.stepIndex << c.faceEntity;
    if (!c.closes) {
      ASSERT_FALSE(ui.messages.empty());
      EXPECT_NE(ui.messages.back().text.find("Maximum Points:  32,767"), std::string::npos);
      EXPECT_EQ(ui.messages.back().title, "Write DEM");
    }
  }
}

TEST_F(GridDialogs, StepDialogXyzOptionsAndScaleFactors) {
  Grid(4, 4, [](int, int) { return 0.0f; });
  core->TerrainFormats().demStepCaller = 5;
  core->set.out.xyzFormat = 0;
  TDemStepDialog d(nullptr);
  d.Show();
  EXPECT_TRUE(d.Find<TControl>("XYZ_Prefix")->Enabled());
  EXPECT_FALSE(d.Find<TControl>("XYZ_Double")->Enabled());
  // Text and binary output have opposite options: prefixes go with text and doubles with binary,
  // so one click must both store the format and swap which is enabled.
  Click(d, "XYZ_Binary");
  EXPECT_EQ(core->set.out.xyzFormat, 1);
  EXPECT_FALSE(d.Find<TControl>("XYZ_Prefix")->Enabled());
  EXPECT_TRUE(d.Find<TControl>("XYZ_Double")->Enabled());
  Click(d, "Axis_LHS");
  EXPECT_EQ(core->set.out.xyzAxisSystem, 1);
  // A factor of 0 or none was written as 1: named, and nothing is taken.
  for (auto [box, text] : {std::pair{"ScaleFactorX", "0"}, {"ScaleFactorY", "x"}}) {
    d.Find<TEdit>(box)->UserTextChanged(text);
    ui.messages.clear();
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrNone) << box;
    EXPECT_EQ(ui.messages.size(), 1u) << box;
    // The refused box is made valid again so that the next round's single message can only come
    // from its own box. It also leaves X and Y at 3 for the final OK.
    d.Find<TEdit>(box)->UserTextChanged("3");
  }
  // A negative factor is accepted; of the numbers tried, only zero is refused.
  d.Find<TEdit>("ScaleFactorZ")->UserTextChanged("-2");
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_DOUBLE_EQ(core->outputScale[0], 3.0);
  EXPECT_DOUBLE_EQ(core->outputScale[1], 3.0);
  EXPECT_DOUBLE_EQ(core->outputScale[2], -2.0);
}

TEST_F(GridDialogs, IntervalDialogShowsTwoDecimalsAndReadsThousands) {
  Grid(3, 3, [](int r, int) { return float(r); });
  core->demInterval = 2.125;
  TDemIntervalDialog d(nullptr);
  d.Show();
  // 2.125 is exact in binary and so a true tie at two decimals; the display rounds it up, where
  // rounding to even would give 2.12.
  EXPECT_EQ(Text(d, "ContourInterval"), "2.13");
  // The dialog's own thousands are read back; an interval of 0 or less (it
  // became 1) is named.
  d.Find<TEdit>("ContourInterval")->SetText("1,000.00");
  Click(d, "OK");
  EXPECT_DOUBLE_EQ(core->demInterval, 1000.0);
  for (const char* typed : {"0", "-3"}) {
    // The same dialog is used again, so the result is cleared first; one left by the accepted OK
    // could be mistaken for the outcome of this click.
    d.SetModalResult(mrNone);
    d.Find<TEdit>("ContourInterval")->UserTextChanged(typed);
    ui.messages.clear();
    Click(d, "OK");
    EXPECT_EQ(d.ModalResult(), mrNone) << typed;
    EXPECT_EQ(ui.messages.size(), 1u) << typed;
    EXPECT_DOUBLE_EQ(core->demInterval, 1000.0) << typed;
  }
}

TEST_F(GridDialogs, MapDialogProposesFactorsForThePlacement) {
  Grid(2, 2, [](int r, int c) { return float(10 + r * 255 + c); });  // 10 to 266
  core->demMapStepChoice = 0;  // sea level at colour 4 needs heights below 0
  TDemMapDialog d(nullptr);
  d.Show();
  EXPECT_FALSE(d.Find<TControl>("SeaLevel0")->Enabled());
  // With no height below 0 the stored choice 0 can't be used, so showing the dialog moves it on to
  // 1 and stores that at once.
  EXPECT_EQ(core->demMapStepChoice, 1);
  EXPECT_EQ(Text(d, "Factor2"), "1.043");  // 266 / 255
  Click(d, "SeaLevel2");
  // This placement starts the colours at the lowest height, so the factor covers only the span 266
  // - 10 = 256 instead of the full 266.
  EXPECT_DOUBLE_EQ(core->TerrainFormats().mapBaseHeight, 10);
  EXPECT_EQ(Text(d, "Factor2"), "1.004");  // 256 / 255
  d.Find<TEdit>("Factor1")->UserTextChanged("0");  // it was 1: named
  d.Find<TEdit>("Factor2")->UserTextChanged("5");
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrNone);
  ASSERT_EQ(ui.messages.size(), 1u);
  // A single comma followed by one digit is read as a decimal comma, while the interval dialog
  // reads "1,000.00" with the comma as a thousands separator.
  d.Find<TEdit>("Factor1")->UserTextChanged("0,5");
  Click(d, "OK");
  EXPECT_DOUBLE_EQ(core->demMapSteps[0], 0.5);
  EXPECT_DOUBLE_EQ(core->demMapSteps[1], 5.0);
}

TEST_F(GridDialogs, MeshToLandscapeCalculatesAndNeedsACalculationForOk) {
  core->Free_Object_Data_Memory();
  tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "mesh");
  c->layer = core->Layers().Find_Layer(1);
  c->layer->used = c->layer->display = 1;
  // The counts must be set before the three allocations below, which are given only the object and
  // have no other source for their sizes.
  c->vertexCount = c->edgeCount = 3;
  c->faceCount = 1;
  core->Storage().Alloc_Vertexs(c);
  core->Storage().Alloc_Edges(c);
  core->Storage().Alloc_Connects(c);
  const double corners[3][3] = {{0, 0, 1}, {10.5, 0, 2}, {0, 4, 3}};
  for (int i = 0; i < 3; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    p->x = corners[i][0], p->y = corners[i][1], p->z = corners[i][2];
  }
  core->meshToDem[0] = core->meshToDem[1] = 0;  // none yet: 1
  core->set.grid.meshToDemStretchX = core->set.grid.meshToDemStretchY = 0;
  core->set.grid.meshToDemPrecision = 6;
  TMeshToDemDialog d(nullptr);
  d.Show();
  EXPECT_EQ(Text(d, "XSpacing"), "1");
  EXPECT_EQ(Text(d, "DropElevation"), "1");
  Click(d, "OK");  // nothing calculated yet
  EXPECT_NE(d.ModalResult(), mrOk);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "Enter grid spacing and click the 'Calculate' button.");
  Click(d, "Calculate");
  // At spacing 1 the 10.5 x 4 mesh gives 10 whole cells by 4, so 11 x 5 = 55 points and a width of
  // 10. Edges are 10 x 5 along X, 11 x 4 along Y and one diagonal in each of 40 cells: 50 + 44 +
  // 40 = 134. Two triangles a cell make 80.
  for (auto [box, shown] : {std::pair{"XCount", "11"}, std::pair{"YCount", "5"}, std::pair{"TotalCount", "55"},
                            std::pair{"NewSizeX", "10"}, std::pair{"MeshEdges", "134"},
                            std::pair{"MeshTriangles", "80"}})
    EXPECT_EQ(Text(d, box), shown) << box;
  // A stretch box recalculates once a grid is calculated.
  Click(d, "FlagStretchX");
  // Stretching keeps the mesh's whole width of 10.5 rather than cutting it to whole cells, and
  // needs no second click on Calculate.
  EXPECT_EQ(Text(d, "NewSizeX"), "10.5");
  // Decimals out of 2..15 or none are named (they were held to 2..15);
  // binary output swaps the enabled controls.
  for (auto [typed, kept] : {std::pair{"1", 6}, std::pair{"-20", 6}, std::pair{"many", 6}, std::pair{"12", 12}}) {
    // The three refused entries come first, so the stored 6 must survive each; 12 comes last
    // because it replaces it.
    d.Find<TEdit>("Precision")->UserTextChanged(typed);
    ui.messages.clear();
    Simulate::PressKey(d.Find<TEdit>("Precision"), VK_RETURN);
    EXPECT_EQ(core->set.grid.meshToDemPrecision, kept) << typed;
    EXPECT_EQ(ui.messages.size(), kept == 6 ? 1u : 0u) << typed;
  }
  Click(d, "XYZ_Binary");
  EXPECT_FALSE(d.Find<TControl>("XYZ_Tab")->Enabled());
  EXPECT_TRUE(d.Find<TControl>("XYZ_Motorola")->Enabled());
  // A base of -3 was taken as 3: named.
  d.Find<TEdit>("BaseThickness")->UserTextChanged("-3");
  ui.messages.clear();
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrNone);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("the base thickness (\"-3\") is out of range"), std::string::npos);
  d.Find<TEdit>("BaseThickness")->UserTextChanged("3");
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_DOUBLE_EQ(core->meshToDem[2], 3);
}

TEST_F(GridDialogs, ColoursChangeOnlyAtOk) {
  // Filling the map with 7 makes an untouched entry recognisable. The Cancel case has to run
  // first, since OK overwrites the map with the defaults.
  std::memset(core->demColorMap, 7, sizeof core->demColorMap);
  const struct {
    const char *button, *close;
    int first;
  } cases[] = {{"DefaultAll", "Cancel", 7}, {"DefaultAll", "OK", core->defaultDemColorMap[0][0]}};
  for (const auto& c : cases) {
    TDemColorsDialog d(nullptr);
    d.Show();
    EXPECT_EQ(Text(d, "ColorName"), "Elevations below sea level");
    Click(d, c.button);
    // The button changes the dialog's working copy at once in both cases; only the closing button
    // decides whether core's map follows.
    EXPECT_EQ(d.working[0][0], core->defaultDemColorMap[0][0]);
    Click(d, c.close);
    EXPECT_EQ(core->demColorMap[0][0], c.first) << c.close;
  }
  for (auto [index, band] : {std::pair{4, "Sea level"}, std::pair{244, "Background"},
                             std::pair{250, "Drawing pen colors for 2D map"}, std::pair{255, "Color to mark the lake"}})
    EXPECT_STREQ(Dem_Color_Band_Name(index), band);
}

TEST_F(GridDialogs, QuietConversionsNeverAsk) {
  MakeGrid(5, 5, 1, 1, [](int, int) { return 1.0f; });
  core->quietMode = 1;
  core->demStepIndex = 1;
  core->TerrainFormats().Convert_DEM_To_3D();
  EXPECT_TRUE(std::none_of(ui.shownModal.begin(), ui.shownModal.end(),
                           [](const std::string& n) { return n == "DemStepDlg"; }));
  // This one is an ASSERT because the next checks dereference the object.
  ASSERT_TRUE(m->firstDXF);
  EXPECT_EQ(m->firstDXF->vertexCount, 9);
  EXPECT_EQ(m->firstDXF->faceCount, 8);
}
