// The program as a user's session ends it: SIGTERM reaches a running window
// program (a real process on this suite's display) and it is gone within a
// second, with a menu open too, where the menu's own loop used to keep it
// running until the menu closed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
#include "support/pictures.h"
#include "textures/texture_settings.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A settings file in `config`, so that the program starts as it does for a
// user who ran it before (a first start shows a notice box); `more` runs on
// the core before the save (it may write fixtures that need a core too).
void Write_Settings(const fs::path& config, const std::function<void(TVexaBase&)>& more = {}) {
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  {
    FakeUi ui;
    TVexaBase core;
    if (more) more(core);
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

// The window program started on this display with `args`.
pid_t Start_Program_With(const fs::path& config, const std::string& tag, const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("VEXA_HELP_LINK_TAG", tag.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(VEXA_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VEXA_PROGRAM, argv.data());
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

// SIGTERM while the program waits on a box, before its main window too, or
// works without returning to its loop: each moment ends it within a second.
// The preferences box used to wait in its loop for ever (the signal was
// only answered once the main window's poll existed), and the weld of a
// traced picture and the texture list of a model naming thousands of
// missing pictures ran for seconds without a look at the request.
TEST_F(ProgramClose, SigtermEndsWithinASecondInEveryState) {
  const fs::path work = Make_Scratch_Dir("program_close_states");
  // A one-pixel checkerboard to trace, and a model of 20,000 layers each
  // naming its own picture that is not there.
  const std::string checker = (work / "checker.png").string(), pictures = (work / "pictures.obj").string();
  {
    std::string obj = "mtllib pictures.mtl\n", mtl;
    for (int i = 0; i < 20000; ++i) {
      const std::string n = std::to_string(i), v = std::to_string(3 * i + 1);
      mtl += "newmtl m" + n + "\nKd 1 1 1\nmap_Kd pic_" + n + ".png\n";
      obj += "v " + n + " 0 0\nv " + n + " 1 0\nv " + n + ".5 0 1\nusemtl m" + n + "\nf " + v + " " +
             std::to_string(3 * i + 2) + " " + std::to_string(3 * i + 3) + "\n";
    }
    ASSERT_TRUE(Write_File(work / "pictures.obj", obj) && Write_File(work / "pictures.mtl", mtl));
  }
  const std::string main = std::string(app_name) + " - " + app_version;
  struct Row {
    const char* moment;
    enum { kSettings, kCutSettings, kNoSettings } settings;
    std::vector<std::string> args;
    const char* box;     // the window waited for before the signal, "" the main one
    bool answer;         // Return answers the box first (the trace's options)
    int seconds;         // then the program works this long
    std::string doneTitle;  // the main window's title once the work is done
  } rows[] = {
      {"the start-up preferences box", Row::kCutSettings, {}, "Read Vexamorph 3D Preferences File", false, 0, ""},
      {"the first-start help box", Row::kNoSettings, {}, "Help Manual", false, 0, ""},
      {"a modal box", Row::kSettings, {(work / "missing.obj").string()}, "Read File", false, 0, ""},
      {"a trace at 1 s", Row::kSettings, {checker}, "Convert Bitmap To 3D", true, 1, main + " - [ checker.png ]"},
      {"a trace at 3 s", Row::kSettings, {checker}, "Convert Bitmap To 3D", true, 3, main + " - [ checker.png ]"},
      {"a trace at 5 s", Row::kSettings, {checker}, "Convert Bitmap To 3D", true, 5, main + " - [ checker.png ]"},
      {"a read of 20,000 missing pictures", Row::kSettings, {pictures}, "", false, 0, main + " - [ pictures.obj ]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.moment);
    // A loaded machine can hold one end past the second; a moment that
    // misses it twice is a moment the program does not answer.
    long ms = -1;
    for (int attempt = 0; attempt < 2 && !(ms >= 0 && ms < 1000); ++attempt) {
      fs::remove_all(config);
      fs::create_directories(config);
      if (row.settings != Row::kNoSettings)
        Write_Settings(config, [&](TVexaBase& core) {
          core.set.tex.textureSearchMsg = 0;  // the read asks nothing about the pictures
          if (!fs::exists(checker)) {
            std::vector<unsigned char> rgb(1000 * 1000 * 3);
            for (int y = 0; y < 1000; ++y)
              for (int x = 0; x < 1000; ++x)
                if ((x + y) % 2) std::fill_n(rgb.begin() + 3 * (1000 * y + x), 3, 255);
            ASSERT_TRUE(Save_Rgb_Picture(rgb, 1000, 1000, checker));
          }
        });
      if (row.settings == Row::kCutSettings)
        for (const auto& e : fs::recursive_directory_iterator(config))
          if (e.is_regular_file()) fs::resize_file(e.path(), 20000);
      pid = Start_Program_With(config, "program_close_" + std::to_string(getpid()), row.args);
      ASSERT_TRUE(hand.Find_Window(row.box[0] ? row.box : main, 120, x, y, w, h)) << "no window " << row.box;
      if (row.answer) {
        hand.MoveTo(x + w / 2, y + h / 2);  // the box has the focus
        hand.Key("Return");
        hand.Sync();
      }
      // A box's loop is left to settle first: the signal then finds it waiting
      // for input with nothing else to wake it, where the start-up box stayed.
      if (row.doneTitle.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (!row.doneTitle.empty()) {
        std::this_thread::sleep_for(std::chrono::seconds(row.seconds) + std::chrono::milliseconds(300));
        int dx, dy, dw, dh;
        ASSERT_FALSE(hand.Find_Window(row.doneTitle, 0, dx, dy, dw, dh)) << "the work was done before the signal";
      }
      kill(pid, SIGTERM);
      ms = Ms_Until_Gone(pid, 10000);
      pid = -1;
    }
    EXPECT_GE(ms, 0) << "still running 10 s after SIGTERM";
    EXPECT_LT(ms, 1000);
  }
  fs::remove_all(work);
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
