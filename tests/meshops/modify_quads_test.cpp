// The "Modify Quads" page run headless: typed angles and steps, locks, the
// layer list, vertex steps, hiding and help mode.
#include <gtest/gtest.h>

#include <string>

#include "meshops/forms/modify_quads.h"
#include "meshops/forms/modify_quads_page.h"
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"
#include "model/storage_part.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/simulate.h"
#include "platform/win32/messages.h"
#include "support/fake_pointer.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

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

// The page's window as a user works it: the vertex buttons pressed, the
// pointer moved and released (the core's value buttons 52 to 54 hand each
// step to the page), the step radios and the typed coordinates.
TEST_F(ModifyQuadsTest, VertexButtonsAndTypedCoordinatesMoveThePickedVertex) {
  Register_ModifyQuads_Form();
  ui.realForms = {"ModifyQuadsDlg"};
  FakePointer pointer{500, 300};
  SetPointerDevice(&pointer);
  struct Cleanup {
    ~Cleanup() {
      delete ModifyQuadsDlg;
      ModifyQuadsDlg = nullptr;
      SetPointerDevice(nullptr);
    }
  } cleanup;
  ModifyQuadsDlg = NewWrapper<WModifyQuadsDialog>();
  auto* page = dynamic_cast<TModifyQuadsPage*>(ModifyQuadsDlg->Form());
  ASSERT_NE(page, nullptr);
  tag_FVECTOR* v = V(quad, 2);
  m->editChunk = quad, m->pickedVertex = v, m->pickState = 1;
  auto work = [&](const char* name, int half, const std::vector<int>& moves) {
    std::vector<std::pair<int, int>> steps;
    for (int dx : moves) steps.push_back({dx, 0});
    Drag_Value_Button(page->Find<TSpeedButton>(name), pointer, half, steps);
  };
  page->Find<TRadioButton>("VertexStep3")->SetChecked(true);
  EXPECT_EQ(core->Meshops().vertexStep, 0.1);
  const struct {
    const char* what;
    const char* button;
    int half;
    std::vector<int> moves;
    double x, y, z;  // the vertex afterwards, from (1, 1, 0)
  } cases[] = {
      {"X dragged 10 pixels left", "VertexScrollX", 1, {-10}, 0, 1, 0},
      {"Y clicked on its right half", "VertexScrollY", 1, {}, 0, 1.1, 0},
      {"Y clicked on its left half", "VertexScrollY", -1, {}, 0, 1, 0},
      {"Z dragged 25 pixels right in three moves", "VertexScrollZ", -1, {10, 10, 5}, 0, 1, 2.5},
  };
  for (const auto& c : cases) {
    work(c.button, c.half, c.moves);
    EXPECT_NEAR(v->x, c.x, 1e-12) << c.what;
    EXPECT_NEAR(v->y, c.y, 1e-12) << c.what;
    EXPECT_NEAR(v->z, c.z, 1e-12) << c.what;
    EXPECT_EQ(core->Ui().scrollButtonId, 0) << c.what;
  }
  EXPECT_EQ(page->Find<TEdit>("EditVertexZ")->Text().str(), "2.5") << "the moved vertex is shown";
  // Outside the quad tool the buttons move nothing.
  m->toolMode = 0;
  work("VertexScrollX", 1, {});
  EXPECT_NEAR(v->x, 0, 1e-12);
  m->toolMode = 7;
  // A typed step that was no number became 1 and "-0.25" 0.25, without a
  // word: now named, the step kept; a step typed is taken at the next press.
  auto type = [&](const char* box, const char* text) {
    page->Find<TEdit>(box)->SetText(text);
    page->Find<TEdit>(box)->SetModified(true);
  };
  page->Show();  // keys reach a box of a page shown
  ui.messages.clear();
  type("VertexStepEdit", "abc");
  page->Find<TRadioButton>("VertexStep5")->SetChecked(true);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The value for the vertex step (\"abc\") is not one number: type a number above 0.");
  EXPECT_EQ(core->Meshops().vertexStep, 0.1);
  EXPECT_EQ(page->Find<TEdit>("VertexStepEdit")->Text().str(), "abc");
  type("VertexStepEdit", "0,25");
  page->Find<TRadioButton>("VertexStep5")->SetChecked(true);
  EXPECT_EQ(core->Meshops().vertexStep, 0.25);
  type("VertexStepEdit", "0.5");
  work("VertexScrollX", 1, {});
  EXPECT_NEAR(v->x, 0.5, 1e-12);
  // Typed coordinates: Return in a box puts the vertex there on that axis;
  // one that is no number is named and moves nothing (it was 0).
  m->pickTool = 1;
  v->x = v->y = 1, v->z = 0;
  ui.messages.clear();
  type("EditVertexX", "2.5");
  type("EditVertexY", "?");
  Simulate::PressKey(page->Find<TEdit>("EditVertexY"), VK_RETURN);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(v->y, 1.0);
  Simulate::PressKey(page->Find<TEdit>("EditVertexX"), VK_RETURN);
  EXPECT_EQ(v->x, 2.5);
  type("EditVertexZ", "-1");
  Simulate::PressKey(page->Find<TEdit>("EditVertexZ"), VK_RETURN);
  EXPECT_EQ(v->z, -1.0);
  EXPECT_EQ(v->y, 1.0);
  // The angles: out of their ranges they were clamped; now named and kept.
  const struct {
    const char *box, *typed;
    int which;
    double stored;
    bool named;
  } angles[] = {{"TriQuadNormalAngle", "-7", 0, 5, true},   {"TriQuadNormalAngle", "7,5", 0, 7.5, false},
                {"TriQuadEdgeAngle", "45", 1, 130, true},   {"TriQuadEdgeAngle", "200", 1, 130, true},
                {"TriQuadEdgeAngle", "150", 1, 150, false}};
  core->triToQuadAngles[0] = 5, core->triToQuadAngles[1] = 130;
  for (const auto& a : angles) {
    ui.messages.clear();
    type(a.box, a.typed);
    Simulate::PressKey(page->Find<TEdit>(a.box), VK_RETURN);
    EXPECT_EQ(core->triToQuadAngles[a.which], a.stored) << a.typed;
    EXPECT_EQ(ui.messages.size(), a.named ? 1u : 0u) << a.typed;
  }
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

// Make Planar and Make Connected Planar with no quad or no vertex picked
// did nothing and said nothing.
TEST_F(ModifyQuadsTest, MakePlanarThatCannotActSaysWhy) {
  TModifyQuadsDialog page(core);
  tag_DXF_DATA* other = Mesh(Layer("Other"), {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}, {{0, 1, 2}});
  F(quad, 0)->quadPart = 1, F(quad, 0)->quadMate = 2;
  F(quad, 1)->quadPart = 2, F(quad, 1)->quadMate = 1;
  core->Storage().Check_Quad_Count(quad);
  m->editChunk = quad;
  const struct {
    const char* what;
    int quad;
    tag_FVECTOR* vertex;
    const char* said;
  } cases[] = {
      {"no quad", -1, V(quad, 2), "No quad is picked."},
      {"no vertex", 0, nullptr, "No vertex is picked."},
      {"a vertex of another mesh", 0, V(other, 0), "The picked vertex is not a corner of the picked quad."},
  };
  const struct {
    const char* title;
    void (TModifyQuadsDialog::*click)();
  } buttons[] = {{"Make Planar", &TModifyQuadsDialog::MakePlanarClick},
                 {"Make Connected Planar", &TModifyQuadsDialog::MakeConnectedPlanarClick}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.title);
    V(quad, 2)->z = 0.25;
    for (const auto& k : cases) {
      SCOPED_TRACE(k.what);
      m->quadToolQuad = k.quad;
      m->pickedVertex = k.vertex;
      m->pickState = k.vertex ? 1 : 0;
      const size_t shown = ui.messages.size();
      (page.*b.click)();
      ASSERT_EQ(ui.messages.size(), shown + 1);
      EXPECT_EQ(ui.messages.back().title, b.title);
      EXPECT_EQ(ui.messages.back().text.rfind(k.said, 0), 0u) << ui.messages.back().text;
      EXPECT_EQ(V(quad, 2)->z, 0.25);
    }
    // Both picked: the corner goes into the plane of the other three, silently.
    m->quadToolQuad = 0;
    m->pickedVertex = V(quad, 2);
    m->pickState = 1;
    const size_t shown = ui.messages.size();
    (page.*b.click)();
    EXPECT_EQ(ui.messages.size(), shown);
    EXPECT_NEAR(V(quad, 2)->z, 0, 1e-12);
  }
}
