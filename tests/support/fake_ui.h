// Headless fakes of the window side for tests: a scripted message box, scripted
// file boxes, recording dialog forms (one per wrapper, generated from the
// wrapper table), a recording main form, injectable monitors, and the record
// of every event and construction step. The definitions are in fake_ui.cpp,
// built once for every suite.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "model/records.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/forms.h"
#include "ui/main_form.h"
#include "ui/ogl_panel.h"
#include "ui/wrappers.h"

class FakeUi;

// What a recording form keeps; tests read it through FakeUi::forms.
struct FakeForm {
  FakeUi* ui = nullptr;
  std::string name;
  int arg = 0;
  bool visible = false;
  TWinControl* parent = nullptr;
  int left = -1, top = -1, width = 0, height = 0, fonts = 0, leaves = 0, lastSecond = 0;
  int rememberedHeight = 0, rememberedWidth = 0;
  void* lastPointer = nullptr;
  // Every form operation called: its name and its first integer argument.
  std::vector<std::pair<std::string, int>> calls;
  // What an operation answers (by name); otherwise its neutral value.
  std::map<std::string, int> answers;
  // The published controls the wrappers reach, made on first use in a
  // headless form of their own.
  TComponent* Control(const char* name);
  TForm host{nullptr};
  virtual ~FakeForm() = default;
  int Answer(const char* op, int neutral) const {
    auto it = answers.find(op);
    return it == answers.end() ? neutral : it->second;
  }
  template <class... A>
  void Note(const char* op, A... a) {
    int first = 0, count = 0;
    auto take = [&](auto v) {
      using T = decltype(v);
      if constexpr (std::is_pointer_v<T>) {
        lastPointer = const_cast<void*>(static_cast<const void*>(v));
      } else if constexpr (std::is_arithmetic_v<T>) {
        if (count == 0) first = int(v);
        if (count == 1) lastSecond = int(v);
        ++count;
      }
    };
    (take(a), ...);
    (void)take;  // operations without arguments
    calls.push_back({op, first});
    std::string o = op;
    if (o == "AssignFont") ++fonts;
    if (o == "DoLeaveForm" || o == "PageClose" || o == "Do_Exit") ++leaves;
    if (o == "SetRememberedHeight") rememberedHeight = first;
    if (o == "SetRememberedWidth") rememberedWidth = first;
  }
};

// Records one call: Recorder{form, "Name"}(arguments...).
struct Recorder {
  FakeForm* form;
  const char* op;
  template <class... A>
  void operator()(A... a) const {
    form->Note(op, a...);
  }
};

// An operation's answer: the scripted one for integer results, else neutral.
template <class R, class... N>
R FakeResult(const FakeForm* f, const char* op, N... neutral) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, int>) {
    return f->Answer(op, neutral...);
  } else {
    return R(neutral...);
  }
}

struct FakeMessage {
  std::string text, title;
  int style;
};

// The form library's part of every fake form.
template <class I>
struct FakeFormOf : I, FakeForm {
  FakeFormOf(FakeUi* u, std::string n, int a);
  ~FakeFormOf() override;
  int ShowModal() override;
  void Show() override {
    visible = true;
    calls.push_back({"Show", 0});
  }
  void Hide() override {
    visible = false;
    calls.push_back({"Hide", 0});
  }
  int GetVisible() override { return visible ? 1 : 0; }
  TWinControl* Get_Parent() override { return parent; }
  void Set_Parent(TWinControl* p) override { parent = p; }
  void Set_Position(int l, int t) override { left = l, top = t; }
  TWinControl* Get_Handle() override { return &host; }
  int GetLeft() override { return left; }
  int GetTop() override { return top; }
  int GetWidth() override { return width; }
  int GetHeight() override { return height; }
  void SetLeft(int v) override { left = v; }
  void SetTop(int v) override { top = v; }
  void SetWidth(int v) override { width = v; }
  void SetHeight(int v) override { height = v; }
  void Update() override { calls.push_back({"Update", 0}); }
  TComponent* FindControl(const char* n) override { return Control(n); }
  int ControlOp(const char* n, TControlOp op, int value, const char* text, int neutral) override {
    return Run_Control_Op(Control(n), op, value, text, neutral);
  }
  FakeMessage box{"", "", 0};  // the message box's text, title and style
};

#define FAKE_OP_LIB(ret, name, params, args, ...)
#define FAKE_OP_MODAL(ret, name, params, args, ...)
#define FAKE_OP_CTRL(ret, name, params, args, ...)
#define FAKE_OP_FORM(ret, name, params, args, ...)                   \
  ret name params override {                                       \
    Recorder{this, #name} args;                                    \
    return FakeResult<ret>(this, #name __VA_OPT__(, __VA_ARGS__)); \
  }
#define FAKE_OP(kind, ret, name, params, args, ...) FAKE_OP_##kind(ret, name, params, args, __VA_ARGS__)

#define FAKE_DECLARE_FORM(Name, Arg)                                            \
  struct Fake##Name##Form : FakeFormOf<I##Name##Dialog> {                       \
    using FakeFormOf::FakeFormOf;                                               \
    VEXA_OPS_##Name(FAKE_OP)                                                    \
  };
VEXA_WRAPPERS(FAKE_DECLARE_FORM)
FAKE_DECLARE_FORM(LayerTree, NONE)
#undef FAKE_DECLARE_FORM

// The main form: a headless form with the controls the core reaches, and
// every form operation recorded as an event "MainForm_<name>".
struct FakeAppForm : IVexaAppForm {
  explicit FakeAppForm(FakeUi* u);
  TForm* Form() override { return &form; }
  TImage* SoftImage() override { return softImage; }
  TStatusBar* StatusBar1() override { return statusBar; }
  TScrollBar* DemHScroll() override { return hScroll; }
  TScrollBar* DemVScroll() override { return vScroll; }
  TSpeedButton* ContextHelp1() override { return contextHelp; }
  TEdit* CameraDistance() override { return distance; }
  TEdit* CameraFieldOfView() override { return fieldOfView; }
  TWinControl* MsgXR() override { return msgXR; }
  TMyOglPanel* OglPanel() override { return oglPanel; }
#define FAKE_APP_OP(name) \
  void name() override { ui_events().push_back("MainForm_" #name); }
  FAKE_APP_OP(FormResize)
  FAKE_APP_OP(AssignFont)
  FAKE_APP_OP(SetButtonLook)
  FAKE_APP_OP(SetButtonEnabledVisibleState)
  FAKE_APP_OP(SetMenuEnabledVisibleState)
  FAKE_APP_OP(UpdateMenuItems)
  FAKE_APP_OP(SetImportMenuLabels)
  FAKE_APP_OP(Display_ShiftCtrl)
  FAKE_APP_OP(Update_RotationMessages)
  FAKE_APP_OP(ShowSeqFileName)
  FAKE_APP_OP(Show_demScrollbars)
  FAKE_APP_OP(Hide_demScrollbars)
  FAKE_APP_OP(Create_OglPanel)
  FAKE_APP_OP(Free_OglPanel)
#undef FAKE_APP_OP
  void AvButtonEnabled(int) override;
  void DocumentButtonsEnabled(int) override;
  void Set_demHScroll_Position(int) override;
  void Set_demVScroll_Position(int) override;
  std::vector<std::string>& ui_events();

  FakeUi* ui;
  TForm form{nullptr};
  TImage* softImage;
  TStatusBar* statusBar;
  TScrollBar *hScroll, *vScroll;
  TSpeedButton* contextHelp;
  TEdit *distance, *fieldOfView;
  TPanel* msgXR;
  TMyOglPanel* oglPanel = nullptr;
};

class FakeUi : public TVexaUi {
public:
  FakeUi() : appForm(this) {
    SetVexaUi(this);
    VexaAppForm = &appForm;
  }
  ~FakeUi() override {
    SetVexaUi(nullptr);
    if (VexaAppForm == &appForm) VexaAppForm = nullptr;
  }

  // Answers given in order; when empty, 1 (or 7 for Yes/No boxes).
  std::deque<int> answers;
  std::vector<FakeMessage> messages;
  std::deque<std::string> openAnswers, saveAnswers;  // empty string: cancel
  std::deque<int> saveFilters;  // the filter (1-based) picked in each save box; 0 keeps it
  std::vector<std::string> saveProposals;  // the path each save box opened with
  int monitors = 1;
  tag_MONITOR_DATA monitor{0, 1280, 0, 1024, 1024, 1280, 1};
  bool monitorReadable = true;
  // False: the window side makes no forms (every wrapper runs without one).
  bool makeWrappers = true;
  std::vector<std::string> events, trace, status;
  // Runs at each status text once it is recorded: a test fails a step there.
  std::function<void(const std::string&)> duringStatus;

  // Forms: the modal answer per global name (default Cancel), names whose
  // form cannot be made, and what happens while a modal form is up.
  std::map<std::string, int> modalResults;
  std::set<std::string> failForms;
  // Globals whose registered window form is made instead of a recording one.
  std::set<std::string> realForms;
  std::function<void(const std::string&)> duringModal;
  std::map<std::string, FakeForm*> forms;  // alive, by global name (the last made)
  std::vector<std::string> shownModal;
  int formsAlive = 0;
  // Message box: ticks of "Do NOT display this message again", and what
  // runs while a box is up (to open a nested one).
  std::deque<int> noDisplayTicks;
  std::function<void()> duringMessage;
  std::vector<std::vector<std::string>> started;  // argument vectors of started programs
  bool startFails = false;                          // programs are recorded but not started
  int programStatus = -1;                           // what waiting for a started program gives
  std::vector<std::string> multiOpen;              // paths an open box returns at once
  std::vector<unsigned> openOptions;               // the option bits each open box was given
  FakeAppForm appForm;

  IVexaForm* CreateForm(const char* name, int arg) override;
  // The program's message box as the user answers it: reads the core's
  // message fields, records the box and gives the scripted answer.
  // `shown` is the text, title and style the box took when it was made.
  int RunMessageBox(int showCheckBox, const FakeMessage& shown) {
    if (duringMessage) {
      auto nested = duringMessage;
      duringMessage = nullptr;
      nested();
    }
    int answer = MessageBox(shown.text.c_str(), shown.title.c_str(), shown.style);
    if (showCheckBox && !noDisplayTicks.empty()) {
      vexa->msgNoDisplayAgain = noDisplayTicks.front();
      noDisplayTicks.pop_front();
    }
    return (answer == 1 || answer == 6) ? 1 : 2;
  }
  bool StartProgram(const char* path, const char* const* argv) override {
    std::vector<std::string> v{path};
    for (const char* const* a = argv + 1; *a; ++a) v.push_back(*a);
    started.push_back(v);
    return !startFails;
  }
  int WaitProgram(int) override { return programStatus; }
  bool OpenFileBoxMulti(const char* title, const char* filter, int* filterIndex, const char* folder,
                        std::vector<std::string>* paths, unsigned options) override {
    openOptions.push_back(options);
    if (!multiOpen.empty()) {
      *paths = multiOpen;
      return true;
    }
    return TVexaUi::OpenFileBoxMulti(title, filter, filterIndex, folder, paths, options);
  }
  int MessageBox(const char* text, const char* title, int style) override {
    messages.push_back({text ? text : "", title ? title : "", style});
    if (answers.empty()) return (style & 4) ? 7 : 1;
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  bool OpenFileBox(const char*, const char*, int*, std::string* path) override { return take(openAnswers, path); }
  bool SaveFileBox(const char*, const char*, int* filterIndex, std::string* path) override {
    if (path) saveProposals.push_back(*path);
    if (!saveFilters.empty()) {
      if (saveFilters.front() > 0 && filterIndex) *filterIndex = saveFilters.front();
      saveFilters.pop_front();
    }
    return take(saveAnswers, path);
  }
  int MonitorCount() override { return monitors; }
  bool MonitorData(HWND, tag_MONITOR_DATA* data) override {
    if (!monitorReadable) return false;
    *data = monitor;
    return true;
  }
  void StatusText(const char* text) override {
    status.push_back(text ? text : "");
    if (duringStatus) duringStatus(status.back());
  }
  void Trace(const char* step) override { trace.push_back(step); }

private:
  static bool take(std::deque<std::string>& q, std::string* path) {
    if (q.empty()) return false;
    std::string s = q.front();
    q.pop_front();
    if (s.empty()) return false;
    if (path) *path = s;
    return true;
  }
};

// Deletes every dialog a test left open (modal dialogs are not closed by the
// core's shutdown).
void FreeDialogGlobals();
