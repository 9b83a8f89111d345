// The "Modify Quads" page run headless: angle clamps, locks, the layer list,
// vertex steps, hiding and help mode.
#include "meshops/forms/modify_quads.h"
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"
#include "model/storage_part.h"

namespace {
class ModifyQuadsTest : public MeshTest {
protected:
  void SetUp() override {
    MeshTest::SetUp();
    quad = Mesh(Layer("Quads"), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {2, 3, 0}});
    Layer("Unused")->used = 0;
    m->toolMode = 7;
    m->viewOpen = 1;
    m->editLayer = quad->layer;
  }
  tag_DXF_DATA* quad = nullptr;
};
}  // namespace

TEST_F(ModifyQuadsTest, AngleEditsAreClamped) {
  TModifyQuadsDialog page(core);
  struct Case {
    const char *normal, *edge;
    double normalStored, edgeStored;
  };
  const Case cases[] = {{"-7", "200", 7, 180}, {"5", "45", 5, 90}, {"x", "?", 5, 130}, {"190", "-150", 180, 150}};
  for (const Case& k : cases) {
    page.TriQuadNormalAngle = k.normal, page.TriQuadEdgeAngle = k.edge;
    page.TriQuadAngleEnter();
    EXPECT_EQ(core->triToQuadAngles[0], k.normalStored) << k.normal;
    EXPECT_EQ(core->triToQuadAngles[1], k.edgeStored) << k.edge;
    EXPECT_EQ(page.TriQuadEdgeAngle, core->FormatShowFloat(core->dropZerosDisplay, 8, k.edgeStored).c_str());
  }
}

TEST_F(ModifyQuadsTest, LockedButtonsDoNothingUntilReleased) {
  TModifyQuadsDialog page(core);
  EXPECT_FALSE(page.MakeQuadsAllEnabled || page.DeleteQuadsAllEnabled || page.MakeQuadsSelectedEnabled ||
               page.DeleteQuadsSelectedEnabled);
  page.MakeQuadsAllClick();
  EXPECT_EQ(quad->quadCount, 0);
  page.LockAllClick(false);
  EXPECT_TRUE(page.MakeQuadsAllEnabled && page.DeleteQuadsAllEnabled);
  EXPECT_FALSE(page.MakeQuadsSelectedEnabled);
  ui.answers = {6};
  page.MakeQuadsAllClick();
  EXPECT_EQ(quad->quadCount, 1);
  EXPECT_EQ(page.TotalQuadsAll, "1");
  EXPECT_EQ(page.TotalPolygonsSelected, "1");
}

TEST_F(ModifyQuadsTest, LayerListShowsLayersInUse) {
  TModifyQuadsDialog page(core);
  ASSERT_EQ(page.LayersComboItems.size(), 1u);
  EXPECT_EQ(page.LayersComboItems[0], "Quads");
  EXPECT_EQ(page.LayersComboIndex, 0);
}

TEST_F(ModifyQuadsTest, VertexButtonsAndTypedCoordinatesMoveThePickedVertex) {
  TModifyQuadsDialog page(core);
  tag_FVECTOR* v = V(quad, 2);
  m->editVertex = v;
  page.VertexStepClick(3);  // 0.1
  // Dragging 10 pixels left moves by -1.0; a plain click on the right half by one step.
  page.VertexButtonDown(0);
  page.VertexButtonMove(0, -10);
  page.VertexButtonUp(0, true);
  EXPECT_NEAR(v->x, 0.0, 1e-12);
  page.VertexButtonDown(1);
  page.VertexButtonUp(1, true);
  EXPECT_NEAR(v->y, 1.1, 1e-12);
  page.VertexButtonDown(1);
  page.VertexButtonUp(1, false);
  EXPECT_NEAR(v->y, 1.0, 1e-12);
  // A typed step that is no number falls back to 1.
  page.VertexStepEdit = "abc";
  page.VertexStepClick(5);
  EXPECT_EQ(core->Meshops().vertexStep, 1.0);
  EXPECT_EQ(page.VertexStepEdit, "1");
  m->pickTool = 1;
  page.EditVertexX = "2.5", page.EditVertexY = "?", page.EditVertexZ = "-1";
  page.VertexEditEnter();
  EXPECT_EQ(v->x, 2.5);
  EXPECT_EQ(v->y, 0.0);
  EXPECT_EQ(v->z, -1.0);
}

TEST_F(ModifyQuadsTest, HidingAPickedQuadHidesBothHalvesAndUnhideShowsThem) {
  TModifyQuadsDialog page(core);
  F(quad, 0)->quadPart = 1, F(quad, 0)->quadMate = 2;
  F(quad, 1)->quadPart = 2, F(quad, 1)->quadMate = 1;
  core->Storage().Check_Quad_Count(quad);
  m->editChunk = quad;
  m->quadToolQuad = 0;
  page.PolygonHideClick();
  EXPECT_EQ(F(quad, 0)->triStateFlag, 4);
  EXPECT_EQ(F(quad, 1)->triStateFlag, 4);
  EXPECT_EQ(m->quadToolQuad, -1);
  page.PolygonUnhideClick();
  EXPECT_EQ(F(quad, 0)->triStateFlag, 0);
  EXPECT_EQ(F(quad, 1)->triStateFlag, 0);
}

TEST_F(ModifyQuadsTest, ModesDropWhatTheyCannotUse) {
  TModifyQuadsDialog page(core);
  EXPECT_TRUE(page.ModeVertex);
  m->quadToolTriangle = 1;
  page.ModeQuadClick();
  EXPECT_EQ(m->pickTool, 8);
  EXPECT_EQ(m->quadToolTriangle, -1);
  m->quadToolQuad = 0;
  page.ModeVertexClick();
  EXPECT_EQ(m->quadToolQuad, 0);
  EXPECT_TRUE(page.ModeVertex && !page.ModeQuad);
}

TEST_F(ModifyQuadsTest, HelpModeShowsTheTopicAndChangesNothing) {
  TModifyQuadsDialog page(core);
  core->helpMode = 1;
  page.LightAsTriangles = true;  // as a click would have ticked it
  page.LightAsTrianglesClick(true);
  EXPECT_EQ(m->lightAsTriangles, 0);
  EXPECT_FALSE(page.LightAsTriangles);
  page.LockAllClick(false);
  EXPECT_EQ(page.lockAll, 1);
  EXPECT_EQ(ui.trace.back(), "MainForm_DoContextSensitiveHelp 1539");
  EXPECT_EQ(TModifyQuadsDialog::HelpTopic("VertexScrollZ"), 1412);
}
