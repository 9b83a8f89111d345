// Headless fakes of the window side for tests: a scripted message box, scripted
// file boxes, recording main-form and layer-tree wrappers, injectable
// monitors, and the record of every event and construction step.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/ui_bridge.h"
#include "model/records.h"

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
