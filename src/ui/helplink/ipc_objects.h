// The named objects the program and the help program share: a block of
// shared memory, events and a mutex, each found by name by both processes.
// Names get a per-user suffix and every object is made with mode 0600 and
// refused when another user owns it, so no other account can join the link.
//
// Nothing here lets another process keep this one waiting beyond the time it
// asks for: an event is one word in shared memory waited on with a futex and
// a deadline (setting it never blocks), and the mutex is an exclusive flock,
// which the kernel drops when its holder dies. No lock is ever held while a
// peer is waited for, so a peer that dies or hangs can break nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Failures reported by Error since the link was set up.
extern std::atomic<uint32_t> ipcAbortFlag;
// Shows the text in the plain message box (on the user-interface thread;
// elsewhere it goes to stderr) and counts it in ipcAbortFlag.
void Error(const std::string& text);
// Where Error's box goes: set by the program's user-interface thread, which
// becomes the only thread that shows boxes. Null writes to stderr.
using TIpcErrorShower = void (*)(const char* text);
void SetIpcErrorShower(TIpcErrorShower shower);

// The system name of a link object: "/" + name + "_" + user id, and a
// further "_" + tag when VEXA_HELP_LINK_TAG is set (letters and digits only;
// it keeps separate links, such as those of tests, apart).
std::string IpcSystemName(const std::string& name);

// Reads the 32-bit word at the start of an existing block without making
// the block; false when there is none we may read.
bool IpcReadFirstWord(const std::string& name, uint32_t* word);

class TWin32_HandleObject {
public:
  virtual ~TWin32_HandleObject();
  TWin32_HandleObject(const TWin32_HandleObject&) = delete;
  TWin32_HandleObject& operator=(const TWin32_HandleObject&) = delete;
  // The mapped block of the object; null when none was obtained.
  void* Handle() const { return handle_; }

protected:
  TWin32_HandleObject() = default;
  // Creates or opens the named block of `size` bytes (zero bytes when new)
  // and maps it; null on failure with errno set. With `keepFd` the open
  // descriptor is handed back instead of closed.
  static void* MapBlock(const std::string& systemName, uint32_t size, int* keepFd = nullptr);
  void* handle_ = nullptr;
  uint32_t mappedSize_ = 0;
};

class TWin32_SharedMem : public TWin32_HandleObject {
public:
  TWin32_SharedMem(const std::string& name, uint32_t size);
  ~TWin32_SharedMem() override = default;
  const std::string& Name() const { return name_; }
  uint32_t Size() const { return size_; }
  // The first byte of the block; null without one.
  void* View() const { return handle_; }

private:
  std::string name_;
  uint32_t size_;
};

// Automatic reset: one Signal releases one waiter in any process, and a
// Signal with nobody waiting stays set for the next Wait.
class TWin32_Event : public TWin32_HandleObject {
public:
  TWin32_Event(const std::string& name, bool manualReset);
  void Reset();
  void Signal();
  // True when the event was set within the time (0xFFFFFFFF: no limit).
  // A raised `stop` ends the wait early with false.
  bool Wait(uint32_t milliseconds, const std::atomic<bool>* stop = nullptr);
  // Several senders share one message block: a sender claims it before
  // writing, waiting up to `milliseconds` for the last message to be taken
  // (a taker that died or hangs loses it then); the receiver calls Taken
  // once it has read the block.
  void Claim(uint32_t milliseconds);
  void Taken();

private:
  bool manualReset_;
};

class TWin32_Mutex : public TWin32_HandleObject {
public:
  explicit TWin32_Mutex(const std::string& name);
  ~TWin32_Mutex() override;
  // True when obtained within the time. A holder that died holds nothing.
  bool Get(uint32_t milliseconds);
  bool Release();

private:
  int fd_ = -1;
  // Threads of one process take turns here before the file lock.
  std::timed_mutex local_;
  std::atomic<bool> held_{false};
};

// One end's share in the link's objects, held from before the end opens
// them until after it has closed them. The first end to come when nobody
// holds a share starts every object afresh, whatever ends that died left
// behind; the last end to leave removes them all. The share is a shared
// flock on the block `lockName`, so a killed end gives it up too.
class TIpcLinkUse {
public:
  // `names` are all the link's objects, `lockName` among them.
  TIpcLinkUse(const std::string& lockName, std::vector<std::string> names);
  ~TIpcLinkUse();
  TIpcLinkUse(const TIpcLinkUse&) = delete;
  TIpcLinkUse& operator=(const TIpcLinkUse&) = delete;
  // Whether this end found nobody and started the objects afresh.
  bool First() const { return first_; }
  bool Held() const { return fd_ >= 0; }

private:
  std::string lockName_;
  std::vector<std::string> names_;
  int fd_ = -1;
  bool first_ = false;
};

constexpr uint32_t INFINITE_WAIT = 0xFFFFFFFFu;
