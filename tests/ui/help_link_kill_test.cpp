// The help link under SIGKILL. Copies of a program that use the link (each a
// process running the link's client end, as the window program does) and the
// help program are killed at random moments, inside help requests and inside
// their close, round after round. After each round a fresh copy must get the
// help program's contents and then close by SIGTERM within 3 s, whatever the
// killed ones left in the shared objects.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/forms.h"
#include "support/help_link_objects.h"
#include "ui/helplink/ipc_link.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_closeCopy = 0;
void OnCopyTerm(int) { g_closeCopy = 1; }

enum class TCopyKind { busy, fresh, quiet };

// The body of a copy, in a child process: a link client that asks for help
// (busy: random topics and popups every few milliseconds; fresh: the
// contents, once; quiet: nothing) and closes its link when SIGTERM comes, as
// the window program does.
[[noreturn]] void RunCopy(TCopyKind kind, unsigned seed) {
  std::signal(SIGTERM, OnCopyTerm);
  std::minstd_rand rng(seed);
  auto* client = new TIPC_Client(uint32_t(getpid()), kind == TCopyKind::fresh ? "fresh copy" : "copy");
  const bool asks = kind != TCopyKind::quiet;
  client->OnSignal = [client](TIPC_Thread*, const _TEventData& d) { client->accepted = d.flags; };
  client->Activate();
  bool asked = false;
  while (!g_closeCopy) {
    if (!asks) {
      // registered, as a copy that nobody asks for help in
    } else if (client->State() != 2) {
      client->MakeCurrent();  // as every help request of the program does
    } else if (!(client->accepted.load() & IpcFlag(3))) {
      // connected; the help program's announcement is on its way
    } else if (kind == TCopyKind::busy || !asked) {
      _TEventData& r = client->outgoing;
      r.words[0] = r.words[1] = 0;
      r.words[2] = kind == TCopyKind::fresh ? 3 : int32_t(3 + rng() % 3);
      r.words[3] = kind == TCopyKind::fresh ? 0 : int32_t(1 + rng() % 1834);
      r.words[5] = 100, r.words[6] = 400, r.words[7] = 100, r.words[8] = 200;
      r.words[9] = 3;
      client->SignalMonitor(r);
      asked = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kind == TCopyKind::busy ? 5 + rng() % 20 : 20));
  }
  client->DeActivate();
  delete client;
  _exit(0);
}

// Copies are forked by a small process made when this program starts: a
// fork of the test itself, which holds a display and much memory, would cost
// more than all the rest of a round. The factory's children are reaped by
// the system (SIGCHLD ignored), so a copy is gone once kill(pid, 0) fails.
class TCopyFactory {
public:
  TCopyFactory() {
    int command[2], answer[2];
    if (pipe(command) != 0 || pipe(answer) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(command[1]);
      close(answer[0]);
      Serve(command[0], answer[1]);
    }
    close(command[0]);
    close(answer[1]);
    if (pid > 0) to_ = command[1], from_ = answer[0];
  }
  // The copy's pid; -1 when it could not be made.
  pid_t Start(TCopyKind kind, unsigned seed) {
    TOrder order{kind, seed, {}};
    if (const char* tag = std::getenv("VEXA_HELP_LINK_TAG")) std::snprintf(order.tag, sizeof order.tag, "%s", tag);
    pid_t pid = -1;
    if (to_ < 0 || write(to_, &order, sizeof order) != ssize_t(sizeof order) ||
        read(from_, &pid, sizeof pid) != ssize_t(sizeof pid))
      return -1;
    return pid;
  }

private:
  struct TOrder {
    TCopyKind kind;
    unsigned seed;
    char tag[64];
  };
  // Ends when the test's end of the pipe closes.
  [[noreturn]] static void Serve(int in, int out) {
    std::signal(SIGCHLD, SIG_IGN);
    TOrder order;
    while (read(in, &order, sizeof order) == ssize_t(sizeof order)) {
      pid_t pid = fork();
      if (pid == 0) {
        // A copy never outlives the factory, which never outlives the test.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(in);
        close(out);
        setenv("VEXA_HELP_LINK_TAG", order.tag, 1);
        RunCopy(order.kind, order.seed);
      }
      if (write(out, &pid, sizeof pid) != ssize_t(sizeof pid)) break;
    }
    _exit(0);
  }
  int to_ = -1, from_ = -1;
};
TCopyFactory g_copyFactory;

pid_t StartCopy(TCopyKind kind, unsigned seed) { return g_copyFactory.Start(kind, seed); }

// Whether the process has ended: a child of ours is reaped, a copy is gone.
bool Gone(pid_t pid) {
  if (pid <= 0) return true;  // never a process group
  if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
  return kill(pid, 0) != 0 && errno == ESRCH;
}

// Waits up to `ms` for the process to end.
bool EndsWithin(pid_t pid, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    if (Gone(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (Clock::now() < end);
  return false;
}

void KillAndReap(pid_t pid) {
  if (pid <= 0) return;  // never a process group
  kill(pid, SIGCONT);
  kill(pid, SIGKILL);
  EndsWithin(pid, 2000);
}

// What the trace got after `offset`.
std::string ReadFrom(const fs::path& p, size_t offset) {
  std::ifstream in(p, std::ios::binary);
  in.seekg(std::streamoff(offset));
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct HelpLinkKills : ::testing::Test {
  void SetUp() override {
    if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened (DISPLAY unset or unreachable)";
    UseOwnHelpLink("kill");
    trace = fs::temp_directory_path() / ("vexa_help_kill_trace_" + std::to_string(getpid()));
    fs::remove(trace);
    setenv("VEXA_HELP_TRACE", trace.c_str(), 1);
  }
  void TearDown() override {
    if (help > 0) KillAndReap(help);
    unsetenv("VEXA_HELP_TRACE");
    fs::remove(trace);
    RemoveHelpLinkObjects();
  }
  // Starts the help program when none runs, as a help request does.
  void EnsureHelpProgram() {
    if (help > 0 && !Gone(help)) return;
    const std::string path = VEXA_BINARY_DIR "/vexa_help";
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    ASSERT_EQ(posix_spawn(&help, path.c_str(), nullptr, nullptr, argv, environ), 0);
    ++helpStarts;
  }
  fs::path trace;
  pid_t help = 0;
  int helpStarts = 0;
};
}  // namespace

TEST_F(HelpLinkKills, FreshCopyGetsHelpAndClosesAfterEveryRound) {
  std::minstd_rand rng(93);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  // One copy stays open through every round, as a window the user keeps:
  // the help program has a reason to stay, and is started again only after
  // it was killed.
  const pid_t keeper = StartCopy(TCopyKind::quiet, rng());
  ASSERT_GT(keeper, 0);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (pick(2) == 0) EnsureHelpProgram();
    std::vector<pid_t> copies;
    for (int i = 1 + pick(3); i > 0; --i) {
      copies.push_back(StartCopy(TCopyKind::busy, rng()));
      ASSERT_GT(copies.back(), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + pick(40)));
    // Now and then the help program dies in the middle of it all (not often:
    // starting it again costs more than the rest of a round).
    if (help > 0 && pick(16) == 0) {
      KillAndReap(help);
      help = 0;
    }
    // One copy may hang (stopped) for the rest of the round.
    pid_t stopped = 0;
    if (pick(8) == 0) kill(stopped = copies[size_t(pick(int(copies.size())))], SIGSTOP);
    // Each copy is killed where it is, killed inside its close, or closed.
    std::vector<pid_t> killNow, closing;
    for (pid_t c : copies) {
      const int fate = c == stopped ? 0 : pick(3);
      if (fate > 0) kill(c, SIGTERM);
      (fate == 2 ? closing : killNow).push_back(c);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + pick(3000)));
    for (pid_t c : killNow) KillAndReap(c);
    // A close that outlives 3 s is a fault of its own.
    for (pid_t c : closing) EXPECT_TRUE(EndsWithin(c, 3000)) << "a copy did not close";
    for (pid_t c : closing) KillAndReap(c);

    // A fresh copy finds help working and closes in time.
    EnsureHelpProgram();
    const size_t seen = fs::exists(trace) ? size_t(fs::file_size(trace)) : 0;
    const pid_t fresh = StartCopy(TCopyKind::fresh, rng());
    ASSERT_GT(fresh, 0);
    bool shown = false;
    for (auto end = Clock::now() + std::chrono::seconds(20); !shown && Clock::now() < end;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // A help program that ended just as the copy came is started again, as
      // the program's next help request would.
      EnsureHelpProgram();
      shown = ReadFrom(trace, seen).find("contents ") != std::string::npos;
    }
    EXPECT_TRUE(shown) << ReadFrom(trace, seen);
    kill(fresh, SIGTERM);
    const bool closed = EndsWithin(fresh, 3000);
    EXPECT_TRUE(closed) << "the fresh copy did not close within 3 s";
    KillAndReap(fresh);
    if (HasFailure()) break;
  }
  // With its last client gone the help program ends by itself, and the last
  // end to leave takes the link's objects along.
  kill(keeper, SIGTERM);
  EXPECT_TRUE(EndsWithin(keeper, 3000)) << "the copy kept open did not close";
  if (help > 0) {
    EXPECT_TRUE(EndsWithin(help, 15000)) << "the help program outlived its clients";
    help = 0;
  }
  for (const std::string& n : IpcLinkObjectNames()) {
    int fd = shm_open(IpcSystemName(n).c_str(), O_RDONLY, 0);
    EXPECT_LT(fd, 0) << n << " was left behind";
    if (fd >= 0) close(fd);
  }
  RecordProperty("help_program_starts", helpStarts);
}
