// The program's input filter: every queued message passes here before it
// reaches a control. Context help looks first; then the function keys, the
// camera drags (the mouse is captured, so their messages would reach the
// wrong control), the wheel, the modifier keys and the tool keys.
#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/gl_bridge.h"
#include "mainwindow/pending_commands.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/stdctrls.h"
#include "ui/main_form.h"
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

// A key typed into a modal dialog is the dialog's own (Esc cancels it,
// Return presses its default button): only the modifier keys are tracked.
bool DialogKey(const MSG& msg) {
  if (msg.wParam == VK_SHIFT || msg.wParam == VK_CONTROL || msg.wParam == VK_MENU) return false;
  TForm* modal = Application->ModalForm();
  auto* target = static_cast<TControl*>(msg.hwnd);
  if (!TControl::IsLive(target)) return false;
  // Escape typed in a page docked in the tool palette ends that page.
  if (msg.wParam == VK_ESCAPE)
    if (TForm* page = target->ParentForm(); page && page != target && page->Parent()) return true;
  return modal && modal->ContainsControl(target);
}

bool IsButton(UINT m) { return m >= WM_LBUTTONDOWN && m <= WM_MBUTTONUP && m != WM_LBUTTONDBLCLK && m != WM_RBUTTONDBLCLK; }

bool FunctionKey(TVexaBase& v, MSG& msg, bool& handled) {
  if (msg.wParam == VK_F1) {
    if (!(GetKeyState(VK_F1) & 0x8000)) return false;
    v.f1HelpRequest = 1;
    handled = true;
    v.MainForm_UpdateMenuItems();
    return true;
  }
  if (msg.message != WM_KEYDOWN) return false;
  switch (msg.wParam) {
    case VK_F2: v.Cm_Prefs_Shortcut_Key(); break;
    case VK_F3: v.Cm_Switch_Toolbar_Layouts(); break;
    case VK_F4: v.Cm_Show_Hide_Popup_Toolbar(); break;
    case VK_F5: v.Cm_Camera_Lock_Pivot(); break;
    case VK_F6: v.Cm_Camera_Center_Pivot(); break;
    case VK_F7: v.Cm_Camera_Local_World_Axis_Switch(); break;
    case VK_F8: v.Cm_Edit_Local_World_Axis_Switch(); break;
    default: return false;
  }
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
  if (!v.dragFromButton) return;
  v.dragFromButton = 0;
  SetCursorPos(v.scrollPressX, v.scrollPressY);
  msg.lParam = LPARAM(int32_t(v.scrollPressX + v.scrollPressY * 65536));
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
    v.Check_ScrollButton_CursorPosition();
    handled = true;
  } else if ((m == WM_LBUTTONUP && v.viewLeftDown) || (m == WM_RBUTTONUP && v.viewRightDown)) {
    v.viewLeftDown = v.viewRightDown = v.viewMiddleDown = 0;
    v.View().panDragging = 0;
    if (!v.panWithControl) ReleaseCapture();
    ReturnCursor(v, msg);
    tag_OBJECT_DATA* a = v.currentModel;
    if ((v.AreaUi(a).alignMode || a->triangleToolMode) && !a->openGLViewShown) v.View().aka_PaintSolid();
    v.MyCursor_Show();
    EndWithControl(v.panWithControl, handled);
  } else if (IsButton(m)) {
    handled = true;
  }
}

void RotateDrag(TVexaBase& v, MSG& msg, bool& handled) {
  const UINT m = msg.message;
  if (m == WM_MOUSEMOVE) {
    const POINT p = CursorNow();
    v.View().Rotate_Camera_Move(p.x, p.y);
    v.Check_ScrollButton_CursorPosition();
    handled = true;
  } else if (m == WM_LBUTTONUP || m == WM_RBUTTONUP) {
    (m == WM_RBUTTONUP ? v.viewRightDown : v.viewLeftDown) = 0;
    const bool ends = !v.viewLeftDown && !v.viewRightDown;
    if (ends) {
      v.View().Rotate_Camera_Stop();
      ReturnCursor(v, msg);
      if (!v.rotateWithControl) ReleaseCapture();
      v.MyCursor_Show();
      EndWithControl(v.rotateWithControl, handled);
    } else {
      handled = true;
    }
  } else if (IsButton(m)) {
    if (m == WM_RBUTTONDOWN) v.viewRightDown = 1;
    handled = true;
  }
}

void ZoomDrag(TVexaBase& v, MSG& msg, bool& handled) {
  const UINT m = msg.message;
  if (m == WM_MOUSEMOVE) {
    const POINT p = CursorNow();
    v.View().Zoom_Camera_Move(p.y - v.View().dragLastY);
    v.View().dragLastX = p.x, v.View().dragLastY = p.y;
    v.Check_ScrollButton_CursorPosition();
    handled = true;
  } else if ((m == WM_LBUTTONUP && v.viewLeftDown) || (m == WM_MBUTTONUP && v.viewMiddleDown)) {
    v.viewLeftDown = v.viewMiddleDown = 0;
    v.View().Zoom_Camera_Stop();
    v.View().zoomDragging = 0;
    if (!v.zoomWithControl) ReleaseCapture();
    ReturnCursor(v, msg);
    v.MyCursor_Show();
    EndWithControl(v.zoomWithControl, handled);
  } else if (IsButton(m)) {
    handled = true;
  }
}

void MouseLook(TVexaBase& v, MSG& msg, bool& handled) {
  const UINT m = msg.message;
  if (IsKey(m)) {
    if (m != WM_KEYDOWN || msg.wParam != 'Q') return;
    v.AreaUi(v.currentModel).mouseLook = 0;
    v.ScrollButton_Release();
    v.scrollButtonId = 0;
    handled = true;
  } else if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_MBUTTONDOWN || m == WM_MBUTTONUP) {
    v.viewLeftDown = v.viewMiddleDown = 0;
    handled = true;
  } else if (m == WM_RBUTTONDOWN || m == WM_RBUTTONUP) {
    v.viewRightDown = m == WM_RBUTTONDOWN;
    handled = true;
  } else if (m == WM_MOUSEMOVE) {
    v.CamerasDlg_ScrollButton_Move();
    handled = true;
  }
}

}  // namespace

void TVexaBase::MainForm_AppMessage(MSG& message, bool& handled) {
  if (!VexaAppForm) return;
  if (message.message == WM_LBUTTONDBLCLK) errorCount = 0;
  Process_ContextSensitiveHelp_Message(message, handled);
  if (handled) return;
  tag_OBJECT_DATA* m = currentModel;
  if (m->openGLViewShown && MainForm && MainForm->Does_OglPanel_Exist() > 0 && message.message == WM_PAINT &&
      message.hwnd == MainForm->Get_OglPanel_Handle())
    OglRequests().redraw = 1;
  tag_VIEW_CAMERA* camera = m->currentCamera;
  Set_mouseWheelBlockFlag();

  const UINT msg = message.message;
  if (IsKey(msg)) {
    if (FunctionKey(*this, message, handled)) return;
    if ((helpMode || customiseMode) && !(customiseMode && !helpMode && ToLayoutNameEdit(message))) {
      message.message = WM_NULL;
      handled = true;
    }
  }
  if (AreaUi(m).mouseLook && m->firstDXF) MouseLook(*this, message, handled);
  if (View().panDragging) PanDrag(*this, message, handled);
  if (View().rotateDragging) RotateDrag(*this, message, handled);
  if (message.message == WM_MOUSEWHEEL) {
    handled = true;
    if (m->firstDXF && !wheelBlocked && m->viewOpen && m->demActive != 2 && !ctrlHeld)
      MainForm_DoMouseWheel(int(LOWORD(message.wParam)), int(int16_t(HIWORD(message.wParam))),
                            GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam));
  }
  if (View().zoomDragging) ZoomDrag(*this, message, handled);
  if (IsMouse(message.message)) {
    lastDoubleClickButton = message.message == WM_LBUTTONDBLCLK ? 1 : message.message == WM_RBUTTONDBLCLK ? 2 : 0;
    if (!lastDoubleClickButton && !ctrlHeld && shiftHeld && m->firstDXF && m->viewOpen && m->demActive == 0 &&
        AreaUi(m).alignMode) {
      if (message.message == WM_LBUTTONDOWN) Cm_Align_Flip_One_Surface_Normal();
      if (message.message == WM_MBUTTONDOWN) Cm_Align_Reverse();
      if (message.message == WM_RBUTTONDOWN) Cm_Align_Show_All_Layers();
      handled = true;
    }
  }
  if (m->firstDXF && IsKey(message.message) && !DialogKey(message)) Model_Keys(message, handled, camera);
  if (AvatarDlg && m->avMode == 2 && (message.message == WM_KEYDOWN || message.message == WM_KEYUP)) {
    const int down = message.message == WM_KEYDOWN;
    if (message.wParam == VK_SHIFT) avatarShiftHeld = down;
    if (message.wParam == VK_CONTROL) avatarCtrlHeld = down;
  }
  if (View().panDragging || View().rotateDragging || View().zoomDragging) handled = true;
}
