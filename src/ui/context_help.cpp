// Context-help mode: while it is on, a click on a control, a command or the
// 3D view shows that topic's popup instead of acting. This file turns the
// mode on and off, places the popup and decides which dialog a mouse
// message belongs to.
#include <string>
#include <cstring>

#include "app/dialogs_part.h"
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "mainwindow/button_place_dialog.h"
#include "model/setting_scope.h"
#include "platform/vcl/screen.h"
#include "ui/help_topic_names.h"
#include "ui/helplink/ipc_link.h"
#include "ui/look_settings.h"
#include "ui/main_form.h"
#include "ui/popup_sizes.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"

extern TIPC_Client* ipcClientPtr;
extern int htmlEventFlag;

namespace {
// The help column names exactly the wrappers that answer context help.
template <class W>
constexpr int kAnswersHelp = requires(W& w) { w.ContextSensitiveHelp(0, HWND{}); } ? 1 : 0;
#define VEXA_COUNT_ANSWERING(Name, Arg) +kAnswersHelp<W##Name##Dialog>
#define VEXA_COUNT_ASKED(Name, Help) +kAnswersHelp<W##Name##Dialog>
#define VEXA_COUNT_ROW(Name, Help) +1
static_assert((0 VEXA_WRAPPERS(VEXA_COUNT_ANSWERING)) == (0 VEXA_HELP_DIALOGS(VEXA_COUNT_ROW)) &&
              (0 VEXA_HELP_DIALOGS(VEXA_COUNT_ASKED)) == (0 VEXA_HELP_DIALOGS(VEXA_COUNT_ROW)));
#undef VEXA_COUNT_ROW
#undef VEXA_COUNT_ASKED
#undef VEXA_COUNT_ANSWERING
}  // namespace

void TUiPart::StartContextHelp() {
  core.helpMode = 1;
  core.SetCursor_Screen(-20);
}

void TUiPart::StopContextHelp() {
  if (core.set.look.useCustomHelpPopup) Close_HtmlHelp_Popup();
  if (MainForm) MainForm->Set_ContextHelp1_Down(0);
  // A click in help mode may have changed a page's radio and toggle buttons
  // on screen; each open page shows the core's state again.
  auto again = [](auto* page) {
    if constexpr (requires { page->Set_All_Radio_Buttons(); }) {
      if (!page) return;
      page->Set_All_Radio_Buttons();
      if constexpr (requires { page->UpdateButtonStates(); }) page->UpdateButtonStates();
    }
  };
#define VEXA_SHOW_STATE_AGAIN(Name, Arg) again(Name##Dlg);
  VEXA_WRAPPERS(VEXA_SHOW_STATE_AGAIN)
#undef VEXA_SHOW_STATE_AGAIN
  core.helpMode = 0;
  helpOnePick = 0;
  core.SetCursor_ScreenDefault();
}

void TUiPart::MainForm_DoContextSensitiveHelp(int topic) {
  Request_Help_Popup(topic);
  if (!helpOnePick) return;
  // The one pick is made: the mode ends, and the popup just asked for stays.
  {
    const auto plain = Switch_For(core.set.look.useCustomHelpPopup, 0);
    StopContextHelp();
  }
  core.MainForm_UpdateMenuItems();
}

void TUiPart::Request_Help_Popup(int topic) {
  // Every topic asked for is traced, shown or not.
  Core_Trace(("MainForm_DoContextSensitiveHelp " + std::to_string(topic)).c_str());
  if (core.helpLinkState == 0) Init_HtmlHelp();
  if (core.helpLinkState == 0) return;
  int width = 0, height = 0;
  Get_Help_Popup_Size(topic, &width, &height);
  if (width == 0 || height == 0) return;
  POINT p;
  GetCursorPos(&p);
  // The popup hangs centred below the pointer, clear of the screen's edges
  // and of a 32-pixel band at its bottom.
  int outerWidth = width + 36, outerHeight = height + 56;
  int left = p.x - outerWidth / 2, right = left + outerWidth;
  int top = p.y + 28, bottom = top + outerHeight;
  if (left < 0) left = 0, right = outerWidth;
  if (right >= core.screenWidth) right = core.screenWidth - 1, left = right - outerWidth;
  if (bottom >= core.screenHeight - 32) bottom = core.screenHeight - 33, top = bottom - outerHeight;
  htmlEventFlag = 0;
  if (ipcClientPtr) {
    IPC_Client_MakeCurrent();
    _TEventData& r = ipcClientPtr->outgoing;
    r.words[0] = 0, r.words[1] = 0, r.words[2] = 4, r.words[3] = topic, r.words[4] = 0;
    r.words[5] = left, r.words[6] = right, r.words[7] = top, r.words[8] = bottom, r.words[9] = 3;
    Send_Help_Request();
  }
  helpPopupRequested = 1;
}

namespace {
// The toolbar placement window's controls and their topics, tested in this
// order; a trailing range covers the numbered controls of that name.
struct PlaceTopic {
  const char* name;
  int first, last;  // numbered controls; -1: the name alone
  int topic;
};
constexpr PlaceTopic kPlaceTopics[] = {
    {"PlaceToolDock", -1, -1, 964},      {"ToolbarAutoPark", -1, -1, 1105}, {"PlaceUpperToolbar", -1, -1, 970},
    {"UseUpperToolbar", -1, -1, 1102},   {"UpperRow", 1, 5, 1103},           {"PlaceLowerToolbar", -1, -1, 971},
    {"LowerRow", 0, 5, 1104},            {"PlaceVerticalToolbar", -1, -1, 1175}, {"UseVerticalToolbar", -1, -1, 1172},
    {"VerticalColumn", 1, 3, 1173},      {"PopupRows", -1, -1, 1638},        {"PopupColumns", -1, -1, 1638},
    {"Gap", 0, 8, 1639},                 {"SwitchLayout", 0, 4, 1637},       {"LayoutName", -1, -1, 1640}};

int PlacementTopic(TForm* window, HWND target) {
  for (const PlaceTopic& t : kPlaceTopics) {
    for (int n = t.first; n <= t.last; ++n) {
      std::string name = t.name;
      if (t.first >= 0) name += std::to_string(n);
      TComponent* c = window->FindComponent(name.c_str());
      if (c && HWND(c) == target) return t.topic;
      if (t.first < 0) break;
    }
  }
  return -1;
}
}  // namespace

void TUiPart::Process_ContextSensitiveHelp_Message(MSG& message, bool& handled) {
  if (handled) return;
  UINT m = message.message;
  bool press = m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
  if (press && helpPopupRequested && core.set.look.useCustomHelpPopup) Close_HtmlHelp_Popup();
  if (!core.helpMode || m < WM_MOUSEFIRST || m > WM_MOUSEHWHEEL) return;
  int answer = -1;
  if (MainForm && MainForm->Does_OglPanel_Exist() && m == WM_LBUTTONDOWN &&
      message.hwnd == MainForm->Get_OglPanel_Handle()) {
    MainForm_DoContextSensitiveHelp(kTopicView3d);
    answer = kTopicView3d;
  } else if (ButtonPlaceOrigDlg && ButtonPlaceOrigDlg->Visible()) {
    int topic = PlacementTopic(ButtonPlaceOrigDlg, message.hwnd);
    if (topic >= 0) {
      // The control must not keep the focus: it goes to a status panel.
      if (TWinControl* park = MainForm ? MainForm->Get_MsgXR() : nullptr) park->SetFocus();
      if (m == WM_LBUTTONUP) ButtonPlaceOrigDlg->DoContextSensitiveHelp(topic);
      handled = true;
      answer = topic;
    }
  }
  // Every open dialog is asked, in the wrapper table's order; the last
  // answer decides.
  auto ask = [&](auto* dlg) {
    if (dlg) answer = dlg->ContextSensitiveHelp(int(m), message.hwnd);
  };
  auto askTree = [&] {
    if (core.currentModel && core.currentModel->layerTreeDlg)
      answer = core.Dialogs().LayerTreeDlg_ContextSensitiveHelp(int(m), message.hwnd);
  };
#define VEXA_ASK_HELP(Name) ask(Name##Dlg);
#define VEXA_ASK_HELP_SHOWN(Name) \
  if (Name##Dlg && Name##Dlg->GetVisible()) ask(Name##Dlg);
#define VEXA_ASK_HELP_TREE(Name) \
  ask(Name##Dlg);                \
  askTree();
#define VEXA_ASK(Name, Help) VEXA_ASK_##Help(Name)
  VEXA_HELP_DIALOGS(VEXA_ASK)
#undef VEXA_ASK
#undef VEXA_ASK_HELP_TREE
#undef VEXA_ASK_HELP_SHOWN
#undef VEXA_ASK_HELP
  if (answer >= 0) handled = true;
}
