// The Dem menu on grids read from files: flips and turns saved as ArcInfo
// grids, smoothing, lakes kept with the page's offset, the resize and the
// region clip, the guards of the commands, and a spare load that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/picture_part.h"
#include "app/tool_commands_part.h"
#include "app/ui_bridge.h"
#include "commands/commands_part.h"
#include "formats/dxf/rwdxf.h"
#include "grid_fixture.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "mainwindow/click_handlers.h"
#include "mainwindow/mainwindow_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/simulate.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "support/corpus.h"
#include "terrain/forms/dem_dialog.h"
#include "terrain/grid_ops.h"
#include "terrain/terrain_tools_part.h"
#include "textures/texture_settings.h"
#include "ui/form_registry.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {
class DemEditTest : public GridReadTest {
protected:
  // Reads the corpus's ArcInfo grid `name` and opens it as the view would
  // (no window). A skip here ends only this helper, so the test goes on only
  // when it opened.
  bool Open_Sample(const char* name) {
    std::string why;
    const std::string path = Corpus_Path(std::string("public-samples/aaigrid/") + name, &why);
    if (path.empty()) {
      [&] { GTEST_SKIP() << why; }();
      return false;
    }
    EXPECT_EQ(Read(path, kInArcInfoGrid), 0) << error;
    if (!core->currentModel) return false;
    core->currentModel->viewOpen = 1;
    return true;
  }
  // The current grid as an ArcInfo grid at step 1.
  std::string SaveArcInfo(const char* name) {
    Step(1);
    const std::string path = Out(name);
    rwdem->Write_DEM_Heights_File(path.c_str(), 2);
    EXPECT_EQ(core->errorCount, 0);
    return Slurp(path);
  }
  tag_OBJECT_DATA* M() { return core->currentModel; }
};
}  // namespace

TEST_F(DemEditTest, FlipNorthSouthTwiceSavesTheSameGrid) {
  if (!Open_Sample("hugo_site_nodata.asc")) return;
  const std::string first = SaveArcInfo("first.asc");
  const float south = H(0, 10), north = H(54, 10);
  core->Commands().Cm_Dem_Flip_North_South();
  EXPECT_EQ(H(0, 10), north);
  EXPECT_EQ(H(54, 10), south);
  EXPECT_NE(SaveArcInfo("once.asc"), first);
  core->Commands().Cm_Dem_Flip_North_South();
  EXPECT_EQ(SaveArcInfo("twice.asc"), first);
  // Up-down twice keeps the range and, in floats, the heights.
  const double lo = G().minimum, hi = G().maximum;
  const float h = H(20, 20);
  core->Commands().Cm_Dem_Flip_Up_Down();
  EXPECT_DOUBLE_EQ(G().minimum, lo);
  EXPECT_DOUBLE_EQ(G().maximum, hi);
  EXPECT_FLOAT_EQ(H(20, 20), float(lo + hi - h));
  core->Commands().Cm_Dem_Flip_Up_Down();
  EXPECT_FLOAT_EQ(H(20, 20), h);
}

TEST_F(DemEditTest, RotateClockwiseTurnsFourByThreeIntoThreeByFour) {
  if (!Open_Sample("4x3_no_nodata.asc")) return;
  float before[4][3];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) before[r][c] = H(r, c);
  core->Commands().Cm_Dem_Rotate_Clockwise();
  ASSERT_EQ(G().rows, 3);
  ASSERT_EQ(G().columns, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(H(3 - 1 - c, r), before[r][c]) << r << "," << c;
  // Saved as a grid of 4 columns and 3 rows whose northern row comes first.
  const std::string saved = SaveArcInfo("turned.asc");
  EXPECT_NE(saved.find("ncols 4"), std::string::npos) << saved;
  EXPECT_NE(saved.find("nrows 3"), std::string::npos) << saved;
  // A turn back the other way restores the file's grid.
  core->Commands().Cm_Dem_Rotate_Counter_Clockwise();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(H(r, c), before[r][c]);
}

TEST_F(DemEditTest, CommandsWaitForTheViewAndForAMarkedLake) {
  if (!Open_Sample("4x3_no_nodata.asc")) return;
  const float h = H(0, 0);
  M()->viewOpen = 0;
  core->Commands().Cm_Dem_Flip_Up_Down();
  EXPECT_EQ(H(0, 0), h);
  M()->viewOpen = 1;
  M()->demLakeState = 2;
  core->Commands().Cm_Dem_Rotate_Clockwise();
  core->Commands().Cm_Dem_Smooth_Cliffs();
  EXPECT_EQ(G().rows, 4);
  M()->demLakeState = 0;
  // Draw as Wireframe is a 3D command; drawing tools are 2D ones.
  const int wire = core->set.render.demWireframe;
  M()->demActive = 2;
  core->Commands().Cm_Dem_Draw_As_Wireframe();
  EXPECT_EQ(core->set.render.demWireframe, wire);
  core->Commands().Cm_DemDraw_Filled_Polygon();
  EXPECT_EQ(M()->demDrawTool, 6);
  EXPECT_EQ(M()->demDrawFilled, 1);
  M()->demActive = 1;
  core->Commands().Cm_DemDraw_Line();
  EXPECT_EQ(M()->demDrawTool, 6);
  core->Commands().Cm_Dem_Draw_As_Wireframe();
  EXPECT_NE(core->set.render.demWireframe, wire);
}

// After OK in the colour bands dialog the 2-D map kept its old colours
// until the window was resized: its pictures took the colour table only as
// the view was set up. The next redraw of the map shows the new bands.
TEST_F(DemEditTest, NewBandColoursShowAtTheNextRedrawOfTheMap) {
  MakeGrid(4, 4, 10, 10, [](int r, int c) { return float(10 * r + c); });
  ShowMap();
  const tag_DEM_VIEW* d = M()->demView;
  ASSERT_NE(d, nullptr);
  ASSERT_NE(viewbase->backTBM, nullptr);
  const int x = (d->blitLeft + d->blitRight) / 2, y = (d->blitTop + d->blitBottom) / 2;
  for (auto& band : core->demColorMap) band[0] = 12, band[1] = 34, band[2] = 56;
  viewbase->Soft_Draw_DEM_2D();
  for (TMy_Bitmap* picture : {viewbase->appTBM, viewbase->backTBM})
    EXPECT_EQ(picture->GetPixel(x, y) & 0xFFFFFF, 12u + 34u * 256 + 56u * 65536);
}

TEST_F(DemEditTest, LakeAtALowCellTakesTheLevelAndThePageOffset) {
  // A bowl: 100 in the middle 3 x 3, a rim of 120, one cell of 50 off it.
  MakeGrid(7, 7, 10, 10, [](int r, int c) {
    if (r == 0 && c == 0) return 50.0f;
    return r >= 2 && r <= 4 && c >= 2 && c <= 4 ? (r == 3 && c == 3 ? 95.0f : 100.0f) : 120.0f;
  });
  tag_SANM_DATA* g = M()->currentGrid;
  core->TerrainTools().lakeMarks = core->Storage().Alloc_int8Array(49);
  std::fill(core->TerrainTools().lakeMarks, core->TerrainTools().lakeMarks + 49, 0);
  core->TerrainTools().lakeLevel = 100;
  Grid_Mark_Lake(g->heights, g->side, 7, 7, 2, 2, reinterpret_cast<int8_t*>(core->TerrainTools().lakeMarks), 100, nullptr, 0, 0, 255);
  core->TerrainTools().demLakeOffset = 2;
  M()->demLakeState = 2;
  core->TerrainTools().Keep_DEM_Lake();
  for (int r = 2; r <= 4; ++r)
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(H(r, c), 102) << r << "," << c;
  EXPECT_EQ(H(0, 0), 50);
  EXPECT_EQ(H(1, 1), 120);
  EXPECT_EQ(M()->demLakeState, 0);
  EXPECT_EQ(core->MainWindow().makeLakeDlgCloseRequest, 0);  // no lake page to close
  core->Storage().Free_int8Array(core->TerrainTools().lakeMarks);
  core->TerrainTools().lakeMarks = nullptr;
}

TEST_F(DemEditTest, ResizeCropsAndGrowsByWholeCellsAndClipKeepsTheRegion) {
  MakeGrid(100, 80, 30, 30, [](int r, int c) { return float(r * 1000 + c); });
  M()->viewOpen = 1;
  core->Storage().Put_firstDXF_In_Layers();  // as a read leaves it
  M()->drawDXF = M()->firstDXF;              // and the open view draws it
  // The view reopened after a resize draws the new proxy, never the freed one.
  auto drawsTheProxy = [&] {
    EXPECT_EQ(M()->firstDXF, G().proxyChunk);
    EXPECT_EQ(M()->drawDXF, G().proxyChunk);
    EXPECT_EQ(G().proxyLayer->firstDXF, G().proxyChunk);
  };
  auto resize = [&](double w, double e, double s, double n) {
    core->TerrainTools().demNewWest = w, core->TerrainTools().demNewEast = e, core->TerrainTools().demNewSouth = s,
    core->TerrainTools().demNewNorth = n;
    core->View().aka_Adjust_DEM_Size();
    drawsTheProxy();
  };
  resize(0, 2370, 0, 2970);
  EXPECT_EQ(G().columns, 80);
  resize(300, 2070, 0, 2970);
  ASSERT_EQ(G().columns, 60);
  EXPECT_EQ(H(5, 0), 5010);
  EXPECT_NE(G().proxyChunk, nullptr);
  EXPECT_EQ(M()->firstDXF, G().proxyChunk);
  resize(-150, 59 * 30, 0, 99 * 30 + 300);
  ASSERT_EQ(G().columns, 65);
  ASSERT_EQ(G().rows, 110);
  EXPECT_EQ(H(7, 0), 7010);
  EXPECT_EQ(H(7, 4), 7010);
  EXPECT_EQ(H(109, 5), 99010);
  resize(0, 200, 0, 2970);  // under ten spacings: nothing
  EXPECT_EQ(G().columns, 65);

  // The region W/E/S/N set from the page's boxes, then clipped to.
  core->TerrainTools().Set_DEM_Region_West(10);
  core->TerrainTools().Set_DEM_Region_East(40);
  core->TerrainTools().Set_DEM_Region_South(20);
  core->TerrainTools().Set_DEM_Region_North(60);
  EXPECT_EQ(G().regionState, 1);
  const float corner = H(20, 10), far = H(60, 40);
  core->Commands().Cm_DemRegion_Clip();
  drawsTheProxy();
  EXPECT_EQ(G().columns, 31);
  EXPECT_EQ(G().rows, 41);
  EXPECT_EQ(H(0, 0), corner);
  EXPECT_EQ(H(40, 30), far);
  EXPECT_EQ(G().regionState, 0);
  const std::string saved = [&] {
    Step(1);
    rwdem->Write_DEM_Heights_File(Out("clip.asc").c_str(), 2);
    return Slurp(Out("clip.asc"));
  }();
  EXPECT_NE(saved.find("ncols 31"), std::string::npos);
}

// The texture window stayed 400 x 300 on a grid clipped to 84 x 208; and a
// resize too small for the rule did nothing without a word.
TEST_F(DemEditTest, ClipTakesTheWholeGridTextureWindowAlongAndTooSmallASizeIsSaid) {
  MakeGrid(300, 400, 30, 30, [](int r, int c) { return float(r + c); });
  M()->viewOpen = 1;
  core->Storage().Put_firstDXF_In_Layers();
  auto resize = [&](double w, double e, double s, double n) {
    core->TerrainTools().demNewWest = w, core->TerrainTools().demNewEast = e, core->TerrainTools().demNewSouth = s,
    core->TerrainTools().demNewNorth = n;
    core->View().aka_Adjust_DEM_Size();
  };
  resize(30 * 100, 30 * 183, 30 * 50, 30 * 257);
  ASSERT_EQ(G().columns, 84);
  ASSERT_EQ(G().rows, 208);
  EXPECT_EQ(G().textureSizeU, 84);
  EXPECT_EQ(G().textureSizeV, 208);
  EXPECT_EQ(G().textureOffsetU, 0);
  // A window the user set is kept.
  M()->currentGrid->textureSizeU = 500, M()->currentGrid->textureOffsetU = 7;
  resize(0, 30 * 60, 0, 30 * 207);
  ASSERT_EQ(G().columns, 61);
  EXPECT_EQ(G().textureSizeU, 500);
  EXPECT_EQ(G().textureOffsetU, 7);

  MakeGrid(8, 8, 1, 1, [](int, int) { return 1.0f; });
  M()->viewOpen = 1;
  core->Storage().Put_firstDXF_In_Layers();
  testing::internal::CaptureStderr();
  resize(0, 20, 0, 7);  // wider, but still under ten spacings south to north
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(G().columns, 8);
  EXPECT_NE(said.find("not resized"), std::string::npos) << said;

  // The place an ArcInfo header gave moves with the grid's first cell.
  std::string asc = "ncols 30\nnrows 20\nxllcorner 1000\nyllcorner 2000\ncellsize 10\nNODATA_value -9999\n";
  for (int i = 0; i < 600; ++i) asc += "5 ";
  ASSERT_EQ(Read(Write("placed.asc", asc), kInArcInfoGrid), 0) << error;
  M()->viewOpen = 1;
  resize(30, 290, 20, 190);
  ASSERT_EQ(G().columns, 27);
  const std::string saved = SaveArcInfo("placed-out.asc");
  EXPECT_NE(saved.find("xllcorner 1030.0\r\nyllcorner 2020.0\r\n"), std::string::npos) << saved.substr(0, 120);
}

// The resize used to run on a grid record without heights (the view open on no grid).
TEST_F(DemEditTest, ResizeWithoutHeightsChangesNothing) {
  MakeGrid(20, 20, 1, 1, [](int, int) { return 1.0f; });
  M()->viewOpen = 1;
  core->Storage().Free_floatArray(G().heights);
  M()->currentGrid->heights = nullptr;
  core->TerrainTools().demNewWest = -5, core->TerrainTools().demNewEast = 19, core->TerrainTools().demNewSouth = 0,
  core->TerrainTools().demNewNorth = 19;
  core->View().aka_Adjust_DEM_Size();
  core->Commands().Cm_Dem_Adjust_Size();
  EXPECT_EQ(G().columns, 20);
  EXPECT_EQ(G().heights, nullptr);
}

TEST_F(DemEditTest, RegionPicksStayElevenCellsApartAndSettersClamp) {
  MakeGrid(100, 100, 1, 1, [](int, int) { return 1.0f; });
  M()->viewOpen = 1;
  core->TerrainTools().Set_DEM_Region_East(5);
  EXPECT_EQ(G().regionEast, 15);
  core->TerrainTools().Set_DEM_Region_East(1000);
  EXPECT_EQ(G().regionEast, 99);
  core->TerrainTools().Set_DEM_Region_West(95);  // too close to the east side: 15 from it
  EXPECT_EQ(G().regionWest, 84);
  // A pick too close to the opposite side is ignored and the pick stays.
  core->currentModel->currentGrid->regionState = 2;
  core->View().Set_DEM_Region_Boundary(90, 0, 0);
  EXPECT_EQ(G().regionWest, 84);
  EXPECT_EQ(G().regionState, 2);
  core->TerrainTools().Clear_DEM_Region_Boundary(2);
  EXPECT_EQ(G().regionWest, 0);
  EXPECT_EQ(G().regionState, 1);
  // Switching off shows the whole grid and keeps the saved sides.
  core->currentModel->demActive = 1;
  core->Commands().Cm_DemRegion_Switch();
  EXPECT_EQ(G().regionState, 0);
  EXPECT_EQ(G().regionEast, 99);
  EXPECT_EQ(G().savedEast, 99);
  EXPECT_EQ(G().savedWest, 0);
}

// A spare read that fails used to leave what its reader had made behind.
TEST_F(DemEditTest, SpareGridLoadsSwapsAndClearsAndAFailedLoadLeavesNothing) {
  MakeGrid(12, 12, 1, 1, [](int r, int c) { return float(r + c); });
  M()->viewOpen = 1;
  const int layers = M()->layerCount;
  tag_DXF_DATA* proxy = M()->firstDXF;
  auto load = [&](const std::string& path) {
    core->Io().givenInputPath = 1;
    my_strcpy(core->inputPath, sizeof core->inputPath, path.c_str());
    core->set.io.inputType = kInArcInfoGrid;
    core->Commands().Cm_Dem_Load_Spare();
    core->Io().givenInputPath = 0;
  };
  load(Write("bad.asc", "ncols 40000\nnrows 40000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n"));
  EXPECT_EQ(M()->currentGrid, &M()->demMain);
  EXPECT_EQ(M()->demSpare.heights, nullptr);
  EXPECT_EQ(M()->firstDXF, proxy);
  EXPECT_EQ(M()->layerCount, layers);
  EXPECT_EQ(core->errorCount, 0);

  load(Write("spare.asc", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 5\n1 2 3\n4 5 6\n"));
  ASSERT_EQ(M()->currentGrid, &M()->demSpare);
  EXPECT_EQ(G().columns, 3);
  EXPECT_EQ(M()->firstDXF, G().proxyChunk);
  core->Commands().Cm_Dem_Swap_Spare();
  EXPECT_EQ(M()->currentGrid, &M()->demMain);
  EXPECT_EQ(M()->firstDXF, proxy);
  EXPECT_EQ(M()->saveName[0], 0);  // the next Save asks for a name
  core->Commands().Cm_Dem_Swap_Spare();
  core->Commands().Cm_Dem_Clear_Spare();
  EXPECT_EQ(M()->currentGrid, &M()->demMain);
  EXPECT_EQ(M()->demSpare.heights, nullptr);
  EXPECT_EQ(M()->firstDXF, proxy);
  EXPECT_EQ(M()->layerCount, layers);
  EXPECT_EQ(H(11, 11), 22);
}

// After a spare grid was loaded, the main grid took the spare's file name
// when it was current again, and Save proposed the spare's name for it; the
// work area kept the spare's file as its own, which a switch to another
// work area and back made current again, whichever grid was shown.
TEST_F(DemEditTest, EachGridKeepsItsOwnFileNameThroughTheSpareCommands) {
  const std::string grid = "ncols 12\nnrows 12\nxllcorner 0\nyllcorner 0\ncellsize 5\n";
  std::string cells;
  for (int i = 0; i < 144; ++i) cells += "7 ";
  const std::string main = Write("main.asc", grid + cells), spare = Write("spare.asc", grid + cells);
  const std::string bad = Write("bad.asc", "ncols 40000\nnrows 40000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n");
  ASSERT_EQ(Read(main, kInArcInfoGrid), 0) << error;
  M()->viewOpen = 1;
  auto load = [&](const std::string& path, int type) {
    core->Io().givenInputPath = 1;
    my_strcpy(core->inputPath, sizeof core->inputPath, path.c_str());
    core->set.io.inputType = type;
    core->Commands().Cm_Dem_Load_Spare();
    core->Io().givenInputPath = 0;
  };
  auto current = [&](const std::string& path, const char* name) {
    EXPECT_EQ(std::string(core->inputPath), path);
    EXPECT_STREQ(core->inputFileName, name);
    EXPECT_EQ(std::string(core->AreaUi(M()).areaInputPath), path);
    tag_OBJECT_DATA* area = M();
    core->SwitchObjData(1);
    core->SwitchObjData(0);
    ASSERT_EQ(M(), area);
    EXPECT_STREQ(core->inputFileName, name) << "after a switch of work area";
  };
  // A spare that fails to read leaves the main grid's file the current one.
  load(bad, kInArcInfoGrid);
  ASSERT_EQ(M()->currentGrid, &M()->demMain);
  current(main, "main.asc");
  load(spare, kInArcInfoGrid);
  ASSERT_EQ(M()->currentGrid, &M()->demSpare);
  current(spare, "spare.asc");
  core->Commands().Cm_Dem_Swap_Spare();
  current(main, "main.asc");
  core->Commands().Cm_Dem_Swap_Spare();
  current(spare, "spare.asc");
  core->Commands().Cm_Dem_Clear_Spare();
  current(main, "main.asc");
}

// The grid tools read the fill of a hole as land: Smooth moved the real
// cells of a plane next to filled corners, Inv flipped about a level the
// fill widened, the contour map gave holes land colours and the contour
// lines drew levels and loops of the fill. On a plane with five holes whose
// fill is far off the plane, each tool changes no real cell wrongly and
// writes no hole.
namespace {
constexpr int kPlaneRows = 15, kPlaneColumns = 20;
float Plane_Height(int r, int c) { return float(100 + 3 * c + 7 * r); }
bool Plane_Hole(int r, int c) {
  static const int kHoles[5][2] = {{0, 0}, {14, 19}, {7, 5}, {3, 12}, {10, 15}};
  for (const auto& h : kHoles)
    if (h[0] == r && h[1] == c) return true;
  return false;
}
// The plane bent, so that Smooth has slopes to mean.
float Bent_Height(int r, int c) { return Plane_Height(r, c) + float(c * c / 4 + r * r / 3); }
// The plane as an ArcInfo grid, its northern row first.
std::string Plane_With_Holes_Asc(float (*height)(int, int) = Plane_Height) {
  std::string asc = "ncols 20\nnrows 15\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
  for (int r = kPlaneRows - 1; r >= 0; --r) {
    for (int c = 0; c < kPlaneColumns; ++c)
      asc += (Plane_Hole(r, c) ? std::string("-9999") : std::to_string(int(height(r, c)))) + " ";
    asc += "\n";
  }
  return asc;
}
// The DXF contour lines as polylines of (x, y, z).
std::vector<std::vector<std::array<double, 3>>> Dxf_Polylines(const std::string& text) {
  std::vector<std::vector<std::array<double, 3>>> lines;
  std::istringstream in(text);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    const int k = std::atoi(code.c_str());
    if (k == 0 && value == "POLYLINE") lines.emplace_back();
    if (k == 0 && value == "VERTEX" && !lines.empty()) lines.back().push_back({});
    if ((k == 10 || k == 20 || k == 30) && !lines.empty() && !lines.back().empty())
      lines.back().back()[size_t(k / 10 - 1)] = std::atof(value.c_str());
  }
  return lines;
}
}  // namespace

TEST_F(DemEditTest, PlaneWithHolesKeepsItsRealCellsAndItsHolesThroughEveryTool) {
  const float kFill[5] = {0, 900, 900, 900, 0};  // stand-ins that are no height
  auto open = [&] {
    EXPECT_EQ(Read(Write("holes.asc", Plane_With_Holes_Asc()), kInArcInfoGrid), 0) << error;
    tag_SANM_DATA& g = *M()->currentGrid;
    M()->viewOpen = 1;
    int k = 0;
    for (int r = 0; r < kPlaneRows; ++r)
      for (int c = 0; c < kPlaneColumns; ++c)
        if (Plane_Hole(r, c)) {
          EXPECT_TRUE(g.Hole(r, c)) << r << "," << c;
          g.Height(r, c) = kFill[k++];
        }
    EXPECT_EQ(g.noDataCount, 5);
    return &g;
  };
  // Every real cell as `want` gives it, every hole marked (its fill is the
  // next test's).
  auto cellsAre = [&](const tag_SANM_DATA& g, const std::function<float(int, int)>& want) {
    int wrong = 0;
    for (int r = 0; r < kPlaneRows; ++r)
      for (int c = 0; c < kPlaneColumns; ++c)
        wrong += Plane_Hole(r, c) ? !g.Hole(r, c) : g.Height(r, c) != want(r, c);
    return wrong;
  };
  const double lo = 103, hi = 252;  // (0, 1) and (14, 18): the corners are holes
  const struct {
    const char* tool;
    std::function<void(tag_SANM_DATA&)> check;
  } cases[] = {
      {"min/max",
       [&](tag_SANM_DATA& g) {
         EXPECT_EQ(g.minimum, lo);
         EXPECT_EQ(g.maximum, hi);
         EXPECT_EQ(g.regionMinimum, lo);
         EXPECT_EQ(g.regionMaximum, hi);
         EXPECT_EQ(g.flipSum, lo + hi);
       }},
      {"Smooth",
       [&](tag_SANM_DATA& g) {
         core->Commands().Cm_Dem_Smooth_Cliffs();
         EXPECT_EQ(cellsAre(g, Plane_Height), 0);
       }},
      {"Inv",
       [&](tag_SANM_DATA& g) {
         core->Commands().Cm_Dem_Flip_Up_Down();
         EXPECT_EQ(cellsAre(g, [&](int r, int c) { return float(lo + hi) - Plane_Height(r, c); }), 0);
         EXPECT_EQ(g.minimum, lo);
         EXPECT_EQ(g.maximum, hi);
       }},
      {"contour map",
       [&](tag_SANM_DATA& g) {
         core->demMapStepChoice = 2;  // the lowest height at colour 0
         const std::string path = Out("holes.bmp");
         core->TerrainFormats().Write_BMP_ContourMap_File(path.c_str());
         const std::string b = Slurp(path);
         ASSERT_EQ(b.size(), size_t(1078 + kPlaneColumns * kPlaneRows));
         const double step = (hi - lo) / 255;
         int wrong = 0;
         for (int r = 0; r < kPlaneRows; ++r)
           for (int c = 0; c < kPlaneColumns; ++c) {
             const double h = Plane_Height(r, c);
             const int want = Plane_Hole(r, c) ? 0 : h <= lo ? 0 : std::min(255, int((h - lo) / step) + 1);
             wrong += uint8_t(b[1078 + size_t(r * kPlaneColumns + c)]) != want;
           }
         EXPECT_EQ(wrong, 0);
         EXPECT_EQ(cellsAre(g, Plane_Height), 0);
       }},
      {"contour lines",
       [&](tag_SANM_DATA& g) {
         core->demInterval = 10;
         const std::string path = Out("holes.dxf");
         const uint64_t h = core->Io().MyFile_OpenWrite(path.c_str());
         ASSERT_NE(h, 0u);
         core->lineEnd = "\n";
         rwdxf->WriteDXF_Dem_Contour_Lines(h);
         core->Io().MyFileClose(h);
         const auto lines = Dxf_Polylines(Slurp(path));
         ASSERT_FALSE(lines.empty());
         std::set<double> levels;
         int overHole = 0;
         for (const auto& line : lines)
           for (size_t i = 0; i < line.size(); ++i) {
             levels.insert(line[i][2]);
             if (i == 0) continue;
             // Every spot of a segment lies on cells whose four posts are real.
             for (int s = 0; s <= 20; ++s) {
               const double x = (line[i - 1][0] + (line[i][0] - line[i - 1][0]) * s / 20) / 10;
               const double y = (line[i - 1][1] + (line[i][1] - line[i - 1][1]) * s / 20) / 10;
               const int c0 = std::clamp(int(std::floor(x)), 0, kPlaneColumns - 2);
               const int r0 = std::clamp(int(std::floor(y)), 0, kPlaneRows - 2);
               bool hole = false;
               for (int dr = 0; dr < 2; ++dr)
                 for (int dc = 0; dc < 2; ++dc)
                   // A spot on a cell's side belongs to the cells on both sides of it.
                   hole = hole || (g.Hole(r0 + dr, c0 + dc) && std::fabs(x - (c0 + dc)) < 1 - 1e-6 &&
                                   std::fabs(y - (r0 + dr)) < 1 - 1e-6);
               overHole += hole;
             }
           }
         EXPECT_EQ(overHole, 0);
         // Levels step from the lowest real height and reach no further than the highest.
         EXPECT_GE(*levels.begin(), lo);
         EXPECT_LE(*levels.rbegin(), hi);
         for (double z : levels) EXPECT_EQ(std::fmod(z - lo, 10), 0) << z;
         EXPECT_EQ(cellsAre(g, Plane_Height), 0);
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.tool);
    tag_SANM_DATA* g = open();
    k.check(*g);
  }
}

// Inv left each hole at its fill from before the flip: a spike among its
// neighbours in the mesh, the view and every mesh written; the pens, the
// brush and a lake beside a hole left its fill as stale. After every edit of
// the grid each hole stays a hole (moved where its cell moved) and shows the
// fill of its neighbours as they now are, in the grid and in the mesh saved.
// The edits are reached as the user reaches them, through the grid page's
// buttons and the Dem menus' items: each one is run here or named as
// changing no height, so that a button or an item added later fails until
// it is one or the other.
TEST_F(DemEditTest, EveryGridEditKeepsItsHolesFilledFromTheirNeighbours) {
  tag_DEM_VIEW* d = nullptr;
  std::unique_ptr<TDemDialog> page;  // the grid page, made afresh for each edit
  // The window side's form of the size dialog, so that Adjust Size shows it.
  struct : TVexaUi {
    IVexaForm* CreateForm(const char* name, int arg) override {
      return std::strcmp(name, "DemSizeDlg") == 0 ? Make_DemSize_Form(arg) : nullptr;
    }
  } formsUi;
  TVexaUi* windowSide = nullptr;
  // The map pixel that shows cell (r, c).
  auto pixel = [&](int r, int c) {
    for (int y = d->blitTop; y <= d->blitBottom; ++y)
      for (int x = d->blitLeft; x <= d->blitRight; ++x)
        if (core->TerrainTools().Get_demX(x) == c && core->TerrainTools().Get_demY(y) == r) return POINT{x, y};
    ADD_FAILURE() << "no pixel shows " << r << "," << c;
    return POINT{0, 0};
  };
  const std::string asc = Write("holes.asc", Plane_With_Holes_Asc(Bent_Height));
  auto pens = [&] {
    // Pen 1 over the eight neighbours of the hole at (3, 12).
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const POINT p = pixel(3 + dr, 12 + dc);
        if (dr || dc) viewbase->backTBM->GetScanLine(p.y)[p.x] = 245;
      }
    core->demAddHeightPens[0] = 50;
  };
  // Columns 10..14 of rows 1..5 picked up, to be turned and stamped back.
  auto pickup = [&] {
    const POINT at = pixel(5, 10);
    M()->demBrushPickup = 1;
    M()->demDrawStart[0] = at.x, M()->demDrawStart[1] = at.y;
    M()->demDrawCur[0] = at.x + 5, M()->demDrawCur[1] = at.y + 5;
    viewbase->Pickup_demBrush();
    ASSERT_EQ(M()->demBrushState, 2);
    page->UpdateMenuItems();  // as the pick-up has the page offer the brush's buttons
  };
  // The brush stamped with its lower-left cell at (r, c).
  auto stampAt = [&](int r, int c) {
    const POINT at = pixel(r, c);
    viewbase->Add_demBrush_To_DEM(at.x + viewbase->brushSide, at.y + viewbase->brushHeight);
    core->Commands().Cm_DemBrush_Clear();
  };
  auto stamp = [&] { stampAt(5, 10); };
  auto lake = [&] {
    // A lake at the level of (7, 4) floods the cells west and south of the
    // hole at (7, 5), which lies above it, and is kept raised 10.
    viewbase->Make_DEM_Lake(pixel(7, 4).x, pixel(7, 4).y);
    core->TerrainTools().demLakeOffset = 10;
    core->TerrainTools().Keep_DEM_Lake();
    core->Storage().Free_int8Array(core->TerrainTools().lakeMarks);
    core->TerrainTools().lakeMarks = nullptr;
  };
  auto loadSpare = [&] {
    core->Io().givenInputPath = 1;
    my_strcpy(core->inputPath, sizeof core->inputPath, asc.c_str());
    core->set.io.inputType = kInArcInfoGrid;
    core->Commands().Cm_Dem_Load_Spare();
    core->Io().givenInputPath = 0;
    ASSERT_EQ(M()->currentGrid, &M()->demSpare);
  };
  auto flipped = [] { return [](int r, int c) { return Plane_Hole(14 - r, c); }; };
  auto type = [&](const char* edit, const char* text) { page->Find<TEdit>(edit)->SetText(text); };
  const struct {
    std::vector<const char*> members;  // the buttons or items that make this edit
    std::function<void()> before, after;  // what the user does before and after them
    std::function<bool(int, int)> hole;  // where the holes lie after it
    bool changes = true;                 // whether it changes heights
  } cases[] = {
      {{"DemUpDown"}, {}, {}, Plane_Hole},
      {{"DemNorthSouth"}, {}, {}, flipped()},
      {{"DemWestEast"}, {}, {}, [](int r, int c) { return Plane_Hole(r, 19 - c); }},
      {{"DemClockwise"}, {}, {}, [](int r, int c) { return Plane_Hole(c, 19 - r); }},
      {{"DemCounterClockwise"}, {}, {}, [](int r, int c) { return Plane_Hole(14 - c, r); }},
      {{"DemSmooth", "SmoothCliffs"}, {}, {}, Plane_Hole},
      {{"Scale"}, [&] { type("ScaleFactor", "2"); }, {}, Plane_Hole},
      {{"ScaleUndo"}, [&] { type("ScaleFactor", "3"), Simulate::Click(page->Find<TSpeedButton>("Scale")); }, {},
       Plane_Hole},
      {{"DemAddColors", "AddColors"}, pens, {}, Plane_Hole},
      {{"brUpDown", "brNorthSouth", "brWestEast", "brCounterClockwise", "brClockwise", "brSmooth", "brSmoothCliffs"},
       pickup, stamp,
       Plane_Hole},
      {{"brUse"},
       [&] { pickup(), viewbase->Park_demBrush(), page->UpdateMenuItems(); }, [&] { stampAt(5, 3); }, Plane_Hole},
      {{"DemMakeLake", "MakeLake"}, {}, lake, Plane_Hole},
      // Two rows more to the north: they repeat the northern row and its hole.
      {{"DemAdjustSize"},
       [&] {
         windowSide = VexaUi();
         SetVexaUi(&formsUi);
         Application->SetModalScript("TDemSizeDialog", [](TForm& f) {
           f.Find<TEdit>("North2")->SetText("160");
           Simulate::Click(f.Find<TSpeedButton>("OK"));
           return 0;
         });
       },
       [&] {
         Application->SetModalScript("TDemSizeDialog", nullptr);
         SetVexaUi(windowSide);
       },
       [](int r, int c) { return Plane_Hole(r, c) || (r > 14 && c == 19); }},
      {{"RegionClip"},
       [&] {
         TTerrainToolsPart& t = core->TerrainTools();
         core->Commands().Cm_DemRegion_Switch();
         t.Set_DEM_Region_West(2), t.Set_DEM_Region_East(17), t.Set_DEM_Region_South(1), t.Set_DEM_Region_North(12);
         page->UpdateMenuItems();  // as the switch has the page offer Clip
       },
       {}, [](int r, int c) { return Plane_Hole(r + 1, c + 2); }},
      // The spare grid, read from the same file, flipped; the main grid
      // current again as it was.
      {{"DemLoadSpare"}, {}, {}, Plane_Hole, false},
      {{"DemSwapSpare", "DemClearSpare"},
       [&] { loadSpare(), core->Commands().Cm_Dem_Flip_North_South(), page->UpdateMenuItems(); }, {},
       Plane_Hole, false},
  };
  // What runs no edit of the heights: views, modes, drawing on the map (the
  // pens' heights are added by Add Colors), the brush picked up or moved
  // (stamped, it is the rows above), the region's sides, saves and the mesh.
  const std::set<std::string> noHeights = {
      "DemSelect2D3D", "DemWireframe", "DemVariableColorRange", "DemConvert3D", "DemPointer", "DemFreeform",
      "DemLine", "DemRectangle", "DemEllipse", "DemPolygon", "DemFilledFreeform", "DemFilledRectangle",
      "DemFilledEllipse", "DemFilledPolygon", "FloodFillBoundary", "FloodFillSurface", "Pointer", "Freeform",
      "Line", "Rectangle", "Ellipse", "Polygon", "FilledFreeform", "FilledRectangle", "FilledEllipse",
      "FilledPolygon", "DemUndo", "brRectangle",
      "brEllipse", "brPolygon", "brFreeform", "brFile", "brPaste", "brCopy", "brClear", "RegionSwitch",
      "SetRegionWest", "SetRegionEast", "SetRegionSouth", "SetRegionNorth", "ClearRegionWest", "ClearRegionEast",
      "ClearRegionSouth", "ClearRegionNorth", "SaveAsciiHeights", "SaveBinaryHeights", "SaveLatLongProfiles",
      "SaveContourLines", "SaveContourMap", "SaveDemAsXyz", "ChangeName", "ChangeSpacing", "GetTexture",
      "EraseTexture"};
  // Every button of the page and item of the Dem menus is one or the other.
  std::set<std::string> members;
  page = std::make_unique<TDemDialog>(nullptr);
  for (int i = 0; i < page->ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(page->Components(i))) members.insert(b->Name().str());
  int rows = 0;
  const TClickHandler* handlers = Click_Handler_Table(&rows);
  for (int i = 0; i < rows; ++i)
    if (handlers[i].item[0] && std::strncmp(handlers[i].command, "Cm_Dem", 6) == 0) members.insert(handlers[i].item);
  std::set<std::string> run;
  for (const auto& k : cases) run.insert(k.members.begin(), k.members.end());
  for (const std::string& name : members)
    EXPECT_TRUE(run.count(name) || noHeights.count(name)) << name << " neither runs here nor changes no height";
  for (const std::string& name : run) EXPECT_TRUE(members.count(name)) << name << " is no button or item";
  for (const auto& k : cases)
    for (const char* name : k.members) {
      SCOPED_TRACE(name);
      ASSERT_EQ(Read(asc, kInArcInfoGrid), 0) << error;
      ShowMap();
      ASSERT_TRUE(M()->viewOpen);
      d = M()->demView;
      page = std::make_unique<TDemDialog>(nullptr);
      page->Show();
      // The page's button on its tab, else the menu's item, as the user clicks it.
      auto* button = dynamic_cast<TControl*>(page->FindComponent(name));
      if (button && !button->Showing()) Simulate::SelectTab(page->Find<TPageControl>("DemPageControl"), 1);
      page->UpdateMenuItems();
      if (k.before) k.before();
      const std::vector<float> before(G().heights, G().heights + G().heightCount);
      if (button) {
        ASSERT_TRUE(button->Showing() && button->Enabled());
        Simulate::Click(button);
      } else if (const TClickHandler* item = Find_Click_Handler(name)) {
        Run_Click_Handler(*item);
      }
      if (k.after) k.after();
      page.reset();
      const tag_SANM_DATA& g = G();
      if (k.changes) {
        EXPECT_NE(std::vector<float>(g.heights, g.heights + g.heightCount), before) << "the edit changed nothing";
      }
      int holes = 0, misplaced = 0, spikes = 0;
      for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
          misplaced += g.Hole(r, c) != k.hole(r, c);
          if (!g.Hole(r, c)) continue;
          ++holes;
          float lo = HUGE_VALF, hi = -HUGE_VALF;
          for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
              const int rr = r + dr, cc = c + dc;
              if (rr < 0 || cc < 0 || rr >= g.rows || cc >= g.columns || g.Hole(rr, cc)) continue;
              lo = std::min(lo, g.Height(rr, cc)), hi = std::max(hi, g.Height(rr, cc));
            }
          const bool spike = !(g.Height(r, c) >= lo - 1e-3f && g.Height(r, c) <= hi + 1e-3f);
          spikes += spike;
          EXPECT_FALSE(spike) << r << "," << c << ": " << g.Height(r, c) << " among " << lo << ".." << hi;
        }
      EXPECT_EQ(misplaced, 0);
      EXPECT_EQ(holes, g.noDataCount);
      EXPECT_EQ(spikes, 0);
      // The mesh saved shows every cell, holes too, at the grid's height.
      Step(1);
      ASSERT_EQ(Vexa_Save(*core, Out("holes.obj").c_str(), kOutObj, &error), 0) << error;
      std::istringstream obj(Slurp(Out("holes.obj")));
      int vertices = 0, wrong = 0;
      for (std::string line; std::getline(obj, line);) {
        double x, y, z;
        if (std::sscanf(line.c_str(), "v %lf %lf %lf", &x, &y, &z) != 3) continue;
        ++vertices;
        const int c = int(std::lround(x / g.xSpacing)), r = int(std::lround(-z / g.ySpacing));
        wrong += r < 0 || c < 0 || r >= g.rows || c >= g.columns || std::fabs(y - g.Height(r, c)) > 1e-3;
      }
      EXPECT_EQ(vertices, g.rows * g.columns);
      EXPECT_EQ(wrong, 0);
    }
}

// Save View as Bitmap in the 2-D elevation map wrote nothing and said
// nothing: only the OpenGL view's picture was taken. The map's picture is
// written; with no view shown the command says so.
TEST_F(DemEditTest, SaveViewAsBitmapInTheTwoDimensionalMapWroteNothing) {
  const std::string asc = Write("map.asc", Plane_With_Holes_Asc());
  ASSERT_EQ(Read(asc, kInArcInfoGrid), 0) << error;
  ShowMap();
  ASSERT_NE(M()->firstDXF, nullptr);
  core->set.tex.thumbnailSaveSelected = 0;  // Original Folder
  core->set.tex.thumbnailFormat = 0;        // BMP
  core->set.tex.thumbnailSizeMode = 0;      // full size
  core->set.tex.thumbnailOverwrite = 1;
  core->quietMessage[0] = 0;
  ASSERT_EQ(core->Render().Write_Thumbnail_Image(0), 1) << core->quietMessage;
  TMy_Bitmap written(1);
  ASSERT_TRUE(core->Pictures().Read_Bitmap((dir / "map.bmp").c_str(), &written));
  EXPECT_EQ(written.GetWidth(), viewbase->backTBM->GetWidth());
  EXPECT_EQ(written.GetHeight(), viewbase->backTBM->GetHeight());
  EXPECT_STREQ(core->quietMessage, "");
  // No view: said, and nothing written.
  std::filesystem::remove(dir / "map.bmp");
  M()->viewOpen = 0;
  core->quietMessage[0] = 0;
  EXPECT_EQ(core->Render().Write_Thumbnail_Image(0), 0);
  EXPECT_STREQ(core->quietMessage, "No view shows the model: nothing was written.");
  EXPECT_FALSE(std::filesystem::exists(dir / "map.bmp"));
}

// A model opened into a work area whose grid showed as the 2-D map kept the
// map's flag: Measure and Cameras refused there for good. Whatever replaces
// the grid ends the map.
TEST_F(DemEditTest, AModelOpenedWhereTheMapShowedStayedInTheMap) {
  ASSERT_EQ(Read(Write("map.asc", Plane_With_Holes_Asc()), kInArcInfoGrid), 0) << error;
  M()->viewOpen = 1;
  core->Commands().Cm_Dem_Switch_2D_3D_View();
  ASSERT_EQ(M()->demActive, 2);
  ASSERT_EQ(core->AreaUi().display2D, 1);
  ASSERT_EQ(Read(Write("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), kInObj), 0) << error;
  M()->viewOpen = M()->openGLViewShown = 1;  // as the window shows a model
  EXPECT_EQ(core->AreaUi().display2D, 0);
  EXPECT_TRUE(core->ToolCommands().View_Tools_Ready()) << "Measure and Cameras refuse";
}
