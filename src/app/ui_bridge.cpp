#include "app/ui_bridge.h"

#include <cstdio>

#include "app/vexabase.h"

namespace {
TVexaUi g_headless;
TVexaUi* g_ui = &g_headless;
}  // namespace

TVexaUi* VexaUi() { return g_ui; }
void SetVexaUi(TVexaUi* ui) { g_ui = ui ? ui : &g_headless; }

// Without a window nothing can be answered: report and take the safe answer.
int TVexaUi::MessageBox(const char* text, const char* title, int style) {
  std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
  return (style & 4) ? 7 : 1;
}
bool TVexaUi::OpenFileBox(const char*, const char*, int*, std::string*) { return false; }
bool TVexaUi::SaveFileBox(const char*, const char*, int*, std::string*) { return false; }
int TVexaUi::MonitorCount() { return 1; }
bool TVexaUi::MonitorData(HWND, tag_MONITOR_DATA*) { return false; }
WMainAppDialog* TVexaUi::CreateMainForm() { return nullptr; }
WLayerTreeDialog* TVexaUi::CreateLayerTreeDialog() { return nullptr; }
void TVexaUi::StatusText(const char*) {}
void TVexaUi::Event(const char*) {}
void TVexaUi::Trace(const char*) {}
