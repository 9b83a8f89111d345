#include "app/ui_bridge.h"

#include <spawn.h>

#include <cstdio>

#include "app/vexabase.h"
#include "ui/forms/msgbox_dialog.h"

extern char** environ;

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
bool TVexaUi::SaveFileBoxHooked(const char* title, const char* filter, int* filterIndex, std::string* path,
                                TypeChangeHook, const char*) {
  return SaveFileBox(title, filter, filterIndex, path);
}
bool TVexaUi::OpenFileBoxMulti(const char* title, const char* filter, int* filterIndex, const char*,
                               std::vector<std::string>* paths) {
  std::string one;
  if (!OpenFileBox(title, filter, filterIndex, &one)) return false;
  if (paths) paths->push_back(one);
  return true;
}
int TVexaUi::MonitorCount() { return 1; }
bool TVexaUi::MonitorData(HWND, tag_MONITOR_DATA*) { return false; }
// Without a window only the message box has a form: one that writes to stderr.
IVexaForm* TVexaUi::CreateForm(const char* name, int) { return Make_Headless_MsgBox(name); }
bool TVexaUi::ColorDialog(int*, std::string*) { return false; }
bool TVexaUi::BrowseFolder(const char*, std::string*) { return false; }
void TVexaUi::StatusText(const char*) {}
void TVexaUi::Trace(const char*) {}

bool TVexaUi::StartProgram(const char* path, const char* const* argv) {
  pid_t pid = 0;
  return posix_spawn(&pid, path, nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0;
}
