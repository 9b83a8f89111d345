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
#include <functional>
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

// Processes that only wait to be killed: directory entries need live IDs.
struct Sleepers {
  explicit Sleepers(int n) {
    for (int i = 0; i < n; ++i) {
      pid_t p = fork();
      if (p == 0) {
        pause();
        _exit(0);
      }
      pids.push_back(p);
    }
  }
  void Kill(size_t i) {
    if (pids[i] <= 0) return;
    kill(pids[i], SIGKILL);
    waitpid(pids[i], nullptr, 0);
    pids[i] = 0;
  }
  ~Sleepers() {
    for (size_t i = 0; i < pids.size(); ++i) Kill(i);
  }
  uint32_t Id(size_t i) const { return uint32_t(pids[i]); }
  std::vector<pid_t> pids;
};

TEST_F(HelpLink, DirectoryTable) {
  Sleepers s(6);
  TIPC_ClientDirectory d(kIpcMaxClients);
  EXPECT_EQ(d.GetCount(), 0);
  EXPECT_EQ(d.GetMonitorID(), 0u);
  EXPECT_EQ(d.Last(), 0u);
  EXPECT_EQ(d.IndexOf(42), -1);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(d.AddClient(s.Id(i), "client " + std::to_string(i + 1)), int(i));
  EXPECT_EQ(d.AddClient(uint32_t(getpid()), "seventh"), -1);
  EXPECT_EQ(ipcAbortFlag.load(), 1u);  // "Maximum of 6 clients allowed."
  EXPECT_EQ(d.GetCount(), 6);
  EXPECT_TRUE(d.RemoveClient(s.Id(5)));  // the last entry of a full directory
  EXPECT_EQ(d.GetCount(), 5);
  EXPECT_TRUE(d.RemoveClient(s.Id(2)));  // the middle: the others keep their order
  EXPECT_EQ(d.GetClientRec(2).clientId, s.Id(3));
  EXPECT_EQ(d.GetClientName(s.Id(4)), "client 5");
  EXPECT_EQ(d.Last(), s.Id(4));
  EXPECT_FALSE(d.RemoveClient(99));
  EXPECT_EQ(d.GetCount(), 4);
  // A duplicate is reported and appended; lookups find the first.
  EXPECT_EQ(d.AddClient(s.Id(0), "again"), 4);
  EXPECT_EQ(ipcAbortFlag.load(), 2u);
  EXPECT_EQ(d.IndexOf(s.Id(0)), 0);
  EXPECT_EQ(d.GetClientName(s.Id(0)), "client 1");
  // A full directory whose entries name killed copies makes room for a new one.
  EXPECT_EQ(d.AddClient(s.Id(2), "six"), 5);
  s.Kill(1);
  EXPECT_EQ(d.AddClient(uint32_t(getpid()), "seventh"), 5);
  EXPECT_EQ(ipcAbortFlag.load(), 2u);
  EXPECT_EQ(d.IndexOf(s.Id(1)), -1);
  EXPECT_EQ(d.GetClientRec(0).clientId, s.Id(0));
  // 59 characters fit with their terminator; longer names are cut there.
  TIPC_ClientDirectory e(kIpcMaxClients);
  while (e.GetCount() > 0) e.RemoveClient(e.Last());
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
  // The monitor offers connections only to clients whose process runs.
  Sleepers s(2);
  const uint32_t id1 = s.Id(0), id2 = s.Id(1);
  TIPC_Client first(id1, "first");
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
  ASSERT_TRUE(Soon([&] { return first.State() == 2 && monitor.CurrentClient() == id1; }));
  ASSERT_TRUE(Soon([&] { return (first.accepted.load() & IpcFlag(3)) != 0; }));
  EXPECT_TRUE(clientLog.Has("first on"));
  EXPECT_TRUE(Is_Monitor_Running());

  // A request reaches the help program.
  first.outgoing.words[2] = 3, first.outgoing.words[3] = 215, first.outgoing.words[9] = 3;
  first.SignalMonitor(first.outgoing);
  EXPECT_TRUE(Soon([&] { return monitorLog.Has("request 3 215"); }));

  // A second client announces itself; the monitor follows the newest.
  TIPC_Client second(id2, "second");
  second.Activate();
  EXPECT_TRUE(Soon([&] { return monitor.CurrentClient() == id2 && second.State() == 2 && first.State() == 1; }));
  EXPECT_TRUE(clientLog.Has("first off"));
  EXPECT_EQ(monitor.GetClientNames().size(), 2u);
  // The help program's user picks the first one again.
  monitor.SetCurrentClient(id1);
  EXPECT_TRUE(Soon([&] { return monitor.CurrentClient() == id1 && first.State() == 2 && second.State() == 1; }));
  // A request from a client that is not current is dropped.
  _TEventData r = first.outgoing;
  r.words[3] = 999;
  second.SignalMonitor(r);  // state 1: not even sent

  // The connected client ends: its entry goes, the monitor takes the last one.
  first.DeActivate();
  EXPECT_EQ(first.State(), 0);
  EXPECT_TRUE(Soon([&] { return monitor.CurrentClient() == id2 && second.State() == 2; }));
  EXPECT_EQ(monitor.GetClientName(), "second");

  // The help program ends: the client is back to waiting, told of it.
  Log secondLog;
  second.OnConnect = [&](TIPC_Thread*, bool on) { secondLog.Add(on ? "on" : "off"); };
  monitor.DeActivate();
  // The state changes before the client's thread reports it.
  EXPECT_TRUE(Soon([&] { return second.State() == 1 && secondLog.Has("off"); }));
  EXPECT_FALSE(Is_Monitor_Running());
  EXPECT_FALSE(monitorLog.Has("request 3 999"));
  second.DeActivate();
}

TEST_F(HelpLink, SecondMonitorAndNamesAlike) {
  Sleepers s(2);
  TIPC_Client a(s.Id(0), "model"), b(s.Id(1), "model");
  a.Activate();
  b.Activate();
  TIPC_Monitor m(uint32_t(getpid()), "help");
  m.Activate();
  EXPECT_TRUE(Soon([&] { return m.CurrentClient() == s.Id(1); }));  // the one registered later
  auto names = m.GetClientNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].first, "model");
  EXPECT_EQ(names[1].first, "model (2)");
  EXPECT_EQ(names[1].second, s.Id(1));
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

namespace {
// Whether the link's object of that base name is in /dev/shm.
bool LinkObjectExists(const std::string& name) {
  int fd = shm_open(IpcSystemName(name).c_str(), O_RDONLY, 0);
  if (fd >= 0) close(fd);
  return fd >= 0;
}

// Writes the directory's count word as an end that broke would leave it.
void PokeDirectoryCount(int32_t value) {
  TWin32_SharedMem d("VEXA_HELP_CLIENT_DIRECTORY", kIpcDirectorySize);
  std::memcpy(static_cast<uint8_t*>(d.View()) + 8, &value, sizeof value);
}

// Runs `body` in a child that then waits to be killed; returns its pid once
// it reported through the pipe that `body` is done.
pid_t ChildThatHolds(const std::function<void()>& body) {
  int p[2];
  if (pipe(p) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    body();
    char c = 1;
    if (write(p[1], &c, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char c;
  if (read(p[0], &c, 1) != 1) child = -1;
  close(p[0]);
  close(p[1]);
  return child;
}
}  // namespace

// What another process holds or was doing when it died or stopped never
// keeps this one waiting beyond the time it asked for.
TEST_F(HelpLink, DeadOrStoppedPeersKeepNothing) {
  TWin32_Mutex mutex("VEXA_HELP_DIRECTORY_MUTEX");
  // A holder that is stopped: the wait ends at its time, and again.
  pid_t holder = ChildThatHolds([] {
    // Kept past the body: the child holds it until it dies.
    static TWin32_Mutex m("VEXA_HELP_DIRECTORY_MUTEX");
    m.Get(100);
  });
  ASSERT_GT(holder, 0);
  kill(holder, SIGSTOP);
  EXPECT_FALSE(mutex.Get(100));
  EXPECT_FALSE(mutex.Get(10));
  // Killed while holding it: free at once.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(mutex.Get(1000));
  // Two threads of one process take turns too.
  std::atomic<bool> other{true};
  std::thread([&] { other = mutex.Get(30); }).join();
  EXPECT_FALSE(other.load());
  EXPECT_TRUE(mutex.Release());
  EXPECT_FALSE(mutex.Release());

  // A waiter killed inside its wait: setting the event neither blocks nor
  // gets lost, and the next waiter takes it.
  TWin32_Event event("VEXA_HELP_CONNECT_EVENT", false);
  pid_t waiter = ChildThatHolds([] {
    std::thread([] {
      TWin32_Event e("VEXA_HELP_CONNECT_EVENT", false);
      e.Wait(INFINITE_WAIT);
    }).detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  ASSERT_GT(waiter, 0);
  kill(waiter, SIGKILL);
  waitpid(waiter, nullptr, 0);
  event.Signal();
  event.Signal();
  EXPECT_TRUE(event.Wait(100));
  EXPECT_FALSE(event.Wait(10));
  std::atomic<bool> stop{true};
  event.Signal();
  event.Reset();
  EXPECT_FALSE(event.Wait(INFINITE_WAIT, &stop));  // a raised stop ends even a wait without limit
}

// Blocks that ends which died left in any state are started afresh by the
// next end when nobody else holds them, and mended while others do.
TEST_F(HelpLink, BrokenBlocksAreRebuilt) {
  {
    // Leftovers: a directory with an impossible count, entries of processes
    // that are gone and a dead monitor; events in an older layout.
    TIPC_ClientDirectory d(kIpcMaxClients);
    d.SetMonitorID(uint32_t(INT32_MAX - 3));
    PokeDirectoryCount(1000);
    TWin32_SharedMem old("VEXA_HELP_MONITOR_EVENT.Data", 100);
    std::memset(old.View(), 0x5A, 100);
  }
  TIPC_Client first(uint32_t(getpid()), "first");
  first.Activate();
  EXPECT_EQ(first.State(), 1);
  EXPECT_EQ(first.ClientCount(), 1);
  EXPECT_EQ(first.Directory()->GetMonitorID(), 0u);
  EXPECT_FALSE(Is_Monitor_Running());
  {
    // Broken while another end holds its share: the next registration mends it.
    PokeDirectoryCount(-7);
    EXPECT_EQ(first.Directory()->GetCount(), 0);
    TIPC_Client second(uint32_t(getpid()) + 1, "second");  // not a live process: a duplicate-free ID
    second.Activate();
    EXPECT_EQ(second.ClientCount(), 1);
    second.DeActivate();
  }
  first.DeActivate();
  EXPECT_EQ(first.ClientCount(), 0);
  // The link works: a monitor connects and takes a request.
  first.Activate();
  Log log;
  TIPC_Monitor monitor(uint32_t(getpid()), "help");
  monitor.OnConnect = [&](TIPC_Thread*, bool on) {
    if (on) monitor.SignalClient(IpcFlag(3));
  };
  monitor.OnSignal = [&](TIPC_Thread*, const _TEventData& d) { log.Add("topic " + std::to_string(d.words[3])); };
  first.OnSignal = [&](TIPC_Thread*, const _TEventData& d) { first.accepted = d.flags; };
  monitor.Activate();
  ASSERT_TRUE(Soon([&] { return first.State() == 2 && (first.accepted.load() & IpcFlag(3)); }));
  first.outgoing.words[2] = 3, first.outgoing.words[3] = 215, first.outgoing.words[9] = 3;
  first.SignalMonitor(first.outgoing);
  EXPECT_TRUE(Soon([&] { return log.Has("topic 215"); }));
  monitor.DeActivate();
  first.DeActivate();
}

// The last end to leave removes every object of the link; one that is
// killed leaves them to the next, which starts from clean blocks.
TEST_F(HelpLink, LastEndRemovesTheObjects) {
  {
    TIPC_Client a(uint32_t(getpid()), "a");
    a.Activate();
    {
      TIPC_Monitor m(uint32_t(getpid()), "help");
      m.Activate();
      m.DeActivate();
    }
    for (const std::string& n : IpcLinkObjectNames()) EXPECT_TRUE(LinkObjectExists(n)) << n;
    a.DeActivate();
  }
  for (const std::string& n : IpcLinkObjectNames()) EXPECT_FALSE(LinkObjectExists(n)) << n;

  pid_t killed = ChildThatHolds([] {
    auto* c = new TIPC_Client(uint32_t(getpid()), "killed");
    c->Activate();
  });
  ASSERT_GT(killed, 0);
  kill(killed, SIGKILL);
  waitpid(killed, nullptr, 0);
  EXPECT_TRUE(LinkObjectExists("VEXA_HELP_CLIENT_DIRECTORY"));
  {
    TIPC_Client next(uint32_t(getpid()), "next");
    next.Activate();
    EXPECT_EQ(next.ClientCount(), 1);
    EXPECT_EQ(next.Directory()->GetClientRec(0).clientId, uint32_t(getpid()));
    next.DeActivate();
  }
  EXPECT_FALSE(LinkObjectExists("VEXA_HELP_CLIENT_DIRECTORY"));
}

// A seventh copy finds no room: it stays inactive and leaves the others be.
TEST_F(HelpLink, SeventhClientStaysInactive) {
  Sleepers s(6);
  TIPC_Client owner(uint32_t(getpid()), "owner");  // holds the objects' share
  for (size_t i = 0; i < 6; ++i) owner.Directory()->AddClient(s.Id(i), "copy");
  owner.Activate();
  EXPECT_EQ(owner.State(), 0);
  EXPECT_FALSE(owner.Running());
  EXPECT_EQ(ipcAbortFlag.load(), 1u);
  EXPECT_EQ(owner.ClientCount(), 6);
  owner.DeActivate();
  EXPECT_EQ(owner.ClientCount(), 6);
}
