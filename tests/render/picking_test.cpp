// Picks through the selection pass and the colour-coded read-back.
#include <cmath>

#include "render/render_fixture.h"
#include "render/render_part.h"

namespace {

class Picking : public RenderFixture {
protected:
  void PickLayer(std::array<int, 2> at) {
    core->Render().oglPickFlag = 1;
    core->Render().MainForm_OGL_Pick_Object(at[0], at[1]);
    core->Render().oglPickFlag = 0;
  }
};

TEST_F(Picking, NearerOfTwoOverlappingLayersWinsAndEqualDepthTheFirstDrawn) {
  tag_DXF_LAYER* far = AddLayer("Far", 1, 0, 0);
  AddSquare(far, -2, -1, 1, 1, 1);
  tag_DXF_LAYER* near = AddLayer("Near", 0, 1, 0);
  AddSquare(near, -1, -1, 2, 1, -1);
  // Two coplanar squares: the first in the layer list is drawn first.
  tag_DXF_LAYER* first = AddLayer("First", 0, 0, 1);
  AddSquare(first, -2, 1.5, 2, 2.5, 0);
  tag_DXF_LAYER* second = AddLayer("Second", 1, 1, 0);
  AddSquare(second, -2, 1.5, 2, 2.5, 0);
  Finish();
  Draw();
  PickLayer(WindowOf(0, 0, 0));
  EXPECT_EQ(m->pickLayer, near);
  PickLayer(WindowOf(-1.5, 1, 0));
  EXPECT_EQ(m->pickLayer, far);
  PickLayer(WindowOf(0, 0, 2));
  EXPECT_EQ(m->pickLayer, first);
  PickLayer({2, 2});
  EXPECT_EQ(m->pickLayer, nullptr);
}

TEST_F(Picking, PickPointLandsOnThePickedSpot) {
  tag_DXF_LAYER* l = AddLayer("Wall", 1, 0, 0);
  AddSquare(l, -2, -1.5, 2, 1.5, -1);
  Finish();
  Draw();
  PickLayer(WindowOf(0.7, -1, 0.4));
  ASSERT_EQ(m->pickLayer, l);
  EXPECT_NEAR(m->pickPoint[1], -1.0, 0.05);
  EXPECT_NEAR(m->pickPoint[0], 0.7, 0.1);
  EXPECT_NEAR(m->pickPoint[2], 0.4, 0.1);
  // Halfway towards the eye in window depth: still on the ray, nearer the camera.
  EXPECT_LT(m->pickRayPoint[1], m->pickPoint[1]);
}

TEST_F(Picking, FacePickOnATwoChunkLayerGivesChunkAndFace) {
  tag_DXF_LAYER* l = AddLayer("Two", 0, 1, 0);
  AddSquare(l, -2.5, -1, -0.5, 1, 0);
  tag_DXF_DATA* right = AddSquare(l, 0.5, -1, 2.5, 1, 0);
  Finish();
  Draw();
  PickLayer(WindowOf(1.0, 0, 0.6));
  ASSERT_EQ(m->pickLayer, l);
  // The measuring tool picks faces of the picked layer.
  core->measureMode = 1;
  core->Render().oglPickFlag = 2;
  // Above the right square's diagonal: its second face (2, 3, 0).
  core->Render().MainForm_OGL_Pick_Object(WindowOf(0.9, 0, 0.7)[0], WindowOf(0.9, 0, 0.7)[1]);
  EXPECT_EQ(m->pickedChunk, right);
  EXPECT_EQ(m->pickedFace, 1);
  core->Render().MainForm_OGL_Pick_Object(WindowOf(2.2, 0, -0.7)[0], WindowOf(2.2, 0, -0.7)[1]);
  EXPECT_EQ(m->pickedChunk, right);
  EXPECT_EQ(m->pickedFace, 0);
  core->Render().oglPickFlag = 0;
  core->measureMode = 0;
}

TEST_F(Picking, FacePickWithoutPickedLayerDoesNothing) {
  AddSquare(AddLayer("Only", 0, 1, 0), -2, -1, 2, 1, 0);
  Finish();
  Draw();
  m->pickLayer = nullptr;
  m->pickedFace = -1;
  core->measureMode = 1;
  core->Render().oglPickFlag = 2;
  core->Render().MainForm_OGL_Pick_Object(WindowOf(0, 0, 0)[0], WindowOf(0, 0, 0)[1]);
  core->Render().oglPickFlag = 0;
  core->measureMode = 0;
  EXPECT_EQ(m->pickedFace, -1);
}

TEST_F(Picking, FaceCodeOf65536DecodesBack) {
  // 65,537 faces: all collapsed to a point but face 65,536, which covers the view's middle.
  tag_DXF_LAYER* l = AddLayer("Many", 1, 1, 1);
  std::vector<std::array<int, 3>> faces(65537, {0, 0, 0});
  faces[65536] = {1, 2, 3};
  AddChunk(l, {{9, 9, 9}, {-2, 0, -2}, {2, 0, -2}, {0, 0, 2}}, faces, {});
  Finish();
  m->triangleToolMode = 2;
  m->triangleLayer = l;
  m->displayListsDirty = 1;
  Draw();
  const auto at = WindowOf(0, 0, 0);
  uint8_t px[4] = {};
  core->Render().MainForm_OGL_ReadColorBuffer(at[0], H - 1 - at[1], 1, 1, px, 1);
  EXPECT_EQ(px[0], 1);
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[2], 1);
  EXPECT_EQ(px[0] * 65536 + px[1] * 256 + px[2] - 1, 65536);
  // Outside every face: no face (black).
  core->Render().MainForm_OGL_ReadColorBuffer(1, 1, 1, 1, px, 1);
  EXPECT_EQ(px[0] | px[1] | px[2], 0);
}

TEST_F(Picking, PicksAreRefusedInTheTwoDimensionalGridViewAndWhileAnAnimationPlays) {
  tag_DXF_LAYER* l = AddLayer("Wall", 1, 0, 0);
  AddSquare(l, -2, -1.5, 2, 1.5, 0);
  Finish();
  Draw();
  for (auto setUp : {+[](tag_OBJECT_DATA* w) { w->demActive = 2; }, +[](tag_OBJECT_DATA* w) { w->avMode = 10; }}) {
    setUp(m);
    m->pickLayer = l;
    PickLayer(WindowOf(0, 0, 0));
    EXPECT_EQ(m->pickLayer, l);  // untouched: the pick did not run
    m->demActive = 0;
    m->avMode = 0;
  }
}

}  // namespace
