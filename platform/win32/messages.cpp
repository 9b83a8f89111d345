/*
 * Keeps one process-wide queue of messages behind a mutex. PeekMessageA, GetQueueStatus and
 * GetInputState run the installed pump before they look; TakeMessage, QueuedMessageCount and
 * WaitMessageTimeout see only what is already queued. A post wakes sleepers on the condition
 * variable and then calls the waker. A session end bypasses the queue, as a flag and a byte in a
 * pipe, because a signal handler may not take the mutex. The key table stands apart too, outside
 * the lock, and follows the messages reported to NoteKeyMessage.
 */
#include "platform/win32/messages.h"
#include "platform/win32/message_pump.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

struct Queue {
  std::mutex mu;
  std::deque<MSG> items;
  uint32_t addedSinceStatus = 0;  // QS_ bits of kinds posted since the last GetQueueStatus
  bool newInput = false;          // key or button input since GetInputState/peek looked
  std::function<void()> pump;
  std::function<void()> waker;
  std::condition_variable posted;
  bool pumping = false;
};

Queue& q() {
  static Queue queue;
  return queue;
}

// The order of the tests matters: WM_MOUSEMOVE lies inside the mouse range and must be picked out
// before it. Wheel messages count as QS_MOUSEBUTTON, and WM_QUIT falls through to QS_POSTMESSAGE.
uint32_t kind_of(UINT m) {
  if (m >= WM_KEYFIRST && m <= WM_KEYLAST) return QS_KEY;
  if (m == WM_MOUSEMOVE) return QS_MOUSEMOVE;
  if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) return QS_MOUSEBUTTON;
  if (m == WM_TIMER) return QS_TIMER;
  return QS_POSTMESSAGE;
}

// The pump runs on a copy with the mutex released, because it posts through PostMessageA, which
// locks the same non-recursive mutex. While it runs, `pumping` turns a nested call into a no-op
// instead of endless recursion.
void run_pump() {
  Queue& s = q();
  std::function<void()> pump;
  {
    std::lock_guard<std::mutex> g(s.mu);
    if (!s.pump || s.pumping) return;
    pump = s.pump;
    s.pumping = true;
  }
  pump();
  std::lock_guard<std::mutex> g(s.mu);
  s.pumping = false;
}

uint16_t g_keyStates[256] = {};

uint32_t now_ms() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  run_pump();
  Queue& s = q();
  std::lock_guard<std::mutex> g(s.mu);
  bool any = filterMin == 0 && filterMax == 0;
  for (auto it = s.items.begin(); it != s.items.end(); ++it) {
    if (hwnd && it->hwnd != hwnd) continue;
    if (!any && (it->message < filterMin || it->message > filterMax)) continue;
    if (msg) *msg = *it;
    if (removeFlags & PM_REMOVE) s.items.erase(it);
    // Even a peek that leaves the message queued counts as having looked, so GetInputState then
    // answers 0 until new input is posted.
    s.newInput = false;
    return 1;
  }
  s.newInput = false;
  return 0;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Queue& s = q();
  std::function<void()> waker;
  {
    std::lock_guard<std::mutex> g(s.mu);
    s.items.push_back(MSG{hwnd, message, wParam, lParam, now_ms()});
    uint32_t k = kind_of(message);
    s.addedSinceStatus |= k;
    if (k & (QS_KEY | QS_MOUSEBUTTON)) s.newInput = true;
    // Copied under the lock but called after it, so the waker may itself use the queue.
    waker = s.waker;
  }
  s.posted.notify_all();
  if (waker) waker();
  return 1;
}

void PostQuitMessage(int exitCode) { PostMessageA(nullptr, WM_QUIT, WPARAM(exitCode), 0); }

namespace {
volatile std::sig_atomic_t g_sessionEnd = 0;
std::atomic<int> g_sessionWakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");
}  // namespace

void RequestSessionEnd() {
  g_sessionEnd = 1;
  // The signal may reach another thread than the one waiting for input.
  const int fd = g_sessionWakeWrite.load();
  // The flag is set before the byte is written, so a loop woken by the pipe finds it. Until
  // SessionEndWakeFd has made the pipe, fd is -1 and the flag alone carries the request.
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
  }
}

int SessionEndWakeFd() {
  static const int readEnd = [] {
    int ends[2];
    // Non-blocking at both ends: a full pipe cannot stall the signal handler, and the drain loop
    // ends once the pipe is empty.
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    g_sessionWakeWrite.store(ends[1]);
    return ends[0];
  }();
  return readEnd;
}

void DrainSessionEndWake() {
  const int fd = SessionEndWakeFd();
  char bytes[64];
  while (fd >= 0 && read(fd, bytes, sizeof bytes) > 0) {
  }
}
bool SessionEndRequested() { return g_sessionEnd != 0; }
void ClearSessionEnd() { g_sessionEnd = 0; }

uint32_t GetQueueStatus(UINT flags) {
  run_pump();
  Queue& s = q();
  std::lock_guard<std::mutex> g(s.mu);
  uint32_t present = 0;
  for (const MSG& m : s.items) present |= kind_of(m.message);
  uint32_t added = s.addedSinceStatus & flags;
  // Only the kinds asked for are forgotten. With one key message queued, QS_KEY gives 0x00010001
  // at the first call and 0x00000001 at the next.
  s.addedSinceStatus &= ~flags;
  return (added << 16) | (present & flags);
}

BOOL GetInputState() {
  run_pump();
  Queue& s = q();
  std::lock_guard<std::mutex> g(s.mu);
  return s.newInput ? 1 : 0;
}

bool TakeMessage(MSG& msg) {
  Queue& s = q();
  std::lock_guard<std::mutex> g(s.mu);
  if (s.items.empty()) return false;
  msg = s.items.front();
  s.items.pop_front();
  return true;
}

int QueuedMessageCount() {
  Queue& s = q();
  std::lock_guard<std::mutex> g(s.mu);
  return int(s.items.size());
}

void ClearMessageQueue() {
  Queue& s = q();
  std::lock_guard<std::mutex> g(s.mu);
  s.items.clear();
  s.addedSinceStatus = 0;
  s.newInput = false;
}

void SetMessagePump(std::function<void()> pump) {
  Queue& s = q();
  std::lock_guard<std::mutex> g(s.mu);
  s.pump = std::move(pump);
}

void SetMessageWaker(std::function<void()> waker) {
  Queue& s = q();
  std::lock_guard<std::mutex> g(s.mu);
  s.waker = std::move(waker);
}

// Does not run the pump, so display events wake it only once something posts them. The predicate
// covers spurious wakeups and messages queued before the call.
bool WaitMessageTimeout(int ms) {
  Queue& s = q();
  std::unique_lock<std::mutex> g(s.mu);
  auto ready = [&] { return !s.items.empty(); };
  if (ms < 0)
    s.posted.wait(g, ready);
  else
    s.posted.wait_for(g, std::chrono::milliseconds(ms), ready);
  return !s.items.empty();
}

int16_t GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return int16_t(g_keyStates[virtualKey]);
}

void NoteKeyMessage(const MSG& msg) {
  if (msg.wParam > 255) return;
  uint16_t& state = g_keyStates[msg.wParam];
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
    // Auto-repeat sends further key-downs without a key-up, so the toggle flips only when the key
    // was up: press 0x8001, repeat 0x8001, release 0x0001, next press 0x8000.
    if (!(state & 0x8000)) state ^= 1;
    state |= 0x8000;
  } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
    state &= ~uint16_t(0x8000);
  }
}

void ResetKeyStates() {
  for (uint16_t& s : g_keyStates) s = 0;
}
