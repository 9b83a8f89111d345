#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/help_link_objects.h"
#include "ui/helplink/ipc_link.h"

namespace {
// Each test runs on link objects of its own, removed afterwards; the
// protocol's waits are shortened unless a test asks for the real ones.
struct HelpLink : ::testing::Test {
  void SetUp() override {
    static int run = 0;
    UseOwnHelpLink("t" + std::to_string(++run) + "x");
    ipcAbortFlag = 0;
    ipcTiming = {1000, 20, 10};
  }
  void TearDown() override {
    RemoveHelpLinkObjects();
    ipcTiming = TIPC_Timing{};
    ipcAbortFlag = 0;
  }
  // Polls until the condition holds or two seconds pass.
  template <class F>
  static bool Soon(F f) {
    for (int i = 0; i < 400; ++i) {
      if (f()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return f();
  }
};

// Records what a link end reports, from its own thread.
struct Log {
  std::mutex m;
  std::vector<std::string> lines;
  void Add(const std::string& s) {
    std::lock_guard<std::mutex> g(m);
    lines.push_back(s);
  }
  bool Has(const std::string& s) {
    std::lock_guard<std::mutex> g(m);
    return std::find(lines.begin(), lines.end(), s) != lines.end();
  }
};
}  // namespace

TEST_F(HelpLink, DirectoryTable) {
  TIPC_ClientDirectory d(kIpcMaxClients);
  EXPECT_EQ(d.GetCount(), 0);
  EXPECT_EQ(d.GetMonitorID(), 0u);
  EXPECT_EQ(d.Last(), 0u);
  EXPECT_EQ(d.IndexOf(42), -1);
  for (uint32_t id = 1; id <= 6; ++id) EXPECT_EQ(d.AddClient(id, "client " + std::to_string(id)), int(id - 1));
  EXPECT_EQ(d.AddClient(7, "seventh"), -1);
  EXPECT_EQ(ipcAbortFlag.load(), 1u);  // "Maximun of 6 clients allowed."
  EXPECT_EQ(d.GetCount(), 6);
  EXPECT_TRUE(d.RemoveClient(6));  // the last entry of a full directory
  EXPECT_EQ(d.GetCount(), 5);
  EXPECT_TRUE(d.RemoveClient(3));  // the middle: the others keep their order
  EXPECT_EQ(d.GetClientRec(2).clientId, 4u);
  EXPECT_EQ(d.GetClientName(5), "client 5");
  EXPECT_EQ(d.Last(), 5u);
  EXPECT_FALSE(d.RemoveClient(99));
  EXPECT_EQ(d.GetCount(), 4);
  // A duplicate is reported and appended; lookups find the first.
  EXPECT_EQ(d.AddClient(1, "again"), 4);
  EXPECT_EQ(ipcAbortFlag.load(), 2u);
  EXPECT_EQ(d.IndexOf(1), 0);
  EXPECT_EQ(d.GetClientName(1), "client 1");
  // 59 characters fit with their terminator; longer names are cut there.
  TIPC_ClientDirectory e(kIpcMaxClients);
  e.RemoveClient(1), e.RemoveClient(1), e.RemoveClient(2), e.RemoveClient(4), e.RemoveClient(5);
  ASSERT_EQ(e.GetCount(), 0);
  e.AddClient(10, std::string(59, 'a'));
  e.AddClient(11, std::string(80, 'b'));
  EXPECT_EQ(e.GetClientName(10), std::string(59, 'a'));
  EXPECT_EQ(e.GetClientName(11), std::string(59, 'b'));
  EXPECT_EQ(e.GetClientRec(7).clientId, 0u);  // reported, nothing read
  EXPECT_EQ(IPC_EventName(0), "evMonitorAttach");
  EXPECT_EQ(IPC_EventName(10), "evClientExit");
  EXPECT_EQ(IPC_EventName(11), "");
}

TEST_F(HelpLink, ChannelsWaitForAndMissingBlocks) {
  TIPC_Event a(nullptr, "VEXA_HELP_CLIENT_EVENT", false), b(nullptr, "VEXA_HELP_CLIENT_EVENT", false);
  _TEventData d;
  for (int i = 0; i < 10; ++i) d.words[i] = i * 11;
  d.flags = IpcFlag(3);
  a.SignalData(evClientAttach, 77, d);
  EXPECT_EQ(b.GetData().words[9], 99);  // two views of one block
  EXPECT_EQ(b.GetData().flags, IpcFlag(3));
  // The wait eats the set even when the message is another client's.
  EXPECT_FALSE(b.WaitFor(100, 78, evClientAttach));
  EXPECT_FALSE(b.WaitFor(30, 77, evClientAttach));  // gone: a timeout
  a.SignalID(evClientAttach, 77);
  EXPECT_TRUE(b.WaitFor(100, 77, evClientAttach));
  // A set with nobody waiting stays for the next wait, once.
  a.Signal(evClientStop);
  EXPECT_TRUE(b.Wait(10));
  EXPECT_FALSE(b.Wait(10));

  // Another user's or an unreadable block leaves the channel without one.
  std::string name = IpcSystemName("VEXA_HELP_CONNECT_EVENT");
  int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  fchmod(fd, 0644);
  close(fd);
  TIPC_Event none(nullptr, "VEXA_HELP_CONNECT_EVENT", false);
  EXPECT_EQ(none.Block(), nullptr);
  EXPECT_EQ(none.GetKind(), evClientExit);
  EXPECT_EQ(none.GetID(), 0u);
  EXPECT_FALSE(none.WaitFor(10, 0, evClientExit));
  none.Signal(evClientStart);
  EXPECT_GE(ipcAbortFlag.load(), 1u);
}

TEST_F(HelpLink, MonitorAndClientsTalk) {
  Log clientLog, monitorLog;
  TIPC_Client first(101, "first");
  first.OnConnect = [&](TIPC_Thread*, bool on) { clientLog.Add(on ? "first on" : "first off"); };
  first.OnSignal = [&](TIPC_Thread*, const _TEventData& d) { first.accepted = d.flags; };
  first.Activate();
  EXPECT_EQ(first.State(), 1);
  EXPECT_EQ(first.ClientCount(), 1);

  TIPC_Monitor monitor(uint32_t(getpid()), "help");
  monitor.OnConnect = [&](TIPC_Thread*, bool on) {
    monitorLog.Add(on ? "on " + std::to_string(monitor.CurrentClient()) : "off");
    if (on) monitor.SignalClient(IpcFlag(3));
  };
  monitor.OnSignal = [&](TIPC_Thread*, const _TEventData& d) {
    monitorLog.Add("request " + std::to_string(d.words[2]) + " " + std::to_string(d.words[3]));
  };
  monitor.Activate();
  // A monitor that starts while a client is registered connects to it.
  ASSERT_TRUE(Soon([&] { return first.State() == 2 && monitor.CurrentClient() == 101; }));
  ASSERT_TRUE(Soon([&] { return (first.accepted.load() & IpcFlag(3)) != 0; }));
  EXPECT_TRUE(clientLog.Has("first on"));
  EXPECT_TRUE(Is_Monitor_Running());

  // A request reaches the help program.
  first.outgoing.words[2] = 3, first.outgoing.words[3] = 215, first.outgoing.words[9] = 3;
  first.SignalMonitor(first.outgoing);
  EXPECT_TRUE(Soon([&] { return monitorLog.Has("request 3 215"); }));

  // A second client announces itself; the monitor follows the newest.
  TIPC_Client second(102, "second");
  second.Activate();
  EXPECT_TRUE(Soon([&] { return monitor.CurrentClient() == 102 && second.State() == 2 && first.State() == 1; }));
  EXPECT_TRUE(clientLog.Has("first off"));
  EXPECT_EQ(monitor.GetClientNames().size(), 2u);
  // The help program's user picks the first one again.
  monitor.SetCurrentClient(101);
  EXPECT_TRUE(Soon([&] { return monitor.CurrentClient() == 101 && first.State() == 2 && second.State() == 1; }));
  // A request from a client that is not current is dropped.
  _TEventData r = first.outgoing;
  r.words[3] = 999;
  second.SignalMonitor(r);  // state 1: not even sent

  // The connected client ends: its entry goes, the monitor takes the last one.
  first.DeActivate();
  EXPECT_EQ(first.State(), 0);
  EXPECT_TRUE(Soon([&] { return monitor.CurrentClient() == 102 && second.State() == 2; }));
  EXPECT_EQ(monitor.GetClientName(), "second");

  // The help program ends: the client is back to waiting, told of it.
  Log secondLog;
  second.OnConnect = [&](TIPC_Thread*, bool on) { secondLog.Add(on ? "on" : "off"); };
  monitor.DeActivate();
  EXPECT_TRUE(Soon([&] { return second.State() == 1; }));
  EXPECT_TRUE(secondLog.Has("off"));
  EXPECT_FALSE(Is_Monitor_Running());
  EXPECT_FALSE(monitorLog.Has("request 3 999"));
  second.DeActivate();
}

TEST_F(HelpLink, SecondMonitorAndNamesAlike) {
  TIPC_Client a(1, "model"), b(2, "model");
  a.Activate();
  b.Activate();
  TIPC_Monitor m(uint32_t(getpid()), "help");
  m.Activate();
  EXPECT_TRUE(Soon([&] { return m.CurrentClient() == 2; }));  // the one registered later
  auto names = m.GetClientNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].first, "model");
  EXPECT_EQ(names[1].first, "model (2)");
  EXPECT_EQ(names[1].second, 2u);
  // A second monitor while the first lives is refused and leaves its ID.
  uint32_t before = ipcAbortFlag.load();
  TIPC_Monitor other(77, "other");
  other.Activate();
  EXPECT_EQ(ipcAbortFlag.load(), before + 1);
  other.DeActivate();
  m.DeActivate();
  a.DeActivate();
  b.DeActivate();
}

TEST_F(HelpLink, ShutdownWithoutHelpProgramEndsInTime) {
  // At the real waits: registered, nobody to talk to, then gone well within
  // 2000 ms, sending no stop.
  ipcTiming = TIPC_Timing{};
  TIPC_Client c(uint32_t(getpid()), "alone");
  c.Activate();
  EXPECT_EQ(c.State(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  TIPC_Event monitorChannel(nullptr, "VEXA_HELP_MONITOR_EVENT", false);
  monitorChannel.SetKind(evMonitorAttach);
  auto start = std::chrono::steady_clock::now();
  c.DeActivate();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 2000);
  EXPECT_EQ(c.State(), 0);
  EXPECT_EQ(c.ClientCount(), 0);
  EXPECT_EQ(monitorChannel.GetKind(), evMonitorAttach);  // no evClientStop was sent

  // A client whose own exit message is taken by another waiting client is
  // still gone within the budget.
  TIPC_Client x(11, "x"), y(12, "y");
  x.Activate();
  y.Activate();
  start = std::chrono::steady_clock::now();
  x.DeActivate();
  y.DeActivate();
  ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 4000);
}

TEST_F(HelpLink, KilledMonitorReadsAsNotRunning) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TIPC_ClientDirectory d(kIpcMaxClients);
    d.SetMonitorID(uint32_t(getpid()));
    pause();
    _exit(0);
  }
  ASSERT_TRUE(Soon([] { return Is_Monitor_Running(); }));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(Is_Monitor_Running());
  // A new monitor takes over the stale entry without complaint.
  TIPC_Monitor m(5, "help");
  m.Activate();
  EXPECT_EQ(ipcAbortFlag.load(), 0u);
  m.DeActivate();
}
