// 3D to 2D: the opaque displayed layers drawn off screen in coded colours and
// traced back into outline layers, with the view's settings left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/commands_part.h"
#include "extrude/extrude_part.h"
#include "meshops/convert_3d_2d.h"
#include "meshops/meshops_part.h"
#include "model/paged.h"
#include "render/render_fixture.h"
#include "platform/vcl/message_box_codes.h"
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

// Convert 3D To 2D removed hidden layers without a word: a model of two
// cubes, one unticked, lost the hidden one with no undo. The question names
// every layer the conversion leaves out (hidden or see-through, holding
// something), and No keeps the model. (That Yes removes them with the rest
// of the model the test above shows.)
TEST_F(Convert3dTo2dTest, ItsQuestionNamesTheHiddenLayersItRemoves) {
  core->inputScale = 1;
  AddCube(AddLayer("Box", 1, 0, 0));
  tag_DXF_LAYER* hidden = AddLayer("Hidden", 0, 1, 0);
  AddCube(hidden, 50);
  hidden->display = 0;
  tag_DXF_LAYER* glass = AddLayer("Glass", 0, 0, 1);
  AddCube(glass, -50);
  glass->origLD.transparencyRGB[2] = 0.5f;
  AddLayer("Empty", 1, 1, 0)->display = 0;
  Finish(10);
  m->currentCamera->rotateX = 90;
  core->quietMode = 0;
  const char* const asked =
      "Do you want to convert the current 3D view to 2D outlines for each layer?\n\nThe 2 hidden or see-through "
      "layers \"Hidden\", \"Glass\" are not converted and will be removed from the model.";
  tag_DXF_DATA* const before = m->firstDXF;
  ui.answers = {IDNO};
  core->Commands().Cm_Convert_3D_To_2D();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, asked);
  EXPECT_EQ(ui.messages[0].title, "Convert 3D To 2D");
  EXPECT_EQ(m->firstDXF, before);
  // With every layer that holds something drawn, the question is the plain one.
  hidden->display = 1;
  glass->origLD.transparencyRGB[2] = 0;
  std::string sentence;
  EXPECT_EQ(Layers_Left_Out_Of_Outlines(m, &sentence), 0);
  EXPECT_EQ(sentence, "");
}
