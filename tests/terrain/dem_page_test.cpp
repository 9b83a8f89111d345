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
  // Types into an edit and presses Enter there; the key as the edit leaves it.
  char Enter(TDemDialog& page, const char* edit, const char* text) {
    page.Find<TEdit>(edit)->SetText(text);
    char key = TDemDialog::kEnterKey;
    page.Find<TEdit>(edit)->OnKeyPress(page.Find<TEdit>(edit), key);
    return key;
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

TEST_F(DemPageTest, SpacingEntriesAreCutToHundredthsAndShowInBothTabs) {
  Grid(5, 9, 10, 20);
  TDemDialog page(nullptr);
  EXPECT_EQ(Text(page, "DemColumns"), "9");
  EXPECT_EQ(Text(page, "Columns"), "9");
  EXPECT_EQ(Text(page, "WidthX"), "80.0");
  EXPECT_EQ(Text(page, "Depth"), "80.0");
  const struct {
    const char* typed;
    double spacing;
  } cases[] = {{"0.004", 0.01}, {"0", 0.01}, {"-5", 0.01}, {"12.3456", 12.34}, {"0.29", 0.29},
               {"abc", 0.29},   {"1e400", 0.29}};
  for (const auto& c : cases) {
    // Both boxes are applied each time; an unreadable one keeps its spacing.
    page.Find<TEdit>("NewYSpacing")->SetText("7");
    EXPECT_EQ(Enter(page, "NewXSpacing", c.typed), 0) << "Enter acted on is swallowed";
    EXPECT_DOUBLE_EQ(G().xSpacing, c.spacing) << c.typed;
    EXPECT_DOUBLE_EQ(G().ySpacing, 7) << c.typed;
  }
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
  // Unreadable text scales by 1, a negative factor by its size, 0 by 1.
  const struct {
    const char* typed;
    double factor;
  } cases[] = {{"abc", 1}, {"-2", 2}, {"0", 1}, {"0.5", 0.5}};
  for (const auto& c : cases) {
    const float before = H(2, 3);
    Enter(page, "ScaleFactor", c.typed);
    EXPECT_DOUBLE_EQ(core->demScaleFactor, c.factor) << c.typed;
    EXPECT_FLOAT_EQ(H(2, 3), float(before * c.factor)) << c.typed;
  }
  EXPECT_EQ(page.scaleUndoTop, 3);
  EXPECT_TRUE(undo->Enabled());
  EXPECT_EQ(Text(page, "MaxHeight"), "23.0");
  Simulate::Click(undo);  // the newest factor was 0.5: x 2
  EXPECT_FLOAT_EQ(H(2, 3), 46);
  EXPECT_EQ(Text(page, "ScaleFactor"), "2.0");
  EXPECT_EQ(Text(page, "MaxHeight"), "46.0");
  for (int i = 0; i < 3; ++i) Simulate::Click(undo);
  EXPECT_FLOAT_EQ(H(2, 3), 23);
  EXPECT_FALSE(undo->Enabled());
  Simulate::Click(undo);  // empty: nothing
  EXPECT_FLOAT_EQ(H(2, 3), 23);

  // A factor whose heights a float cannot hold is refused and recorded nowhere.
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
  // West, east, south, north as the grid keeps them.
  Enter_Cases(page,
              {
                  {"RegionWest1", "5", {4, 39, 0, 29}},     {"RegionWest2", "35", {3, 39, 0, 29}},
                  {"RegionWest1", "abc", {0, 39, 0, 29}},   {"RegionWest2", "abc", {1, 39, 0, 29}},
                  {"RegionEast1", "30", {1, 29, 0, 29}},    {"RegionEast1", "abc", {1, 39, 0, 29}},
                  {"RegionEast2", "300", {1, 30, 0, 29}},   {"RegionEast2", "abc", {1, 39, 0, 29}},
                  {"RegionSouth2", "12.5", {1, 39, 2, 29}}, {"RegionNorth1", "20", {1, 39, 2, 19}},
                  {"RegionNorth2", "abc", {1, 39, 2, 29}},  {"RegionSouth1", "abc", {1, 39, 0, 29}},
              },
              [this] { return std::array<int, 4>{G().savedWest, G().savedEast, G().savedSouth, G().savedNorth}; });
  Enter(page, "RegionEast1", "31");
  EXPECT_EQ(Text(page, "RegionWest1"), "2");
  EXPECT_EQ(Text(page, "RegionWest2"), "10.0");
  EXPECT_EQ(Text(page, "RegionEast1"), "31");
  EXPECT_EQ(Text(page, "RegionEast2"), "300.0");
  // The DEM tab tells of the region, the "Change" tab of the whole grid.
  EXPECT_EQ(Text(page, "DemColumns"), "30");
  EXPECT_EQ(Text(page, "DemWidth"), "290.0");
  EXPECT_EQ(Text(page, "DemMaxHeight"), "320.0");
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
  // Size U, size V, offset U, offset V.
  Enter_Cases(page,
              {
                  {"TextureSizeU1", "20", {20, 6, 0, 0}},    {"TextureSizeU1", "abc", {8, 6, 0, 0}},
                  {"TextureSizeU2", "abc", {9, 6, 0, 0}},    {"TextureSizeU1", "2", {8, 6, 0, 0}},
                  {"TextureSizeV2", "95", {8, 10, 0, 0}},    {"TextureOffsetV1", "3", {8, 10, 0, 3}},
                  {"TextureOffsetV2", "100", {8, 10, 0, 4}}, {"TextureOffsetV1", "abc", {8, 10, 0, 0}},
              },
              [this] {
                return std::array<int, 4>{G().textureSizeU, G().textureSizeV, G().textureOffsetU, G().textureOffsetV};
              });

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
  const struct {
    const char* typed;
    int step;
  } cases[] = {{"0", 10}, {"-4", 4}, {"60", 10}, {"50", 50}, {"x", 10}};
  for (const auto& c : cases) {
    Enter(page, "DemStepEdit", c.typed);
    EXPECT_EQ(core->demPickedStep, c.step) << c.typed;
    EXPECT_EQ(core->demWriteStep, c.step) << c.typed;
  }
  EXPECT_EQ(Text(page, "DemStepEdit"), "10");
  Simulate::SelectItem(steps, 1);
  EXPECT_EQ(core->demStepIndex, 1);
  EXPECT_EQ(core->demWriteStep, 2);
  // With another choice Enter leaves the typed step alone; without a grid any step is 10.
  Enter(page, "DemStepEdit", "7");
  EXPECT_EQ(core->demPickedStep, 10);
  m->demActive = 0;
  Simulate::SelectItem(steps, 4);
  EXPECT_EQ(core->demPickedStep, 10);
  m->demActive = 1;
}

TEST_F(DemPageTest, HelpModeLeavesTabsAndValuesAndPenHeightsAreLimited) {
  Grid(4, 4, 2, 2);
  TDemDialog page(nullptr);
  core->demAddHeightPens[0] = 0;
  page.Find<TEdit>("DemEdit1")->SetText("500");
  page.Find<TEdit>("DemEdit2")->SetText("-1000");
  page.Find<TEdit>("LakeEdit")->SetText("lake");
  page.GetDemAddHeights();
  EXPECT_EQ(core->demAddHeightPens[0], 127);
  EXPECT_EQ(core->demAddHeightPens[1], -127);
  EXPECT_EQ(core->TerrainTools().demLakeOffset, 0);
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
