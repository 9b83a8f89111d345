#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/mystring.h"
#include "support/fake_ui.h"
#include "support/help_link_objects.h"
#include "ui/helplink/ipc_link.h"
#include "ui/ui_part.h"

extern TIPC_Client* ipcClientPtr;
extern int htmlEventFlag;

namespace fs = std::filesystem;

namespace {
// The core beside a help file and program in a folder of its own, with
// link objects of its own and short protocol waits.
struct HelpRequests : ::testing::Test {
  void SetUp() override {
    UseOwnHelpLink("req");
    ipcTiming = {1000, 20, 10};
    ipcAbortFlag = 0;
    htmlEventFlag = 0;
    dir = fs::temp_directory_path() / ("vexa_help_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    core = std::make_unique<TVexaBase>();
    my_strcpy(core->Ui().programFolder, sizeof core->Ui().programFolder, (dir.string() + "/").c_str());
    ClearQueue();
  }
  void TearDown() override {
    core->Ui().IPC_Client_Free();
    core->Close_vexabase();
    core.reset();
    vexa = nullptr;
    fs::remove_all(dir);
    RemoveHelpLinkObjects();
    ipcTiming = TIPC_Timing{};
    ClearQueue();
  }
  void Put(const char* name) { std::ofstream(dir / name) << "x"; }
  static void ClearQueue() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // Message 1026 as the main window hands it to the core.
  bool Deliver1026() {
    MSG m;
    if (!PeekMessageA(&m, nullptr, 1026, 1026, PM_REMOVE)) return false;
    core->Ui().IPC_Client_UpdateStatusBar(m);
    return true;
  }
  template <class F>
  static bool Soon(F f) {
    for (int i = 0; i < 400; ++i) {
      if (f()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  FakeUi ui;
  fs::path dir;
  std::unique_ptr<TVexaBase> core;
};

// A help program inside the test: it announces `flags` and records requests.
struct TestMonitor {
  explicit TestMonitor(TIPC_ClientFlags flags) : monitor(uint32_t(getpid()), "help") {
    monitor.OnConnect = [this, flags](TIPC_Thread*, bool on) {
      if (on) monitor.SignalClient(flags);
    };
    monitor.OnSignal = [this](TIPC_Thread*, const _TEventData& d) {
      std::lock_guard<std::mutex> g(m);
      got.push_back({d.words[9], d.words[2], d.words[3], d.words[0], d.words[1]});
    };
    monitor.Activate();
  }
  ~TestMonitor() { monitor.DeActivate(); }
  std::vector<std::vector<int>> Got() {
    std::lock_guard<std::mutex> g(m);
    return got;
  }
  TIPC_Monitor monitor;
  std::mutex m;
  std::vector<std::vector<int>> got;  // class, command, topic, x, y
};
}  // namespace

TEST_F(HelpRequests, MissingFilesAreReportedEachTime) {
  core->Ui().IPC_Client_Create();
  ASSERT_NE(ipcClientPtr, nullptr);
  core->Ui().MainForm_DoHelpContext(215);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Help File");
  EXPECT_EQ(ui.messages[0].style, 4);
  EXPECT_NE(ui.messages[0].text.find("The Vexamorph 3D Help file can NOT be found."), std::string::npos);
  EXPECT_TRUE(ui.started.empty());  // No: nothing happens
  EXPECT_EQ(htmlEventFlag, 0);
  ui.answers = {6};  // Yes opens the download page, without a shell
  core->Ui().MainForm_DoHelpContext(215);
  ASSERT_EQ(ui.started.size(), 1u);
  EXPECT_EQ(ui.started[0][0], "/usr/bin/xdg-open");
  EXPECT_EQ(ui.started[0][1].rfind("https://", 0), 0u);
  Put("vexa.chm");
  core->Ui().MainForm_DoHelpContext(215);
  EXPECT_EQ(ui.messages.back().title, "Vexa_Help.exe File");
  EXPECT_EQ(core->helpLinkState, 0);
}

TEST_F(HelpRequests, StartPendingRequestAndMessage1026) {
  Put("vexa.chm");
  Put("vexa_help");
  core->Ui().IPC_Client_Create();
  ASSERT_NE(ipcClientPtr, nullptr);
  EXPECT_TRUE(Deliver1026());  // the creation reports "not connected" once
  core->Ui().MainForm_DoHelpContext(215);
  ASSERT_EQ(ui.started.size(), 1u);
  EXPECT_EQ(ui.started[0][0], (dir / "vexa_help").string());  // beside us, no arguments
  EXPECT_EQ(ui.started[0].size(), 1u);
  EXPECT_EQ(core->helpLinkState, 1);
  EXPECT_EQ(htmlEventFlag, 1);
  core->Ui().MainForm_DoHelpContext(300);  // replaces the waiting one
  EXPECT_EQ(ui.started.size(), 1u);

  TestMonitor help(IpcFlag(3));
  ASSERT_TRUE(Soon([&] {
    return ipcClientPtr->State() == 2 && help.monitor.State() == 2 && (ipcClientPtr->accepted.load() & IpcFlag(3));
  }));
  ASSERT_TRUE(Soon([&] { return Deliver1026(); }));
  ASSERT_TRUE(Soon([&] { return !help.Got().empty(); }));
  EXPECT_EQ(help.Got(), (std::vector<std::vector<int>>{{3, 3, 300, 0, 0}}));
  EXPECT_EQ(htmlEventFlag, 0);

  // Connected and accepted: requests go at once. Mouse records need flag 1.
  core->Ui().MainForm_DoHelpContext(400);
  ASSERT_TRUE(Soon([&] { return help.Got().size() == 2; }));
  core->Ui().IPC_Client_FormMouseMove(0, 10, 20);
  EXPECT_EQ(help.Got()[1][2], 400);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(help.Got().size(), 2u);
  core->Ui().IPC_Client_FormResize();
  ASSERT_TRUE(Soon([&] { return help.Got().size() == 3; }));
  EXPECT_EQ(help.Got()[2][1], 0);  // resize command, class 3
}

TEST_F(HelpRequests, MouseRecordsNeedFlagOneAndPendingClose) {
  Put("vexa.chm");
  Put("vexa_help");
  core->Ui().IPC_Client_Create();
  core->Ui().Close_HtmlHelp_Popup();  // not connected: waits
  EXPECT_EQ(htmlEventFlag, 1);
  EXPECT_TRUE(ui.started.empty());  // closing never starts the program
  TestMonitor help(IpcFlag(1) | IpcFlag(3));
  ASSERT_TRUE(Soon([&] {
    return ipcClientPtr->State() == 2 && help.monitor.State() == 2 && (ipcClientPtr->accepted.load() & IpcFlag(1));
  }));
  ASSERT_TRUE(Soon([&] { return Deliver1026(); }));
  ASSERT_TRUE(Soon([&] { return help.Got().size() == 1; }));
  EXPECT_EQ(help.Got()[0][1], 5);
  // One message at a time on a channel: each waits until the last was read.
  core->Ui().IPC_Client_FormMouseMove(0, 5, 6);
  ASSERT_TRUE(Soon([&] { return help.Got().size() == 2; }));
  core->Ui().IPC_Client_FormMouseDown(0, 0, 7, 8);  // sent without flag 2
  ASSERT_TRUE(Soon([&] { return help.Got().size() == 3; }));
  EXPECT_EQ(help.Got()[1], (std::vector<int>{1, 0, 0, 5, 6}));
  EXPECT_EQ(help.Got()[2], (std::vector<int>{2, 0, 0, 7, 8}));
}

TEST_F(HelpRequests, AfterTheHelpProgramEndsTheNextRequestStartsItAgain) {
  Put("vexa.chm");
  Put("vexa_help");
  core->Ui().IPC_Client_Create();
  {
    TestMonitor help(IpcFlag(3));
    // Both ends settled, so the monitor's end is not taken for the client's answer.
    ASSERT_TRUE(Soon([&] {
      return ipcClientPtr->State() == 2 && help.monitor.State() == 2 && (ipcClientPtr->accepted.load() & IpcFlag(3));
    }));
    EXPECT_EQ(core->helpLinkState, 1);
    core->Ui().MainForm_DoHelpContext(215);
    EXPECT_TRUE(ui.started.empty());  // running: nothing started
  }
  ASSERT_TRUE(Soon([] { return ipcClientPtr->State() == 1; }));
  EXPECT_EQ(core->helpLinkState, 0);
  core->Ui().MainForm_DoHelpContext(215);
  EXPECT_EQ(ui.started.size(), 1u);
}

// A seventh copy is told there is no room and runs without help: its help
// requests start nothing and show nothing more.
TEST_F(HelpRequests, SeventhCopyRunsWithoutHelp) {
  Put("vexa.chm");
  Put("vexa_help");
  // Six other copies hold the link (a share keeps their entries).
  struct Others {
    std::vector<pid_t> pids;
    ~Others() {
      for (pid_t p : pids) kill(p, SIGKILL), waitpid(p, nullptr, 0);
    }
  } others;
  TIpcLinkUse share("VEXA_HELP_CLIENT_DIRECTORY", IpcLinkObjectNames());
  TIPC_ClientDirectory directory(kIpcMaxClients);
  for (int i = 0; i < kIpcMaxClients; ++i) {
    pid_t p = fork();
    if (p == 0) {
      pause();
      _exit(0);
    }
    others.pids.push_back(p);
    directory.AddClient(uint32_t(p), "copy");
  }
  core->Ui().IPC_Client_Create();
  EXPECT_EQ(ipcClientPtr, nullptr);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Maximum of 6 clients allowed.");
  core->Ui().MainForm_DoHelpContext(215);
  EXPECT_TRUE(ui.started.empty());
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(directory.GetCount(), kIpcMaxClients);
}

// An opener that started and then failed (xdg-open ends with 3 where no
// browser is found) showed nothing at all: its status is waited for, within
// a bound, and a failure shows the address to open by hand. One that is
// still running after the wait is with its browser and counts as opened.
TEST(WebPageOpener, FailedOpenerShowsTheAddressAndTheWaitIsBounded) {
  FakeUi ui;
  const struct {
    int status;
    const char* said;
  } cases[] = {{3, "ended with status 3 (no browser was found)."}, {4, "ended with status 4"}, {0, nullptr},
               {-1, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    ui.messages.clear();
    ui.programStatus = c.status;
    EXPECT_EQ(Open_Web_Page("https://example.org/a"), c.said == nullptr);
    if (!c.said) {
      EXPECT_TRUE(ui.messages.empty());
      continue;
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(c.said), std::string::npos) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find("\nhttps://example.org/a"), std::string::npos) << ui.messages[0].text;
  }
  // The real wait: a program's status, and a program that outlives the bound.
  TVexaUi real;
  const char* const fails[] = {"/bin/sh", "-c", "exit 3", nullptr};
  ASSERT_TRUE(real.StartProgram(fails[0], fails));
  EXPECT_EQ(real.WaitProgram(5000), 3);
  const char* const stays[] = {"/bin/sleep", "2", nullptr};
  ASSERT_TRUE(real.StartProgram(stays[0], stays));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(real.WaitProgram(100), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(real.WaitProgram(100), -1);  // nothing started since
}
