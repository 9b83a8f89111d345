// The interface framework on a real display (the test command runs under
// Xvfb): the help program started by a help request, the message box, and the
// OpenGL host panel. Each test skips when no display can be opened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "model/mystring.h"
#include "platform/gl/gl_panel.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/message_text.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/view.h"
#include "support/fake_ui.h"
#include "support/help_link_objects.h"
#include "ui/form_registry.h"
#include "ui/helplink/ipc_link.h"
#include "ui/ogl_panel.h"
#include "ui/ui_part.h"

// The tests run against a real core, real forms and really started programs, with the fixture
// building the interface object first and the core second for each test. No application loop runs
// here, so waiting code pumps messages itself, through Within or a bounded loop of its own, and
// fails instead of hanging when nothing happens. The help test follows a second process by the
// trace file it writes, whose path reaches it through the environment.
extern TIPC_Client* ipcClientPtr;

namespace fs = std::filesystem;

namespace {
// Real forms of the framework, and programs really started.
struct DisplayUi : FakeUi {
  IVexaForm* CreateForm(const char* name, int arg) override { return MakeRegisteredForm(name, arg); }
  bool StartProgram(const char* path, const char* const* argv) override {
    // The fake's call comes first for what it records, which the help test reads from started; its
    // result is dropped, and the caller gets that of the real start.
    FakeUi::StartProgram(path, argv);
    return TVexaUi::StartProgram(path, argv);
  }
};

struct OnDisplay : ::testing::Test {
  void SetUp() override {
    if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened (DISPLAY unset or unreachable)";
    Application->ResetForTests();
    ui = std::make_unique<DisplayUi>();
    core = std::make_unique<TVexaBase>();
  }
  // Runs after a skipped SetUp too, when core and ui are still null, hence the check. The core is
  // closed and freed while ui still exists, the reverse of the order they were made in.
  void TearDown() override {
    if (core) {
      core->Close_vexabase();
      core.reset();
      vexa = nullptr;
    }
    ui.reset();
    Application->ResetForTests();
  }
  template <class F>
  static bool Within(double seconds, F f) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so it is tried at least once, and a change during
    // the last sleep still counts.
    while (!f()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  std::unique_ptr<DisplayUi> ui;
  std::unique_ptr<TVexaBase> core;
};

// A file that does not exist yet reads as an empty string, so a test can poll the trace before the
// help program has created it.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST_F(OnDisplay, HelpRequestStartsTheHelpProgramWhichShowsTopicAndPopup) {
  fs::path trace = fs::temp_directory_path() / ("vexa_help_trace_" + std::to_string(getpid()));
  fs::remove(trace);
  UseOwnHelpLink("disp");
  // Must be set before the help request below, because a started program gets a copy of the
  // environment as it is at that moment.
  setenv("VEXA_HELP_TRACE", trace.c_str(), 1);
  ipcAbortFlag = 0;
  my_strcpy(core->Ui().programFolder, sizeof core->Ui().programFolder, VEXA_BINARY_DIR "/");
  core->screenWidth = 1280, core->screenHeight = 1024;
  core->Ui().IPC_Client_Create();
  ASSERT_NE(ipcClientPtr, nullptr);
  core->Ui().MainForm_DoHelpContext(215);
  ASSERT_EQ(ui->started.size(), 1u) << "vexa_help not found beside the program";
  // Message 1026 arrives once the help program connected and announced flag 3;
  // it reaches the core through the message hook, as in the main window, since
  // the waits below run the message loop, which would otherwise drop it.
  Application->OnMessage = [&](MSG& m, bool& handled) {
    if (m.message != 1026) return;
    core->Ui().IPC_Client_UpdateStatusBar(m);
    handled = true;
  };
  EXPECT_TRUE(Within(60, [&] { return ReadAll(trace).find("topic 215") != std::string::npos; })) << ReadAll(trace);
  core->helpMode = 1;
  core->Ui().MainForm_DoContextSensitiveHelp(870);
  // The space after 870 keeps a longer number such as 8701 from matching.
  EXPECT_TRUE(Within(30, [&] { return ReadAll(trace).find("popup 870 ") != std::string::npos; })) << ReadAll(trace);
  core->Ui().Close_HtmlHelp_Popup();
  EXPECT_TRUE(Within(30, [&] { return ReadAll(trace).find("close") != std::string::npos; })) << ReadAll(trace);
  core->helpMode = 0;

  TIPC_ClientDirectory directory(kIpcMaxClients);
  // Read while the link is still up, since freeing the client lets the help program end and remove
  // the directory this comes from.
  pid_t help = pid_t(directory.GetMonitorID());
  core->Ui().IPC_Client_Free();
  // With its only client gone the help program ends by itself, and takes
  // the link's objects along.
  bool ended = false;
  // At most 500 waits of 10 ms, about 5 seconds. The help > 0 test matters because waitpid and
  // kill take zero and negative numbers as process groups or any child.
  for (int i = 0; i < 500 && help > 0 && !ended; ++i) {
    ended = waitpid(help, nullptr, WNOHANG) == help;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ended) << ReadAll(trace);
  if (!ended && help > 0) kill(help, SIGKILL), waitpid(help, nullptr, 0);
  EXPECT_FALSE(Is_Monitor_Running());
  // Opened without O_CREAT, so it succeeds only if the object still exists; a negative descriptor
  // proves it is gone.
  int directoryFd = shm_open(IpcSystemName("VEXA_HELP_CLIENT_DIRECTORY").c_str(), O_RDONLY, 0);
  EXPECT_LT(directoryFd, 0);
  if (directoryFd >= 0) close(directoryFd);
  fs::remove(trace);
  RemoveHelpLinkObjects();
  unsetenv("VEXA_HELP_TRACE");
}

TEST_F(OnDisplay, MessageBoxWrapsLongTextAndTakesAClick) {
  std::string text;
  // 30 sentences of 39 characters make 1170, far too much for the three lines exceeded below.
  for (int i = 0; i < 30; ++i) text += "The file could not be read completely. ";
  bool wrapped = false;
  // Set before the box is opened, since aka_MessageBox returns only once the box has been
  // answered.
  Application->SetModalScript("TMsgBoxDialog", [&](TForm& f) {
    auto* text = f.Find<TMessageText>("MsgText");
    wrapped = text->Fitted().lines > 3 && text->Width() <= 293 + 40;
    auto* yes = f.Find<TSpeedButton>("Yes");
    // The click goes through the display, so the window has to be up first; the wait ends after
    // 100 rounds in any case.
    for (int i = 0; i < 100 && !vclview::WindowShown(&f); ++i) Application->ProcessMessages();
    vclview::SendDisplayClick(yes);
    for (int i = 0; i < 500 && f.ModalResult() == mrNone; ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
  });
  EXPECT_EQ(core->aka_MessageBox(text.c_str(), "Read", 4), 6);
  EXPECT_TRUE(wrapped);
}

TEST_F(OnDisplay, OpenGLPanelPaintsThroughTheCoreAndKeepsItsContextWhenHidden) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 200, 160);
  auto* panel = new TMyOglPanel(core.get(), &form);
  panel->SetParent(&form);
  panel->SetBounds(10, 10, 120, 100);
  int downs = 0;
  panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  form.Show();
  panel->HandleNeeded();
  TGLPanel* gl = panel->GLPanel();
  ASSERT_NE(gl, nullptr);
  std::string error;
  if (!gl->Realize(&error)) GTEST_SKIP() << "no GL window: " << error;
  TGLContext* context = gl->Context();
  // Forgets earlier paints, so only scenes rendered from here on are counted.
  ui->trace.clear();
  // The click is sent again each round, so downs may pass 1. The result is ignored because the two
  // checks below show which half failed.
  Within(10, [&] {
    vclview::SendDisplayClick(panel);
    return downs > 0 && std::count(ui->trace.begin(), ui->trace.end(), "MainForm_OGL_RenderScene") > 0;
  });
  EXPECT_GT(downs, 0);
  EXPECT_GT(std::count(ui->trace.begin(), ui->trace.end(), "MainForm_OGL_RenderScene"), 0);
  panel->Hide();
  Application->ProcessMessages();
  panel->Show();
  Application->ProcessMessages();
  EXPECT_EQ(panel->GLPanel(), gl);
  EXPECT_EQ(gl->Context(), context);
  // A paint before the core is known draws nothing and does not fail.
  TMyOglPanel orphan(nullptr, nullptr);
  orphan.Paint();
}
