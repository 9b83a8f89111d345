// The help link between the program (a client) and the help program (the
// monitor): three message channels, the client directory, and the two ends'
// threads. The shared blocks keep their byte layouts; both processes build
// them from this header.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/helplink/ipc_objects.h"

// ---- records -----------------------------------------------------------------------------------

enum TIPC_EventKind : int32_t {
  evMonitorAttach = 0,
  evMonitorDetach = 1,
  evMonitorSignal = 2,
  evMonitorExit = 3,
  evClientStart = 4,
  evClientStop = 5,
  evClientAttach = 6,
  evClientDetach = 7,
  evClientSwitch = 8,
  evClientSignal = 9,
  evClientExit = 10,
};
// The name of a kind; empty outside 0-10.
std::string IPC_EventName(int kind);

// Flag n is bit n of a flag set: 0 follow the newest client (the monitor's
// own option), 1 mouse records, 2 mouse-press class, 3 help requests and
// the resize record, 4 unused.
using TIPC_ClientFlags = uint8_t;
constexpr TIPC_ClientFlags IpcFlag(int n) { return TIPC_ClientFlags(1u << n); }

struct _TEventData {
  int32_t words[10];
  TIPC_ClientFlags flags = 0;
  uint8_t padding[3];
  // A new record has an empty flag set; its words are not cleared.
  _TEventData() {}
  _TEventData(const _TEventData& o) : flags(o.flags) {
    for (int i = 0; i < 10; ++i) words[i] = o.words[i];
  }
  _TEventData& operator=(const _TEventData& o) {
    for (int i = 0; i < 10; ++i) words[i] = o.words[i];
    flags = o.flags;
    return *this;
  }
};
static_assert(sizeof(_TEventData) == 44);

struct TIPC_ChannelBlock {
  uint32_t id;
  int32_t kind;
  _TEventData data;
};
static_assert(sizeof(TIPC_ChannelBlock) == 52);

struct TIPC_ClientDirEntry {
  uint32_t clientId;
  char name[60];  // at most 59 characters and a zero
};
static_assert(sizeof(TIPC_ClientDirEntry) == 64);

constexpr int kIpcMaxClients = 6;
constexpr uint32_t kIpcDirectorySize = 12 + 64 * kIpcMaxClients;  // 396

// Waits and pauses of the protocol; tests shorten them.
struct TIPC_Timing {
  uint32_t answerMs = 2000;      // attach and detach answers, the end of a link thread
  uint32_t foreignPauseMs = 200; // after a message for another client, or a detach
  uint32_t monitorPauseMs = 100; // the monitor after a client's detach
};
extern TIPC_Timing ipcTiming;

class TIPC_Thread;

// A channel: a 52-byte block holding one message and the event its sender sets.
class TIPC_Event : public TWin32_Event {
public:
  TIPC_Event(TIPC_Thread* owner, const std::string& name, bool manualReset);
  ~TIPC_Event() override;
  uint32_t GetID() const;
  void SetID(uint32_t id);
  TIPC_EventKind GetKind() const;
  void SetKind(TIPC_EventKind kind);
  _TEventData GetData() const;
  void SetData(const _TEventData& data);
  void Signal(TIPC_EventKind kind);
  void SignalID(TIPC_EventKind kind, uint32_t id);
  void SignalData(TIPC_EventKind kind, uint32_t id, const _TEventData& data);
  // Consumes one set of the event; true only when the block then holds
  // that ID and that kind.
  bool WaitFor(uint32_t milliseconds, uint32_t id, TIPC_EventKind kind);
  TIPC_ChannelBlock* Block() const { return block_; }
  uint32_t ownId = 0;

private:
  TIPC_Thread* owner_;
  std::unique_ptr<TWin32_SharedMem> mem_;
  TIPC_ChannelBlock* block_ = nullptr;
};

class TIPC_ClientDirectory {
public:
  explicit TIPC_ClientDirectory(int maxEntries);
  ~TIPC_ClientDirectory();
  int GetCount() const;
  TIPC_ClientDirEntry* Get_ClientDirEntry_Pointer(int index) const;
  int IndexOf(uint32_t clientId) const;
  // The new entry's index, or -1. A name longer than 59 bytes is cut. A
  // full directory first drops the entries of processes that are gone.
  int AddClient(uint32_t clientId, const std::string& name);
  // Waits up to `ms` for the directory mutex (the answer time when 0).
  bool RemoveClient(uint32_t clientId, uint32_t ms = 0);
  // Drops entries whose process is gone and mends a count that cannot be;
  // the number of entries dropped, or -1 when the mutex was not had.
  int DropGone(uint32_t ms = 0);
  TIPC_ClientDirEntry GetClientRec(int index) const;
  std::string GetClientName(uint32_t clientId) const;
  uint32_t Last() const;
  uint32_t GetMonitorID() const;
  void SetMonitorID(uint32_t id);
  bool HasBlock() const { return monitorId_ != nullptr; }

private:
  // DropGone's work, with the mutex held.
  int Compact();
  int max_;
  std::unique_ptr<TWin32_Mutex> mutex_;
  std::unique_ptr<TWin32_SharedMem> mem_;
  uint32_t* monitorId_ = nullptr;
  int32_t* count_ = nullptr;
  TIPC_ClientDirEntry* entries_ = nullptr;
};

// True while a help program of this user runs: the directory's monitor ID
// names a live process of ours. Makes no object when there is none.
bool Is_Monitor_Running();
// Every object of the link, by base name.
std::vector<std::string> IpcLinkObjectNames();
// True when `pid` is a live process of this user.
bool IpcProcessAlive(uint32_t pid);

// ---- the two ends --------------------------------------------------------------------------------

class TIPC_Thread {
public:
  using TConnectEvent = std::function<void(TIPC_Thread* sender, bool connected)>;
  using TSignalEvent = std::function<void(TIPC_Thread* sender, const _TEventData& data)>;
  TIPC_Thread(uint32_t id, const std::string& name);
  virtual ~TIPC_Thread();
  TIPC_Thread(const TIPC_Thread&) = delete;
  TIPC_Thread& operator=(const TIPC_Thread&) = delete;

  virtual void Execute() = 0;
  virtual void Activate() = 0;

  uint32_t ID() const { return id_; }
  int State() const { return state_.load(); }
  const std::string& Name() const { return name_; }
  TIPC_ClientDirectory* Directory() const { return directory_.get(); }
  TIPC_Event* MonitorChannel() const { return monitor_.get(); }
  TIPC_Event* ClientChannel() const { return client_.get(); }
  TIPC_Event* ConnectChannel() const { return connect_.get(); }
  // Raised when the thread must end; every wait of the thread sees it.
  const std::atomic<bool>& Stopping() const { return stop_; }
  bool Running() const;

  TConnectEvent OnConnect;
  TSignalEvent OnSignal;

protected:
  // Starts Execute on the link thread (once, after activation) and returns
  // once the loop has taken its opening step (see Begun).
  void Start();
  // Called by Execute after its opening step: from then on what the end
  // announced at its start is settled for whoever acts after Activate.
  void Begun();
  // Waits up to `ms` for the thread to end; when it has not, raises the stop
  // flag and waits for it. The thread is always gone afterwards.
  void Finish(uint32_t ms);

  uint32_t id_;
  std::atomic<int> state_{0};
  std::string name_;
  // Taken before the objects below are opened and given up after they are
  // closed (declared first, so destroyed last).
  std::unique_ptr<TIpcLinkUse> use_;
  std::unique_ptr<TIPC_Event> monitor_, client_, connect_;
  std::unique_ptr<TIPC_ClientDirectory> directory_;
  std::atomic<bool> stop_{false};

private:
  std::thread thread_;
  mutable std::mutex doneMutex_;
  std::condition_variable doneCond_;
  bool done_ = true;
  bool begun_ = false;
};

class TIPC_Client : public TIPC_Thread {
public:
  TIPC_Client(uint32_t id, const std::string& name);
  ~TIPC_Client() override;
  void Activate() override;
  // The client leaves within a quarter of a second however the monitor and
  // the other clients behave (a hung process holding the directory may add
  // a quarter of the answer time).
  void DeActivate();
  void Execute() override;
  void ConnectToMonitor();
  void DisconnectFromMonitor(bool initiate);
  void SignalMonitor(const _TEventData& data);
  void MakeCurrent();
  int ClientCount() const;
  TIPC_Event* WaitChannel() const { return wait_.load(); }

  // The requests the monitor accepts (written by the core's OnSignal).
  std::atomic<TIPC_ClientFlags> accepted{0};
  // The one record help requests are written into (user-interface thread).
  _TEventData outgoing;

private:
  // Whether the directory names a help program that still runs.
  bool MonitorAlive() const;
  // Tells a running help program this client leaves: a detach when
  // connected, else a stop.
  void Leave();
  std::atomic<TIPC_Event*> wait_{nullptr};
};

class TIPC_Monitor : public TIPC_Thread {
public:
  using TDirUpdateEvent = std::function<void(TIPC_Thread* sender)>;
  TIPC_Monitor(uint32_t id, const std::string& name);
  ~TIPC_Monitor() override;
  void Activate() override;
  void DeActivate();
  void Execute() override;
  void ConnectToClient(uint32_t clientId);
  void DisconnectFromClient(bool wait);
  void DoOnDirUpdate();
  // Waits up to the answer time on the monitor channel for `kind` from
  // `clientId`. Other messages that arrive meanwhile are kept for the loop
  // instead of ending the wait or being lost.
  bool AwaitAnswer(uint32_t clientId, TIPC_EventKind kind, _TEventData* data = nullptr);
  void SignalClient(TIPC_ClientFlags flags);
  std::string GetClientName() const;
  // One line per directory entry, names made unique with " (n)"; each with
  // its client ID.
  std::vector<std::pair<std::string, uint32_t>> GetClientNames() const;
  void SetCurrentClient(uint32_t clientId);
  uint32_t CurrentClient() const { return current_.load(); }
  // Registered clients whose process still runs.
  int LiveClients() const;

  std::atomic<TIPC_ClientFlags> options{IpcFlag(0)};
  TDirUpdateEvent OnDirUpdate;

private:
  void Handle(const TIPC_ChannelBlock& message);
  void DoOnSignal(const TIPC_ChannelBlock& message);
  void RefuseLateAttach(const TIPC_ChannelBlock& message);
  std::atomic<uint32_t> current_{0};
  // Messages taken while an answer was awaited, oldest first (link thread).
  std::deque<TIPC_ChannelBlock> setAside_;
};
