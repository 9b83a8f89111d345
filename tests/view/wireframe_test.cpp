// The wireframe's lines, pixel by pixel on small back bitmaps: clipping, the
// outer ring, direction, the near plane, far-off ends; and the overlays
// (stage, grid, quads) and a cancelled redraw.
#include <random>
#include <set>

#include "avatars/avatars_part.h"
#include "geometry/geometry_part.h"
#include "meshops/tool_settings.h"
#include "model/paged.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

class Wireframe : public ViewTest {
protected:
  // A view of size x size over a small box, cleared, pen 9.
  void Open(int size) {
    Add_Box(*core, Add_Layer(*core, "box"), {-1, -1, -1}, {1, 1, 1});
    OpenView(size, size);
    view()->Set_Dwg_Dib_Colors();
    view()->Clear_backTBM();
    view()->currentPen = 9;
  }
  int NearCentre(uint8_t index) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        n += Pixel(core->Geometry().viewCentreX + dx, core->Geometry().viewCentreY + dy) == index;
    return n;
  }
  std::set<std::pair<int, int>> Set(uint8_t index) {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < view()->backHeight; ++y)
      for (int x = 0; x < view()->backWidth; ++x)
        if (Pixel(x, y) == index) s.insert({x, y});
    return s;
  }
  bool RingClear() {
    const int w = view()->backWidth, h = view()->backHeight;
    for (int i = 0; i < w; ++i)
      if (Pixel(i, 0) || Pixel(i, h - 1)) return false;
    for (int i = 0; i < h; ++i)
      if (Pixel(0, i) || Pixel(w - 1, i)) return false;
    return true;
  }
};

TEST_F(Wireframe, CanvasLinesAreClippedToOnePixelInsideTheView) {
  Open(16);
  using Pixels = std::set<std::pair<int, int>>;
  struct Case {
    int x1, y1, x2, y2;
    Pixels want;
  } cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {1, 3, 1, 3, {{1, 3}}},
      {0, 3, 0, 3, {}},
      {-5, 4, -1, 4, {}},
      {10, 4, 40, 4, {{10, 4}, {11, 4}, {12, 4}, {13, 4}, {14, 4}}},
      {3, 12, 3, 30, {{3, 12}, {3, 13}, {3, 14}}},
      {2, 2, 5, 3, {{2, 2}, {3, 2}, {4, 2}, {5, 3}}},
      {2, 2, 3, 5, {{2, 2}, {2, 3}, {2, 4}, {3, 5}}},
      {2, -40, 3, -10, {}},  // a steep line wholly above the view writes nothing
  };
  for (const Case& c : cases) {
    view()->Clear_backTBM();
    view()->Draw_CanvasLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Set(9), c.want) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(Wireframe, FarOffEndsNeverTouchTheOuterRing) {
  Open(24);
  std::mt19937 random(3);
  std::uniform_int_distribution<int> far(-2000000000, 2000000000), near(-30, 60);
  for (int i = 0; i < 400; ++i) {
    const bool huge = i % 2;
    auto pick = [&] { return huge ? far(random) : near(random); };
    int a = pick(), b = pick(), c = pick(), d = pick();
    view()->Draw_Line(a, b, c, d);
    view()->Draw_CanvasLine(a, b, c, d);
  }
  EXPECT_TRUE(RingClear());
  EXPECT_FALSE(Set(9).empty());
}

TEST_F(Wireframe, SegmentsDrawTheSameBothWaysAndStopAtTheNearPlane) {
  Open(32);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(-6, 6);
  const double (*mat)[4] = core->Geometry().viewMatrix;
  for (int i = 0; i < 200; ++i) {
    tag_FVECTOR a{}, b{};
    a.x = coordinate(random), a.y = coordinate(random), a.z = coordinate(random);
    b.x = coordinate(random), b.y = coordinate(random), b.z = coordinate(random);
    view()->Clear_backTBM();
    view()->Draw_CheckLine(&a, &b, mat);
    auto forward = Set(9);
    view()->Clear_backTBM();
    view()->Draw_CheckLine(&b, &a, mat);
    ASSERT_EQ(Set(9), forward) << i;
    ASSERT_TRUE(RingClear());
  }
  // Looking along +y from y = -distance: a point behind the eye.
  const double eye = m->currentCamera->viewPoint[1] - m->currentCamera->cameraDistance;
  tag_FVECTOR front{}, behind{}, behind2{};
  front.y = eye + 2, behind.y = eye - 2, behind2.y = eye - 3, behind2.x = 1;
  view()->Clear_backTBM();
  view()->Draw_CheckLine(&front, &behind, mat);
  // The visible end is the view centre; the crossing at depth 0.001 lies on the same axis.
  EXPECT_EQ(Set(9), (std::set<std::pair<int, int>>{{core->Geometry().viewCentreX, core->Geometry().viewCentreY}}));
  view()->Clear_backTBM();
  view()->Draw_CheckLine(&behind, &behind2, mat);
  EXPECT_TRUE(Set(9).empty());
}

TEST_F(Wireframe, StageOfTwentyBySpacingOneGivesTwentyOneLinesEachWay) {
  Open(64);
  tag_VIEW_CAMERA& c = *m->currentCamera;
  c.viewPoint[0] = c.viewPoint[1] = c.viewPoint[2] = 0;
  c.rotateX = 90, c.rotateY = c.rotateZ = 0;
  c.cameraDistance = 30;
  core->set.view.useStage = 1;
  core->set.view.stageWidth = core->set.view.stageDepth = 20;
  core->set.view.stageGridSpacing = 1;
  view()->Clear_backTBM();
  view()->Soft_Draw_Stage();
  std::map<int, int> columns, rows;
  for (auto [x, y] : Set(7)) ++columns[x], ++rows[y];
  int fullColumns = 0, fullRows = 0;
  for (auto [x, n] : columns) fullColumns += n > 30;
  for (auto [y, n] : rows) fullRows += n > 30;
  EXPECT_EQ(fullColumns, 21);
  EXPECT_EQ(fullRows, 21);
}

TEST_F(Wireframe, GridNeedsTenPixelsBetweenCrosses) {
  Open(64);
  tag_VIEW_SCALE* vs = m->currentViewScale;
  vs->gridOn = 1;
  core->drawPens[penGrid] = 4;
  for (double spacing : {0.01, 1.0}) {
    vs->gridSpacing = spacing;
    view()->Clear_backTBM();
    view()->Soft_Show_Grid();
    const size_t crosses = Set(4).size();
    if (spacing < 0.1)
      EXPECT_EQ(crosses, 0u);
    else
      EXPECT_GT(crosses, 5u);
  }
}

TEST_F(Wireframe, QuadsShowFourSidesAndNoDiagonal) {
  tag_DXF_LAYER* layer = Add_Layer(*core, "quad");
  tag_DXF_DATA* c = Add_Mesh(*core, layer, {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {{0, 1, 2}, {2, 3, 0}});
  Get_Connect(c->faces, 0)->quadMate = 2;
  Get_Connect(c->faces, 1)->quadMate = 1;
  Get_Connect(c->faces, 1)->quadPart = 2;
  c->quadCount = 1;
  layer->origLD.colorNumber = 9;
  OpenView(48, 48);
  core->set.tools.showQuads = 1;
  core->set.view.viewAxes = 0;
  core->View().Draw_Mesh();
  // The diagonal from (-1,-1) to (1,1) would cross the centre.
  EXPECT_EQ(NearCentre(9), 0);
  EXPECT_GT(Set(9).size(), 40u);
  core->set.tools.showQuads = 0;
  core->View().Draw_Mesh();
  EXPECT_GT(NearCentre(9), 0);
}

TEST_F(Wireframe, CancelledRedrawShowsWhatWasDrawn) {
  tag_DXF_LAYER* layer = Add_Layer(*core, "boxes");
  layer->origLD.colorNumber = 9;
  for (int i = 0; i < 3; ++i) Add_Box(*core, layer, {i - 1.0, -1, -1}, {i + 0.0, 1, 1});
  OpenView(48, 48);
  PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  ui.trace.clear();
  core->View().Draw_Mesh();
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(core->viewAbort, 0);
  EXPECT_GT(Set(9).size(), 0u);
  EXPECT_EQ(std::count(ui.trace.begin(), ui.trace.end(), "MainForm_SoftImage_Update"), 1);
}

// The software view draws an avatar's parts as shapes, as their boxes in the
// box pen, or both; off the avatar page the switch changes nothing.
TEST_F(Wireframe, AvatarWireKindsDrawShapesBoxesOrBoth) {
  tag_DXF_LAYER* layer = Add_Layer(*core, "part");
  // A triangle: its box has a corner the triangle does not reach.
  Add_Mesh(*core, layer, {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}}, {{0, 1, 2}});
  layer->origLD.colorNumber = 9;
  TGeometryPart::Init_Set_Matrix_Translate(layer->jointMatrix, 0, 0, 0);
  core->Geometry().SetBoundingBoxAllLayers(core->currentModel->firstDXF);
  OpenView(48, 48);
  core->set.view.viewAxes = 0;
  core->drawPens[penAvBBox] = 12;
  const struct {
    int avMode, kind;
    bool shape, box;
  } cases[] = {{1, 0, true, false}, {1, 1, false, true}, {1, 2, true, true}, {0, 1, true, false}};
  for (const auto& c : cases) {
    core->currentModel->avMode = c.avMode;
    core->Avatars().avWireKind = c.kind;
    core->View().Draw_Mesh();
    EXPECT_EQ(!Set(9).empty(), c.shape) << c.avMode << " " << c.kind;
    EXPECT_EQ(!Set(12).empty(), c.box) << c.avMode << " " << c.kind;
  }
  core->currentModel->avMode = 0;
  core->Avatars().avWireKind = 0;
}

}  // namespace
