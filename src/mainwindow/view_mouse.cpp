// The view's mouse: what a press, release, move or double click in the
// software image or the OpenGL panel means, given the work area's modes and
// the modifier keys. Camera drags start here and are carried on by the
// message hook; picks go to picks.cpp; everything else reaches the view
// controller.
#include <algorithm>
#include <cstdlib>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "mainwindow/toolbars.h"
#include "platform/vcl/screen.h"
#include "platform/win32/messages.h"
#include "render/render_part.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"
#include "view/camera.h"
#include "view/view_part.h"

namespace {

enum { kLeft = 0, kRight = 1, kMiddle = 2 };
constexpr int kViewHelpTopic = 870;

// A press, release or double click changes tools whose menu refreshes
// must wait until it is handled.
struct TNoMenuUpdate {
  explicit TNoMenuUpdate(TVexaBase& c) : core(c) { core.noMenuUpdate = 1; }
  ~TNoMenuUpdate() { core.noMenuUpdate = 0; }
  TVexaBase& core;
};

bool Viewed(const tag_OBJECT_DATA* m) { return m->firstDXF && m->viewOpen; }
bool OglWithLayers(const tag_OBJECT_DATA* m) { return m->openGLViewShown && m->displayLayerCount > 0; }
bool LassoTriangleTool(int t) { return t == 1 || t == 2 || t == 4 || t == 5; }

int ChunkCount(const tag_OBJECT_DATA* m, int limit) {
  int n = 0;
  for (const tag_DXF_DATA* c = m->firstDXF; c && n < limit; c = c->next) ++n;
  return n;
}

// The lasso can start: one of the tools that pick by lasso has its layer.
bool LassoWanted(TVexaBase& v, const tag_OBJECT_DATA* m) {
  if (!m->openGLViewShown || !v.lassoPath || !Viewed(m) || m->demActive != 0) return false;
  return (v.AreaUi(m).alignMode && m->alignLayer) || (LassoTriangleTool(m->triangleToolMode) && m->triangleLayer) ||
         ((m->toolMode == 8 || m->toolMode == 9) && m->editLayer && v.vertexLassoPickMode == 2);
}

}  // namespace

void TVexaBase::MainForm_FormMouseDown(int button, int x, int y) {
  if (!MainForm) return;
  tag_OBJECT_DATA* m = currentModel;
  const tag_AREA_UI& ui = AreaUi(m);
  const bool shown = Viewed(m);
  const bool plain = !ctrlHeld && !shiftHeld;
  if (measureMode == 1 || measureMode == 3) {
    if (button == kLeft) {
      viewLeftDown = 1;
      View().Do_OGL_Mesh_Location(1, x, y);
    }
    return;
  }
  if (swallowNextClick) return;
  if (button == kLeft && helpMode) return MainForm_DoContextSensitiveHelp(kViewHelpTopic);
  if (customiseMode) return;
  const int tool = m->toolMode;
  if (button == kLeft && plain && shown && m->demActive != 2 && (tool == 7 || tool >= 10) && tool <= 12 &&
      m->pickTool == 1) {
    viewLeftDown = 1;
    return View().aka_LeftMouseDown(x, y);
  }
  if (button == kLeft && plain && shown && m->demActive == 0 && tool == 7 && (m->pickTool == 7 || m->pickTool == 8))
    return MainForm_ModifyQuads_FindPolygon(x, y);
  if (ctrlHeld && !shiftHeld && shown && m->demActive != 2) {
    if (button == kLeft) {
      View().rotateAxis = 0;
      MainForm_StartRotateCamera(kLeft, 0, nullptr);
    } else if (button == kMiddle) {
      MainForm_StartZoomCamera(kMiddle, 0, nullptr);
    } else {
      MainForm_StartPanCamera(kRight, 0, nullptr);
    }
    return;
  }
  if (!viewLeftDown) {
    const bool pickBase = OglWithLayers(m) && shown && m->demActive == 0;
    const int tri = m->triangleToolMode;
    if (button == kRight && plain && pickBase) {
      const bool pageWants =
          pickLayersByClick ? (LayerDeleteDlg || LayerNameDlg || ExtrudeStlPlaneDlg || AvatarDlg || TransferDlg || tri)
                            : (ui.alignMode || tri || tool || ui.polygonReduceActive || CreateUVDlg || OglLightsDlg);
      if (pageWants) return MainForm_IdentifyLayer(x, y, 1);
    }
    if (button == kRight && shiftHeld && !ctrlHeld && pickBase && (TransferDlg || tri == 1 || tri == 5))
      return MainForm_IdentifyLayer(x, y, 2);
    if (button == kRight && !ctrlHeld && OglWithLayers(m) && ChunkCount(m, 2) >= 2 && m->viewOpen &&
        m->demActive == 0 && JoinDlg)
      return MainForm_FindJoinDXF(x, y, shiftHeld ? 1 : 0);
    if (button == kRight && ctrlHeld && shiftHeld && m->openGLViewShown && m->displayLayerCount > 1 && shown &&
        m->demActive == 0 && m->avMode != 10)
      return MainForm_TurnOffLayer(x, y);
    if (button == kMiddle && plain && shown && m->demActive != 2) {
      if (m->openGLViewShown)
        MainForm_OGL_Find_ObjPivotPoint(x, y);
      else
        View().Soft_Find_ObjPivotPoint(x, y);
      return;
    }
  }
  if (button == kLeft && plain && shown && m->demActive == 1 && m->currentGrid && m->currentGrid->regionState > 1 &&
      m->openGLViewShown)
    return MainForm_Set_DEM_Boundary(x, y);

  TNoMenuUpdate guard(*this);
  if (button == kLeft) {
    if (m->verticesPicked && (ui.rotateGroupOn || ui.scaleGroupOn)) return;
    viewLeftDown = 1;
    Render().lassoActive = 0;
    if (LassoWanted(*this, m)) {
      Render().lassoActive = 1;
      View().viewMouseActive = 1;
      lassoPath->Flush();
      Render().MainForm_OGL_SetLassoPoint(x, y);
    } else if (!m->openGLViewShown) {
      View().aka_LeftMouseDown(x, y);
    } else if (ui.alignMode) {
      MainForm_Align_Reset_Surfaces(x, y);
    } else if (LassoTriangleTool(m->triangleToolMode)) {
      MainForm_TriSpecial_Reset_Surfaces(x, y);
    } else if (m->triangleToolMode == 0) {
      View().aka_LeftMouseDown(x, y);
    }
  } else if (button == kRight) {
    viewRightDown = 1;
    View().rightDragging = 1;
    rightPressX = x, rightPressY = y;
    View().aka_RightMouseDown(x, y);
  }
}

void TVexaBase::MainForm_FormMouseUp(int button, int x, int y) {
  if (!MainForm) return;
  tag_OBJECT_DATA* m = currentModel;
  if (measureMode == 1 || measureMode == 3) {
    if (button == kLeft) {
      viewLeftDown = 0;
      View().Do_OGL_Mesh_Location(3, x, y);
    }
    return;
  }
  if (swallowNextClick) {
    swallowNextClick = 0;
    return;
  }
  TNoMenuUpdate guard(*this);
  if (button == kLeft) {
    viewLeftDown = 0;
    if (m->openGLViewShown && lassoPath && Render().lassoActive && Viewed(m) && m->demActive == 0) {
      Render().lassoActive = 0;
      if (!View().viewMouseActive) return;
      View().viewMouseActive = 0;
      if (lassoPath->count >= 4) {
        Render().MainForm_OGL_SetLassoPoint(lassoPath->GetX(0), lassoPath->GetY(0));
        Do_Lasso_Pick();
        Render().MainForm_OGL_RenderScene();
      } else if (AreaUi(m).alignMode) {
        MainForm_Align_Reset_Surfaces(x, y);
      } else if (LassoTriangleTool(m->triangleToolMode)) {
        MainForm_TriSpecial_Reset_Surfaces(x, y);
      } else {
        Render().MainForm_OGL_RenderScene();
      }
    } else {
      View().aka_LeftMouseUp(x, y);
    }
  } else if (button == kRight) {
    // Only the platform's double click counts as a right double click: a
    // release on the pixel of an earlier one, however much later, does not.
    viewRightDown = 0;
    View().rightDragging = 0;
    View().aka_RightMouseUp(x, y);
  }
}

void TVexaBase::MainForm_FormMouseMove(int x, int y) {
  if (!MainForm) return;
  tag_OBJECT_DATA* m = currentModel;
  if (measureMode == 1 || measureMode == 3) {
    View().Do_OGL_Mesh_Location(viewLeftDown ? 2 : 0, x, y);
    return;
  }
  if (!View().viewMouseActive && Viewed(m) && m->demActive == 0 && m->avMode != 10 && !View().dragBoxActive &&
      OglWithLayers(m))
    MainForm_IdentifyLayer(x, y, 0);
  if (hoverShown && (std::abs(x - hoverX) > 2 || std::abs(y - hoverY) > 2)) {
    MainForm->Set_StatusBar1_SimpleText("");
    hoverShown = 0;
  }
  if (m->openGLViewShown && lassoPath && Render().lassoActive && Viewed(m) && m->demActive == 0) {
    if (View().viewMouseActive) {
      Render().MainForm_OGL_SetLassoPoint(x, y);
      Render().MainForm_OGL_RenderScene();
    }
    return;
  }
  View().aka_MouseMove(x, y);
}

void TVexaBase::MainForm_FormMouseDoubleClick() {
  tag_OBJECT_DATA* m = currentModel;
  if (View().viewMouseActive) swallowNextClick = 1;
  TNoMenuUpdate guard(*this);
  if (lastDoubleClickButton == 1) {
    viewLeftDown = 0;
    if (m->openGLViewShown && lassoPath && Viewed(m) && m->demActive == 0 && AreaUi(m).alignMode &&
        m->alignLayer) {
      // A lasso around the whole view.
      Render().lassoActive = 0;
      View().viewMouseActive = 0;
      lassoPath->Flush();
      const int w = View().viewAreaWidth, h = View().viewAreaHeight;
      const int corners[5][2] = {{0, 0}, {0, h - 1}, {w - 1, h - 1}, {w - 1, 0}, {0, 0}};
      for (const auto& c : corners) Render().MainForm_OGL_SetLassoPoint(c[0], c[1]);
      Do_Lasso_Pick();
      Render().MainForm_OGL_RenderScene();
    } else {
      View().aka_LeftMouseDoubleClick();
    }
  } else if (lastDoubleClickButton == 2) {
    viewRightDown = 0;
    View().rightDragging = 0;
    View().aka_RightMouseDoubleClick();
  }
}

// ---- the wheel ----------------------------------------------------------------------------------

void TVexaBase::Set_mouseWheelBlockFlag() {
  const void* modal[] = {
      ArcInfoAsciiDlg, AsciiDemDlg, BinaryDemDlg, DemIntervalDlg, DemMapDlg, DemMultDlg, DemStepDlg,
      MicrodemDlg, MsgBoxDlg, AddPrefixDlg, BackgroundDlg, BatchDlg, BitmapTo3dDlg, BitmapToXyzDlg,
      CalcScaleFactorDlg, ConvertLayerColorDlg, DemColorsDlg, DemDistanceDlg, DemSizeDlg, DirectxAnimDlg,
      DrawPensDlg, Dxf2DxfDlg, DxfColorsDlg, DxfHeaderDlg, DxfOutDlg, DxfSegmentsDlg, ExportDlg, ExtCCDlg,
      ExtensionsDlg, ExtrudeDlg, FileTypeDisplayDlg, FontDirDlg, Gtopo30Dlg, LayersDlg, MakeClipMapObjectDlg,
      MergeDlg, MeshToDemDlg, MsfUnitsDlg, MtxAnimDlg, MultiOpenDlg, PrefOptionsDlg, PrefsDlg, PrefsPageDlg,
      RelocateTexturesDlg, RemovePrefixDlg, SaveClipMapObjectDlg, SeqInOutDlg, StageDlg, TextureDirDlg,
      ThumbnailBatchDlg, ThumbnailDlg, TrueTextDlg, TsNameDlg, VrmlPrimitivesDlg, XyzDlg, ZeroAreaDlg};
  static_assert(sizeof modal / sizeof modal[0] == 56);
  wheelBlocked = std::any_of(std::begin(modal), std::end(modal), [](const void* d) { return d != nullptr; });
}

int TVexaBase::MainForm_DoMouseWheel(int keys, int delta, int x, int y) {
  tag_OBJECT_DATA* m = currentModel;
  if (measureMode == 1 || measureMode == 3 || !m->firstDXF || wheelBlocked || !m->viewOpen || m->demActive == 2 ||
      ctrlHeld)
    return 0;
  constexpr int kAnyButtonOrModifier = MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON;
  if (delta != 0 && !(keys & kAnyButtonOrModifier)) {
    if (!MainForm || !MainForm->Does_SoftImage_Exist()) return 0;
    MainForm->Get_SoftImage_Rectangle(&scrollRect[0], &scrollRect[1], &scrollRect[2], &scrollRect[3]);
    if (x < scrollRect[0] || x > scrollRect[1] || y < scrollRect[2] || y > scrollRect[3]) return 0;
    View().Zoom_Camera_Move(delta > 0 ? -1 : 1);
    return 1;
  }
  if (keys & MK_SHIFT) {
    zoomSpeed = delta > 0 ? (zoomSpeed >= 5 ? 0 : zoomSpeed + 1) : (zoomSpeed <= 0 ? 5 : zoomSpeed - 1);
    MainForm_UpdateMenuItems();
    return 1;
  }
  return 0;
}

// ---- keys -------------------------------------------------------------------------------------------

void TVexaBase::MainForm_FormKeyDown(unsigned short& key) {
  if (ctrlHeld) View().aka_HandleKeyDown(key);
}

void TVexaBase::MainForm_FormKeyUp(unsigned short& key) {
  if (ctrlHeld) View().aka_HandleKeyUp(key);
}

void TVexaBase::MainForm_FormShortCut(unsigned short key, bool& handled, int overPanel) {
  tag_OBJECT_DATA* m = currentModel;
  const tag_VIEW_CAMERA* c = m->currentCamera;
  if (!overPanel || !c || c->cameraType != kCameraRoaming || !m->viewOpen || m->demActive != 0) return;
  int& look = AreaUi(m).mouseLook;
  handled = true;
  switch (key) {
    case 'R':
      look = 1;
      ScrollButton_Capture(nullptr, 1);
      scrollButtonId = 104;
      break;
    case 'Q':
      look = 0;
      ScrollButton_Release();
      scrollButtonId = 0;
      break;
    case 'W': View().Move_Roaming_AheadBack(moveAheadBackStep); break;
    case 'S': View().Move_Roaming_AheadBack(-moveAheadBackStep); break;
    case 'D': View().Move_Roaming_RightLeft(moveRightLeftStep); break;
    case 'A': View().Move_Roaming_RightLeft(-moveRightLeftStep); break;
    case VK_UP:
      look ? View().Move_Roaming_AheadBack(moveAheadBackStep) : View().Move_Roaming_UpDown(moveUpDownStep);
      break;
    case VK_DOWN:
      look ? View().Move_Roaming_AheadBack(-moveAheadBackStep) : View().Move_Roaming_UpDown(-moveUpDownStep);
      break;
    case VK_RIGHT:
      look ? View().Move_Roaming_RightLeft(moveRightLeftStep) : View().Move_Roaming_Turn(moveTurnStep);
      break;
    case VK_LEFT:
      look ? View().Move_Roaming_RightLeft(-moveRightLeftStep) : View().Move_Roaming_Turn(-moveTurnStep);
      break;
    default: handled = false; break;
  }
}

// ---- camera drag starts ------------------------------------------------------------------------------

namespace {
bool DragAllowed(const tag_OBJECT_DATA* m) { return m->firstDXF && m->viewOpen && m->demActive != 2; }
}  // namespace

void TVexaBase::MainForm_StartRotateCamera(int button, int fromButton, TControl* control) {
  if (!DragAllowed(currentModel) || button != kLeft) return;
  ScrollButton_Capture(fromButton ? control : nullptr, ThumbnailBatchDlg || View().rotateAxis == 0 ? 1 : 0);
  dragFromButton = fromButton;
  viewLeftDown = 1, viewRightDown = 0, viewMiddleDown = 0;
  rotateWithControl = control ? 1 : 0;
  POINT p;
  GetCursorPos(&p);
  View().Rotate_Camera_Start(p.x, p.y);
  Hide_tbPopup(*this);
}

void TVexaBase::MainForm_StartZoomCamera(int button, int fromButton, TControl* control) {
  if (!DragAllowed(currentModel)) return;
  if (!(button == kMiddle && fromButton == 0) && !(button == kLeft && fromButton != 0)) return;
  ScrollButton_Capture(fromButton ? control : nullptr, 1);
  dragFromButton = fromButton;
  viewLeftDown = button == kLeft, viewRightDown = 0, viewMiddleDown = button == kMiddle;
  POINT p;
  GetCursorPos(&p);
  View().Zoom_Camera_Start(p.x, p.y);
  zoomWithControl = control ? 1 : 0;
  Hide_tbPopup(*this);
}

void TVexaBase::MainForm_StartPanCamera(int button, int fromButton, TControl* control) {
  if (!DragAllowed(currentModel)) return;
  if (button != kLeft && !(button == kRight && fromButton == 0)) return;
  ScrollButton_Capture(fromButton ? control : nullptr, 1);
  dragFromButton = fromButton;
  viewLeftDown = button == kLeft, viewRightDown = button == kRight, viewMiddleDown = 0;
  panWithControl = control ? 1 : 0;
  View().panDragging = 1, View().rotateDragging = 0, View().zoomDragging = 0;
  // The pan follows the pointer from the next move.
  POINT p;
  GetCursorPos(&p);
  View().dragLastX = p.x, View().dragLastY = p.y;
  Hide_tbPopup(*this);
}
