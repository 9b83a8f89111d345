// Thickening a sheet into a solid: the two copies by mode, the closed result,
// taking it back, the angle wrap, and the page closing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "extrude/forms/stlplane_page.h"
#include "extrude/surface_extrude.h"
#include "mainwindow/mainwindow_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_records.h"

namespace {

class SurfaceExtrudeTest : public ViewTest {
protected:
  // A 2 x 2 grid of squares; z of each of the nine points from `heights`.
  tag_DXF_DATA* Sheet(const std::vector<double>& heights, const char* layer = "sheet", double shift = 0) {
    std::vector<std::array<double, 3>> points;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) points.push_back({double(c) + shift, double(r), heights[size_t(r * 3 + c)]});
    std::vector<std::array<int, 3>> faces;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        const int a = r * 3 + c;
        faces.push_back({a, a + 1, a + 4});
        faces.push_back({a, a + 4, a + 3});
      }
    return Add_Mesh(*core, Add_Layer(*core, layer), points, faces);
  }
  double Z(tag_DXF_DATA* c, int i) { return Get_Vertex(c->vertexs, i)->z; }
};

TEST_F(SurfaceExtrudeTest, FlatSheetThickenedByTwoIsWatertight) {
  tag_DXF_DATA* c = Sheet(std::vector<double>(9, 0.0));
  OpenView(64, 64);
  TExtrude2DSurface e(core);
  e.Init();
  e.pageLayer = c->layer;
  e.State().thickness = 2;
  e.Extrude();
  ASSERT_EQ(core->errorCount, 0);
  ASSERT_EQ(c->vertexCount, 18);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Z(c, i), 0.0) << i;
    EXPECT_EQ(Z(c, 9 + i), 2.0) << i;
  }
  e.Finish();
  EXPECT_EQ(c->backupDXF, nullptr);
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
  EXPECT_EQ(core->Meshops().meshCount, 1);
}

TEST_F(SurfaceExtrudeTest, ModesPlaceTheTwoCopies) {
  // The sheet runs from z 0 to 3; the middle point is the highest.
  const std::vector<double> heights = {0, 1, 0, 1, 3, 1, 0, 1, 0};
  struct Case {
    const char* what;
    int mode;
    double thickness, adjust;
    double first4, second4, first0, second0;  // z of the middle and of a corner
  } const cases[] = {
      {"normal", 0, 2, 0, 3, 5, 0, 2},
      {"normal shifted", 0, -1, 1, 4, 3, 1, 0},
      {"flat top below", 1, -1, 0, 3, 2, 3, -1},
      {"flat top above", 1, 2, 0, 3, 5, 0, 5},
      {"flat bottom", 2, 2, 0, 0, 5, 0, 2},
      {"flat bottom below", 2, -1, 0, 3, -1, 0, -1},
  };
  for (const Case& k : cases) {
    core->View().aka_Close_Viewer(1);
    core->Model().Clear_Memory();
    tag_DXF_DATA* c = Sheet(heights);
    OpenView(64, 64);
    TExtrude2DSurface e(core);
    e.Init();
    e.pageLayer = c->layer;
    e.State().planeMode = k.mode;
    e.State().thickness = k.thickness;
    e.State().adjust = k.adjust;
    e.Extrude();
    ASSERT_EQ(c->vertexCount, 18) << k.what;
    EXPECT_DOUBLE_EQ(Z(c, 4), k.first4) << k.what;
    EXPECT_DOUBLE_EQ(Z(c, 13), k.second4) << k.what;
    EXPECT_DOUBLE_EQ(Z(c, 0), k.first0) << k.what;
    EXPECT_DOUBLE_EQ(Z(c, 9), k.second0) << k.what;
    // Undo gives the sheet back; Redo needs an extrusion to move.
    e.Undo();
    EXPECT_EQ(c->vertexCount, 9) << k.what;
    EXPECT_EQ(c->backupDXF, nullptr) << k.what;
    EXPECT_EQ(Z(c, 4), 3.0) << k.what;
    e.Finish();
  }
}

// A sheet standing in the xz plane, laid flat in its frame by a quarter turn
// about X: the thickness comes out along true y.
TEST_F(SurfaceExtrudeTest, RedoFollowsNewValuesAndFinishRestoresTheTrueFrame) {
  std::vector<std::array<double, 3>> points;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) points.push_back({double(c), 1.0, double(r)});
  tag_DXF_DATA* c = Add_Mesh(*core, Add_Layer(*core, "wall"), points,
                             {{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}, {3, 4, 7}, {3, 7, 6}, {4, 5, 8}, {4, 8, 7}});
  OpenView(64, 64);
  TExtrude2DSurface e(core);
  e.Init();
  e.pageLayer = c->layer;
  e.State().rotation[0] = 90;
  e.SetVertsUsingMarkMatrix();
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(Z(c, i), 1.0, 1e-9) << "flat in its frame " << i;
  e.State().thickness = 1;
  e.Extrude();
  e.State().thickness = 4;
  e.Redo();
  e.Finish();
  ASSERT_EQ(c->vertexCount, 18);
  for (int i = 0; i < 9; ++i) {
    const tag_FVECTOR* a = Get_Vertex(c->vertexs, i);
    const tag_FVECTOR* b = Get_Vertex(c->vertexs, 9 + i);
    EXPECT_NEAR(a->y, 1.0, 1e-9) << i;  // the first copy lies where the sheet stood
    EXPECT_NEAR(a->z, points[size_t(i)][2], 1e-9) << i;
    EXPECT_NEAR(std::fabs(b->y - 1.0), 4.0, 1e-9) << i;
    EXPECT_NEAR(b->z, a->z, 1e-9) << i;
  }
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
}

TEST_F(SurfaceExtrudeTest, AnglesAreCutToThousandthsAndWrapped) {
  const struct {
    double in, out;
  } cases[] = {{370.0004, 10}, {-725, -5}, {360, 0}, {-360, 0}, {-0.0005, -0.001}, {359.9999, 359.999}};
  for (const auto& k : cases) {
    double x = k.in, y = 0, z = 0;
    TExtrude2DSurface::CheckRotationAngles(&x, &y, &z);
    EXPECT_NEAR(x, k.out, 1e-9) << k.in;
  }
}

// The page closes on OK even without a view camera or an engine.
TEST_F(SurfaceExtrudeTest, PageClosesWithoutAView) {
  Sheet(std::vector<double>(9, 0.0));
  Application->ResetForTests();
  {
    TExtrudeStlPlaneDialog page(nullptr);
    EXPECT_EQ(core->AreaUi().surfaceExtrudeOpen, 1);
    m->currentCamera = nullptr;
    page.Find<TSpeedButton>("OK")->Click();
    EXPECT_EQ(core->MainWindow().extrudeStlPlaneDlgCloseRequest, 1);
    EXPECT_EQ(core->AreaUi().surfaceExtrudeOpen, 0);
    EXPECT_EQ(page.engine, nullptr);
  }
  Application->ResetForTests();
}

// While the page is open its layer is drawn in the target colour and the
// others in the colour of the rest; choosing a layer moves the highlight.
TEST_F(SurfaceExtrudeTest, PageDrawsItsLayerInItsOwnColour) {
  tag_DXF_DATA* first = Sheet(std::vector<double>(9, 0.0));
  tag_DXF_DATA* second = Sheet(std::vector<double>(9, 0.0), "other", 3);
  OpenView(64, 64);
  const int target = core->drawPens[penTarget], others = core->drawPens[penOthers];
  ASSERT_NE(target, others);
  auto count = [&](int pen) {
    const std::vector<uint8_t> p = Pixels();
    return std::count(p.begin(), p.end(), uint8_t(pen));
  };
  Application->ResetForTests();
  {
    TExtrudeStlPlaneDialog page(nullptr);
    EXPECT_EQ(m->layerHighlight, 1);
    EXPECT_EQ(m->editLayer, first->layer);
    EXPECT_GT(count(target), 0);
    EXPECT_GT(count(others), 0);
    page.Find<TComboBox>("LayersCombo")->SetItemIndex(1);
    page.LayersComboClick();
    EXPECT_EQ(m->editLayer, second->layer);
    EXPECT_GT(count(target), 0);
    page.Find<TSpeedButton>("OK")->Click();
    EXPECT_EQ(m->layerHighlight, 0);
    EXPECT_EQ(m->layerAdjustMode, 0);
    EXPECT_EQ(m->editLayer, nullptr);
  }
  Application->ResetForTests();
}

}  // namespace
