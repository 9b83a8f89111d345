// The program's input filter: every queued message passes here before it
// reaches a control. Context help looks first; then the function keys, the
// camera drags (the mouse is captured, so their messages would reach the
// wrong control), the wheel, the modifier keys and the tool keys.
#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/avatar_page_area.h"
#include "mainwindow/toolbars.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/stdctrls.h"
#include "ui/main_form.h"
#include "ui/ogl_panel.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {

bool IsKey(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool IsMouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
POINT CursorNow() {
  POINT p;
  GetCursorPos(&p);
  return p;
}

// A box that takes typed text.
bool TextBox(const TControl* c) {
  if (c->Kind() == ckEdit || c->Kind() == ckMemo) return true;
  const auto* combo = dynamic_cast<const TComboBox*>(c);
  return combo && combo->Style() != csDropDownList;
}

// A key typed into a modal dialog is the dialog's own (Esc cancels it,
// Return presses its default button): only the modifier keys are tracked.
// In a page docked in the tool palette Escape ends the page and a key typed
// into a box without Ctrl is the box's; with Ctrl it stays a tool shortcut
// ("First Vertex (Ctrl + F)"), but for Ctrl+A, which selects a box's text
// wherever the box lies.
bool DialogKey(const MSG& msg) {
  if (msg.wParam == VK_SHIFT || msg.wParam == VK_CONTROL || msg.wParam == VK_MENU) return false;
  TForm* modal = Application->ModalForm();
  auto* target = static_cast<TControl*>(msg.hwnd);
  if (!TControl::IsLive(target)) return false;
  if (msg.wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) && TextBox(target)) return true;
  if (TForm* page = target->ParentForm()) {
    const bool docked = page != target && page->Parent();
    const bool ownKeys = page->KeyPreview && page->OnKeyDown;
    // Escape ends a docked page, and a floating window that takes its own
    // keys has its Escape too.
    if (msg.wParam == VK_ESCAPE && (docked || ownKeys)) return true;
    if (docked && TextBox(target) && !(GetKeyState(VK_CONTROL) & 0x8000)) return true;
    // A floating window that takes its own keys keeps what is typed into it.
    if (!page->Parent() && ownKeys) return true;
  }
  return modal && modal->ContainsControl(target);
}

bool IsButton(UINT m) { return m >= WM_LBUTTONDOWN && m <= WM_MBUTTONUP && m != WM_LBUTTONDBLCLK && m != WM_RBUTTONDBLCLK; }

bool FunctionKey(TVexaBase& v, MSG& msg, bool& handled) {
  if (msg.wParam == VK_F1) {
    if (!(GetKeyState(VK_F1) & 0x8000)) return false;
    v.MainWindow().f1HelpRequest = 1;
    handled = true;
    v.MainForm_UpdateMenuItems();
    return true;
  }
  if (msg.message != WM_KEYDOWN) return false;
  switch (msg.wParam) {
    case VK_F2: v.Commands().Cm_Prefs_Shortcut_Key(); break;
    case VK_F3: v.Commands().Cm_Switch_Toolbar_Layouts(); break;
    case VK_F4: v.Commands().Cm_Show_Hide_Popup_Toolbar(); break;
    case VK_F5: v.Commands().Cm_Camera_Lock_Pivot(); break;
    case VK_F6: v.Commands().Cm_Camera_Center_Pivot(); break;
    case VK_F7: v.Commands().Cm_Camera_Local_World_Axis_Switch(); break;
    case VK_F8: v.Commands().Cm_Edit_Local_World_Axis_Switch(); break;
    default: return false;
  }
  handled = true;
  return true;
}

// Escape closes the toolbar-layout chooser, and ends Modify Toolbars as
// its OK does.
bool EscapeClosesToolbarWindows(TVexaBase& v, MSG& msg, bool& handled) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE || v.helpMode) return false;
  const bool placing = v.customiseMode && ButtonPlaceOrigDlg && ButtonPlaceOrigDlg->Visible();
  if (!Hide_ToolbarSetupPanel(v)) {
    if (!placing) return false;
    ButtonPlaceOrigDlg->OKClick();
  }
  msg.message = WM_NULL;
  handled = true;
  return true;
}

bool ToLayoutNameEdit(const MSG& msg) {
  if (!ButtonPlaceOrigDlg) return false;
  TEdit* edit = ButtonPlaceOrigDlg->Find<TEdit>("LayoutName");
  return edit && msg.hwnd == edit->Handle();
}

// A drag that ends puts the pointer back where it was pressed and, when a
// speed button started it, posts the release again so the button comes up.
void ReturnCursor(TVexaBase& v, MSG& msg) {
  if (!v.MainWindow().dragFromButton) return;
  v.MainWindow().dragFromButton = 0;
  SetCursorPos(v.Ui().scrollPressX, v.Ui().scrollPressY);
  msg.lParam = LPARAM(int32_t(v.Ui().scrollPressX + v.Ui().scrollPressY * 65536));
  PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// The started-with-a-control rule: the control gets its last button-up.
void EndWithControl(int& withControl, bool& handled) {
  if (withControl)
    withControl = 0;
  else
    handled = true;
}

void PanDrag(TVexaBase& v, MSG& msg, bool& handled) {
  const UINT m = msg.message;
  if (m == WM_MOUSEMOVE) {
    const POINT p = CursorNow();
    v.View().Pan_Camera_Move(p.x, p.y);
    v.Ui().Check_ScrollButton_CursorPosition();
    handled = true;
  } else if ((m == WM_LBUTTONUP && v.Ui().viewLeftDown) || (m == WM_RBUTTONUP && v.Ui().viewRightDown)) {
    v.Ui().viewLeftDown = v.Ui().viewRightDown = v.Ui().viewMiddleDown = 0;
    v.View().panDragging = 0;
    if (!v.MainWindow().panWithControl) ReleaseCapture();
    ReturnCursor(v, msg);
    tag_OBJECT_DATA* a = v.currentModel;
    if ((v.AreaUi(a).alignMode || a->triangleToolMode) && !a->openGLViewShown) v.View().aka_PaintSolid();
    v.MyCursor_Show();
    EndWithControl(v.MainWindow().panWithControl, handled);
  } else if (IsButton(m)) {
    handled = true;
  }
}

void RotateDrag(TVexaBase& v, MSG& msg, bool& handled) {
  const UINT m = msg.message;
  if (m == WM_MOUSEMOVE) {
    const POINT p = CursorNow();
    v.View().Rotate_Camera_Move(p.x, p.y);
    v.Ui().Check_ScrollButton_CursorPosition();
    handled = true;
  } else if (m == WM_LBUTTONUP || m == WM_RBUTTONUP) {
    (m == WM_RBUTTONUP ? v.Ui().viewRightDown : v.Ui().viewLeftDown) = 0;
    const bool ends = !v.Ui().viewLeftDown && !v.Ui().viewRightDown;
    if (ends) {
      v.View().Rotate_Camera_Stop();
      ReturnCursor(v, msg);
      if (!v.MainWindow().rotateWithControl) ReleaseCapture();
      v.MyCursor_Show();
      EndWithControl(v.MainWindow().rotateWithControl, handled);
    } else {
      handled = true;
    }
  } else if (IsButton(m)) {
    if (m == WM_RBUTTONDOWN) v.Ui().viewRightDown = 1;
    handled = true;
  }
}

void ZoomDrag(TVexaBase& v, MSG& msg, bool& handled) {
  const UINT m = msg.message;
  if (m == WM_MOUSEMOVE) {
    const POINT p = CursorNow();
    v.View().Zoom_Camera_Move(p.y - v.View().dragLastY);
    v.View().dragLastX = p.x, v.View().dragLastY = p.y;
    v.Ui().Check_ScrollButton_CursorPosition();
    handled = true;
  } else if ((m == WM_LBUTTONUP && v.Ui().viewLeftDown) || (m == WM_MBUTTONUP && v.Ui().viewMiddleDown)) {
    v.Ui().viewLeftDown = v.Ui().viewMiddleDown = 0;
    v.View().Zoom_Camera_Stop();
    v.View().zoomDragging = 0;
    if (!v.MainWindow().zoomWithControl) ReleaseCapture();
    ReturnCursor(v, msg);
    v.MyCursor_Show();
    EndWithControl(v.MainWindow().zoomWithControl, handled);
  } else if (IsButton(m)) {
    handled = true;
  }
}

void MouseLook(TVexaBase& v, MSG& msg, bool& handled) {
  const UINT m = msg.message;
  if (IsKey(m)) {
    if (m != WM_KEYDOWN || msg.wParam != 'Q') return;
    v.AreaUi(v.currentModel).mouseLook = 0;
    v.Ui().ScrollButton_Release();
    v.Ui().scrollButtonId = 0;
    handled = true;
  } else if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_MBUTTONDOWN || m == WM_MBUTTONUP) {
    v.Ui().viewLeftDown = v.Ui().viewMiddleDown = 0;
    handled = true;
  } else if (m == WM_RBUTTONDOWN || m == WM_RBUTTONUP) {
    v.Ui().viewRightDown = m == WM_RBUTTONDOWN;
    handled = true;
  } else if (m == WM_MOUSEMOVE) {
    v.Ui().CamerasDlg_ScrollButton_Move();
    handled = true;
  }
}

// Whether the message is for the view (the picture the wheel zooms), not
// for a window or a list over it or beside it.
bool On_View(const MSG& msg) {
  if (!VexaAppForm || !msg.hwnd) return false;
  const auto* target = static_cast<const TControl*>(msg.hwnd);
  TMyOglPanel* panel = VexaAppForm->OglPanel();
  return target == VexaAppForm->SoftImage() || (panel && target == static_cast<const TControl*>(panel));
}

}  // namespace

TMainWindowPart::TMainWindowPart(TVexaBase& core) : core(core) { pickStatusText[0] = 0; }

void TMainWindowPart::MainForm_AppMessage(MSG& message, bool& handled) {
  if (!VexaAppForm) return;
  if (message.message == WM_LBUTTONDBLCLK) core.errorCount = 0;
  core.Ui().Process_ContextSensitiveHelp_Message(message, handled);
  if (handled) return;
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->openGLViewShown && MainForm && MainForm->Does_OglPanel_Exist() > 0 && message.message == WM_PAINT &&
      message.hwnd == MainForm->Get_OglPanel_Handle())
    OglRequests().redraw = 1;
  tag_VIEW_CAMERA* camera = m->currentCamera;
  Set_mouseWheelBlockFlag();

  const UINT msg = message.message;
  if (IsKey(msg)) {
    if (FunctionKey(core, message, handled)) return;
    if (EscapeClosesToolbarWindows(core, message, handled)) return;
    if ((core.helpMode || core.customiseMode) && !(core.customiseMode && !core.helpMode && ToLayoutNameEdit(message))) {
      message.message = WM_NULL;
      handled = true;
    }
  }
  if (core.AreaUi(m).mouseLook && m->firstDXF) MouseLook(core, message, handled);
  if (core.View().panDragging) PanDrag(core, message, handled);
  if (core.View().rotateDragging) RotateDrag(core, message, handled);
  // Over the view the wheel is the view's; elsewhere it stays the control's
  // under the pointer, so a list or a window that scrolls scrolls by it.
  if (message.message == WM_MOUSEWHEEL && On_View(message)) {
    handled = true;
    if (m->firstDXF && !wheelBlocked && m->viewOpen && m->demActive != 2 && !core.ctrlHeld)
      MainForm_DoMouseWheel(int(LOWORD(message.wParam)), int(int16_t(HIWORD(message.wParam))),
                            GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam));
  }
  if (core.View().zoomDragging) ZoomDrag(core, message, handled);
  if (IsMouse(message.message)) {
    lastDoubleClickButton = message.message == WM_LBUTTONDBLCLK ? 1 : message.message == WM_RBUTTONDBLCLK ? 2 : 0;
    if (!lastDoubleClickButton && !core.ctrlHeld && core.shiftHeld && m->firstDXF && m->viewOpen && m->demActive == 0 &&
        core.AreaUi(m).alignMode) {
      if (message.message == WM_LBUTTONDOWN) core.Commands().Cm_Align_Flip_One_Surface_Normal();
      if (message.message == WM_MBUTTONDOWN) core.Commands().Cm_Align_Reverse();
      if (message.message == WM_RBUTTONDOWN) core.Commands().Cm_Align_Show_All_Layers();
      handled = true;
    }
  }
  if (m->firstDXF && IsKey(message.message) && !DialogKey(message)) Model_Keys(message, handled, camera);
  if (AvatarDlg && m->avMode == kAvFrame && (message.message == WM_KEYDOWN || message.message == WM_KEYUP)) {
    const int down = message.message == WM_KEYDOWN;
    if (message.wParam == VK_SHIFT) avatarShiftHeld = down;
    if (message.wParam == VK_CONTROL) avatarCtrlHeld = down;
  }
  if (core.View().panDragging || core.View().rotateDragging || core.View().zoomDragging) handled = true;
}
