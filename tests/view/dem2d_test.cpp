// The flat elevation map: the colour scale, the colour map of a grid, the
// frame and picture layout, undo, and the 3D grid's polygons.
#include <cmath>

#include "render/render_settings.h"
#include "view/view_fixture.h"
#include "view/view_part.h"

namespace {

class ElevationMap : public ViewTest {
protected:
  // A rows x columns grid with heights h(r, c), shown flat in a 64 x 48 view.
  void Grid(int rows, int columns, double (*height)(int, int)) {
    tag_SANM_DATA& g = m->demMain;
    Model_Free(g.heights);
    g.rows = rows, g.columns = columns, g.side = std::max(rows, columns);
    g.heights = static_cast<float*>(Model_Calloc(uint64_t(g.side) * uint64_t(g.side), sizeof(float)));
    g.minimum = 1e30, g.maximum = -1e30;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        double h = height(r, c);
        g.heights[r * g.side + c] = float(h);
        g.minimum = std::min(g.minimum, h), g.maximum = std::max(g.maximum, h);
      }
    g.regionWest = 0, g.regionEast = columns - 1, g.regionSouth = 0, g.regionNorth = rows - 1;
    m->currentGrid = &g;
  }
  void TearDown() override {
    Model_Free(m->demMain.heights);
    m->demMain.heights = nullptr;
    ViewTest::TearDown();
  }
};

TEST_F(ElevationMap, PenOfAHeightAsATable) {
  Grid(2, 2, [](int r, int c) { return r + c == 0 ? -100.0 : 900.0; });
  TViewBase* v = view();
  core->set.render.demVariableColorRange = 1;
  v->Set_DEM_2D_HeightStep();
  const std::pair<double, int> variable[] = {{-100, 0}, {-25, 3},     {0, 4},   {0.0005, 4}, {900, 243}, {-32767, 244},
                                             {NAN, 244}, {1e30, 243}, {-1e30, 0}};
  for (auto [h, pen] : variable) EXPECT_EQ(v->Get_demPen(h), pen) << h;
  core->set.render.demVariableColorRange = 0;
  v->Set_DEM_2D_HeightStep();
  EXPECT_EQ(v->Get_demPen(8900), 243);
  EXPECT_EQ(v->Get_demPen(4450), 124);
  // A flat grid with the variable range spans ten units above its height.
  Grid(1, 1, [](int, int) { return 50.0; });
  core->set.render.demVariableColorRange = 1;
  v->Set_DEM_2D_HeightStep();
  EXPECT_EQ(v->demLowHeight, 50);
  EXPECT_DOUBLE_EQ(v->demHeightStep, 10.0 / 238);
}

TEST_F(ElevationMap, ColourMapOfAGridAndItsLayout) {
  Add_Box(*core, Add_Layer(*core, "proxy"), {0, 0, 0}, {1, 1, 1});
  Grid(200, 300, [](int r, int c) { return r == 0 && c == 0 ? 0.0 : 100.0 + r; });
  m->demActive = 2;
  OpenView(64, 48);
  const tag_SANM_DATA& g = m->demMain;
  ASSERT_NE(g.demMap8, nullptr);
  // A row a cell of the grid's rows, the columns padded to 16.
  EXPECT_EQ(m->demView->mapRowLength, 304);
  EXPECT_EQ(g.demMapHeight, 200);
  EXPECT_EQ(g.demMapRowBytes, 304);
  // Grid row 0 is the map's last row; the columns past the grid hold no data.
  EXPECT_EQ(g.demMap8[199 * g.demMapRowBytes + 0], 4);
  EXPECT_EQ(g.demMap8[0], view()->Get_demPen(100.0 + 199));
  EXPECT_EQ(g.demMap8[300], 244);
  // The frame and the picture: clipLeft + 5, one pixel inside, as wide as fits.
  const tag_DEM_VIEW& d = *m->demView;
  EXPECT_EQ(d.outlineLeft, 6);
  EXPECT_EQ(d.blitLeft, 7);
  EXPECT_EQ(d.blitWidth, core->View().demViewCols);
  EXPECT_EQ(d.outlineRight, d.outlineLeft + d.blitWidth + 1);
  // The region's north row is at the top of the picture.
  ASSERT_NE(view()->appTBM, nullptr);
  EXPECT_EQ(Pixel(d.blitLeft, d.blitTop), view()->Get_demPen(100.0 + 199));
  EXPECT_EQ(Pixel(d.outlineLeft, d.outlineTop), m->demPen);
  m->demActive = 0;
}

TEST_F(ElevationMap, SwappingTheUndoTwiceRestoresThePicture) {
  Add_Box(*core, Add_Layer(*core, "proxy"), {0, 0, 0}, {1, 1, 1});
  Grid(20, 20, [](int r, int c) { return double(r * c); });
  m->demActive = 2;
  OpenView(48, 48);
  const auto before = Pixels();
  // Paint a stroke into the picture as a tool would, after saving the undo copy.
  view()->Blit_DEM_back2undo();
  const tag_DEM_VIEW& d = *m->demView;
  for (int x = d.blitLeft; x < d.blitLeft + 10; ++x) view()->backTBM->GetScanLine(d.blitTop + 3)[x] = 250;
  view()->Blit_dem_back2main();
  const auto painted = Pixels();
  view()->Swap_DEM_Bitmaps();
  EXPECT_EQ(Pixels(), before);
  view()->Swap_DEM_Bitmaps();
  EXPECT_EQ(Pixels(), painted);
  m->demActive = 0;
}

TEST_F(ElevationMap, PolygonRowsBehindTheCameraDrawNothing) {
  Add_Box(*core, Add_Layer(*core, "proxy"), {0, 0, 0}, {1, 1, 1});
  OpenView(32, 32);
  view()->Clear_backTBM();
  tag_DEM_DRAW_POINT south[3] = {}, north[3] = {};
  for (int i = 0; i < 3; ++i) {
    south[i].point.sx = 8 + 8 * i, south[i].point.sy = 20, south[i].point.ty = 5, south[i].paletteIndex = 100;
    north[i].point.sx = 8 + 8 * i, north[i].point.sy = 10, north[i].point.ty = 5, north[i].paletteIndex = 100;
  }
  north[2].point.ty = 0;  // the second quad has a corner behind the camera
  view()->Soft_Draw_DEM_Polygons(3, south, north);
  int first = 0, second = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (Pixel(x, y) == 100) (x <= 16 ? first : second)++;
  EXPECT_GT(first, 60);  // filled, not only outlined
  EXPECT_EQ(second, 0);
}

}  // namespace
