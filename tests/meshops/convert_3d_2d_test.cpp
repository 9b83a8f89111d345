// 3D to 2D: the opaque displayed layers drawn off screen in coded colours and
// traced back into outline layers, with the view's settings left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "extrude/extrude_part.h"
#include "meshops/convert_3d_2d.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "render/render_fixture.h"
#include "render/render_settings.h"

namespace {
class Convert3dTo2dTest : public RenderFixture {
protected:
  // A cube of side 2 about (x, 0, 0) as 12 triangles with their edges.
  void AddCube(tag_DXF_LAYER* layer, double x = 0) {
    std::vector<std::array<double, 3>> p;
    for (int i = 0; i < 8; ++i) p.push_back({x + (i & 1 ? 1.0 : -1.0), i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0});
    const std::vector<std::array<int, 3>> faces = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                                   {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    std::vector<std::array<int, 2>> edges;
    for (const auto& f : faces)
      for (int k = 0; k < 3; ++k) edges.push_back({f[size_t(k)], f[size_t((k + 1) % 3)]});
    AddChunk(layer, p, faces, edges);
  }
};
}  // namespace

TEST(TracePictureSize, GrowsWithTheViewToTheLargestBuffer) {
  struct Case {
    int viewW, viewH, maxW, maxH, w, h;
  } cases[] = {
      {800, 600, 2048, 2048, 2046, 1535},  // the next step, 2053 x 1540, is too wide
      {3000, 1000, 2048, 2048, 2048, 1000},
      {100, 100, 100, 100, 100, 100},
      {0, 0, 64, 64, 61, 61},  // an empty view counts as one pixel
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    Trace_Picture_Size(c.viewW, c.viewH, c.maxW, c.maxH, &w, &h);
    EXPECT_EQ(w, c.w) << c.viewW << "x" << c.viewH;
    EXPECT_EQ(h, c.h) << c.viewW << "x" << c.viewH;
  }
}

TEST_F(Convert3dTo2dTest, CubeGivesASquareOutlineOnItsLayer) {
  core->inputScale = 1;
  tag_DXF_LAYER* box = AddLayer("Box", 1, 0, 0);
  AddCube(box);
  tag_DXF_LAYER* glass = AddLayer("Glass", 0, 1, 0);
  glass->origLD.transparencyRGB[0] = 0.5f;
  AddCube(glass, 50);  // out of the view: its own colours would blend into the picture
  Finish(10);
  m->currentCamera->rotateX = 90;  // from the top
  SetColor(272, {10, 20, 30});
  core->set.render.oglDrawMode = 8;
  core->lights.light[0].enabled = 1;

  // Only transparent layers shown: nothing to draw, nothing changes.
  box->display = 0;
  EXPECT_EQ(core->Meshops().Convert_3D_To_2D(), 0);
  EXPECT_EQ(m->firstLayer, box);
  box->display = 1;

  ASSERT_EQ(core->Meshops().Convert_3D_To_2D(), 1);
  EXPECT_EQ(core->colorMap[272][0], 10);
  EXPECT_EQ(core->colorMap[272][2], 30);
  EXPECT_EQ(core->set.render.oglDrawMode, 8);
  EXPECT_EQ(core->lights.light[0].enabled, 1);
  EXPECT_EQ(core->Extrude().skipBitmapTo3dDialog, 0);
  EXPECT_EQ(core->input8Picture.pixels, nullptr);

  ASSERT_NE(m->firstDXF, nullptr);
  tag_DXF_DATA* c = m->firstDXF;
  EXPECT_EQ(c->next, nullptr);
  ASSERT_NE(c->layer, nullptr);
  EXPECT_STREQ(c->layer->name, "Box");
  EXPECT_FLOAT_EQ(c->layer->origLD.diffuseRGB[0], 1.0f);
  EXPECT_FLOAT_EQ(c->layer->origLD.diffuseRGB[1], 0.0f);
  EXPECT_EQ(c->entityType, 0);
  EXPECT_EQ(c->pen, 0);
  EXPECT_EQ(c->faceCount, 0);
  ASSERT_EQ(c->vertexCount, 4);
  EXPECT_EQ(c->edgeCount, 4);
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (int i = 0; i < 4; ++i) {
    const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    lo[0] = std::min(lo[0], v->x), hi[0] = std::max(hi[0], v->x);
    lo[1] = std::min(lo[1], v->y), hi[1] = std::max(hi[1], v->y);
    EXPECT_EQ(v->z, 0);
  }
  const double side = hi[0] - lo[0];
  EXPECT_GT(side, 100);
  EXPECT_NEAR(hi[1] - lo[1], side, 2);
  for (int i = 0; i < 4; ++i) {
    const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    EXPECT_TRUE(v->x == lo[0] || v->x == hi[0]) << v->x;
    EXPECT_TRUE(v->y == lo[1] || v->y == hi[1]) << v->y;
  }
}
