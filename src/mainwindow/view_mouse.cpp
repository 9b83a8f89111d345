// The view's mouse: what a press, release, move or double click in the
// software image or the OpenGL panel means, given the work area's modes and
// the modifier keys. Camera drags start here and are carried on by the
// message hook; picks go to picks.cpp; everything else reaches the view
// controller.
#include <cstdlib>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/toolbars.h"
#include "platform/vcl/screen.h"
#include "platform/win32/messages.h"
#include "render/render_part.h"
#include "ui/help_topic_names.h"
#include "ui/main_form.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/camera.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// Button codes of presses and releases. The double click handler tests another numbering, where 1
// is left and 2 is right.
enum { kLeft = 0, kRight = 1, kMiddle = 2 };

// A press, release or double click changes tools whose menu refreshes
// must wait until it is handled.
struct TNoMenuUpdate {
  // The flag is set and cleared, not counted: a second guard inside the life of the first would
  // let the menu refreshes through when it ends.
  explicit TNoMenuUpdate(TVexaBase& c) : core(c) { core.MainWindow().noMenuUpdate = 1; }
  ~TNoMenuUpdate() { core.MainWindow().noMenuUpdate = 0; }
  TVexaBase& core;
};

bool Viewed(const tag_OBJECT_DATA* m) { return m->firstDXF && m->viewOpen; }
bool OglWithLayers(const tag_OBJECT_DATA* m) { return m->openGLViewShown && m->displayLayerCount > 0; }
bool LassoTriangleTool(int t) {
  return t == kTriangleToolCopy || t == kTriangleToolDelete || t == kTriangleToolFracture || t == kTriangleToolRelocate;
}

// Stops at `limit`, so asking whether a long list has two chunks visits just two. The result is
// the smaller of the real count and the limit.
int ChunkCount(const tag_OBJECT_DATA* m, int limit) {
  int n = 0;
  for (const tag_DXF_DATA* c = m->firstDXF; c && n < limit; c = c->next) ++n;
  return n;
}

// The lasso can start: one of the tools that pick by lasso has its layer.
bool LassoWanted(TVexaBase& v, const tag_OBJECT_DATA* m) {
  if (!m->openGLViewShown || !v.lassoPath || !Viewed(m) || m->demActive != 0) return false;
  // Align mode and the four triangle tools need just their layer; the two vertex tools also need
  // lasso pick mode 2.
  return (v.AreaUi(m).alignMode && m->alignLayer) || (LassoTriangleTool(m->triangleToolMode) && m->triangleLayer) ||
         ((m->toolMode == kToolVertexColours || m->toolMode == kToolCloudDelete) && m->editLayer &&
          v.MainWindow().vertexLassoPickMode == 2);
}

}  // namespace

// The tests run in order of priority, and a branch that takes the press returns at once. Moving
// one changes which action wins when several modes are on. A current model is required.
void TMainWindowPart::MainForm_FormMouseDown(int button, int x, int y) {
  if (!MainForm) return;
  tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& ui = core.AreaUi(m);
  const bool shown = Viewed(m);
  const bool plain = !core.ctrlHeld && !core.shiftHeld;
  // Measure modes 1 and 3 claim every button, though just the left one acts. The first argument of
  // Do_OGL_Mesh_Location tells the phase: 1 press, 2 move with the button down, 3 release, 0 move
  // with it up.
  if (core.set.view.measureMode == 1 || core.set.view.measureMode == 3) {
    if (button == kLeft) {
      core.Ui().viewLeftDown = 1;
      core.View().Do_OGL_Mesh_Location(1, x, y);
    }
    return;
  }
  // Set by a double click during a view action. The press leaves the flag standing so that the
  // following release is dropped too; that release clears it.
  if (swallowNextClick) return;
  if (button == kLeft && core.helpMode) return core.Ui().MainForm_DoContextSensitiveHelp(kTopicView3d);
  if (core.customiseMode) return;
  const int tool = m->toolMode;
  // The tool test depends on the order of the tool codes: a code added between kToolEditVertices
  // and kToolOutlines would join this branch. It comes before the lasso and the menu guard, so
  // neither applies here.
  if (button == kLeft && plain && shown && m->demActive != 2 &&
      (tool == kToolModifyQuads || tool >= kToolEditVertices) && tool <= kToolOutlines && m->pickTool == 1) {
    core.Ui().viewLeftDown = 1;
    return core.View().aka_LeftMouseDown(x, y);
  }
  if (button == kLeft && plain && shown && m->demActive == 0 && tool == kToolModifyQuads &&
      (m->pickTool == 7 || m->pickTool == 8))
    return MainForm_ModifyQuads_FindPolygon(x, y);
  // Ctrl without Shift turns the three buttons into camera drags: left rotates, middle zooms,
  // right pans. The 0 and null arguments say that the drag begins in the view and not on a button
  // control.
  if (core.ctrlHeld && !core.shiftHeld && shown && m->demActive != 2) {
    if (button == kLeft) {
      // Has to be set before the start call, which reads the axis to choose its capture argument.
      core.View().rotateAxis = 0;
      MainForm_StartRotateCamera(kLeft, 0, nullptr);
    } else if (button == kMiddle) {
      MainForm_StartZoomCamera(kMiddle, 0, nullptr);
    } else {
      MainForm_StartPanCamera(kRight, 0, nullptr);
    }
    return;
  }
  // With the left button already down these picks are off, and a right press goes on to the
  // ordinary handling at the end.
  if (!core.Ui().viewLeftDown) {
    const bool pickBase = OglWithLayers(m) && shown && m->demActive == 0;
    const int tri = m->triangleToolMode;
    if (button == kRight && plain && pickBase) {
      // The open pages and active tools decide whether a right press picks a layer, with a
      // different set for each state of pickLayersByClick. If none asks for it, the press goes on
      // to the tests below.
      const bool pageWants =
          pickLayersByClick ? (LayerDeleteDlg || LayerNameDlg || ExtrudeStlPlaneDlg || AvatarDlg || TransferDlg || tri)
                            : (ui.alignMode || tri || tool || ui.polygonReduceActive || CreateUVDlg || OglLightsDlg);
      if (pageWants) return MainForm_IdentifyLayer(x, y, 1);
    }
    // The last argument of MainForm_IdentifyLayer tells its callers apart: 1 for a plain right
    // press, 2 with Shift, 0 for a hover.
    if (button == kRight && core.shiftHeld && !core.ctrlHeld && pickBase &&
        (TransferDlg || tri == kTriangleToolCopy || tri == kTriangleToolRelocate))
      return MainForm_IdentifyLayer(x, y, 2);
    // Joining needs two chunks, so counting stops at 2. The layer picks above come first, so a
    // page that wants the press gets it even while the join dialog is open.
    if (button == kRight && !core.ctrlHeld && OglWithLayers(m) && ChunkCount(m, 2) >= 2 && m->viewOpen &&
        m->demActive == 0 && JoinDlg)
      return MainForm_FindJoinDXF(x, y, core.shiftHeld ? 1 : 0);
    // Needs more than one displayed layer; with a single one the press is treated as an ordinary
    // right press. Ctrl with Shift gets this far because the camera branch asks for Ctrl alone.
    if (button == kRight && core.ctrlHeld && core.shiftHeld && m->openGLViewShown && m->displayLayerCount > 1 &&
        shown && m->demActive == 0 && m->avMode != kAvPlaying)
      return MainForm_TurnOffLayer(x, y);
    if (button == kMiddle && plain && shown && m->demActive != 2) {
      if (m->openGLViewShown)
        MainForm_OGL_Find_ObjPivotPoint(x, y);
      else
        core.View().Soft_Find_ObjPivotPoint(x, y);
      return;
    }
  }
  if (button == kLeft && plain && shown && m->demActive == 1 && m->currentGrid && m->currentGrid->regionState > 1 &&
      m->openGLViewShown)
    return MainForm_Set_DEM_Boundary(x, y);

  // Lives to the end of the function, so each return below also releases the menus. The branches
  // that returned earlier run without it.
  TNoMenuUpdate guard(core);
  if (button == kLeft) {
    // Leaves before viewLeftDown is set, so moves do not take this press for a held button.
    if (m->verticesPicked && (ui.rotateGroupOn || ui.scaleGroupOn)) return;
    core.Ui().viewLeftDown = 1;
    // Cleared first, because the release looks at this flag to choose between a lasso and a plain
    // click.
    core.Render().lassoActive = 0;
    // The lasso goes before the align and triangle branches, which would otherwise take the same
    // press. If it turns out too short, the release runs their click action instead.
    if (LassoWanted(core, m)) {
      core.Render().lassoActive = 1;
      // Moves add points only while this is set, and the release picks only if it still is.
      core.View().viewMouseActive = 1;
      // Old points have to go before the first new one, since the release closes the path on point
      // 0.
      core.lassoPath->Flush();
      core.Render().MainForm_OGL_SetLassoPoint(x, y);
    } else if (!m->openGLViewShown) {
      core.View().aka_LeftMouseDown(x, y);
    } else if (ui.alignMode) {
      MainForm_Align_Reset_Surfaces(x, y);
    } else if (LassoTriangleTool(m->triangleToolMode)) {
      // A triangle tool that is neither one of the four nor kTriangleToolNone matches no branch
      // and gets no action here.
      MainForm_TriSpecial_Reset_Surfaces(x, y);
    } else if (m->triangleToolMode == kTriangleToolNone) {
      core.View().aka_LeftMouseDown(x, y);
    }
  } else if (button == kRight) {
    core.Ui().viewRightDown = 1;
    core.View().rightDragging = 1;
    rightPressX = x, rightPressY = y;
    core.View().aka_RightMouseDown(x, y);
  }
}

// Mirrors the press: measuring first, then the swallowed click, then the lasso or the view
// controller.
void TMainWindowPart::MainForm_FormMouseUp(int button, int x, int y) {
  if (!MainForm) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.set.view.measureMode == 1 || core.set.view.measureMode == 3) {
    if (button == kLeft) {
      core.Ui().viewLeftDown = 0;
      core.View().Do_OGL_Mesh_Location(3, x, y);
    }
    return;
  }
  if (swallowNextClick) {
    swallowNextClick = 0;
    return;
  }
  TNoMenuUpdate guard(core);
  if (button == kLeft) {
    core.Ui().viewLeftDown = 0;
    if (m->openGLViewShown && core.lassoPath && core.Render().lassoActive && Viewed(m) && m->demActive == 0) {
      core.Render().lassoActive = 0;
      // If viewMouseActive was cleared since the press, the lasso ends here without a pick or a
      // redraw.
      if (!core.View().viewMouseActive) return;
      core.View().viewMouseActive = 0;
      // From four points on the path is a lasso: its first point is added again to close it, then
      // it is picked and the scene redrawn. With three or fewer it counts as a click, and align
      // mode or the triangle tool acts at the release position.
      if (core.lassoPath->count >= 4) {
        core.Render().MainForm_OGL_SetLassoPoint(core.lassoPath->GetX(0), core.lassoPath->GetY(0));
        core.Edit().Do_Lasso_Pick();
        core.Render().MainForm_OGL_RenderScene();
      } else if (core.AreaUi(m).alignMode) {
        MainForm_Align_Reset_Surfaces(x, y);
      } else if (LassoTriangleTool(m->triangleToolMode)) {
        MainForm_TriSpecial_Reset_Surfaces(x, y);
      } else {
        // For the vertex tools a short lasso picks nothing; the scene is just redrawn.
        core.Render().MainForm_OGL_RenderScene();
      }
    } else {
      core.View().aka_LeftMouseUp(x, y);
    }
  } else if (button == kRight) {
    // Only the platform's double click counts as a right double click: a
    // release on the pixel of an earlier one, however much later, does not.
    core.Ui().viewRightDown = 0;
    core.View().rightDragging = 0;
    core.View().aka_RightMouseUp(x, y);
  }
}

void TMainWindowPart::MainForm_FormMouseMove(int x, int y) {
  if (!MainForm) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.set.view.measureMode == 1 || core.set.view.measureMode == 3) {
    // viewLeftDown, kept by the press and release handlers, tells a measuring drag (2) from a
    // hover (0).
    core.View().Do_OGL_Mesh_Location(core.Ui().viewLeftDown ? 2 : 0, x, y);
    return;
  }
  // Layers are identified under the pointer just while no view action or drag box is in progress,
  // and not during playback.
  if (!core.View().viewMouseActive && Viewed(m) && m->demActive == 0 && m->avMode != kAvPlaying &&
      !core.View().dragBoxActive && OglWithLayers(m))
    MainForm_IdentifyLayer(x, y, 0);
  // The status text survives small movements: with hoverX at 100, x from 98 to 102 keeps it and
  // 103 clears it.
  if (hoverShown && (std::abs(x - hoverX) > 2 || std::abs(y - hoverY) > 2)) {
    MainForm->Set_StatusBar1_SimpleText("");
    hoverShown = 0;
  }
  if (m->openGLViewShown && core.lassoPath && core.Render().lassoActive && Viewed(m) && m->demActive == 0) {
    if (core.View().viewMouseActive) {
      core.Render().MainForm_OGL_SetLassoPoint(x, y);
      core.Render().MainForm_OGL_RenderScene();
    }
    // While a lasso is active the view controller does not see the moves, even if viewMouseActive
    // has been cleared.
    return;
  }
  core.View().aka_MouseMove(x, y);
}

void TMainWindowPart::MainForm_FormMouseDoubleClick() {
  tag_OBJECT_DATA* m = core.currentModel;
  // Must be read before the branches below, one of which clears viewMouseActive.
  if (core.View().viewMouseActive) swallowNextClick = 1;
  TNoMenuUpdate guard(core);
  if (lastDoubleClickButton == 1) {
    core.Ui().viewLeftDown = 0;
    if (m->openGLViewShown && core.lassoPath && Viewed(m) && m->demActive == 0 && core.AreaUi(m).alignMode &&
        m->alignLayer) {
      // A lasso around the whole view.
      core.Render().lassoActive = 0;
      core.View().viewMouseActive = 0;
      core.lassoPath->Flush();
      const int w = core.View().viewAreaWidth, h = core.View().viewAreaHeight;
      // For a view of 800 by 600 the corners run (0,0), (0,599), (799,599), (799,0), keeping to
      // the last pixel inside. The first is repeated because this path is picked here and does not
      // pass through the closing step of the release.
      const int corners[5][2] = {{0, 0}, {0, h - 1}, {w - 1, h - 1}, {w - 1, 0}, {0, 0}};
      for (const auto& c : corners) core.Render().MainForm_OGL_SetLassoPoint(c[0], c[1]);
      core.Edit().Do_Lasso_Pick();
      core.Render().MainForm_OGL_RenderScene();
    } else {
      core.View().aka_LeftMouseDoubleClick();
    }
  } else if (lastDoubleClickButton == 2) {
    core.Ui().viewRightDown = 0;
    core.View().rightDragging = 0;
    core.View().aka_RightMouseDoubleClick();
  }
}

// ---- the wheel ----------------------------------------------------------------------------------

void TMainWindowPart::Set_mouseWheelBlockFlag() {
  // The modal dialogs of the wrapper table; tool pages leave the wheel on.
#define VEXA_WHEEL_BLOCKED_BY(Name) || Name##Dlg != nullptr
  // Each dialog in the table adds one "|| ...Dlg != nullptr" after the false, so an empty table
  // gives false. The wheel handler reads the stored flag, so this must run again when such a
  // dialog opens or closes.
  wheelBlocked = false VEXA_WHEEL_BLOCKING_DIALOGS(VEXA_WHEEL_BLOCKED_BY);
#undef VEXA_WHEEL_BLOCKED_BY
}

// Returns 1 when the wheel was used and 0 when it was not. Ctrl, the measure modes, a closed or
// empty view and a blocking dialog all give 0.
int TMainWindowPart::MainForm_DoMouseWheel(int keys, int delta, int x, int y) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (core.set.view.measureMode == 1 || core.set.view.measureMode == 3 || !m->firstDXF || wheelBlocked || !m->viewOpen || m->demActive == 2 ||
      core.ctrlHeld)
    return 0;
  constexpr int kAnyButtonOrModifier = MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON;
  if (delta != 0 && !(keys & kAnyButtonOrModifier)) {
    if (!MainForm || !MainForm->Does_SoftImage_Exist()) return 0;
    MainForm->Get_SoftImage_Rectangle(&core.Ui().scrollRect[0], &core.Ui().scrollRect[1], &core.Ui().scrollRect[2], &core.Ui().scrollRect[3]);
    // The tests show the order of the four values: 0 and 1 bound x, 2 and 3 bound y. The edges
    // themselves count as inside.
    if (x < core.Ui().scrollRect[0] || x > core.Ui().scrollRect[1] || y < core.Ui().scrollRect[2] || y > core.Ui().scrollRect[3]) return 0;
    core.View().Zoom_Camera_Move(delta > 0 ? -1 : 1);
    return 1;
  }
  if (keys & MK_SHIFT) {
    // Steps through 0 to 5 and wraps round: up from 5 gives 0, down from 0 gives 5.
    core.set.view.zoomSpeed = delta > 0 ? (core.set.view.zoomSpeed >= 5 ? 0 : core.set.view.zoomSpeed + 1) : (core.set.view.zoomSpeed <= 0 ? 5 : core.set.view.zoomSpeed - 1);
    core.MainForm_UpdateMenuItems();
    return 1;
  }
  return 0;
}

// ---- keys -------------------------------------------------------------------------------------------

void TMainWindowPart::MainForm_FormKeyDown(unsigned short& key) {
  // Without Ctrl the key does not reach the view controller from here; the roaming keys come
  // through MainForm_FormShortCut.
  if (core.ctrlHeld) core.View().aka_HandleKeyDown(key);
}

void TMainWindowPart::MainForm_FormKeyUp(unsigned short& key) {
  if (core.ctrlHeld) core.View().aka_HandleKeyUp(key);
}

void TMainWindowPart::MainForm_FormShortCut(unsigned short key, bool& handled, int overPanel) {
  tag_OBJECT_DATA* m = core.currentModel;
  const tag_VIEW_CAMERA* c = m->currentCamera;
  // Leaves `handled` as the caller set it, so outside a roaming view these letters and arrows are
  // not claimed.
  if (!overPanel || !c || c->cameraType != kCameraRoaming || !m->viewOpen || m->demActive != 0) return;
  // A reference to the area's own state: R and Q change it for later key presses, and the arrow
  // keys below read it.
  int& look = core.AreaUi(m).mouseLook;
  // Claimed in advance; a key without a case takes it back in the default branch.
  handled = true;
  switch (key) {
    case 'R':
      look = 1;
      core.Ui().ScrollButton_Capture(nullptr, 1);
      core.Ui().scrollButtonId = 104;
      break;
    case 'Q':
      look = 0;
      core.Ui().ScrollButton_Release();
      core.Ui().scrollButtonId = 0;
      break;
    case 'W': core.View().Move_Roaming_AheadBack(core.set.view.moveAheadBackStep); break;
    case 'S': core.View().Move_Roaming_AheadBack(-core.set.view.moveAheadBackStep); break;
    case 'D': core.View().Move_Roaming_RightLeft(core.set.view.moveRightLeftStep); break;
    case 'A': core.View().Move_Roaming_RightLeft(-core.set.view.moveRightLeftStep); break;
    // With mouse look on, the arrows do the same as W, S, D and A. With it off, up and down change
    // the height, and left and right turn the camera.
    case VK_UP: look ? core.View().Move_Roaming_AheadBack(core.set.view.moveAheadBackStep) : core.View().Move_Roaming_UpDown(core.set.view.moveUpDownStep); break;
    case VK_DOWN: look ? core.View().Move_Roaming_AheadBack(-core.set.view.moveAheadBackStep) : core.View().Move_Roaming_UpDown(-core.set.view.moveUpDownStep); break;
    case VK_RIGHT: look ? core.View().Move_Roaming_RightLeft(core.set.view.moveRightLeftStep) : core.View().Move_Roaming_Turn(core.set.view.moveTurnStep); break;
    case VK_LEFT: look ? core.View().Move_Roaming_RightLeft(-core.set.view.moveRightLeftStep) : core.View().Move_Roaming_Turn(-core.set.view.moveTurnStep); break;
    default: handled = false; break;
  }
}

// ---- camera drag starts ------------------------------------------------------------------------------

namespace {
// Looser than the pick tests: a drag may start with demActive at 1, and just 2 forbids it.
bool DragAllowed(const tag_OBJECT_DATA* m) { return m->firstDXF && m->viewOpen && m->demActive != 2; }
}  // namespace

void TMainWindowPart::MainForm_StartRotateCamera(int button, int fromButton, TControl* control) {
  if (!DragAllowed(core.currentModel) || button != kLeft) return;
  // The condition groups as (ThumbnailBatchDlg || rotateAxis == 0) ? 1 : 0. With the batch dialog
  // closed and another axis set, the argument is 0.
  core.Ui().ScrollButton_Capture(fromButton ? control : nullptr, ThumbnailBatchDlg || core.View().rotateAxis == 0 ? 1 : 0);
  dragFromButton = fromButton;
  // Sets all three flags so that exactly one button counts as down, whatever an earlier press left
  // behind.
  core.Ui().viewLeftDown = 1, core.Ui().viewRightDown = 0, core.Ui().viewMiddleDown = 0;
  rotateWithControl = control ? 1 : 0;
  POINT p;
  // The drag starts from the pointer's screen position, not from the x and y of the press, which
  // are not passed in.
  GetCursorPos(&p);
  core.View().Rotate_Camera_Start(p.x, p.y);
  Hide_tbPopup(core);
}

void TMainWindowPart::MainForm_StartZoomCamera(int button, int fromButton, TControl* control) {
  if (!DragAllowed(core.currentModel)) return;
  // Two ways in: the middle button in the view, or the left button on a button control. Other
  // pairs start nothing.
  if (!(button == kMiddle && fromButton == 0) && !(button == kLeft && fromButton != 0)) return;
  core.Ui().ScrollButton_Capture(fromButton ? control : nullptr, 1);
  dragFromButton = fromButton;
  core.Ui().viewLeftDown = button == kLeft, core.Ui().viewRightDown = 0, core.Ui().viewMiddleDown = button == kMiddle;
  POINT p;
  GetCursorPos(&p);
  core.View().Zoom_Camera_Start(p.x, p.y);
  zoomWithControl = control ? 1 : 0;
  Hide_tbPopup(core);
}

void TMainWindowPart::MainForm_StartPanCamera(int button, int fromButton, TControl* control) {
  if (!DragAllowed(core.currentModel)) return;
  // The left button is accepted from the view or from a control, the right one from the view
  // alone.
  if (button != kLeft && !(button == kRight && fromButton == 0)) return;
  core.Ui().ScrollButton_Capture(fromButton ? control : nullptr, 1);
  dragFromButton = fromButton;
  core.Ui().viewLeftDown = button == kLeft, core.Ui().viewRightDown = button == kRight, core.Ui().viewMiddleDown = 0;
  panWithControl = control ? 1 : 0;
  // Rotating and zooming go through a start call of the view controller; the pan sets its state
  // here, and so has to switch the other two drags off itself.
  core.View().panDragging = 1, core.View().rotateDragging = 0, core.View().zoomDragging = 0;
  // The pan follows the pointer from the next move.
  POINT p;
  GetCursorPos(&p);
  core.View().dragLastX = p.x, core.View().dragLastY = p.y;
  Hide_tbPopup(core);
}
