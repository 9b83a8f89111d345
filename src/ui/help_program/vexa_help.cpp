// vexa_help: the help program. It runs the monitor end of the help link,
// tells the connected program that it takes help requests, and shows each
// requested topic's text from the topic file "vexa.chm" beside it, in its
// window or in a borderless popup at the rectangle the program asks for;
// topic 0 is the contents. It ends when the last program that uses it has
// ended (or, started by hand, when none came within a while), and the last
// end of the link to leave removes the link's objects. With VEXA_HELP_TRACE
// naming a file, every request is written there.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "mainwindow/about_form.h"
#include "platform/rtl/process.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/screen.h"
#include "ui/help_topics.h"
#include "ui/helplink/ipc_link.h"

namespace {
constexpr UINT kConnected = WM_USER + 10;
constexpr UINT kRequest = WM_USER + 11;
const char kNoText[] = "No help text is available for this topic.";
const char kTitle[] = "Vexamorph 3D Help";
// Clients are looked for once a second; one started by hand waits this
// many looks for its first.
constexpr int kLonelyLooks = 30;

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

class HelpProgram {
public:
  HelpProgram() : monitor_(uint32_t(getpid()), kTitle) {
    topics_.Read(ProgramFolder() + "vexa.chm");
    if (const char* t = std::getenv("VEXA_HELP_TRACE")) trace_.open(t, std::ios::app);
    BuildWindow();
    BuildPopup();
    monitor_.OnConnect = [this](TIPC_Thread*, bool on) {
      // Help requests and the resize record are welcome.
      if (on) monitor_.SignalClient(IpcFlag(3));
      TApplication::PostMessage(window_.Handle(), kConnected, on ? 1 : 0, monitor_.CurrentClient());
    };
    monitor_.OnSignal = [this](TIPC_Thread*, const _TEventData& d) {
      std::lock_guard<std::mutex> g(lock_);
      requests_.push_back(d);
      TApplication::PostMessage(window_.Handle(), kRequest, 0, 0);
    };
  }

  int Run() {
    monitor_.Activate();
    if (ipcAbortFlag.load() != 0) return 1;
    Application->OnMessage = [this](MSG& m, bool& handled) {
      if (m.message == kConnected) {
        hadClient_ = hadClient_ || m.wParam != 0;
        Trace(m.wParam ? "connected " + std::to_string(m.lParam) : std::string("disconnected"));
        handled = true;
      } else if (m.message == kRequest) {
        Drain();
        handled = true;
      }
    };
    TTimer stopCheck(nullptr);
    stopCheck.SetInterval(100);
    stopCheck.OnTimer = [](TObject*) {
      if (g_stop) Application->Terminate(0);
    };
    TTimer clientCheck(nullptr);
    clientCheck.SetInterval(1000);
    clientCheck.OnTimer = [this](TObject*) { LookForClients(); };
    int code = Application->Run();
    popup_.Hide();
    monitor_.DeActivate();
    return code;
  }

private:
  // Entries of programs that were killed are dropped; with no program left
  // that could ask for help, the help program has nothing to do.
  void LookForClients() {
    monitor_.Directory()->DropGone(100);
    if (monitor_.LiveClients() > 0) {
      hadClient_ = true;
      return;
    }
    if (hadClient_ || ++lonelyLooks_ >= kLonelyLooks) {
      Trace("no clients left");
      Application->Terminate(0);
    }
  }

  void BuildWindow() {
    window_.SetCaption(kTitle);
    window_.SetBounds(80, 80, 520, 460);
    BuildControls(&window_, {
                                {ckLabel, "TopicLabel", "", "", "", 16, 14, 400, 20},
                                {ckButton, "ContentsButton", "Contents", "", "", 424, 10, 80, 26},
                                {ckLabel, "TextLabel", "", "", "", 16, 48, 488, 390},
                                {ckListBox, "ContentsList", "", "", "", 16, 48, 488, 396},
                            });
    window_.Find<TLabel>("TopicLabel")->Font()->SetStyle(fsBold);
    TLabel* text = window_.Find<TLabel>("TextLabel");
    text->SetAutoSize(false);
    text->SetWordWrap(true);
    TListBox* list = window_.Find<TListBox>("ContentsList");
    for (const THelpTopic& e : topics_.Entries()) list->Items()->Add(e.title.c_str());
    // Picking a line of the contents shows that entry.
    list->OnClick = [this, list](TObject*) { ShowEntry(list->ItemIndex()); };
    window_.Find<TButton>("ContentsButton")->OnClick = [this](TObject*) { ShowContents(); };
    window_.OnClose = [](TObject*, TCloseAction&) { Application->Terminate(0); };
    window_.KeyPreview = true;
    window_.OnKeyDown = [](TObject*, WORD& key, TShiftState) {
      if (key == VK_ESCAPE) Application->Terminate(0);
    };
  }

  void BuildPopup() {
    popup_.SetBorderStyle(bsNone);
    popup_.SetFormStyle(fsStayOnTop);
    popup_.SetColor(clWindow);
    BuildControls(&popup_, {
                               {ckLabel, "TopicLabel", "", "", "", 18, 12, 300, 20},
                               {ckLabel, "TextLabel", "", "", "", 18, 36, 300, 40},
                           });
    popup_.Find<TLabel>("TopicLabel")->Font()->SetStyle(fsBold);
    TLabel* text = popup_.Find<TLabel>("TextLabel");
    text->SetAutoSize(false);
    text->SetWordWrap(true);
    popup_.OnClick = [this](TObject*) { ClosePopup(); };
  }

  void Drain() {
    std::deque<_TEventData> todo;
    {
      std::lock_guard<std::mutex> g(lock_);
      todo.swap(requests_);
    }
    for (const _TEventData& d : todo) {
      if (d.words[9] != 3) continue;  // mouse records are not asked for
      switch (d.words[2]) {
        case 3: ShowTopic(d.words[3]); break;
        case 4: ShowPopup(d.words[3], d.words[5], d.words[6], d.words[7], d.words[8]); break;
        case 5: ClosePopup(); break;
        default: break;
      }
    }
  }

  void ShowTopic(int topic) {
    if (topic == 0) {
      ShowContents();
      return;
    }
    const int i = topics_.IndexOf(topic);
    Trace("topic " + std::to_string(topic) + (i < 0 ? std::string(" none") : ": " + topics_.Entries()[size_t(i)].title));
    if (i < 0) {
      ShowPage(("Topic " + std::to_string(topic)).c_str(), kNoText);
      return;
    }
    ShowEntry(i);
  }

  void ShowEntry(int i) {
    if (i < 0 || i >= int(topics_.Entries().size())) return;
    const THelpTopic& e = topics_.Entries()[size_t(i)];
    ShowPage(e.title, THelpTopics::PageText(e));
  }

  void ShowPage(const std::string& title, const std::string& text) {
    window_.Find<TLabel>("TopicLabel")->SetCaption(title.c_str());
    window_.Find<TLabel>("TextLabel")->SetCaption(text.c_str());
    window_.Find<TListBox>("ContentsList")->Hide();
    window_.Find<TLabel>("TextLabel")->Show();
    window_.Find<TButton>("ContentsButton")->Show();
    window_.Show();
  }

  void ShowContents() {
    Trace("contents " + std::to_string(topics_.Entries().size()));
    window_.Find<TLabel>("TopicLabel")->SetCaption("Contents");
    window_.Find<TLabel>("TextLabel")->Hide();
    window_.Find<TButton>("ContentsButton")->Hide();
    window_.Find<TListBox>("ContentsList")->Show();
    window_.Show();
  }

  void ShowPopup(int topic, int left, int right, int top, int bottom) {
    std::ostringstream s;
    s << "popup " << topic << " " << left << " " << right << " " << top << " " << bottom;
    const THelpTopic* e = topics_.Find(topic);
    s << (e ? ": " + e->title : std::string(" none"));
    Trace(s.str());
    std::string text = topics_.PopupText(topic);
    popup_.Find<TLabel>("TopicLabel")->SetCaption(e ? e->title.c_str() : "");
    TLabel* label = popup_.Find<TLabel>("TextLabel");
    label->SetCaption(text.empty() ? kNoText : text.c_str());
    // The popup keeps the width asked for and grows downwards to hold its
    // text, staying on the screen.
    const int width = std::max(120, right - left);
    label->SetWidth(width - 36);
    const int lines = int(label->WrappedLines().size());
    const int lineHeight = std::max(14, -label->Font()->Height() + 4);
    label->SetHeight(lines * lineHeight + 4);
    int height = std::max(bottom - top, 36 + label->Height() + 14);
    if (Screen && top + height > Screen->Height()) top = std::max(0, Screen->Height() - height);
    popup_.SetBounds(left, top, width, height);
    popup_.Show();
  }

  void ClosePopup() {
    Trace("close");
    popup_.Hide();
  }

  void Trace(const std::string& line) {
    if (!trace_) return;
    trace_ << line << std::endl;
  }

  TIPC_Monitor monitor_;
  TForm window_{nullptr};
  TForm popup_{nullptr};
  THelpTopics topics_;
  std::ofstream trace_;
  std::mutex lock_;
  std::deque<_TEventData> requests_;
  bool hadClient_ = false;
  int lonelyLooks_ = 0;
};

void ShowLinkError(const char* text) { Dialogs().MessageBox(text, kTitle, MB_OK); }
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", kTitle, app_version_number);
    return 0;
  }
  InitProcessRuntime();
  if (!Application->OpenDisplay()) {
    std::fprintf(stderr, "vexa_help: no display can be opened\n");
    return 1;
  }
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  SetIpcErrorShower(ShowLinkError);
  HelpProgram help;
  return help.Run();
}
