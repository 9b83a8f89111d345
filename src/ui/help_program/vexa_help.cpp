// vexa_help: the help program. It runs the monitor end of the help link,
// tells the connected program that it takes help requests, and shows each
// requested topic (its number and the commands or controls that carry it,
// from the topic table "vexa.chm" beside it) in its window or in a
// borderless popup at the rectangle the program asks for; topic 0 is the
// contents, every topic of the table. There are no help texts. With
// VEXA_HELP_TRACE naming a file, every request is written there.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "platform/rtl/process.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/forms.h"
#include "ui/helplink/ipc_link.h"

namespace {
constexpr UINT kConnected = WM_USER + 10;
constexpr UINT kRequest = WM_USER + 11;
const char kNoText[] = "No help text is available for this topic.";

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// Topic number -> the commands and controls that carry it.
std::map<int, std::string> ReadTopics(const std::string& path) {
  std::map<int, std::string> topics;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    int topic = std::atoi(line.substr(0, tab).c_str());
    std::string& names = topics[topic];
    if (!names.empty()) names += ", ";
    names += line.substr(tab + 1);
  }
  return topics;
}

class HelpProgram {
public:
  HelpProgram() : monitor_(uint32_t(getpid()), "Vexamorph 3D Help") {
    topics_ = ReadTopics(ProgramFolder() + "vexa.chm");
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
    int code = Application->Run();
    popup_.Hide();
    monitor_.DeActivate();
    return code;
  }

private:
  void BuildWindow() {
    window_.SetCaption("Vexamorph 3D Help");
    window_.SetBounds(80, 80, 480, 420);
    BuildControls(&window_, {
                                {ckLabel, "TopicLabel", "", "", "", 16, 16, 440, 20},
                                {ckLabel, "NamesLabel", "", "", "", 16, 44, 440, 60},
                                {ckLabel, "TextLabel", kNoText, "", "", 16, 120, 440, 20},
                                {ckListBox, "ContentsList", "", "", "", 16, 44, 448, 360},
                            });
    window_.Find<TLabel>("NamesLabel")->SetWordWrap(true);
    TListBox* list = window_.Find<TListBox>("ContentsList");
    for (const auto& [topic, names] : topics_) list->Items()->Add((std::to_string(topic) + "  " + names).c_str());
    list->Hide();
    // Picking a line of the contents shows that topic.
    list->OnClick = [this, list](TObject*) {
      const int i = list->ItemIndex();
      if (i < 0 || i >= int(topics_.size())) return;
      auto it = topics_.begin();
      std::advance(it, i);
      ShowTopic(it->first);
    };
    window_.OnClose = [](TObject*, TCloseAction&) { Application->Terminate(0); };
  }

  void BuildPopup() {
    popup_.SetBorderStyle(bsNone);
    popup_.SetFormStyle(fsStayOnTop);
    popup_.SetColor(clWindow);
    BuildControls(&popup_, {
                               {ckLabel, "TopicLabel", "", "", "", 18, 14, 300, 20},
                               {ckLabel, "NamesLabel", "", "", "", 18, 38, 300, 40},
                               {ckLabel, "TextLabel", kNoText, "", "", 18, 80, 300, 20},
                           });
    popup_.Find<TLabel>("NamesLabel")->SetWordWrap(true);
    popup_.OnClick = [this](TObject*) { ClosePopup(); };
  }

  void Fill(TForm& f, int topic) {
    auto it = topics_.find(topic);
    f.Find<TLabel>("TopicLabel")->SetCaption(("Topic " + std::to_string(topic)).c_str());
    f.Find<TLabel>("NamesLabel")->SetCaption(it == topics_.end() ? "" : it->second.c_str());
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
    Trace("topic " + std::to_string(topic));
    Fill(window_, topic);
    window_.Find<TListBox>("ContentsList")->Hide();
    window_.Find<TLabel>("NamesLabel")->Show();
    window_.Find<TLabel>("TextLabel")->Show();
    window_.Show();
  }

  void ShowContents() {
    Trace("contents " + std::to_string(topics_.size()));
    window_.Find<TLabel>("TopicLabel")->SetCaption("Contents");
    window_.Find<TLabel>("NamesLabel")->Hide();
    window_.Find<TLabel>("TextLabel")->Hide();
    window_.Find<TListBox>("ContentsList")->Show();
    window_.Show();
  }

  void ShowPopup(int topic, int left, int right, int top, int bottom) {
    std::ostringstream s;
    s << "popup " << topic << " " << left << " " << right << " " << top << " " << bottom;
    Trace(s.str());
    Fill(popup_, topic);
    // A rectangle wider or taller than the screen keeps its edges as asked.
    popup_.SetBounds(left, top, std::max(1, right - left), std::max(1, bottom - top));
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
  std::map<int, std::string> topics_;
  std::ofstream trace_;
  std::mutex lock_;
  std::deque<_TEventData> requests_;
};

void ShowLinkError(const char* text) { Dialogs().MessageBox(text, "Vexamorph 3D Help", 0); }
}  // namespace

int main() {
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
