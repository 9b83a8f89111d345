// Picks through the selection pass and the colour-coded read-back.
#include <cmath>

#include "render/render_fixture.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "view/view_settings.h"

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
  core->set.view.measureMode = 1;
  core->Render().oglPickFlag = 2;
  // Above the right square's diagonal: its second face (2, 3, 0).
  core->Render().MainForm_OGL_Pick_Object(WindowOf(0.9, 0, 0.7)[0], WindowOf(0.9, 0, 0.7)[1]);
  EXPECT_EQ(m->pickedChunk, right);
  EXPECT_EQ(m->pickedFace, 1);
  core->Render().MainForm_OGL_Pick_Object(WindowOf(2.2, 0, -0.7)[0], WindowOf(2.2, 0, -0.7)[1]);
  EXPECT_EQ(m->pickedChunk, right);
  EXPECT_EQ(m->pickedFace, 0);
  core->Render().oglPickFlag = 0;
  core->set.view.measureMode = 0;
}

TEST_F(Picking, FacePickWithoutPickedLayerDoesNothing) {
  AddSquare(AddLayer("Only", 0, 1, 0), -2, -1, 2, 1, 0);
  Finish();
  Draw();
  m->pickLayer = nullptr;
  m->pickedFace = -1;
  core->set.view.measureMode = 1;
  core->Render().oglPickFlag = 2;
  core->Render().MainForm_OGL_Pick_Object(WindowOf(0, 0, 0)[0], WindowOf(0, 0, 0)[1]);
  core->Render().oglPickFlag = 0;
  core->set.view.measureMode = 0;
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

// The triangle tools and align mode pick by projecting the faces: the
// selection pass drew every face of the layer one by one, seconds for a
// million. As that pass did: the nearer of two overlapping layers, the face
// under the pointer and a pick point on it, nothing off the faces, and no
// face the tool hides or holds for undo unshown.
TEST_F(Picking, TriangleToolsAndAlignPickTheFaceUnderThePointer) {
  tag_DXF_LAYER* far = AddLayer("Far", 1, 0, 0);
  tag_DXF_DATA* back = AddSquare(far, -2, -1, 1, 1, 1);
  tag_DXF_LAYER* near = AddLayer("Near", 0, 1, 0);
  tag_DXF_DATA* front = AddSquare(near, -1, -1, 2, 1, -1);
  Finish();
  auto face = [&](std::array<int, 2> at) {
    core->Render().oglPickFlag = 2;
    m->pickedChunk = nullptr, m->pickedFace = -1;
    core->Render().MainForm_OGL_Pick_Object(at[0], at[1]);
    core->Render().oglPickFlag = 0;
  };
  auto states = [&](tag_DXF_DATA* c, int state) {
    for (int i = 0; i < c->faceCount; ++i) Get_Connect(c->faces, i)->triStateFlag = uint8_t(state);
  };
  for (const bool align : {false, true}) {
    SCOPED_TRACE(align ? "align" : "triangle delete");
    core->AreaUi(m).alignMode = align ? 1 : 0;
    m->triangleToolMode = align ? 0 : 2;
    m->triangleLayer = m->editLayer = m->alignLayer = near;
    m->displayListsDirty = 1;
    Draw();
    PickLayer(WindowOf(0.5, 0, 0.5));
    ASSERT_EQ(m->pickLayer, near);
    EXPECT_NEAR(m->pickPoint[1], -1.0, 0.05);
    EXPECT_NEAR(m->pickPoint[0], 0.5, 0.1);
    // Above the near square's diagonal: its second face (2, 3, 0).
    face(WindowOf(0.5, 0, 0.5));
    EXPECT_EQ(m->pickedChunk, front);
    EXPECT_EQ(m->pickedFace, 1);
    face(WindowOf(1.5, 0, -0.5));
    EXPECT_EQ(m->pickedChunk, front);
    EXPECT_EQ(m->pickedFace, 0);
    PickLayer(WindowOf(-1.5, 1, 0));
    EXPECT_EQ(m->pickLayer, far);
    face(WindowOf(-1.5, 1, 0));
    EXPECT_EQ(m->pickedChunk, back);
    PickLayer({2, 2});
    EXPECT_EQ(m->pickLayer, nullptr);
  }
  // Hidden, and held for undo while "Show Undo" is off: the far layer shows through.
  core->AreaUi(m).alignMode = 0;
  m->triangleToolMode = 2;
  for (const int state : {4, 2}) {
    SCOPED_TRACE(state);
    states(front, state);
    PickLayer(WindowOf(0.5, 0, 0.5));
    EXPECT_EQ(m->pickLayer, far);
  }
  core->set.render.showTriDeleteUndo = 1;
  PickLayer(WindowOf(0.5, 0, 0.5));
  EXPECT_EQ(m->pickLayer, near);
  core->set.render.showTriDeleteUndo = 0;
  states(front, 0);
  m->triangleToolMode = 0;
}

// A face with a corner behind the eye is drawn cut at the near plane; the
// pick by projection passed over it, as it could not project that corner.
TEST_F(Picking, TheTriangleToolsPickAFaceReachingBehindTheEye) {
  SetColor(272, {0, 0, 255});
  tag_DXF_LAYER* l = AddLayer("Floor", 0, 1, 0);
  tag_DXF_DATA* c = AddChunk(l, {{-1, 0, -1}, {1, 0, -1}, {0, -30, 1}}, {{0, 2, 1}}, {{0, 1}, {1, 2}, {2, 0}});
  Finish();
  m->triangleToolMode = 2;
  m->triangleLayer = m->editLayer = l;
  m->displayListsDirty = 1;
  Draw();
  const auto at = WindowOf(0, -3, -0.8);
  ASSERT_FALSE(Near(Pixel(at[0], at[1]), {0, 0, 255})) << "the face is drawn there";
  PickLayer(at);
  EXPECT_EQ(m->pickLayer, l);
  EXPECT_NEAR(m->pickPoint[1], -3, 0.3);
  core->Render().oglPickFlag = 2;
  m->pickedChunk = nullptr, m->pickedFace = -1;
  core->Render().MainForm_OGL_Pick_Object(at[0], at[1]);
  core->Render().oglPickFlag = 0;
  EXPECT_EQ(m->pickedChunk, c);
  EXPECT_EQ(m->pickedFace, 0);
  m->triangleToolMode = 0;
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
