// The named objects the program and the help program share: a block of
// shared memory, events and a mutex, each found by name by both processes.
// Names get a per-user suffix and every object is made with mode 0600 and
// refused when another user owns it, so no other account can join the link.
// Events and the mutex live in small shared blocks of their own, each with a
// process-shared robust mutex, a condition on the monotonic clock and a
// state word.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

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
  // and maps it; null on failure with errno set. `created` tells whether
  // this call made it.
  static void* MapBlock(const std::string& systemName, uint32_t size, bool* created);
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
};

class TWin32_Mutex : public TWin32_HandleObject {
public:
  explicit TWin32_Mutex(const std::string& name);
  // True when obtained within the time. A mutex whose holder died is made
  // consistent and obtained.
  bool Get(uint32_t milliseconds);
  bool Release();
};

constexpr uint32_t INFINITE_WAIT = 0xFFFFFFFFu;
