#include "ui/helplink/ipc_objects.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

std::atomic<uint32_t> ipcAbortFlag{0};

namespace {
std::atomic<TIpcErrorShower> g_shower{nullptr};
std::atomic<std::thread::id> g_showerThread{};

// The block behind an event or the mutex. Whoever creates the block sets it
// up and raises `ready` last; openers wait for it.
struct TSyncBlock {
  std::atomic<uint32_t> ready;
  uint32_t manualReset;
  uint32_t state;  // 1 while the event is set
  pthread_mutex_t mutex;
  pthread_cond_t cond;
};
constexpr uint32_t kReady = 0x56584831;  // "VXH1"

void InitSync(TSyncBlock* b, bool manualReset) {
  pthread_mutexattr_t ma;
  pthread_mutexattr_init(&ma);
  pthread_mutexattr_setpshared(&ma, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&ma, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&b->mutex, &ma);
  pthread_mutexattr_destroy(&ma);
  pthread_condattr_t ca;
  pthread_condattr_init(&ca);
  pthread_condattr_setpshared(&ca, PTHREAD_PROCESS_SHARED);
  pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
  pthread_cond_init(&b->cond, &ca);
  pthread_condattr_destroy(&ca);
  b->manualReset = manualReset ? 1 : 0;
  b->state = 0;
  b->ready.store(kReady, std::memory_order_release);
}

// Opens the sync block of that name, setting it up when new; null when it
// cannot be had.
TSyncBlock* OpenSync(void* mapped, bool created, bool manualReset) {
  auto* b = static_cast<TSyncBlock*>(mapped);
  if (!b) return nullptr;
  if (created) {
    InitSync(b, manualReset);
    return b;
  }
  // Another process made it a moment ago: give it time to finish.
  for (int i = 0; i < 200 && b->ready.load(std::memory_order_acquire) != kReady; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (b->ready.load(std::memory_order_acquire) != kReady) {
    errno = EAGAIN;
    return nullptr;
  }
  return b;
}

// Locks the block's mutex; a holder that died leaves it consistent again.
bool Lock(TSyncBlock* b) {
  int r = pthread_mutex_lock(&b->mutex);
  if (r == EOWNERDEAD) {
    pthread_mutex_consistent(&b->mutex);
    r = 0;
  }
  return r == 0;
}

timespec Deadline(uint32_t ms) {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  t.tv_sec += ms / 1000;
  t.tv_nsec += long(ms % 1000) * 1000000L;
  if (t.tv_nsec >= 1000000000L) t.tv_sec += 1, t.tv_nsec -= 1000000000L;
  return t;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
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

TWin32_HandleObject::~TWin32_HandleObject() {
  if (handle_) munmap(handle_, mappedSize_);
}

void* TWin32_HandleObject::MapBlock(const std::string& systemName, uint32_t size, bool* created) {
  *created = false;
  int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd >= 0) {
    *created = true;
  } else if (errno == EEXIST) {
    fd = shm_open(systemName.c_str(), O_RDWR, 0600);
  }
  if (fd < 0) return nullptr;
  // A block another account made, or opened up to others, is not ours to use.
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
    close(fd);
    errno = EACCES;
    return nullptr;
  }
  if (uint64_t(st.st_size) < size && ftruncate(fd, off_t(size)) != 0) {
    int e = errno;
    close(fd);
    errno = e;
    return nullptr;
  }
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  int e = errno;
  close(fd);
  errno = e;
  return view == MAP_FAILED ? nullptr : view;
}

TWin32_SharedMem::TWin32_SharedMem(const std::string& name, uint32_t size) : name_(name), size_(size) {
  bool created;
  handle_ = MapBlock(IpcSystemName(name), size, &created);
  if (handle_) mappedSize_ = size;
  if (!handle_) Error("Error creating shared memory " + name + " is " + std::to_string(errno));
}

TWin32_Event::TWin32_Event(const std::string& name, bool manualReset) {
  std::string full = name + ".Data";
  bool created;
  void* view = MapBlock(IpcSystemName(full), sizeof(TSyncBlock), &created);
  if (view) mappedSize_ = sizeof(TSyncBlock);
  handle_ = view;
  if (view && !OpenSync(view, created, manualReset)) {
    munmap(view, mappedSize_);
    handle_ = nullptr;
  }
  if (!handle_) Error("Error for CreateEvent " + full + " is " + std::to_string(errno));
}

void TWin32_Event::Reset() {
  auto* b = static_cast<TSyncBlock*>(handle_);
  if (!b || !Lock(b)) return;
  b->state = 0;
  pthread_mutex_unlock(&b->mutex);
}

void TWin32_Event::Signal() {
  auto* b = static_cast<TSyncBlock*>(handle_);
  if (!b || !Lock(b)) return;
  b->state = 1;
  if (b->manualReset)
    pthread_cond_broadcast(&b->cond);
  else
    pthread_cond_signal(&b->cond);
  pthread_mutex_unlock(&b->mutex);
}

bool TWin32_Event::Wait(uint32_t milliseconds, const std::atomic<bool>* stop) {
  auto* b = static_cast<TSyncBlock*>(handle_);
  if (!b || !Lock(b)) return false;
  timespec end = Deadline(milliseconds);
  bool got = false;
  for (;;) {
    if (b->state) {
      got = true;
      if (!b->manualReset) b->state = 0;
      break;
    }
    if (stop && stop->load()) break;
    // Waits go in slices so that a raised stop flag is seen soon.
    timespec slice = Deadline(50);
    if (milliseconds != INFINITE_WAIT) {
      timespec now = Deadline(0);
      if (!Before(now, end)) break;
      if (Before(end, slice)) slice = end;
    }
    int r = pthread_cond_clockwait(&b->cond, &b->mutex, CLOCK_MONOTONIC, &slice);
    if (r == EOWNERDEAD) pthread_mutex_consistent(&b->mutex);
  }
  pthread_mutex_unlock(&b->mutex);
  return got;
}

TWin32_Mutex::TWin32_Mutex(const std::string& name) {
  bool created;
  void* view = MapBlock(IpcSystemName(name), sizeof(TSyncBlock), &created);
  if (view) mappedSize_ = sizeof(TSyncBlock);
  handle_ = view;
  if (view && !OpenSync(view, created, false)) {
    munmap(view, mappedSize_);
    handle_ = nullptr;
  }
  if (!handle_) Error("Error for CreateMutex " + name + " is " + std::to_string(errno));
}

bool TWin32_Mutex::Get(uint32_t milliseconds) {
  auto* b = static_cast<TSyncBlock*>(handle_);
  if (!b) return false;
  timespec end = Deadline(milliseconds);
  int r = pthread_mutex_clocklock(&b->mutex, CLOCK_MONOTONIC, &end);
  if (r == EOWNERDEAD) {
    // Its holder died: the entries it guards are whole words, so go on.
    pthread_mutex_consistent(&b->mutex);
    r = 0;
  }
  return r == 0;
}

bool TWin32_Mutex::Release() {
  auto* b = static_cast<TSyncBlock*>(handle_);
  return b && pthread_mutex_unlock(&b->mutex) == 0;
}
