// The grid page's read-outs and edits on small grids: the step box, the
// name, the spacing, the height scale and its undo, the region's edges, the
// texture window and the texture file of the grid's layer, and what help
// mode leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "grid_fixture.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "platform/vcl/simulate.h"
#include "terrain/forms/dem_dialog.h"
#include "terrain/terrain_tools_part.h"

namespace {
class DemPageTest : public GridTest {
protected:
  void SetUp() override {
    GridTest::SetUp();
    core->quietMode = 0;  // messages reach the box
  }
  // A grid of rows x columns whose height is 10 x row + column, spaced dx by dy.
  void Grid(int rows, int columns, double dx, double dy) {
    tag_SANM_DATA* g = MakeGrid(rows, columns, dx, dy, [](int r, int c) { return float(10 * r + c); });
    g->savedWest = 0, g->savedEast = columns - 1, g->savedSouth = 0, g->savedNorth = rows - 1;
    m->viewOpen = 1;
    rwdem->Check_DEM_Min_Max();
  }
  tag_SANM_DATA& G() { return *m->currentGrid; }
  std::string Text(TDemDialog& page, const char* edit) { return page.Find<TEdit>(edit)->Text().str(); }
  // Types into an edit and presses Enter there, on whichever tab it lies:
  // the key goes down, then its character unless the key was used up.
  void Enter(TDemDialog& page, const char* edit, const char* text) {
    TEdit* e = page.Find<TEdit>(edit);
    e->UserTextChanged(text);
    WORD key = VK_RETURN;
    if (e->OnKeyDown) e->OnKeyDown(e, key, {});
    char enter = TDemDialog::kEnterKey;
    if (key && e->OnKeyPress) e->OnKeyPress(e, enter);
  }
  float H(int r, int c) { return G().heights[int64_t(r) * G().side + c]; }
  // Each case typed into its edit with Enter, then the four values `now` reads.
  struct TDemPageCase {
    const char* edit;
    const char* typed;
    std::array<int, 4> after;
  };
  void Enter_Cases(TDemDialog& page, std::initializer_list<TDemPageCase> cases,
                   const std::function<std::array<int, 4>()>& now) {
    for (const TDemPageCase& c : cases) {
      Enter(page, c.edit, c.typed);
      EXPECT_EQ(now(), c.after) << c.edit << " " << c.typed;
    }
  }
  // Shows the page on its "Change" tab, as a click on the tab does.
  void Change_Tab(TDemDialog& page) {
    page.Show();
    Simulate::SelectTab(page.Find<TPageControl>("DemPageControl"), 1);
    ASSERT_EQ(page.currentSheet, page.Find<TTabSheet>("ChangeSheet"));
  }
};
}  // namespace

// A spacing below 0.01 was taken as 0.01, one of more decimals was cut to
// hundredths (12.3456 as 12.34), text that is none kept the old one, all
// without a word: a spacing is taken as typed, and any other text is named.
TEST_F(DemPageTest, SpacingEntriesAreTakenAsTypedAndShowInBothTabs) {
  Grid(5, 9, 10, 20);
  TDemDialog page(nullptr);
  EXPECT_EQ(Text(page, "DemColumns"), "9");
  EXPECT_EQ(Text(page, "Columns"), "9");
  EXPECT_EQ(Text(page, "WidthX"), "80.0");
  EXPECT_EQ(Text(page, "Depth"), "80.0");
  const struct {
    const char* typed;
    double spacing;
    bool said;
  } cases[] = {{"0.004", 10, true},      {"0", 10, true},     {"-5", 10, true},     {"12.3456", 12.3456, false},
               {"0.29", 0.29, false},    {"abc", 0.29, true}, {"1e400", 0.29, true}};
  for (const auto& c : cases) {
    ui.messages.clear();
    Enter(page, "NewXSpacing", c.typed);
    EXPECT_DOUBLE_EQ(G().xSpacing, c.spacing) << c.typed;
    EXPECT_DOUBLE_EQ(G().ySpacing, 20) << c.typed;
    EXPECT_EQ(ui.messages.size(), c.said ? 1u : 0u) << c.typed;
  }
  // "Change Spacing" takes both.
  Change_Tab(page);
  page.Find<TEdit>("NewXSpacing")->UserTextChanged("0.29");
  page.Find<TEdit>("NewYSpacing")->UserTextChanged("7");
  Simulate::Click(page.Find<TSpeedButton>("ChangeSpacing"));
  EXPECT_DOUBLE_EQ(G().ySpacing, 7);
  EXPECT_EQ(Text(page, "OldXSpacing"), "0.29");
  EXPECT_EQ(Text(page, "NewXSpacing"), "0.29");
  EXPECT_EQ(Text(page, "DemWidth"), "2.32");
  EXPECT_EQ(Text(page, "Depth"), "28.0");
  // A large grid counts with separators.
  Grid(3, 1201, 1, 1);
  page.DisplayDemDimensions();
  EXPECT_EQ(Text(page, "Columns"), "1,201");
}

TEST_F(DemPageTest, NewNameIsCleanedCutAndNeverEmpty) {
  Grid(4, 4, 1, 1);
  TDemDialog page(nullptr);
  tag_DXF_LAYER* layer = G().proxyLayer;
  EXPECT_EQ(Text(page, "OldDemName"), "land");
  const std::string longName(70, 'x');
  const struct {
    std::string typed, name;
  } cases[] = {{"a.b c", "a-b_c"}, {longName, longName.substr(0, 65)}, {"", longName.substr(0, 65)}};
  for (const auto& c : cases) {
    Enter(page, "NewDemName", c.typed.c_str());
    EXPECT_STREQ(layer->name, c.name.c_str()) << c.typed;
    EXPECT_EQ(Text(page, "OldDemName"), c.name);
    EXPECT_EQ(Text(page, "NewDemName"), c.name);
  }
  Enter(page, "NewDemName", "hills");
  EXPECT_TRUE(core->Layers().Layer_Name_Taken("hills"));
  EXPECT_FALSE(core->Layers().Layer_Name_Taken("a-b_c"));
}

TEST_F(DemPageTest, ScaleRecordsEachFactorAndUndoTakesTheNewestBack) {
  Grid(3, 4, 1, 1);
  TDemDialog page(nullptr);
  Change_Tab(page);
  TSpeedButton* undo = page.Find<TSpeedButton>("ScaleUndo");
  EXPECT_FALSE(undo->Enabled());
  // Text that is no factor above 0 scaled by 1, a negative factor by its
  // size, without a word: each is named and nothing is scaled.
  const struct {
    const char* typed;
    double factor;  // 0: named, not scaled
  } cases[] = {{"abc", 0}, {"-2", 0}, {"0", 0}, {"2", 2}, {"0,5", 0.5}};
  for (const auto& c : cases) {
    const float before = H(2, 3);
    ui.messages.clear();
    Enter(page, "ScaleFactor", c.typed);
    EXPECT_EQ(ui.messages.size(), c.factor ? 0u : 1u) << c.typed;
    EXPECT_FLOAT_EQ(H(2, 3), float(before * (c.factor ? c.factor : 1))) << c.typed;
    if (c.factor) {
      EXPECT_DOUBLE_EQ(core->demScaleFactor, c.factor) << c.typed;
    }
  }
  EXPECT_EQ(page.scaleUndoTop, 1);
  EXPECT_TRUE(undo->Enabled());
  EXPECT_EQ(Text(page, "MaxHeight"), "23.0");
  Simulate::Click(undo);  // the newest factor was 0.5: x 2
  EXPECT_FLOAT_EQ(H(2, 3), 46);
  EXPECT_EQ(Text(page, "ScaleFactor"), "2.0");
  EXPECT_EQ(Text(page, "MaxHeight"), "46.0");
  Simulate::Click(undo);
  EXPECT_FLOAT_EQ(H(2, 3), 23);
  EXPECT_FALSE(undo->Enabled());
  Simulate::Click(undo);  // empty: nothing
  EXPECT_FLOAT_EQ(H(2, 3), 23);

  // A factor whose heights a float cannot hold is refused and recorded nowhere.
  ui.messages.clear();
  for (const char* typed : {"1e38", "1e-300"}) {
    Enter(page, "ScaleFactor", typed);
    EXPECT_FLOAT_EQ(H(2, 3), 23) << typed;
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().title, "Scale DEM Heights");
    EXPECT_EQ(page.scaleUndoTop, -1);
  }
  ui.messages.clear();

  // After 100 scalings the stack is full: the 101st says so and still scales.
  for (int i = 0; i < 100; ++i) Enter(page, "ScaleFactor", i % 2 ? "0.5" : "2");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(page.scaleUndoTop, 99);
  Enter(page, "ScaleFactor", "3");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The Scale Undo Buffer is full.");
  EXPECT_FLOAT_EQ(H(2, 3), 69);
  Simulate::Click(undo);  // the 100th was x 0.5
  EXPECT_FLOAT_EQ(H(2, 3), 138);
  EXPECT_EQ(page.scaleUndoTop, 98);
}

TEST_F(DemPageTest, RegionEditsReadCellsAndDistancesAndShowTheSavedSides) {
  Grid(30, 40, 10, 5);
  TDemDialog page(nullptr);
  EXPECT_FALSE(page.Find<TEdit>("RegionWest1")->Enabled());  // the region is off
  core->Commands().Cm_DemRegion_Switch();
  page.UpdateMenuItems();
  EXPECT_TRUE(page.Find<TEdit>("RegionWest1")->Enabled());
  // West, east, south, north as the grid keeps them; text that is no cell
  // or distance of the grid (it moved the edge to the grid's own) is named
  // and moves nothing.
  ui.messages.clear();
  Enter_Cases(page,
              {
                  {"RegionWest1", "5", {4, 39, 0, 29}},     {"RegionWest2", "35", {3, 39, 0, 29}},
                  {"RegionWest1", "abc", {3, 39, 0, 29}},   {"RegionWest2", "abc", {3, 39, 0, 29}},
                  {"RegionWest1", "0", {3, 39, 0, 29}},     {"RegionEast1", "30", {3, 29, 0, 29}},
                  {"RegionEast1", "abc", {3, 29, 0, 29}},   {"RegionEast1", "41", {3, 29, 0, 29}},
                  {"RegionEast2", "300", {3, 30, 0, 29}},   {"RegionEast2", "abc", {3, 30, 0, 29}},
                  {"RegionSouth2", "12.5", {3, 30, 2, 29}}, {"RegionNorth1", "20", {3, 30, 2, 19}},
                  {"RegionNorth2", "abc", {3, 30, 2, 19}},  {"RegionSouth1", "abc", {3, 30, 2, 19}},
              },
              [this] { return std::array<int, 4>{G().savedWest, G().savedEast, G().savedSouth, G().savedNorth}; });
  EXPECT_EQ(ui.messages.size(), 8u);
  Enter(page, "RegionEast1", "31");
  EXPECT_EQ(Text(page, "RegionWest1"), "4");
  EXPECT_EQ(Text(page, "RegionWest2"), "30.0");
  EXPECT_EQ(Text(page, "RegionEast1"), "31");
  EXPECT_EQ(Text(page, "RegionEast2"), "300.0");
  // The DEM tab tells of the region, the "Change" tab of the whole grid.
  EXPECT_EQ(Text(page, "DemColumns"), "28");
  EXPECT_EQ(Text(page, "DemWidth"), "270.0");
  EXPECT_EQ(Text(page, "Columns"), "40");
  EXPECT_EQ(Text(page, "MaxHeight"), "329.0");
}

TEST_F(DemPageTest, TextureWindowAndTextureFileOfTheGridLayer) {
  Grid(6, 8, 10, 10);
  G().textureSizeU = 3;  // below the columns: the read-out repairs it
  G().textureOffsetV = -4;
  TDemDialog page(nullptr);
  EXPECT_EQ(G().textureSizeU, 8);
  EXPECT_EQ(G().textureOffsetV, 0);
  EXPECT_EQ(Text(page, "TextureSizeU1"), "8");
  EXPECT_EQ(Text(page, "TextureSizeU2"), "70.0");
  Change_Tab(page);
  // Size U, size V, offset U, offset V. A size below the grid's or an offset
  // that leaves the grid outside (both held to the window), or no number,
  // is named.
  ui.messages.clear();
  Enter_Cases(page,
              {
                  {"TextureSizeU1", "20", {20, 6, 0, 0}},     {"TextureSizeU1", "abc", {20, 6, 0, 0}},
                  {"TextureSizeU2", "abc", {20, 6, 0, 0}},    {"TextureSizeU1", "2", {20, 6, 0, 0}},
                  {"TextureSizeV2", "95", {20, 10, 0, 0}},    {"TextureOffsetV1", "3", {20, 10, 0, 3}},
                  {"TextureOffsetV2", "100", {20, 10, 0, 3}}, {"TextureOffsetV1", "abc", {20, 10, 0, 3}},
              },
              [this] {
                return std::array<int, 4>{G().textureSizeU, G().textureSizeV, G().textureOffsetU, G().textureOffsetV};
              });
  EXPECT_EQ(ui.messages.size(), 5u);

  // A picture picked in the open box becomes the layer's texture.
  const std::string picture = Write("pics/rock.png", "not read here");
  ui.openAnswers.push_back(picture);
  Simulate::Click(page.Find<TSpeedButton>("GetTexture"));
  EXPECT_EQ(Text(page, "TextureName"), "rock");
  EXPECT_EQ(Text(page, "TextureExtension"), ".png");
  EXPECT_EQ(Text(page, "TexturePath"), (dir / "pics").string() + "/");
  tag_LAYERDATA& d = G().proxyLayer->origLD;
  d.textureWidth = d.textureHeight = 64;
  Simulate::Click(page.Find<TSpeedButton>("EraseTexture"));
  EXPECT_STREQ(d.textureName, "");
  EXPECT_EQ(d.textureWidth, 0);
  EXPECT_EQ(Text(page, "TextureName"), "");

  // A picture held in memory is not the page's to replace or erase.
  my_strcpy(d.textureDir, sizeof d.textureDir, "C:\\VEXA_EMBEDDED_IMAGE\\");
  my_strcpy(d.textureName, sizeof d.textureName, "image0");
  Simulate::SelectTab(page.Find<TPageControl>("DemPageControl"), 0);
  Change_Tab(page);
  EXPECT_FALSE(page.Find<TSpeedButton>("GetTexture")->Enabled());
  page.EraseTextureClick();
  EXPECT_STREQ(d.textureName, "image0");
  EXPECT_EQ(Text(page, "TextureName"), "image0");
}

TEST_F(DemPageTest, CustomStepMustLeaveTwoSamplesEachWay) {
  Grid(100, 100, 1, 1);
  TDemDialog page(nullptr);
  page.Show();
  TComboBox* steps = page.Find<TComboBox>("DemStepCombo");
  Simulate::SelectItem(steps, 4);
  // A step of 0, over half the grid or none was made 10, -4 was 4: each is
  // named and the step stays.
  const struct {
    const char* typed;
    int step;
    bool said;
  } cases[] = {{"0", 10, true}, {"-4", 10, true}, {"60", 10, true}, {"50", 50, false}, {"x", 50, true}};
  for (const auto& c : cases) {
    ui.messages.clear();
    Enter(page, "DemStepEdit", c.typed);
    EXPECT_EQ(core->demPickedStep, c.step) << c.typed;
    EXPECT_EQ(core->demWriteStep, c.step) << c.typed;
    EXPECT_EQ(ui.messages.size(), c.said ? 1u : 0u) << c.typed;
  }
  EXPECT_EQ(Text(page, "DemStepEdit"), "x");
  Simulate::SelectItem(steps, 1);
  EXPECT_EQ(core->demStepIndex, 1);
  EXPECT_EQ(core->demWriteStep, 2);
  // With another choice the step box is not offered; without a grid any step is 10.
  EXPECT_FALSE(page.Find<TEdit>("DemStepEdit")->Enabled());
  m->demActive = 0;
  Simulate::SelectItem(steps, 4);
  EXPECT_EQ(core->demPickedStep, 10);
  m->demActive = 1;
}

TEST_F(DemPageTest, HelpModeLeavesTabsAndValuesAndPenHeightsAreLimited) {
  Grid(4, 4, 2, 2);
  TDemDialog page(nullptr);
  core->demAddHeightPens[0] = core->demAddHeightPens[1] = 0;
  // Heights past -127 .. 127 were held to them, "lake" was 0: each is named
  // as the pens are drawn with, and the pen keeps its height.
  page.Find<TEdit>("DemEdit1")->UserTextChanged("500");
  page.Find<TEdit>("DemEdit2")->UserTextChanged("-1000");
  page.Find<TEdit>("LakeEdit")->UserTextChanged("lake");
  page.GetDemAddHeights();
  EXPECT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(core->demAddHeightPens[0], 0);
  EXPECT_EQ(core->demAddHeightPens[1], 0);
  EXPECT_EQ(core->TerrainTools().demLakeOffset, 0);
  page.Find<TEdit>("DemEdit1")->UserTextChanged("127");
  page.GetDemAddHeights();
  EXPECT_EQ(core->demAddHeightPens[0], 127);
  EXPECT_EQ(Text(page, "DemEdit1"), "127.0");

  page.Show();
  core->helpMode = 1;
  TPageControl* pages = page.Find<TPageControl>("DemPageControl");
  Simulate::SelectTab(pages, 1);
  EXPECT_EQ(pages->ActivePage(), page.Find<TTabSheet>("DemSheet"));
  Enter(page, "NewXSpacing", "5");
  EXPECT_EQ(G().xSpacing, 2);
  page.ScaleClick();
  EXPECT_EQ(page.scaleUndoTop, -1);
  EXPECT_NE(std::find(ui.trace.begin(), ui.trace.end(), "MainForm_DoContextSensitiveHelp 1179"), ui.trace.end());
  core->helpMode = 0;
}
