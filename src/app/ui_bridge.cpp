#include "app/ui_bridge.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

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
                               std::vector<std::string>* paths, unsigned) {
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

namespace {
pid_t lastStarted = 0;
// Programs waited for that outlived the wait; reaped when they have ended.
std::vector<pid_t> stillRunning;

void Reap_Ended() {
  std::erase_if(stillRunning, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
}  // namespace

bool TVexaUi::StartProgram(const char* path, const char* const* argv) {
  Reap_Ended();
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, path, nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0;
  lastStarted = started ? pid : 0;
  return started;
}

int TVexaUi::WaitProgram(int waitMs) {
  const pid_t pid = lastStarted;
  lastStarted = 0;
  if (pid <= 0) return -1;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (ended < 0) return -1;
    if (Clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stillRunning.push_back(pid);
  return -1;
}
