// Press-and-drag value buttons: the capture, the dispatch of each move and
// of the release to the handler of the button's dialog, and the end of a
// drag. What each button changes is in value_button_handlers.cpp.
#include <algorithm>

#include "app/vexabase.h"
#include "platform/vcl/screen.h"
#include "ui/main_form.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"

TUiPart::TUiPart(TVexaBase& core) : core(core) {}

void TUiPart::ScrollButton_Capture(TControl* button, int mode) {
  POINT p;
  GetCursorPos(&p);
  scrollPressX = p.x, scrollPressY = p.y;
  int& left = scrollRect[0];
  int& right = scrollRect[1];
  int& top = scrollRect[2];
  int& bottom = scrollRect[3];
  if (button) {
    int x, y;
    button->ClientOrigin(x, y);
    left = x, top = y, right = x + button->Width(), bottom = y + button->Height();
  } else {
    int cl = 0, cr = 0, ct = 0, cb = 0;
    if (MainForm) MainForm->Get_Client_Rectangle(&cl, &cr, &ct, &cb);
    cl = std::max(cl, 0), ct = std::max(ct, 0);
    cr = std::min(cr, core.screenWidth), cb = std::min(cb, core.screenHeight);
    bool image = MainForm && MainForm->Does_SoftImage_Exist();
    if (image)
      MainForm->Get_SoftImage_Rectangle(&left, &right, &top, &bottom);
    else
      left = cl, right = cr, top = ct, bottom = cb;
    left = std::max(left, cl);
    right = std::min(right, cr);
    if (mode == 0) {
      // A band 28 pixels high along the bottom of the main window.
      top = cb - 32;
      bottom = cb - 4;
    } else if (!image) {
      top = ct, bottom = cb;
    }
    top = std::max(top, ct);
    bottom = std::min(bottom, cb);
  }
  scrollCentreX = left + (right - left) / 2;
  scrollCentreY = top + (bottom - top) / 2;
  core.MyCursor_Hide();
  viewLeftDown = 1;
  viewRightDown = 0;
  viewMiddleDown = 0;
  GetCursorPos(&p);
  scrollLastX = p.x, scrollLastY = p.y;
  scrollRightHalf = button && scrollPressX >= scrollCentreX ? 1 : 0;
  scrollMoved = 0;
}

void TUiPart::ScrollButton_Release() {
  viewLeftDown = viewRightDown = viewMiddleDown = 0;
  SetCursorPos(scrollPressX, scrollPressY);
  ReleaseCapture();
  SetCursorPos(scrollPressX, scrollPressY);
  core.MyCursor_Show();
}

// Nothing keeps the cursor inside the drag rectangle: travel adds up from
// move to move wherever the pointer goes.
void TUiPart::Check_ScrollButton_CursorPosition() {}

int TUiPart::ScrollButton_Travel() {
  POINT p;
  GetCursorPos(&p);
  if (p.x == scrollLastX) return 0;
  scrollMoved = 1;
  int dx = p.x - scrollLastX;
  scrollLastX = p.x;
  return dx;
}

namespace {
// The handler pair of a button number; null where the number has none or
// its dialog is closed.
using Handler = void (TUiPart::*)();
struct Route {
  int first, last;
  bool open;
  Handler move, stop;
};
}  // namespace

#define VEXA_ROUTE(first, last, dlg) \
  Route{first, last, dlg != nullptr, &TUiPart::dlg##_ScrollButton_Move, &TUiPart::dlg##_ScrollButton_Stop}

static const Route* RouteOf(int id) {
  static Route routes[17];
  routes[0] = Route{1, 1, true, &TUiPart::General_ScrollButton_Move, &TUiPart::General_ScrollButton_Stop};
  routes[1] = VEXA_ROUTE(2, 22, AvatarDlg);
  routes[2] = VEXA_ROUTE(23, 26, BackgroundDlg);
  routes[3] = VEXA_ROUTE(27, 33, CreateUVDlg);
  routes[4] = VEXA_ROUTE(34, 38, DemColorsDlg);
  routes[5] = VEXA_ROUTE(39, 43, DxfColorsDlg);
  routes[6] = VEXA_ROUTE(44, 51, LayerEditDlg);
  routes[7] = VEXA_ROUTE(52, 54, ModifyQuadsDlg);
  routes[8] = VEXA_ROUTE(55, 61, ObjectDlg);
  routes[9] = VEXA_ROUTE(62, 78, OglLightsDlg);
  routes[10] = VEXA_ROUTE(79, 84, PrefsDlg);
  routes[11] = VEXA_ROUTE(85, 87, RotateDlg);
  routes[12] = VEXA_ROUTE(88, 91, ScaleDlg);
  routes[13] = VEXA_ROUTE(92, 93, SeqInOutDlg);
  routes[14] = VEXA_ROUTE(94, 97, StageDlg);
  routes[15] = VEXA_ROUTE(98, 98, SlideDlg);
  routes[16] = VEXA_ROUTE(99, 104, CamerasDlg);
  for (const Route& r : routes)
    if (id >= r.first && id <= r.last) return r.open ? &r : nullptr;
  return nullptr;
}
#undef VEXA_ROUTE

void TUiPart::Do_ScrollButton_Move() {
  if (core.helpMode || core.customiseMode) return;
  if (const Route* r = RouteOf(scrollButtonId)) (this->*r->move)();
}

void TUiPart::Do_ScrollButton_Stop() {
  if (core.helpMode || core.customiseMode) return;
  if (const Route* r = RouteOf(scrollButtonId)) (this->*r->stop)();
}
