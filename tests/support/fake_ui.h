// Headless fakes of the window side for tests: a scripted message box, scripted
// file boxes, recording main-form and layer-tree wrappers, injectable
// monitors, and the record of every event and construction step.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "app/ui_bridge.h"
#include "model/records.h"

// A dialog or tool page as the window side would hold it.
struct FakeForm : TVexaForm {
  FakeForm(class FakeUi* u, std::string n);
  ~FakeForm() override;
  int ShowModal() override;
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
  void Set_Parent(HWND p) override { parent = p; }
  void Set_Position(int l, int t) override { left = l, top = t; }
  void AssignFont() override { ++fonts; }
  void DoLeaveForm(int) override { ++leaves; }
  void PageClose() override { ++leaves; }
  int Call(const char* op, int arg) override;
  int CallWith(const char* op, int a, int b, void* p) override {
    lastSecond = b;
    lastPointer = p;
    return Call(op, a);
  }
  class FakeUi* ui;
  std::string name;
  bool visible = false;
  HWND parent = nullptr;
  int left = -1, top = -1, fonts = 0, leaves = 0, lastSecond = 0;
  void* lastPointer = nullptr;
  std::vector<std::pair<std::string, int>> calls;
};

struct FakeMessage {
  std::string text, title;
  int style;
};

class FakeUi : public TVexaUi {
public:
  FakeUi() { SetVexaUi(this); }
  ~FakeUi() override { SetVexaUi(nullptr); }

  // Answers given in order; when empty, 1 (or 7 for Yes/No boxes).
  std::deque<int> answers;
  std::vector<FakeMessage> messages;
  std::deque<std::string> openAnswers, saveAnswers;  // empty string: cancel
  int monitors = 1;
  tag_MONITOR_DATA monitor{0, 1280, 0, 1024, 1024, 1280, 1};
  bool monitorReadable = true;
  bool makeWrappers = true;
  std::vector<std::string> events, trace, status;
  int wrappersAlive = 0;

  // Forms: the modal answer per global name (default Cancel), names whose
  // form cannot be made, and what happens while a modal form is up.
  std::map<std::string, int> modalResults;
  std::set<std::string> failForms;
  std::function<void(const std::string&)> duringModal;
  std::map<std::string, FakeForm*> forms;  // alive, by global name
  std::vector<std::string> shownModal;
  int formsAlive = 0;
  // Message dialog: ticks of "Do NOT display this message again", and what
  // runs while a box is up (to open a nested one).
  std::deque<int> noDisplayTicks;
  std::function<void()> duringMessage;
  std::vector<std::vector<std::string>> started;  // argument vectors of started programs
  std::vector<std::string> multiOpen;              // paths an open box returns at once

  TVexaForm* CreateForm(const char* name) override {
    if (failForms.count(name)) throw std::bad_alloc();
    if (!makeWrappers) return nullptr;
    return new FakeForm(this, name);
  }
  int MessageDialog(const char* text, const char* title, int style, bool showNoDisplayBox,
                    int* noDisplayAgain) override {
    if (duringMessage) {
      auto nested = duringMessage;
      duringMessage = nullptr;
      nested();
    }
    int answer = MessageBox(text, title, style);
    if (showNoDisplayBox && !noDisplayTicks.empty()) {
      *noDisplayAgain = noDisplayTicks.front();
      noDisplayTicks.pop_front();
    }
    return (answer == 1 || answer == 6) ? 1 : 0;
  }
  bool StartProgram(const char* path, const char* const* argv) override {
    std::vector<std::string> v{path};
    for (const char* const* a = argv + 1; *a; ++a) v.push_back(*a);
    started.push_back(v);
    return true;
  }
  bool OpenFileBoxMulti(const char* title, const char* filter, int* filterIndex, const char* folder,
                        std::vector<std::string>* paths) override {
    if (!multiOpen.empty()) {
      *paths = multiOpen;
      return true;
    }
    return TVexaUi::OpenFileBoxMulti(title, filter, filterIndex, folder, paths);
  }
  int MessageBox(const char* text, const char* title, int style) override {
    messages.push_back({text ? text : "", title ? title : "", style});
    if (answers.empty()) return (style & 4) ? 7 : 1;
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  bool OpenFileBox(const char*, const char*, int*, std::string* path) override { return take(openAnswers, path); }
  bool SaveFileBox(const char*, const char*, int*, std::string* path) override { return take(saveAnswers, path); }
  int MonitorCount() override { return monitors; }
  bool MonitorData(HWND, tag_MONITOR_DATA* data) override {
    if (!monitorReadable) return false;
    *data = monitor;
    return true;
  }
  WMainAppDialog* CreateMainForm() override { return makeWrappers ? new MainForm(this) : nullptr; }
  WLayerTreeDialog* CreateLayerTreeDialog() override { return makeWrappers ? new LayerTree(this) : nullptr; }
  void StatusText(const char* text) override { status.push_back(text ? text : ""); }
  void Event(const char* what) override { events.push_back(what); }
  void Trace(const char* step) override { trace.push_back(step); }

private:
  struct MainForm : WMainAppDialog {
    explicit MainForm(FakeUi* u) : ui(u) { ++ui->wrappersAlive; }
    ~MainForm() override { --ui->wrappersAlive; }
    FakeUi* ui;
  };
  struct LayerTree : WLayerTreeDialog {
    explicit LayerTree(FakeUi* u) : ui(u) { ++ui->wrappersAlive; }
    ~LayerTree() override { --ui->wrappersAlive; }
    FakeUi* ui;
  };
  static bool take(std::deque<std::string>& q, std::string* path) {
    if (q.empty()) return false;
    std::string s = q.front();
    q.pop_front();
    if (s.empty()) return false;
    if (path) *path = s;
    return true;
  }
};

inline FakeForm::FakeForm(FakeUi* u, std::string n) : ui(u), name(std::move(n)) {
  ++ui->formsAlive;
  ui->forms[name] = this;
}
inline FakeForm::~FakeForm() {
  --ui->formsAlive;
  if (ui->forms[name] == this) ui->forms.erase(name);
}
inline int FakeForm::ShowModal() {
  ui->shownModal.push_back(name);
  if (ui->duringModal) ui->duringModal(name);
  auto it = ui->modalResults.find(name);
  return it == ui->modalResults.end() ? 2 : it->second;
}
inline int FakeForm::Call(const char* op, int arg) {
  calls.push_back({op, arg});
  return 0;
}
