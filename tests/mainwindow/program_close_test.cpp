// The program as a user's session ends it: SIGTERM reaches a running window
// program (a real process on this suite's display) and it is gone within a
// second, with a menu open too, where the menu's own loop used to keep it
// running until the menu closed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "mainwindow/about_form.h"
#include "platform/vcl/forms.h"
#include "platform/xtest/xtest_input.h"
#include "support/fake_ui.h"
#include "support/files.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A settings file in `config`, so that the program starts as it does for a
// user who ran it before (a first start shows a notice box).
void Write_Settings(const fs::path& config) {
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  {
    FakeUi ui;
    TVexaBase core;
    core.Prefs().Save_Prefs();
    core.Close_vexabase();
  }
  vexa = nullptr;
  unsetenv("XDG_CONFIG_HOME");
}

// The window program started on this display with its settings in `config`
// and help link objects of its own.
pid_t Start_Program(const fs::path& config, const std::string& tag) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("VEXA_HELP_LINK_TAG", tag.c_str(), 1);
    execl(VEXA_PROGRAM, VEXA_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Milliseconds until `pid` ends, at most `limitMs` (then it is killed and
// -1 is returned).
long Ms_Until_Gone(pid_t pid, long limitMs) {
  const auto start = Clock::now();
  for (;;) {
    if (waitpid(pid, nullptr, WNOHANG) == pid)
      return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    if (Clock::now() - start > std::chrono::milliseconds(limitMs)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class ProgramClose : public testing::Test {
 protected:
  void SetUp() override {
    if (!hand.Ready()) GTEST_SKIP() << "needs a display with the X test extension";
    config = Make_Scratch_Dir("program_close");
    Write_Settings(config);
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (!config.empty()) fs::remove_all(config);
  }
  // Starts the program and waits for its main window; false when it shows none.
  bool Start() {
    pid = Start_Program(config, "program_close_" + std::to_string(getpid()));
    const std::string title = std::string(app_name) + " - " + app_version;
    return hand.Find_Window(title, 120, x, y, w, h);
  }
  xtest::TInput hand;
  fs::path config;
  pid_t pid = -1;
  int x = 0, y = 0, w = 0, h = 0;
};

// A menu opened by a click on its title: the signal closes it and ends the
// program as it does with no menu open.
TEST_F(ProgramClose, SigtermWithAMenuOpenEndsWithinASecond) {
  ASSERT_TRUE(Start()) << "the main window did not show";
  // The window takes input once its start-up is done: the title is clicked
  // until its menu shows.
  const int before = hand.Popups_Shown();
  bool open = false;
  for (int i = 0; i < 60 && !open; ++i) {
    hand.MoveTo(x + 16, y + TForm::kMenuBarHeight / 2);
    hand.Press(xtest::kLeft);
    hand.Release(xtest::kLeft);
    for (int k = 0; k < 20 && !open; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      open = hand.Popups_Shown() > before;
    }
  }
  ASSERT_TRUE(open) << "no menu opened";
  kill(pid, SIGTERM);
  const long ms = Ms_Until_Gone(pid, 10000);
  pid = -1;
  EXPECT_GE(ms, 0) << "still running 10 s after SIGTERM with a menu open";
  EXPECT_LT(ms, 1000);
}

// With the help program connected, the close does not wait for its answer
// to the leave. A wait takes the answer's whole two seconds; a close without
// one ends well before, on a loaded machine too. A close without help is no
// measure: its time swings by more than the wait on a loaded machine.
TEST_F(ProgramClose, SigtermWithTheHelpProgramConnectedEndsWithoutWaitingForIt) {
  ASSERT_TRUE(Start()) << "the main window did not show";
  const std::string tag = "program_close_" + std::to_string(getpid());
  const fs::path trace = config / "help_trace.txt";
  const pid_t help = fork();
  if (help == 0) {
    setenv("VEXA_HELP_LINK_TAG", tag.c_str(), 1);
    setenv("VEXA_HELP_TRACE", trace.c_str(), 1);
    execl(VEXA_HELP_PROGRAM, VEXA_HELP_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  // The help program offers itself to the program as it starts.
  bool connected = false;
  for (int i = 0; i < 1200 && !connected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    connected = Read_File(trace).find("connected ") != std::string::npos;
  }
  kill(pid, SIGTERM);
  const long ms = Ms_Until_Gone(pid, 10000);
  pid = -1;
  // With no program left it ends by itself.
  const long helpMs = Ms_Until_Gone(help, 60000);
  ASSERT_TRUE(connected) << "the help program did not connect";
  EXPECT_GE(ms, 0) << "still running 10 s after SIGTERM";
  EXPECT_LT(ms, 2000) << "the close waited for the help program's answer";
  EXPECT_GE(helpMs, 0) << "the help program stayed after the program ended";
}

}  // namespace
