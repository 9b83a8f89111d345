// The view's mouse routing, the message hook and the picks, on a two-layer
// scene drawn off screen, with a view controller that records what reaches it.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialog_globals.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/picks.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/forms.h"
#include "render/render_fixture.h"
#include "render/render_part.h"
#include "textures/texture_types.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/view_settings.h"
#include "view/viewbase.h"

namespace {

// Stands in for the real view controller and notes only the name of each call, without coordinates
// or any effect on the scene. An empty list thus proves that the main window kept an event to
// itself.
class RecordingView : public TViewBase {
public:
  explicit RecordingView(TVexaBase* core) : TViewBase(core) {}
  void LeftMouseDown(int, int) override { calls.push_back("LeftMouseDown"); }
  void LeftMouseUp(int, int) override { calls.push_back("LeftMouseUp"); }
  void LeftMouseDoubleClick() override { calls.push_back("LeftMouseDoubleClick"); }
  void MouseMove(int, int) override { calls.push_back("MouseMove"); }
  void RightMouseDown(int, int) override { calls.push_back("RightMouseDown"); }
  void RightMouseUp(int, int) override { calls.push_back("RightMouseUp"); }
  void RightMouseDoubleClick() override { calls.push_back("RightMouseDoubleClick"); }
  void HandleKeyDown(unsigned) override { calls.push_back("HandleKeyDown"); }
  void HandleKeyUp(unsigned) override { calls.push_back("HandleKeyUp"); }
  std::vector<std::string> calls;
};

// Button numbers as the form's mouse handlers take them. lastDoubleClickButton counts differently:
// there the right button is 2.
enum { kLeft = 0, kRight = 1, kMiddle = 2 };

// Two parallel squares face the viewer: the front one spans -1 to 1 in x and z at y = -1, the
// larger back one -3 to 3 by -2 to 2 at y = 1. The front square covers the middle of the view and
// the back one shows around it.
class ViewInput : public RenderFixture {
public:
  void SetUp() override {
    RenderFixture::SetUp();
    back = AddLayer("Back", 1, 0, 0);
    AddSquare(back, -3, -2, 3, 2, 1);
    front = AddLayer("Front", 0, 1, 0);
    AddSquare(front, -1, -1, 1, 1, -1);
    Finish();
    Draw();
    onFront = WindowOf(0, -1, 0);
    // x = 2.5 and z = 1.5 lie well outside the front square, so a press here meets the back layer.
    onBack = WindowOf(2.5, 1, 1.5);
    // x = 1 is the right-hand edge of the front square, for picks that accept edges only.
    onFrontEdge = WindowOf(1, -1, 0);
    saved = viewbase;
    recorder = std::make_unique<RecordingView>(core);
    viewbase = recorder.get();
  }
  void TearDown() override {
    // The global is put back before the recorder is destroyed, so it does not point at a dead
    // object while the base fixture tears down.
    viewbase = saved;
    recorder.reset();
    RenderFixture::TearDown();
  }
  int Traces(const std::string& name) const { return int(std::count(ui.trace.begin(), ui.trace.end(), name)); }
  std::vector<std::string>& Calls() { return recorder->calls; }
  std::string Status() const { return ui.appForm.statusBar->SimpleText().c_str(); }
  void Press(int button, int x, int y) { core->MainWindow().MainForm_FormMouseDown(button, x, y); }
  void Release(int button, int x, int y) { core->MainWindow().MainForm_FormMouseUp(button, x, y); }
  // Sends one message the way the application loop would: the key state is noted first, then the
  // hook decides. The result is the hook's handled flag. The hook may rewrite the message, so it
  // is kept in last for tests that look for WM_NULL.
  bool Hook(UINT message, WPARAM w = 0, LPARAM l = 0, HWND to = nullptr) {
    MSG msg{to, message, w, l, 0};
    NoteKeyMessage(msg);
    bool handled = false;
    core->MainWindow().MainForm_AppMessage(msg, handled);
    last = msg;
    return handled;
  }
  // A page's recorded operation count.
  int Calls(const char* form, const char* op) {
    // A page that was not created counts as zero calls and does not fail the test.
    auto it = ui.forms.find(form);
    if (it == ui.forms.end()) return 0;
    return int(std::count_if(it->second->calls.begin(), it->second->calls.end(),
                             [&](const auto& c) { return c.first == op; }));
  }

  std::unique_ptr<RecordingView> recorder;
  TViewBase* saved = nullptr;
  tag_DXF_LAYER *back = nullptr, *front = nullptr;
  std::array<int, 2> onFront{}, onBack{}, onFrontEdge{};
  MSG last{};
};

// Each row prepares a fresh scene, presses one button once and checks who took the press. Many
// rows also demand an empty call list, because a press that both runs a tool and reaches the view
// would be wrong.
TEST_F(ViewInput, PressRulesAsATable) {
  struct Case {
    const char* name;
    // May be null for rows that need nothing beyond the modifier keys. The core and the model come
    // in as arguments because every row runs on a newly built scene.
    std::function<void(TVexaBase*, tag_OBJECT_DATA*)> setup;
    int button, ctrl, shift;
    std::function<bool(ViewInput&)> happened;
  } cases[] = {
      {"measuring takes a left press", [](TVexaBase* v, tag_OBJECT_DATA*) { v->set.view.measureMode = 1; }, kLeft, 0, 0,
       [](ViewInput& t) { return t.core->Ui().viewLeftDown == 1 && t.Calls().empty(); }},
      {"a swallowed press", [](TVexaBase* v, tag_OBJECT_DATA*) { v->MainWindow().swallowNextClick = 1; }, kLeft, 0, 0,
       [](ViewInput& t) { return t.Calls().empty() && t.core->Ui().viewLeftDown == 0; }},
      {"context help shows topic 870", [](TVexaBase* v, tag_OBJECT_DATA*) { v->helpMode = 1; }, kLeft, 0, 0,
       [](ViewInput& t) { return t.Traces("MainForm_DoContextSensitiveHelp 870") == 1 && t.Calls().empty(); }},
      {"customising does nothing", [](TVexaBase* v, tag_OBJECT_DATA*) { v->customiseMode = 1; }, kLeft, 0, 0,
       [](ViewInput& t) { return t.Calls().empty() && t.core->Ui().viewLeftDown == 0; }},
      {"vertex pick in edit mode",
       [](TVexaBase*, tag_OBJECT_DATA* m) {
         m->toolMode = 10;
         m->pickTool = 1;
       },
       kLeft, 0, 0, [](ViewInput& t) { return t.Calls() == std::vector<std::string>{"LeftMouseDown"}; }},
      {"Ctrl+left rotates", nullptr, kLeft, 1, 0, [](ViewInput& t) { return t.core->View().rotateDragging == 1; }},
      {"Ctrl+middle zooms", nullptr, kMiddle, 1, 0, [](ViewInput& t) { return t.core->View().zoomDragging == 1; }},
      {"Ctrl+right pans", nullptr, kRight, 1, 0,
       [](ViewInput& t) { return t.core->View().panDragging == 1 && t.core->Ui().viewRightDown == 1; }},
      {"right press picks for the transfer page",
       [](TVexaBase* v, tag_OBJECT_DATA*) {
         // The row needs both the flag and an open transfer page. The page's operations are
         // recorded under its form name, where Calls finds them.
         v->MainWindow().pickLayersByClick = 1;
         TransferDlg = NewWrapper<WTransferDialog>();
       },
       kRight, 0, 0, [](ViewInput& t) { return t.Calls("TransferDlg", "ReplacePickLayer") == 1 && t.Calls().empty(); }},
      {"Shift+right picks the transfer page's move layer",
       [](TVexaBase* v, tag_OBJECT_DATA*) {
         v->MainWindow().pickLayersByClick = 1;
         TransferDlg = NewWrapper<WTransferDialog>();
       },
       kRight, 0, 1, [](ViewInput& t) { return t.Calls("TransferDlg", "ReplaceMoveLayer") == 1; }},
      {"right press on the join page runs the join pick (busy cursor and back), not the view",
       [](TVexaBase*, tag_OBJECT_DATA* m) {
         JoinDlg = NewWrapper<WJoinDialog>();
         m->joinMode = 1;
       },
       kRight, 0, 0, [](ViewInput& t) { return t.Traces("SetCursor_Screen") == 2 && t.Calls().empty(); }},
      {"Ctrl+Shift+right turns the layer off", nullptr, kRight, 1, 1,
       [](ViewInput& t) { return t.front->display == 0 && t.m->displayLayerCount == 1; }},
      {"middle press moves the pivot to the hit", nullptr, kMiddle, 0, 0,
       [](ViewInput& t) { return std::abs(t.m->currentCamera->pivotPoint[1] + 1) < 0.05; }},
      {"left press in align mode resets faces, not the view",
       [](TVexaBase* v, tag_OBJECT_DATA*) { v->AreaUi().alignMode = 1; }, kLeft, 0, 0,
       [](ViewInput& t) { return t.Calls().empty() && t.core->Ui().viewLeftDown == 1; }},
      {"left press with triangle tool 3 does nothing", [](TVexaBase*, tag_OBJECT_DATA* m) { m->triangleToolMode = 3; },
       kLeft, 0, 0, [](ViewInput& t) { return t.Calls().empty() && t.core->Ui().viewLeftDown == 1; }},
      {"plain left press reaches the view", nullptr, kLeft, 0, 0,
       [](ViewInput& t) { return t.Calls() == std::vector<std::string>{"LeftMouseDown"}; }},
      {"plain right press reaches the view", nullptr, kRight, 0, 0,
       [](ViewInput& t) {
         // The view gets the press, and the main window also remembers where it happened.
         return t.Calls() == std::vector<std::string>{"RightMouseDown"} && t.core->MainWindow().rightPressX == t.onFront[0];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each row tears down first. The scene of the
    // last row is left for the framework's own TearDown.
    TearDown();
    SetUp();
    // Drops whatever building and drawing the scene recorded, so that the row sees only the
    // effects of its own press.
    ui.trace.clear();
    Calls().clear();
    core->ctrlHeld = c.ctrl;
    core->shiftHeld = c.shift;
    // Runs after the rebuild, which would otherwise discard the state it sets.
    if (c.setup) c.setup(core, m);
    // The join page shows edges only: its press lands on one.
    const std::array<int, 2> at = m->joinMode ? onFrontEdge : onFront;
    Press(c.button, at[0], at[1]);
    EXPECT_TRUE(c.happened(*this)) << testing::PrintToString(ui.trace) << testing::PrintToString(Calls());
    // Whichever rule took the press, including those that stop early, menu updates must be enabled
    // again afterwards.
    EXPECT_EQ(core->MainWindow().noMenuUpdate, 0);
    // Deleting null is harmless for rows that opened no page. Clearing the pointers keeps an open
    // page from changing the rule that applies in the next row.
    delete TransferDlg;
    TransferDlg = nullptr;
    delete JoinDlg;
    JoinDlg = nullptr;
  }
}

TEST_F(ViewInput, ShortLassoIsAClickAndLongOneClosesAndPicks) {
  core->AreaUi().alignMode = 0;
  m->triangleToolMode = 1;
  m->triangleLayer = front;
  // With triangleToolMode 1 a left press starts a lasso and stores its first point.
  Press(kLeft, onFront[0], onFront[1]);
  ASSERT_EQ(core->Render().lassoActive, 1);
  core->MainWindow().MainForm_FormMouseMove(onFront[0] + 5, onFront[1]);
  Release(kLeft, onFront[0] + 5, onFront[1]);
  // One point from the press and one from the move. The release 5 pixels away counts as a click:
  // it adds no closing point and runs no pick.
  EXPECT_EQ(core->lassoPath->count, 2);
  EXPECT_EQ(int(std::count(ui.trace.begin(), ui.trace.end(), "Do_Lasso_Pick")), 0);
  EXPECT_EQ(core->View().viewMouseActive, 0);

  Press(kLeft, onFront[0], onFront[1]);
  // The moves zigzag to x offsets 4, 8, 12 and 16 with y offsets 4, 0, 4 and 0. The path then
  // holds the press point and four more, and closing it makes 6; the release position itself is
  // not added.
  for (int i = 1; i <= 4; ++i) core->MainWindow().MainForm_FormMouseMove(onFront[0] + 4 * i, onFront[1] + (i % 2) * 4);
  Release(kLeft, onFront[0] + 10, onFront[1]);
  EXPECT_EQ(core->lassoPath->count, 6);  // the first point again closes it
  EXPECT_EQ(int(std::count(ui.trace.begin(), ui.trace.end(), "Do_Lasso_Pick")), 1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ViewInput, AlignDoubleClickLassoesTheWholeViewAndADragSwallowsTheNextClick) {
  core->AreaUi().alignMode = 1;
  m->alignLayer = back;
  // Set by hand because this test calls the double-click handler directly, without the hook that
  // records the button.
  core->MainWindow().lastDoubleClickButton = 1;
  core->MainWindow().MainForm_FormMouseDoubleClick();
  // Four corners of the view and the first one again to close the path.
  EXPECT_EQ(core->lassoPath->count, 5);
  EXPECT_EQ(int(std::count(ui.trace.begin(), ui.trace.end(), "Do_Lasso_Pick")), 1);

  core->AreaUi().alignMode = 0;
  // With the mouse marked active, the double click reaches the view and also causes the next click
  // to be swallowed. The press and release below leave the list at one call, and the flag is down
  // again afterwards, so only a single click is lost.
  core->View().viewMouseActive = 1;
  core->MainWindow().MainForm_FormMouseDoubleClick();
  EXPECT_EQ(Calls(), std::vector<std::string>{"LeftMouseDoubleClick"});
  Press(kLeft, onFront[0], onFront[1]);
  Release(kLeft, onFront[0], onFront[1]);
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_EQ(core->MainWindow().swallowNextClick, 0);
}

// A release on the pixel of an earlier right release is no double click;
// only the platform's double click is.
TEST_F(ViewInput, RightDoubleClickComesOnlyFromThePlatform) {
  for (int i = 0; i < 2; ++i) {
    Press(kRight, 7, 9);
    Release(kRight, 7, 9);
  }
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "RightMouseDoubleClick"), 0);
  // The hook only records which button was double-clicked, and the handler called next reads that
  // to choose between the left and right calls. Both steps are needed for the view to hear of it.
  Hook(WM_RBUTTONDBLCLK);
  EXPECT_EQ(core->MainWindow().lastDoubleClickButton, 2);
  core->MainWindow().MainForm_FormMouseDoubleClick();
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "RightMouseDoubleClick"), 1);
}

// The wheel on the view is the view's; on another control (a list, a
// window that scrolls) it stays that control's.
TEST_F(ViewInput, WheelZoomsOnlyInsideTheViewAndShiftCyclesTheSpeed) {
  TImage* image = ui.appForm.softImage;
  // The image gets real bounds first, since the rectangle read below provides the points inside
  // and outside the view.
  image->SetBounds(0, 0, W, H);
  int l, r, t, b;
  MainForm->Get_SoftImage_Rectangle(&l, &r, &t, &b);
  const double distance = m->currentCamera->cameraDistance;
  auto wheel = [&](unsigned keys, int delta, int x, int y, TControl* to = nullptr) {
    // Packs the wheel message as Windows does: key flags in the low word, the signed delta in the
    // high word. MK_SHIFT (4) with -120 gives 0xFF880004.
    return Hook(WM_MOUSEWHEEL, WPARAM(keys | (unsigned(uint16_t(int16_t(delta))) << 16)), MAKELPARAM(x, y),
                HWND(to ? to : static_cast<TControl*>(image)));
  };
  EXPECT_TRUE(wheel(0, 120, r + 5, t + 5));  // outside: handled, nothing moves
  EXPECT_EQ(m->currentCamera->cameraDistance, distance);
  // The list gets the same point inside the view, so the only difference is the window the message
  // is addressed to.
  TListBox list(nullptr);
  EXPECT_FALSE(wheel(0, 120, l + 5, t + 5, &list));  // a list over the view scrolls itself
  EXPECT_EQ(m->currentCamera->cameraDistance, distance);
  EXPECT_TRUE(wheel(0, 120, l + 5, t + 5));
  // A positive delta brings the camera closer.
  EXPECT_LT(m->currentCamera->cameraDistance, distance);

  // The speed wraps at both ends of 0 to 5: a step up from 5 gives 0, and a step down from 0 gives
  // 5 again.
  core->set.view.zoomSpeed = 5;
  wheel(MK_SHIFT, 120, l + 5, t + 5);
  EXPECT_EQ(core->set.view.zoomSpeed, 0);
  wheel(MK_SHIFT, -120, l + 5, t + 5);
  EXPECT_EQ(core->set.view.zoomSpeed, 5);

  // Taken once for two refusals: the wheel with Ctrl held and the wheel with the export page open.
  // Neither may change the distance, although the second is still reported as handled.
  const double now = m->currentCamera->cameraDistance;
  core->ctrlHeld = 1;
  wheel(0, 120, l + 5, t + 5);
  core->ctrlHeld = 0;
  ExportDlg = NewWrapper<WExportDialog>();
  EXPECT_TRUE(wheel(0, 120, l + 5, t + 5));
  EXPECT_EQ(core->MainWindow().wheelBlocked, 1);
  delete ExportDlg;
  ExportDlg = nullptr;
  EXPECT_EQ(m->currentCamera->cameraDistance, now);

  tag_DXF_DATA* model = m->firstDXF;
  m->firstDXF = nullptr;  // no model: still never reaches a control
  EXPECT_TRUE(wheel(0, 120, l + 5, t + 5));
  // Put back so that TearDown finds the model as SetUp left it.
  m->firstDXF = model;
}

TEST_F(ViewInput, HoverNamesTheLayerAndClearsAwayFromIt) {
  core->MainWindow().MainForm_FormMouseMove(onFront[0], onFront[1]);
  // The square is two triangles: 4 vertices, and 5 edges because the shared diagonal counts beside
  // the four sides.
  EXPECT_EQ(Status(), "Front  -  Vert: 4  Edge: 5  Tri: 2  Poly: 2");
  // Two pixels further on is still the same layer, so the hover text must stay up.
  core->MainWindow().MainForm_FormMouseMove(onFront[0] + 2, onFront[1] - 2);
  EXPECT_EQ(core->MainWindow().hoverShown, 1);
  core->MainWindow().MainForm_FormMouseMove(2, 2);  // background, far away
  EXPECT_EQ(core->MainWindow().hoverShown, 0);
  // The cleared status is a single space, not an empty string.
  EXPECT_EQ(Status(), " ");
}

TEST_F(ViewInput, StatusTextsOfTexturedAndTaggedLayers) {
  char text[600];
  tag_OGL_TEXTURE record{};
  // The label depends on the state of the texture: none, flagged but without a file name, a name
  // only, or a name with a loaded record, which adds RGB or RGBA by its alpha flag. A tag appears
  // when it is 7, but not when it is 0 or -3.
  struct Case {
    int textured;
    const char* file;
    const char* ext;
    int alpha, hasRecord, tag;
    const char* expected;
  } cases[] = {
      {0, "", "", 0, 0, 0, "Front  -  Vert: 4  Edge: 5  Tri: 2  Poly: 2"},
      {1, "", "", 0, 0, 0, "Front  -  Vert: 4  Edge: 5  Tri: 2  Poly: 2  Texture: (No image assigned)"},
      {1, "wood", ".png", 0, 0, 0, "Front  -  Vert: 4  Edge: 5  Tri: 2  Poly: 2  Texture: wood.png"},
      {1, "wood", ".png", 0, 1, 0, "Front  -  Vert: 4  Edge: 5  Tri: 2  Poly: 2  Texture RGB: wood.png"},
      {1, "leaf", ".tga", 1, 1, 7, "Front  -  Vert: 4  Edge: 5  Tri: 2  Poly: 2  Texture RGBA: leaf.tga Tag: 7"},
      {0, "", "", 0, 0, -3, "Front  -  Vert: 4  Edge: 5  Tri: 2  Poly: 2"},
  };
  for (const Case& c : cases) {
    front->hasTexels = uint8_t(c.textured);
    my_strcpy(front->origLD.textureName, sizeof front->origLD.textureName, c.file);
    my_strcpy(front->origLD.textureExt, sizeof front->origLD.textureExt, c.ext);
    record.hasAlpha = c.alpha;
    front->oglTexture = c.hasRecord ? &record : nullptr;
    front->origLD.avTag = int16_t(c.tag);
    core->MainWindow().Format_Layer_Status(front, text, sizeof text);
    EXPECT_STREQ(text, c.expected);
  }
  // The record is a local variable, and TearDown runs after it is gone, so the layer must not keep
  // its address.
  front->oglTexture = nullptr;
}

TEST_F(ViewInput, TheLastDisplayedLayerStaysOn) {
  core->shiftHeld = core->ctrlHeld = 1;
  // Ctrl+Shift+right turns off the layer under the pointer. The first press leaves one of the two
  // displayed, and the second is then refused, so the count stays at 1.
  Press(kRight, onBack[0], onBack[1]);
  EXPECT_EQ(back->display, 0);
  Press(kRight, onFront[0], onFront[1]);
  EXPECT_EQ(front->display, 1);
  EXPECT_EQ(m->displayLayerCount, 1);
}

TEST_F(ViewInput, PivotOnEmptySpaceFollowsTheLock) {
  tag_VIEW_CAMERA* c = m->currentCamera;
  // An offset of 0.5 from the model centre makes a reset visible. The lock must preserve the
  // offset, and without the lock a click on the background at (1, 1) must remove it.
  for (int k = 0; k < 3; ++k) c->pivotPoint[k] = m->modelCentre[k] + 0.5;
  core->View().pivotLocked = 1;
  core->MainWindow().MainForm_OGL_Find_ObjPivotPoint(1, 1);
  EXPECT_DOUBLE_EQ(c->pivotPoint[0], m->modelCentre[0] + 0.5);
  core->View().pivotLocked = 0;
  core->MainWindow().MainForm_OGL_Find_ObjPivotPoint(1, 1);
  EXPECT_DOUBLE_EQ(c->pivotPoint[0], m->modelCentre[0]);
  // Rotating about the origin keeps the pivot wherever the click lands.
  core->set.view.objectPivotSet = 1;
  core->MainWindow().MainForm_OGL_Find_ObjPivotPoint(onFront[0], onFront[1]);
  // y is the telling axis: the front square lies at y = -1, and without this setting the pivot
  // would move to the hit there.
  EXPECT_DOUBLE_EQ(c->pivotPoint[1], m->modelCentre[1]);
}

TEST(RegionEdge, NeedsGridSpacingAbove0001AndTruncatesTowardsZero) {
  const double hit[3] = {-2.5, 7.9, 0};
  // The size of the spacing counts, not its sign: 0.001 and -0.001 are refused, while -0.5 gives
  // -2.5 / -0.5 = 5. Truncation shows in -2.5 / 1, which gives -2 and not -3, and in 7.9 / 2 =
  // 3.95, which gives 3.
  struct Case {
    double xs, ys;
    bool placed;
    int column, row;
  } cases[] = {{1, 1, true, -2, 7}, {0.001, 1, false, 0, 0}, {1, -0.001, false, 0, 0}, {-0.5, 2, true, 5, 3}};
  for (const Case& c : cases) {
    // Reset for each row, so a refused spacing must leave both cells at 0.
    int column = 0, row = 0;
    EXPECT_EQ(Region_Edge_Cell(hit, c.xs, c.ys, &column, &row), c.placed) << c.xs << " " << c.ys;
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(row, c.row);
  }
}

TEST_F(ViewInput, HookKeysAsATable) {
  // F1 raises the help request at each press, not at the release.
  for (int i = 0; i < 2; ++i) {
    // Nothing in this test consumes the request, so the flag is cleared by hand before the press
    // and again before the release. Otherwise a stale 1 could pass for a new request.
    core->MainWindow().f1HelpRequest = 0;
    EXPECT_TRUE(Hook(WM_KEYDOWN, VK_F1));
    EXPECT_EQ(core->MainWindow().f1HelpRequest, 1);
    core->MainWindow().f1HelpRequest = 0;
    Hook(WM_KEYUP, VK_F1);
    EXPECT_EQ(core->MainWindow().f1HelpRequest, 0);
  }
  // Alt counts only with Ctrl; releasing Ctrl clears both.
  EXPECT_FALSE(Hook(WM_KEYDOWN, VK_MENU));
  EXPECT_EQ(core->View().altHeld, 0);
  Hook(WM_KEYDOWN, VK_CONTROL);
  Hook(WM_KEYDOWN, VK_MENU);
  EXPECT_EQ(core->View().altHeld, 1);
  EXPECT_EQ(core->ctrlHeld, 1);
  // Ctrl+X, C and V reach the focused control even in a tool mode.
  m->toolMode = 10;
  for (WPARAM key : {WPARAM('X'), WPARAM('C'), WPARAM('V')}) EXPECT_FALSE(Hook(WM_KEYDOWN, key)) << char(key);
  EXPECT_TRUE(Hook(WM_KEYDOWN, 'J'));
  // Comparing the whole list also proves that X, C, V and the modifier keys before them did not
  // reach the view.
  EXPECT_EQ(Calls(), std::vector<std::string>{"HandleKeyDown"});
  m->toolMode = 0;
  Hook(WM_KEYUP, VK_CONTROL);
  EXPECT_EQ(core->ctrlHeld, 0);
  // No release of Alt was sent: letting go of Ctrl alone ends it.
  EXPECT_EQ(core->View().altHeld, 0);
  // Customising: keys go nowhere but into the layout-name edit of the
  // placement window.
  core->customiseMode = 1;
  EXPECT_TRUE(Hook(WM_KEYDOWN, 'A'));
  // A swallowed message is turned into WM_NULL, so that dispatching it afterwards does nothing.
  EXPECT_EQ(last.message, UINT(WM_NULL));
  ButtonPlaceOrigDlg = new TButtonPlaceDialog();
  auto* name = ButtonPlaceOrigDlg->Find<TEdit>("LayoutName");
  ASSERT_NE(name, nullptr);
  // Addressed to the edit's own handle, the same key passes unhandled and unchanged.
  EXPECT_FALSE(Hook(WM_KEYDOWN, 'A', 0, name->Handle()));
  EXPECT_EQ(last.message, UINT(WM_KEYDOWN));
  core->helpMode = 1;  // with context help on, not even there
  Hook(WM_KEYDOWN, 'A', 0, name->Handle());
  EXPECT_EQ(last.message, UINT(WM_NULL));
  core->helpMode = 0;
  delete ButtonPlaceOrigDlg;
  ButtonPlaceOrigDlg = nullptr;
  core->customiseMode = 0;
  // Esc while an animation plays stops it and leaves the error counter alone.
  m->avMode = 10;
  core->errorCount = 0;
  Hook(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(core->MainWindow().avatarStopRequest, 1);
  EXPECT_EQ(core->errorCount, 0);
  m->avMode = 0;
  // The same key without a running animation is counted, taking errorCount from 0 to 1.
  Hook(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(core->errorCount, 1);
}

TEST_F(ViewInput, RoamingShortcutsAsATable) {
  ASSERT_EQ(core->View().Add_Roaming_Cameras(1), 2);
  auto* cam = static_cast<tag_VIEW_CAMERA*>(m->roamingCameras.GetItem(1));
  // The three move steps differ, so a key that used the wrong step would show in the eye's
  // position.
  core->set.view.moveAheadBackStep = 1, core->set.view.moveRightLeftStep = 2, core->set.view.moveUpDownStep = 3, core->set.view.moveTurnStep = 90;
  // A reference into the area's state: writing it switches mouse look, and reading it later shows
  // what the R and Q keys did.
  int& look = core->AreaUi(m).mouseLook;
  // Eye at the origin looking along +y: ahead is +y, right is +x.
  struct Case {
    // The arrow keys depend on mouse look. Without it, up and down lift the eye by 3 along z; with
    // it, they move ahead and back by 1, and left and right sidestep by 2.
    unsigned short key;
    int look;
    double eye[3];
  } cases[] = {
      {'W', 0, {0, 1, 0}},      {'S', 1, {0, -1, 0}},     {'D', 0, {2, 0, 0}},    {'A', 1, {-2, 0, 0}},
      {VK_UP, 0, {0, 0, 3}},    {VK_DOWN, 0, {0, 0, -3}}, {VK_UP, 1, {0, 1, 0}},  {VK_DOWN, 1, {0, -1, 0}},
      {VK_RIGHT, 1, {2, 0, 0}}, {VK_LEFT, 1, {-2, 0, 0}},
  };
  auto reset = [&] {
    // Each shortcut moves the camera, so every case starts again from here. A failed ASSERT inside
    // a lambda leaves only the lambda, not the test.
    ASSERT_EQ(core->View().Set_Roaming_Data(cam, {0, 0, 0}, {0, 10, 0}, {0, 0, 1}), 1);
    ASSERT_EQ(core->View().Switch_OGL_Camera(1), 1);
  };
  for (const Case& c : cases) {
    reset();
    look = c.look;
    bool handled = false;
    // The last argument tells whether the pointer is over the view; the refusals below pass 0 for
    // a pointer elsewhere.
    core->MainWindow().MainForm_FormShortCut(c.key, handled, 1);
    EXPECT_TRUE(handled) << c.key;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cam->roamEye[k], c.eye[k], 1e-9) << c.key << " look " << c.look;
  }
  // A turn to the right without mouse look keeps the eye and swings the centre.
  reset();
  look = 0;
  bool handled = false;
  core->MainWindow().MainForm_FormShortCut(VK_RIGHT, handled, 1);
  // The turn step is 90 degrees, so the centre 10 units ahead at (0, 10, 0) swings about the eye
  // to x = 10.
  EXPECT_NEAR(cam->roamCenter[0], 10, 1e-9);
  EXPECT_NEAR(cam->roamEye[0], 0, 1e-9);

  // R starts mouse look with the capture on button 104, Q ends it.
  handled = false;
  core->MainWindow().MainForm_FormShortCut('R', handled, 1);
  EXPECT_TRUE(handled);
  EXPECT_EQ(look, 1);
  EXPECT_EQ(core->Ui().scrollButtonId, 104);
  handled = false;
  core->MainWindow().MainForm_FormShortCut('Q', handled, 1);
  EXPECT_EQ(look, 0);
  EXPECT_EQ(core->Ui().scrollButtonId, 0);

  // Keys the camera does not use, and every key away from the view, a
  // closed view, an elevation grid or the work area's own camera, stay unhandled.
  struct Refusal {
    const char* name;
    // set runs after reset, which makes the roaming camera current again, and undo restores the
    // state before the next row.
    std::function<void()> set, undo;
    int over;
  } refusals[] = {
      {"pointer away", [] {}, [] {}, 0},
      {"view closed", [&] { m->viewOpen = 0; }, [&] { m->viewOpen = 1; }, 1},
      {"elevation grid", [&] { m->demActive = 1; }, [&] { m->demActive = 0; }, 1},
      {"own camera", [&] { m->currentCamera = &m->mainCamera; }, [&] { m->currentCamera = cam; }, 1},
  };
  for (const Refusal& r : refusals) {
    reset();
    r.set();
    handled = false;
    core->MainWindow().MainForm_FormShortCut('W', handled, r.over);
    EXPECT_FALSE(handled) << r.name;
    // An accepted W would have moved the eye to y = 1, so 0 shows that the key was refused before
    // it took effect.
    EXPECT_NEAR(cam->roamEye[1], 0, 1e-9) << r.name;
    r.undo();
  }
  handled = false;
  core->MainWindow().MainForm_FormShortCut('E', handled, 1);
  EXPECT_FALSE(handled);
  m->currentCamera = &m->mainCamera;
}

TEST_F(ViewInput, RightPanSwallowsLeftButtonsAndEndsOnRightRelease) {
  core->ctrlHeld = 1;
  Press(kRight, onFront[0], onFront[1]);
  ASSERT_EQ(core->View().panDragging, 1);
  // The left button is reported as handled during the pan, so it neither starts anything nor ends
  // the drag.
  EXPECT_TRUE(Hook(WM_LBUTTONDOWN));
  EXPECT_TRUE(Hook(WM_LBUTTONUP));
  EXPECT_EQ(core->View().panDragging, 1);
  EXPECT_TRUE(Hook(WM_RBUTTONUP));
  EXPECT_EQ(core->View().panDragging, 0);
  // A rotate held with both buttons goes on until the second is released.
  Press(kLeft, onFront[0], onFront[1]);
  // ctrlHeld is still 1 from the pan above, which is why this plain call starts a rotation.
  ASSERT_EQ(core->View().rotateDragging, 1);
  Hook(WM_RBUTTONDOWN);
  Hook(WM_LBUTTONUP);
  EXPECT_EQ(core->View().rotateDragging, 1);
  Hook(WM_RBUTTONUP);
  EXPECT_EQ(core->View().rotateDragging, 0);
}

TEST_F(ViewInput, DragStartsRefuseTheWrongButton) {
  core->MainWindow().MainForm_StartZoomCamera(kLeft, 0, nullptr);
  EXPECT_EQ(core->View().zoomDragging, 0);
  core->MainWindow().MainForm_StartPanCamera(kMiddle, 0, nullptr);
  EXPECT_EQ(core->View().panDragging, 0);
  // The same button starts the zoom once the second argument is 1.
  core->MainWindow().MainForm_StartZoomCamera(kLeft, 1, nullptr);
  EXPECT_EQ(core->View().zoomDragging, 1);
}

// A main form that owns a filmstrip timer, as the window does.
struct TimerAppForm : FakeAppForm, IOglHost {
  using FakeAppForm::FakeAppForm;
  TGLSurface* OglSurface() override { return nullptr; }
  TTimer* FilmstripTimer() override { return &timer; }
  TTimer timer{nullptr};
};

TEST_F(ViewInput, PicksRunOneFilmstripTickOnlyWhileTheTimerRuns) {
  TimerAppForm form(&ui);
  VexaAppForm = &form;
  WMainAppDialog* kept = MainForm;
  MainForm = new WMainAppDialog();
  int ticks = 0;
  // Adds the flag's value, not 1, so a tick counts only if filmstripTick is raised while the
  // handler runs. Two picks with the timer enabled give 2.
  form.timer.OnTimer = [&](TObject*) { ticks += core->Render().filmstripTick; };
  for (bool enabled : {false, true}) {
    ticks = 0;
    form.timer.SetEnabled(enabled);
    core->MainWindow().MainForm_IdentifyLayer(onFront[0], onFront[1], 0);
    core->MainWindow().MainForm_OGL_Find_ObjPivotPoint(onFront[0], onFront[1]);
    EXPECT_EQ(ticks, enabled ? 2 : 0);
    // The flag must be down again after the picks, whether or not a tick ran.
    EXPECT_EQ(core->Render().filmstripTick, 0);
  }
  form.timer.SetEnabled(false);
  delete MainForm;
  MainForm = kept;
  // The form is a local variable, so the global goes back to the fixture's form before this one is
  // destroyed and TearDown runs.
  VexaAppForm = &ui.appForm;
}

}  // namespace
