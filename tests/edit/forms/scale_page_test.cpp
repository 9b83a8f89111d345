// The Scale and Rotate Group pages without a display: typed factors and
// angles move the marked group about the picked vertex at once.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/tool_commands_part.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "edit/forms/vertex_pages.h"
#include "mainwindow/mainwindow_part.h"
#include "model/paged.h"
#include "platform/vcl/simulate.h"
#include "view/view_fixture.h"

namespace {

class ScalePage : public ViewTest {
protected:
  void SetUp() override {
    Application->ResetForTests();
    ViewTest::SetUp();
    tag_DXF_LAYER* l = Add_Layer(*core, "group");
    c = Add_Mesh(*core, l, {{1, 1, 1}, {2, 1, 1}, {1, 3, 1}, {1, 1, 4}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}});
    OpenView(200, 200);
    core->ToolCommands().Start_Edit_Vertices(10);
    m->editLayer = l;
    m->pickTool = 1;
    EXPECT_EQ(core->Edit().Set_First_Find_Vertex(c, 0, Get_Vertex(c->vertexs, 0)), 1);
    core->Commands().Cm_Edit_Pick_All_Vertices();
    // What the Scale Group command does before it opens the page.
    core->AreaUi().scaleGroupOn = 1;
    for (double& f : core->AreaUi().groupScaleFactors) f = 1.0;
    core->Edit().Save_Verts_To_PointMarkers();
  }
  void TearDown() override {
    ViewTest::TearDown();
    Application->ResetForTests();
  }
  std::array<double, 3> At(int i) {
    const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    return {v->x, v->y, v->z};
  }
  // Clicked into, its text selected and typed over, as a user does.
  template <class Page>
  void Type(Page& d, const char* edit, const char* text, bool enter) {
    TEdit* e = d.template Find<TEdit>(edit);
    e->SetFocus();
    e->SelectAll();
    Simulate::PressKey(e, VK_BACK);
    Simulate::TypeText(e, text);
    if (enter) Simulate::PressKey(e, VK_RETURN);
  }
  tag_DXF_DATA* c = nullptr;
};

TEST_F(ScalePage, TypedFactorsScaleTheGroupAboutThePickedVertex) {
  TScaleDialog d(nullptr);
  d.Show();
  EXPECT_EQ(d.Find<TEdit>("EditX")->Text().str(), "1.0");
  struct Case {
    const char *x, *y, *z;
    bool enter;  // else Set Sizes
    std::array<double, 3> factors;
  };
  // Text that is no number read as 0.01 (a square saved 0.01 wide) and "2,5"
  // as 2: it is named and the factors stay; zero and negative factors stand.
  const Case cases[] = {{"2", "2", "2", true, {2, 2, 2}},
                        {"-1", "1", "1", false, {-1, 1, 1}},
                        {"0", "abc", "0.5", false, {0, 1, 0.5}},
                        {"0", "2,5", "0.5", true, {0, 2.5, 0.5}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.x) + " " + k.y + " " + k.z);
    ui.messages.clear();
    Type(d, "EditX", k.x, false);
    Type(d, "EditY", k.y, false);
    Type(d, "EditZ", k.z, k.enter);
    if (!k.enter) Simulate::Click(d.Find<TSpeedButton>("SetSizes"));
    EXPECT_EQ(ui.messages.size(), std::string(k.y) == "abc" ? 1u : 0u);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(core->AreaUi().groupScaleFactors[a], k.factors[size_t(a)]);
    // Always from the saved positions, about vertex 0 at (1, 1, 1).
    EXPECT_EQ(At(0), (std::array<double, 3>{1, 1, 1}));
    EXPECT_DOUBLE_EQ(At(1)[0], 1 + 1 * k.factors[0]);
    EXPECT_DOUBLE_EQ(At(2)[1], 1 + 2 * k.factors[1]);
    EXPECT_DOUBLE_EQ(At(3)[2], 1 + 3 * k.factors[2]);
  }
  // "1.0" puts one axis back; Cancel restores every vertex and ends the tool.
  Simulate::Click(d.Find<TSpeedButton>("OneY"));
  EXPECT_DOUBLE_EQ(At(2)[1], 3);
  EXPECT_EQ(d.Find<TEdit>("EditY")->Text().str(), "1.0");
  Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  EXPECT_EQ(At(3), (std::array<double, 3>{1, 1, 4}));
  EXPECT_EQ(core->AreaUi().scaleGroupOn, 0);
  EXPECT_EQ(core->MainWindow().scaleDlgCloseRequest, 1);
}

TEST_F(ScalePage, OkKeepsTheScaleAndStepsStayForTheNextOpening) {
  {
    TScaleDialog d(nullptr);
    d.Show();
    Type(d, "EditZ", "3", true);
    // A custom step that is no number (it became 1.0) is named and kept as typed.
    Simulate::Click(d.Find<TRadioButton>("ScaleStep5"));
    const double step = core->valueSteps.scale[0];
    ui.messages.clear();
    Type(d, "ScaleStepEdit", "xyz", true);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(core->valueSteps.scale[0], step);
    EXPECT_EQ(d.Find<TEdit>("ScaleStepEdit")->Text().str(), "xyz");
    Type(d, "ScaleStepEdit", "0,25", true);
    EXPECT_EQ(core->valueSteps.scale[0], 0.25);
    Simulate::Click(d.Find<TRadioButton>("ScaleStep2"));
    EXPECT_EQ(core->valueSteps.scale[0], 0.01);
    Simulate::Click(d.Find<TSpeedButton>("OK"));
    EXPECT_DOUBLE_EQ(At(3)[2], 10);
    EXPECT_EQ(core->AreaUi().scaleGroupOn, 0);
  }
  // The bevel and outline views scale in their plane only.
  m->toolMode = 11;
  TScaleDialog d(nullptr);
  EXPECT_TRUE(d.Find<TRadioButton>("ScaleStep2")->Checked());
  EXPECT_FALSE(d.Find<TEdit>("EditZ")->Enabled());
  EXPECT_FALSE(d.Find<TSpeedButton>("ScaleZ")->Enabled());
  EXPECT_TRUE(d.Find<TSpeedButton>("ScaleXYZ")->Enabled());
}

// Rotate Group shares the pages' reader: "2,5e1" was read as 0 degrees.
TEST_F(ScalePage, RotateGroupTakesTheAnglesTypedOrNamesThem) {
  core->AreaUi().scaleGroupOn = 0;
  core->AreaUi().rotateGroupOn = 1;
  double* angles = m->groupRotateAngles;
  angles[0] = angles[1] = angles[2] = 0;
  // What the command takes from the picked vertex.
  m->groupRotateCentre[0] = m->groupRotateCentre[1] = m->groupRotateCentre[2] = 1;
  TRotateDialog d(nullptr);
  d.Show();
  ui.messages.clear();
  Type(d, "EditX", "2,5e1", true);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_DOUBLE_EQ(angles[0], 25);
  // About X through vertex 0: the vertex 2 units along Y keeps its x and
  // its distance from the axis, and leaves its plane.
  const double pi = 3.14159265358979323846;
  EXPECT_DOUBLE_EQ(At(2)[0], 1);
  EXPECT_NEAR(At(2)[1], 1 + 2 * std::cos(25 * pi / 180), 1e-4);
  EXPECT_NEAR(std::fabs(At(2)[2] - 1), 2 * std::sin(25 * pi / 180), 1e-4);
  Type(d, "EditY", "abc", true);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(d.Find<TEdit>("EditY")->Text().str(), "abc");
  EXPECT_DOUBLE_EQ(angles[0], 25);
  EXPECT_DOUBLE_EQ(angles[1], 0);
  Simulate::Click(d.Find<TSpeedButton>("Cancel"));
  EXPECT_EQ(At(2), (std::array<double, 3>{1, 3, 1}));
}

}  // namespace
