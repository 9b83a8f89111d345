#include "ui/helplink/ipc_objects.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

std::atomic<uint32_t> ipcAbortFlag{0};

namespace {
std::atomic<TIpcErrorShower> g_shower{nullptr};
std::atomic<std::thread::id> g_showerThread{};

using Clock = std::chrono::steady_clock;

// The block behind an event: a layout mark and the state word that waiters
// sleep on. A block that holds anything else as its mark (one an older
// layout or a crash left) is set up again when opened.
struct TEventBlock {
  uint32_t layout;
  uint32_t state;  // 1 while the event is set
  uint32_t busy;   // 1 from a sender's claim until its message is taken
};
constexpr uint32_t kEventLayout = 0x56584832;  // "VXH2"
// A waiter looks at the stop flag and the deadline at least this often.
constexpr uint32_t kSliceMs = 50;

std::atomic_ref<uint32_t> Word(uint32_t& w) { return std::atomic_ref<uint32_t>(w); }

// Sleeps while the word holds `expected`, at most `ms`; any outcome
// (woken, timed out, the word changed, a signal) just returns.
void FutexWait(uint32_t* word, uint32_t expected, uint32_t ms) {
  timespec t{time_t(ms / 1000), long(ms % 1000) * 1000000L};
  syscall(SYS_futex, word, FUTEX_WAIT, expected, &t, nullptr, 0);
}

void FutexWake(uint32_t* word, int count) { syscall(SYS_futex, word, FUTEX_WAKE, count, nullptr, nullptr, 0); }

// Milliseconds left until `end`, 0 once it has passed.
uint32_t MsLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? uint32_t(std::min<long long>(left, INT32_MAX)) : 0;
}

// A descriptor of ours: made by this user and closed to everybody else.
bool OwnObject(int fd, struct stat* st) {
  return fstat(fd, st) == 0 && st->st_uid == getuid() && (st->st_mode & 077) == 0;
}

// Opens (making it when absent) the named object; -1 with errno set when it
// cannot be had or belongs to somebody else.
int OpenObject(const std::string& systemName) {
  int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT, 0600);
  if (fd < 0) return -1;
  struct stat st;
  if (!OwnObject(fd, &st)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}
}  // namespace

void SetIpcErrorShower(TIpcErrorShower shower) {
  g_showerThread.store(std::this_thread::get_id());
  g_shower.store(shower);
}

void Error(const std::string& text) {
  ++ipcAbortFlag;
  TIpcErrorShower shower = g_shower.load();
  if (shower && g_showerThread.load() == std::this_thread::get_id())
    shower(text.c_str());
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::string IpcSystemName(const std::string& name) {
  std::string s = "/" + name + "_" + std::to_string(unsigned(getuid()));
  if (const char* tag = std::getenv("VEXA_HELP_LINK_TAG")) {
    std::string clean;
    for (const char* p = tag; *p && clean.size() < 32; ++p)
      if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9')) clean += *p;
    if (!clean.empty()) s += "_" + clean;
  }
  return s;
}

bool IpcReadFirstWord(const std::string& name, uint32_t* word) {
  int fd = shm_open(IpcSystemName(name).c_str(), O_RDONLY, 0600);
  if (fd < 0) return false;
  struct stat st;
  bool ok = OwnObject(fd, &st) && pread(fd, word, sizeof *word, 0) == ssize_t(sizeof *word);
  close(fd);
  return ok;
}

TWin32_HandleObject::~TWin32_HandleObject() {
  if (handle_) munmap(handle_, mappedSize_);
}

void* TWin32_HandleObject::MapBlock(const std::string& systemName, uint32_t size, int* keepFd) {
  int fd = OpenObject(systemName);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || (uint64_t(st.st_size) < size && ftruncate(fd, off_t(size)) != 0)) {
    int e = errno;
    close(fd);
    errno = e;
    return nullptr;
  }
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  int e = errno;
  if (keepFd && view != MAP_FAILED)
    *keepFd = fd;
  else
    close(fd);
  errno = e;
  return view == MAP_FAILED ? nullptr : view;
}

TWin32_SharedMem::TWin32_SharedMem(const std::string& name, uint32_t size) : name_(name), size_(size) {
  handle_ = MapBlock(IpcSystemName(name), size);
  if (handle_) mappedSize_ = size;
  if (!handle_) Error("Error creating shared memory " + name + " is " + std::to_string(errno));
}

// ---- events -------------------------------------------------------------------------------------

TWin32_Event::TWin32_Event(const std::string& name, bool manualReset) : manualReset_(manualReset) {
  std::string full = name + ".Data";
  handle_ = MapBlock(IpcSystemName(full), sizeof(TEventBlock));
  if (auto* b = static_cast<TEventBlock*>(handle_)) {
    mappedSize_ = sizeof(TEventBlock);
    uint32_t seen = Word(b->layout).load();
    if (seen != kEventLayout && Word(b->layout).compare_exchange_strong(seen, kEventLayout)) {
      Word(b->state).store(0);
      Word(b->busy).store(0);
    }
  }
  if (!handle_) Error("Error for CreateEvent " + full + " is " + std::to_string(errno));
}

void TWin32_Event::Reset() {
  if (auto* b = static_cast<TEventBlock*>(handle_)) Word(b->state).store(0);
}

void TWin32_Event::Signal() {
  auto* b = static_cast<TEventBlock*>(handle_);
  if (!b) return;
  Word(b->state).store(1);
  FutexWake(&b->state, manualReset_ ? INT_MAX : 1);
}

bool TWin32_Event::Wait(uint32_t milliseconds, const std::atomic<bool>* stop) {
  auto* b = static_cast<TEventBlock*>(handle_);
  if (!b) return false;
  const bool forever = milliseconds == INFINITE_WAIT;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  for (;;) {
    uint32_t set = 1;
    if (manualReset_ ? Word(b->state).load() == 1 : Word(b->state).compare_exchange_strong(set, 0)) return true;
    if (stop && stop->load()) return false;
    uint32_t slice = kSliceMs;
    if (!forever) {
      uint32_t left = MsLeft(end);
      if (left == 0) return false;
      slice = std::min(slice, left);
    }
    // A waker that died between its store and its wake costs one slice.
    FutexWait(&b->state, 0, slice);
  }
}

void TWin32_Event::Claim(uint32_t milliseconds) {
  auto* b = static_cast<TEventBlock*>(handle_);
  if (!b) return;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    uint32_t free = 0;
    if (Word(b->busy).compare_exchange_strong(free, 1)) return;
    const uint32_t left = MsLeft(end);
    if (left == 0) {
      Word(b->busy).store(1);
      return;
    }
    FutexWait(&b->busy, 1, std::min(left, kSliceMs));
  }
}

void TWin32_Event::Taken() {
  auto* b = static_cast<TEventBlock*>(handle_);
  if (!b) return;
  Word(b->busy).store(0);
  FutexWake(&b->busy, INT_MAX);
}

// ---- the mutex ----------------------------------------------------------------------------------

TWin32_Mutex::TWin32_Mutex(const std::string& name) {
  handle_ = MapBlock(IpcSystemName(name), sizeof(uint32_t), &fd_);
  if (handle_) mappedSize_ = sizeof(uint32_t);
  if (!handle_) Error("Error for CreateMutex " + name + " is " + std::to_string(errno));
}

TWin32_Mutex::~TWin32_Mutex() {
  if (fd_ >= 0) close(fd_);
}

bool TWin32_Mutex::Get(uint32_t milliseconds) {
  if (fd_ < 0) return false;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  if (!local_.try_lock_until(end)) return false;
  // Holders keep it for a few stores, so short polls find it free soon.
  for (uint32_t pause = 1;; pause = std::min<uint32_t>(pause * 2, 10)) {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    uint32_t left = MsLeft(end);
    if (left == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(pause, left)));
  }
  local_.unlock();
  return false;
}

bool TWin32_Mutex::Release() {
  if (fd_ < 0 || !held_.exchange(false)) return false;
  flock(fd_, LOCK_UN);
  local_.unlock();
  return true;
}

// ---- the ends' shares ---------------------------------------------------------------------------

TIpcLinkUse::TIpcLinkUse(const std::string& lockName, std::vector<std::string> names)
    : lockName_(lockName), names_(std::move(names)) {
  // Another end may be starting the objects afresh or removing them just
  // now; that takes a moment, never a second.
  const Clock::time_point end = Clock::now() + std::chrono::seconds(1);
  do {
    int fd = OpenObject(IpcSystemName(lockName_));
    if (fd < 0) return;
    bool alone = flock(fd, LOCK_EX | LOCK_NB) == 0;
    bool shared = alone || flock(fd, LOCK_SH | LOCK_NB) == 0;
    struct stat st;
    // A block the last end removed while we opened it is not the link any more.
    if (shared && fstat(fd, &st) == 0 && st.st_nlink > 0) {
      if (alone) {
        // Nobody else holds a share: whatever is there was left by ends that
        // died, in whatever state they left it.
        for (const std::string& n : names_)
          if (n != lockName_) shm_unlink(IpcSystemName(n).c_str());
        std::vector<char> zeros(size_t(std::min<off_t>(st.st_size, 1 << 16)), 0);
        if (!zeros.empty() && pwrite(fd, zeros.data(), zeros.size(), 0) < 0) {
          // A block that cannot be cleared is read as found.
        }
        first_ = true;
        // Going from the exclusive to a shared lock is not atomic, but in
        // between another end can only find the same clean objects.
        if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
          close(fd);
          first_ = false;
          continue;
        }
      }
      fd_ = fd;
      return;
    }
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (Clock::now() < end);
}

TIpcLinkUse::~TIpcLinkUse() {
  if (fd_ < 0) return;
  // Only the last end gets the exclusive lock; it takes everything along.
  // The lock's own block goes last: until then a newcomer finds it and waits
  // for the lock, instead of making objects that are about to be removed.
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    for (const std::string& n : names_)
      if (n != lockName_) shm_unlink(IpcSystemName(n).c_str());
    shm_unlink(IpcSystemName(lockName_).c_str());
  }
  close(fd_);
}
