// The mouse in the view: the pick tools and their drag box, the rotation
// preview of the edit modes, the camera drag, and the elevation tools'
// rubber shapes.
#include "view/view_fixture.h"
#include "view/view_part.h"

namespace {

class Mouse : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    Add_Box(*core, Add_Layer(*core, "box"), {-1, -1, -1}, {1, 1, 1});
    OpenView(40, 40);
    ui.events.clear();
  }
  int Events(const char* name) { return int(std::count(ui.events.begin(), ui.events.end(), name)); }
};

TEST_F(Mouse, PickToolPressesAsATable) {
  struct Case {
    int pickTool, ctrl, x, y;
    bool searches;  // the press runs the vertex search
    int active, rotating;
  } cases[] = {
      {1, 0, 20, 20, true, 0, 0},
      {1, 0, 60, 20, false, 0, 0},  // outside the view
      {2, 1, 20, 20, false, 1, 1},  // the camera drag starts
      {4, 0, 20, 20, true, 0, 0},
      {6, 0, 20, 20, false, 0, 0},  // the tape measure point does nothing
  };
  for (const Case& c : cases) {
    core->View().rotateDragging = 0;
    m->pickTool = c.pickTool;
    core->ctrlHeld = c.ctrl;
    m->pickedFace = 7;  // the search clears the last face pick first
    core->View().aka_LeftMouseDown(c.x, c.y);
    EXPECT_EQ(m->pickedFace == -1, c.searches) << c.pickTool;
    EXPECT_EQ(core->View().viewMouseActive, c.active) << c.pickTool;
    EXPECT_EQ(core->View().rotateDragging, c.rotating) << c.pickTool;
  }
}

TEST_F(Mouse, DragBoxReleasedInPlaceBecomesFourByFour) {
  m->toolMode = 10;
  m->pickTool = 1;
  m->dragBoxState = 1;
  m->pickedFace = 7;
  core->View().aka_LeftMouseDown(15, 16);
  EXPECT_EQ(core->View().viewMouseActive, 1);
  EXPECT_EQ(core->View().dragBoxActive, 1);
  core->View().aka_LeftMouseUp(15, 16);
  EXPECT_EQ(m->dragBoxX1, 13);
  EXPECT_EQ(m->dragBoxX2, 17);
  EXPECT_EQ(m->dragBoxY1, 14);
  EXPECT_EQ(m->dragBoxY2, 18);
  EXPECT_EQ(m->pickedFace, -1);  // the box was searched
  // A box dragged up and left is put in order.
  core->View().aka_LeftMouseDown(30, 30);
  core->View().aka_MouseMove(10, 12);
  core->View().aka_LeftMouseUp(10, 12);
  EXPECT_EQ(m->dragBoxX1, 10);
  EXPECT_EQ(m->dragBoxY2, 30);
}

TEST_F(Mouse, RightButtonTurnsTheEditPreviewAboutY) {
  m->toolMode = 10;
  tag_VIEW_CAMERA& c = *m->currentCamera;
  core->View().aka_LeftMouseDown(20, 20);  // no pick tool: the rotation preview
  view()->dragStartX = 20, view()->dragStartY = 20;
  // Each step turns the preview; the arrows give the camera its angles back.
  core->View().aka_MouseMove(25, 20);
  EXPECT_NEAR(c.rotateZ, 5, 1e-6);
  core->View().aka_RightMouseDown(25, 20);
  EXPECT_EQ(core->View().viewMouseActive, 2);
  core->View().aka_MouseMove(28, 20);
  EXPECT_NEAR(c.rotateY, 3, 1e-6);
  EXPECT_NEAR(c.rotateZ, 5, 1e-6);
  core->View().aka_RightMouseUp(28, 20);
  EXPECT_EQ(core->View().viewMouseActive, 1);
}

TEST_F(Mouse, ElevationRubberShapesStayInsideThePicture) {
  m->demActive = 2;
  tag_DEM_VIEW& d = *m->demView;
  d.blitLeft = 7, d.blitTop = 7, d.blitRight = 30, d.blitBottom = 25;
  m->demDrawTool = 2;  // line
  m->demDrawStage = 1;
  core->View().aka_LeftMouseDown(10, 10);
  EXPECT_EQ(core->View().viewMouseActive, 1);
  core->View().aka_MouseMove(80, -5);
  EXPECT_EQ(m->demDrawCur[0], 30);
  EXPECT_EQ(m->demDrawCur[1], 7);
  // A right-button line ends the right-button drawing.
  core->View().aka_LeftMouseUp(80, -5);
  core->View().aka_RightMouseDown(12, 12);
  core->View().aka_RightMouseUp(20, 20);
  EXPECT_EQ(m->demRightDrawing, 0);
  // A press outside the picture with a drawing tool does nothing.
  core->View().viewMouseActive = 0;
  core->View().aka_LeftMouseDown(2, 2);
  EXPECT_EQ(core->View().viewMouseActive, 0);
  m->demActive = 0;
}

}  // namespace
