// The core's side of the help program: finding it, starting it, the one
// link client, help requests that wait for the connection, and the main
// window's input forwarded while the help program asks for it.
#include <unistd.h>

#include <cstring>
#include <string>

#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "model/mystring.h"
#include "platform/gl/display.h"
#include "platform/rtl/process.h"
#include "platform/vcl/forms.h"
#include "ui/helplink/ipc_link.h"
#include "app/dialog_globals.h"
#include "ui/main_form.h"
#include "ui/ui_part.h"

// The one link client of the process, and whether a help request waits in
// its outgoing record for the connection.
TIPC_Client* ipcClientPtr = nullptr;
int htmlEventFlag = 0;

namespace {
// The page that offers the help files for download.
constexpr const char* kHelpDownloadAddress = "https://vexamorph3d.example.org/help/";
constexpr UINT kLinkMessage = 1026;  // WM_USER + 2

// Programs and help files are taken from our own folder, found once.
void FillProgramFolder(char folder[260]) {
  if (!folder[0]) my_strcpy(folder, 260, ProgramFolder().c_str());
}

void ShowLinkError(const char* text) {
  if (vexa) VexaUi()->MessageBox(text, "", MB_OK);
}

// The mouse and resize records are fresh each time; their unused words are 0.
_TEventData FreshRecord() {
  _TEventData r;
  for (int32_t& w : r.words) w = 0;
  return r;
}

HWND MainWindow() {
  TForm* f = VexaAppForm ? VexaAppForm->Form() : nullptr;
  return f ? f->Handle() : nullptr;
}
}  // namespace

int TUiPart::Does_HtmlHelp_File_Exist() {
  FillProgramFolder(programFolder);
  htmlHelpPath[0] = 0;
  if (!my_strcpy(htmlHelpPath, sizeof htmlHelpPath, programFolder) ||
      !my_strcat(htmlHelpPath, sizeof htmlHelpPath, "vexa.chm"))
    return 0;
  return access(htmlHelpPath, F_OK) == 0 ? 1 : 0;
}

int TUiPart::Does_Vexa_Help_File_Exist() {
  FillProgramFolder(programFolder);
  vexaHelpPath[0] = 0;
  if (!my_strcpy(vexaHelpPath, sizeof vexaHelpPath, programFolder) ||
      !my_strcat(vexaHelpPath, sizeof vexaHelpPath, "vexa_help"))
    return 0;
  return access(vexaHelpPath, F_OK) == 0 ? 1 : 0;
}

bool Open_Web_Page(const char* address) {
  // The address goes to the opener as one argument; no shell sees it.
  static const char kOpener[] = "/usr/bin/xdg-open";
  // The opener ends at once when it finds no browser; one still running
  // after this long is with the browser it started.
  constexpr int kOpenerWaitMs = 2000;
  const char* argv[] = {kOpener, address, nullptr};
  std::string why;
  if (!VexaUi()->StartProgram(kOpener, argv)) {
    why = ", could not be started (it comes with the package xdg-utils).";
  } else {
    const int status = VexaUi()->WaitProgram(kOpenerWaitMs);
    if (status <= 0) return true;
    why = " ended with status " + std::to_string(status) +
          (status == 3 ? " (no browser was found)." : status == 4 ? " (the browser could not open it)." : ".");
  }
  const std::string text = std::string("The web page could not be opened: the program that opens web pages in the "
                                       "desktop's browser, ") +
                           kOpener + why + "\n\nOpen this address in your web browser:\n" + address;
  VexaUi()->MessageBox(text.c_str(), "Web Page", MB_OK);
  return false;
}

void TUiPart::Go_To_HtmlHelp_File_Download() { Open_Web_Page(kHelpDownloadAddress); }

void TUiPart::Init_HtmlHelp() {
  if (core.helpLinkState == 1) return;
  auto ask = [this](const char* title, std::initializer_list<const char*> parts) {
    core.msgText[0] = 0;
    for (const char* p : parts) my_strcat(core.msgText, sizeof core.msgText, p);
    my_strcpy(core.msgTitle, sizeof core.msgTitle, title);
    core.msgStyle = 4;
    core.msgNoDisplayAgain = 0;
    if (core.Do_MsgBoxDlg(0) == 1) Go_To_HtmlHelp_File_Download();
  };
  if (!Does_HtmlHelp_File_Exist()) {
    ask("Help File", {"The Vexamorph 3D Help file can NOT be found.",
                      "\n\nThe Help file must be in the same folder as the Vexamorph 3D executable (*.exe) file.",
                      "\n\nThe Help file can NOT be found if you are running Vexamorph 3D from inside a ZIP file or "
                      "the Help file is inside a ZIP file.",
                      "\n\nDo you want to download the Help file from the Vexamorph 3D web site?"});
    return;
  }
  if (!Does_Vexa_Help_File_Exist()) {
    ask("Vexa_Help.exe File",
        {"The Vexa_Help.exe file can NOT be found.",
         "\n\nThe Vexa_Help.exe file must be in the same folder as the Vexamorph 3D executable (*.exe) file.",
         "\n\nThe Vexa_Help.exe file can NOT be found if you are running Vexamorph 3D from inside a ZIP file or the "
         "Vexa_Help.exe file is inside a ZIP file.",
         "\n\nThe Vexa_Help.exe file is found inside the Vexamorph 3D Help file.",
         "\n\nDo you want to download the Vexamorph 3D Help file from the Vexamorph 3D web site?"});
    return;
  }
  if (!ipcClientPtr) return;
  if (Is_Monitor_Running()) {
    core.helpLinkState = 1;
    return;
  }
  const char* argv[] = {vexaHelpPath, nullptr};
  if (VexaUi()->StartProgram(vexaHelpPath, argv)) core.helpLinkState = 1;
}

void TUiPart::Uninit_HtmlHelp() {}

bool TUiPart::Is_HtmlHelp_Message_Waiting(MSG&, bool& handled) { return handled; }

void TUiPart::Send_Help_Request() {
  TIPC_Client* c = ipcClientPtr;
  if ((c->accepted.load() & IpcFlag(3)) && c->State() == 2)
    c->SignalMonitor(c->outgoing);
  else
    htmlEventFlag = 1;
}

void TUiPart::MainForm_DoHelpContext(int topic) {
  if (core.helpLinkState == 0) Init_HtmlHelp();
  if (core.helpLinkState == 0) return;
  htmlEventFlag = 0;
  if (!ipcClientPtr) return;
  IPC_Client_MakeCurrent();
  _TEventData& r = ipcClientPtr->outgoing;
  r.words[0] = 0, r.words[1] = 0, r.words[2] = 3, r.words[3] = topic, r.words[9] = 3;
  Send_Help_Request();
}

void TUiPart::Close_HtmlHelp_Popup() {
  htmlEventFlag = 0;
  if (!ipcClientPtr) return;
  IPC_Client_MakeCurrent();
  _TEventData& r = ipcClientPtr->outgoing;
  r.words[0] = 0, r.words[1] = 0, r.words[2] = 5, r.words[3] = -1, r.words[9] = 3;
  Send_Help_Request();
}

void TUiPart::IPC_Client_MakeCurrent() {
  if (ipcClientPtr && ipcClientPtr->State() != 2) ipcClientPtr->MakeCurrent();
}

void TUiPart::IPC_Client_Create() {
  // Runs without a display ("-noshow", "-tn") never show help.
  if (ipcClientPtr || IsHeadlessProcess()) return;
  SetIpcErrorShower(ShowLinkError);
  try {
    std::string name;
    if (TForm* f = VexaAppForm ? VexaAppForm->Form() : nullptr) name = f->Caption().c_str();
    ipcClientPtr = new TIPC_Client(uint32_t(getpid()), name);
    if (ipcAbortFlag.load() != 0) {
      IPC_Client_Free();
      return;
    }
    ipcClientPtr->OnConnect = [this](TIPC_Thread* s, bool on) { IPC_Client_OnConnect(s, on); };
    ipcClientPtr->OnSignal = [this](TIPC_Thread* s, const _TEventData& d) { IPC_Client_OnSignal(s, d); };
    ipcClientPtr->Activate();
    // A copy that finds no room in the directory runs without help.
    if (ipcClientPtr->State() == 0) {
      IPC_Client_Free();
      return;
    }
    if (ipcClientPtr->State() != 2) IPC_Client_OnConnect(nullptr, false);
  } catch (...) {
    IPC_Client_Free();
  }
}

void TUiPart::IPC_Client_Free() {
  if (!ipcClientPtr) return;
  ipcClientPtr->DeActivate();
  delete ipcClientPtr;
  ipcClientPtr = nullptr;
}

void TUiPart::IPC_Client_OnConnect(TIPC_Thread*, bool connected) {
  std::atomic_ref<int>(core.helpLinkState).store(connected ? 1 : 0);
  PostMessageA(MainWindow(), kLinkMessage, connected ? 1 : 0, 0);
}

void TUiPart::IPC_Client_OnSignal(TIPC_Thread*, const _TEventData& data) {
  if (!ipcClientPtr) return;
  TIPC_ClientFlags before = ipcClientPtr->accepted.exchange(data.flags);
  // The help program announces its flags only after the connection's
  // message 1026 was posted; a request that message found not yet accepted
  // would wait for the next request, so the announcement posts it again.
  if (!(before & IpcFlag(3)) && (data.flags & IpcFlag(3)))
    PostMessageA(MainWindow(), kLinkMessage, ipcClientPtr->State() == 2 ? 1 : 0, 0);
}

void TUiPart::IPC_Client_UpdateStatusBar(MSG&) {
  TIPC_Client* c = ipcClientPtr;
  if (!c || c->State() != 2 || std::atomic_ref<int>(core.helpLinkState).load() != 1 || htmlEventFlag != 1) return;
  int command = c->outgoing.words[2];
  if (command < 3 || command > 5) return;
  if (!(c->accepted.load() & IpcFlag(3))) return;
  c->SignalMonitor(c->outgoing);
  htmlEventFlag = 0;
}

void TUiPart::IPC_Client_FormMouseMove(int, int x, int y) {
  if (!ipcClientPtr || !(ipcClientPtr->accepted.load() & IpcFlag(1))) return;
  _TEventData r = FreshRecord();
  r.words[0] = x, r.words[1] = y, r.words[9] = 1;
  ipcClientPtr->SignalMonitor(r);
}

void TUiPart::IPC_Client_FormMouseDown(int, int, int x, int y) {
  if (!ipcClientPtr || !(ipcClientPtr->accepted.load() & IpcFlag(1))) return;
  _TEventData r = FreshRecord();
  r.words[0] = x, r.words[1] = y, r.words[9] = 2;
  ipcClientPtr->SignalMonitor(r);
}

void TUiPart::IPC_Client_FormResize() {
  if (!ipcClientPtr || !(ipcClientPtr->accepted.load() & IpcFlag(3))) return;
  _TEventData r = FreshRecord();
  r.words[0] = MainForm ? MainForm->GetWidth() : 0;
  r.words[1] = MainForm ? MainForm->GetHeight() : 0;
  r.words[2] = 0, r.words[9] = 3;
  ipcClientPtr->SignalMonitor(r);
}
