#include "ui/helplink/ipc_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <signal.h>

TIPC_Timing ipcTiming;

namespace {
const char* const kEventNames[11] = {"evMonitorAttach", "evMonitorDetach", "evMonitorSignal", "evMonitorExit",
                                     "evClientStart",   "evClientStop",    "evClientAttach",  "evClientDetach",
                                     "evClientSwitch",  "evClientSignal",  "evClientExit"};

// Words both processes touch without a lock are read and written whole.
uint32_t LoadWord(const uint32_t* w) { return std::atomic_ref<const uint32_t>(*w).load(); }
void StoreWord(uint32_t* w, uint32_t v) { std::atomic_ref<uint32_t>(*w).store(v); }
int32_t LoadWord(const int32_t* w) { return std::atomic_ref<const int32_t>(*w).load(); }
void StoreWord(int32_t* w, int32_t v) { std::atomic_ref<int32_t>(*w).store(v); }

// The message a channel's block holds now, read whole.
TIPC_ChannelBlock Message(const TIPC_Event& channel) {
  TIPC_ChannelBlock m;
  m.id = channel.GetID();
  m.kind = channel.GetKind();
  m.data = channel.GetData();
  return m;
}

// The message the wait just took, read whole; the block is free again.
TIPC_ChannelBlock Take(TIPC_Event& channel) {
  TIPC_ChannelBlock m = Message(channel);
  channel.Taken();
  return m;
}

// How long a sender waits for the message before its own to be taken.
constexpr uint32_t kClaimMs = 100;

// Milliseconds left until `end`, 0 once it has passed.
uint32_t LeftUntil(std::chrono::steady_clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
  return left > 0 ? uint32_t(left) : 0;
}

// How often a wait for an answer looks whether the other end still runs.
constexpr uint32_t kDeathLookMs = 100;
// How often a connected client looks whether its help program still runs.
constexpr uint32_t kMonitorLookMs = 1000;
// How long a leaving client waits for its loop to take its exit message
// before it stops the loop.
constexpr uint32_t kLeaveMs = 250;

void Pause(uint32_t ms, const std::atomic<bool>& stop) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stop.load() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(ms, 10)));
}
}  // namespace

std::string IPC_EventName(int kind) { return kind >= 0 && kind <= 10 ? kEventNames[kind] : ""; }

// ---- channels -----------------------------------------------------------------------------------

TIPC_Event::TIPC_Event(TIPC_Thread* owner, const std::string& name, bool manualReset)
    : TWin32_Event(name, manualReset), owner_(owner) {
  mem_ = std::make_unique<TWin32_SharedMem>(name, uint32_t(sizeof(TIPC_ChannelBlock)));
  block_ = static_cast<TIPC_ChannelBlock*>(mem_->View());
  if (!block_) Error("Error creating IPC_Event " + name + " is " + std::to_string(errno));
}

TIPC_Event::~TIPC_Event() = default;

uint32_t TIPC_Event::GetID() const { return block_ ? LoadWord(&block_->id) : 0; }
void TIPC_Event::SetID(uint32_t id) {
  if (block_) StoreWord(&block_->id, id);
}
TIPC_EventKind TIPC_Event::GetKind() const {
  return block_ ? TIPC_EventKind(LoadWord(&block_->kind)) : evClientExit;
}
void TIPC_Event::SetKind(TIPC_EventKind kind) {
  if (block_) StoreWord(&block_->kind, int32_t(kind));
}
_TEventData TIPC_Event::GetData() const {
  _TEventData d;
  if (!block_) {
    for (int32_t& w : d.words) w = 0;
    return d;
  }
  for (int i = 0; i < 10; ++i) d.words[i] = LoadWord(&block_->data.words[i]);
  d.flags = std::atomic_ref<uint8_t>(block_->data.flags).load();
  return d;
}
void TIPC_Event::SetData(const _TEventData& data) {
  if (!block_) return;
  for (int i = 0; i < 10; ++i) StoreWord(&block_->data.words[i], data.words[i]);
  std::atomic_ref<uint8_t>(block_->data.flags).store(data.flags);
}
void TIPC_Event::Signal(TIPC_EventKind kind) {
  if (!block_) return;
  Claim(kClaimMs);
  SetID(ownId);
  SetKind(kind);
  TWin32_Event::Signal();
}
void TIPC_Event::SignalID(TIPC_EventKind kind, uint32_t id) {
  if (!block_) return;
  Claim(kClaimMs);
  SetID(id);
  SetKind(kind);
  TWin32_Event::Signal();
}
void TIPC_Event::SignalData(TIPC_EventKind kind, uint32_t id, const _TEventData& data) {
  if (!block_) return;
  Claim(kClaimMs);
  SetID(id);
  SetData(data);
  SetKind(kind);
  TWin32_Event::Signal();
}
bool TIPC_Event::WaitFor(uint32_t milliseconds, uint32_t id, TIPC_EventKind kind) {
  if (!block_) return false;
  if (!Wait(milliseconds, owner_ ? &owner_->Stopping() : nullptr)) return false;
  const bool match = GetID() == id && GetKind() == kind;
  Taken();
  return match;
}

// ---- directory ----------------------------------------------------------------------------------

namespace {
const char kDirectoryName[] = "VEXA_HELP_CLIENT_DIRECTORY";
const char kMutexName[] = "VEXA_HELP_DIRECTORY_MUTEX";
}  // namespace

TIPC_ClientDirectory::TIPC_ClientDirectory(int maxEntries) : max_(maxEntries) {
  mutex_ = std::make_unique<TWin32_Mutex>(kMutexName);
  mem_ = std::make_unique<TWin32_SharedMem>(kDirectoryName, uint32_t(12 + 64 * maxEntries));
  if (auto* base = static_cast<uint8_t*>(mem_->View())) {
    monitorId_ = reinterpret_cast<uint32_t*>(base);
    count_ = reinterpret_cast<int32_t*>(base + 8);
    entries_ = reinterpret_cast<TIPC_ClientDirEntry*>(base + 12);
  }
  if (!mutex_->Handle() || !mem_->View())
    Error(std::string("Error creating ") + kDirectoryName + " is " + std::to_string(errno));
}

TIPC_ClientDirectory::~TIPC_ClientDirectory() = default;

int TIPC_ClientDirectory::GetCount() const {
  if (!count_) return 0;
  // A count another process left out of range reads as what the block can hold.
  return std::clamp<int32_t>(LoadWord(count_), 0, max_);
}

TIPC_ClientDirEntry* TIPC_ClientDirectory::Get_ClientDirEntry_Pointer(int index) const {
  if (!entries_ || index < 0 || index >= max_) return nullptr;
  return &entries_[index];
}

int TIPC_ClientDirectory::IndexOf(uint32_t clientId) const {
  int n = GetCount();
  for (int i = 0; i < n; ++i)
    if (LoadWord(&entries_[i].clientId) == clientId) return i;
  return -1;
}

int TIPC_ClientDirectory::AddClient(uint32_t clientId, const std::string& name) {
  if (IndexOf(clientId) >= 0) Error("Duplicate client ID");
  if (!mutex_->Get(ipcTiming.answerMs)) return -1;
  // Entries of copies that were killed would fill the directory for good.
  if (count_ && (LoadWord(count_) >= max_ || LoadWord(count_) < 0)) Compact();
  int result = -1;
  int n = GetCount();
  if (TIPC_ClientDirEntry* e = n < max_ ? Get_ClientDirEntry_Pointer(n) : nullptr) {
    StoreWord(&e->clientId, clientId);
    std::memset(e->name, 0, sizeof e->name);
    std::memcpy(e->name, name.data(), std::min(name.size(), sizeof e->name - 1));
    StoreWord(count_, n + 1);
    result = n;
  }
  mutex_->Release();
  // Told only once the mutex is free: the box may stay up a while.
  if (result < 0 && GetCount() >= max_) Error("Maximum of " + std::to_string(max_) + " clients allowed.");
  return result;
}

bool TIPC_ClientDirectory::RemoveClient(uint32_t clientId, uint32_t ms) {
  int i = IndexOf(clientId);
  if (i < 0) return false;
  if (!mutex_->Get(ms ? ms : ipcTiming.answerMs)) return false;
  int n = GetCount();
  i = IndexOf(clientId);  // another end may have moved it meanwhile
  if (i >= 0 && i < n) {
    for (int k = i; k + 1 < n; ++k) {
      StoreWord(&entries_[k].clientId, LoadWord(&entries_[k + 1].clientId));
      std::memcpy(entries_[k].name, entries_[k + 1].name, sizeof entries_[k].name);
    }
    StoreWord(count_, n - 1);
  }
  mutex_->Release();
  return i >= 0;
}

int TIPC_ClientDirectory::Compact() {
  int32_t raw = LoadWord(count_);
  int n = std::clamp<int32_t>(raw, 0, max_), kept = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t id = LoadWord(&entries_[i].clientId);
    if (!IpcProcessAlive(id)) continue;
    if (kept != i) {
      StoreWord(&entries_[kept].clientId, id);
      std::memcpy(entries_[kept].name, entries_[i].name, sizeof entries_[kept].name);
    }
    ++kept;
  }
  if (kept != raw) StoreWord(count_, kept);
  return n - kept;
}

int TIPC_ClientDirectory::DropGone(uint32_t ms) {
  if (!count_) return 0;
  if (!mutex_->Get(ms ? ms : ipcTiming.answerMs)) return -1;
  int dropped = Compact();
  mutex_->Release();
  return dropped;
}

TIPC_ClientDirEntry TIPC_ClientDirectory::GetClientRec(int index) const {
  TIPC_ClientDirEntry e{};
  if (index < 0 || index >= GetCount()) {
    Error("Invalid client list index");
    return e;
  }
  e.clientId = LoadWord(&entries_[index].clientId);
  std::memcpy(e.name, entries_[index].name, sizeof e.name);
  e.name[sizeof e.name - 1] = 0;
  return e;
}

std::string TIPC_ClientDirectory::GetClientName(uint32_t clientId) const {
  int i = IndexOf(clientId);
  if (i < 0) return "";
  char name[60];
  std::memcpy(name, entries_[i].name, sizeof name);
  name[59] = 0;
  return name;
}

uint32_t TIPC_ClientDirectory::Last() const {
  int n = GetCount();
  return n > 0 ? LoadWord(&entries_[n - 1].clientId) : 0;
}

uint32_t TIPC_ClientDirectory::GetMonitorID() const { return monitorId_ ? LoadWord(monitorId_) : 0; }
void TIPC_ClientDirectory::SetMonitorID(uint32_t id) {
  if (monitorId_) StoreWord(monitorId_, id);
}

bool IpcProcessAlive(uint32_t pid) {
  if (pid == 0 || pid > uint32_t(INT32_MAX)) return false;
  if (kill(pid_t(pid), 0) != 0) return false;
  struct stat st;
  std::string proc = "/proc/" + std::to_string(pid);
  if (stat(proc.c_str(), &st) != 0 || st.st_uid != getuid()) return false;
  // A help program that ended stays a zombie until the program that started
  // it reaps it: it counts as gone.
  char line[512];
  FILE* f = std::fopen((proc + "/stat").c_str(), "r");
  if (!f) return false;
  const size_t n = std::fread(line, 1, sizeof line - 1, f);
  std::fclose(f);
  line[n] = 0;
  const char* close = std::strrchr(line, ')');
  return close && close[1] == ' ' && close[2] != 'Z' && close[2] != 'X';
}

bool Is_Monitor_Running() {
  // A monitor ID left behind by a help program that died names nobody.
  uint32_t id = 0;
  return IpcReadFirstWord(kDirectoryName, &id) && IpcProcessAlive(id);
}

std::vector<std::string> IpcLinkObjectNames() {
  std::vector<std::string> names = {kDirectoryName, kMutexName};
  for (const char* n : {"VEXA_HELP_MONITOR_EVENT", "VEXA_HELP_CLIENT_EVENT", "VEXA_HELP_CONNECT_EVENT"}) {
    names.push_back(n);
    names.push_back(std::string(n) + ".Data");
  }
  return names;
}

// ---- the thread base ----------------------------------------------------------------------------

TIPC_Thread::TIPC_Thread(uint32_t id, const std::string& name) : id_(id), name_(name) {
  use_ = std::make_unique<TIpcLinkUse>(kDirectoryName, IpcLinkObjectNames());
  monitor_ = std::make_unique<TIPC_Event>(this, "VEXA_HELP_MONITOR_EVENT", false);
  client_ = std::make_unique<TIPC_Event>(this, "VEXA_HELP_CLIENT_EVENT", false);
  connect_ = std::make_unique<TIPC_Event>(this, "VEXA_HELP_CONNECT_EVENT", false);
  directory_ = std::make_unique<TIPC_ClientDirectory>(kIpcMaxClients);
}

TIPC_Thread::~TIPC_Thread() {
  Finish(0);
  state_ = 0;
}

void TIPC_Thread::Start() {
  if (thread_.joinable()) return;
  stop_ = false;  // an end activated again after it was stopped
  done_ = false;
  begun_ = false;
  thread_ = std::thread([this] {
    try {
      Execute();
    } catch (...) {
    }
    state_ = 0;
    std::lock_guard<std::mutex> g(doneMutex_);
    done_ = true;
    doneCond_.notify_all();
  });
  // Whether the end announced itself at its start must not depend on when
  // the new thread first runs: a monitor that starts just after this
  // returns would otherwise see an announcement in the middle of its offer.
  std::unique_lock<std::mutex> l(doneMutex_);
  doneCond_.wait_for(l, std::chrono::milliseconds(ipcTiming.answerMs), [this] { return begun_ || done_; });
}

void TIPC_Thread::Begun() {
  std::lock_guard<std::mutex> g(doneMutex_);
  begun_ = true;
  doneCond_.notify_all();
}

bool TIPC_Thread::Running() const {
  std::lock_guard<std::mutex> g(doneMutex_);
  return thread_.joinable() && !done_;
}

void TIPC_Thread::Finish(uint32_t ms) {
  if (!thread_.joinable()) return;
  {
    std::unique_lock<std::mutex> l(doneMutex_);
    doneCond_.wait_for(l, std::chrono::milliseconds(ms), [this] { return done_; });
  }
  // A thread that did not end in time is asked to stop: every wait of the
  // link thread ends within one slice once the flag is up.
  stop_ = true;
  thread_.join();
}

// ---- client -------------------------------------------------------------------------------------

TIPC_Client::TIPC_Client(uint32_t id, const std::string& name) : TIPC_Thread(id, name) {
  for (int32_t& w : outgoing.words) w = 0;
}

TIPC_Client::~TIPC_Client() { Finish(0); }

void TIPC_Client::Activate() {
  if (state_ != 0) return;
  wait_ = connect_.get();
  monitor_->ownId = connect_->ownId = client_->ownId = id_;
  // A client with no room in the directory stays inactive: its program runs
  // without help.
  if (directory_->AddClient(id_, name_) < 0 && directory_->GetCount() >= kIpcMaxClients) return;
  state_ = 1;
  Start();
}

void TIPC_Client::DeActivate() {
  const auto start = std::chrono::steady_clock::now();
  const uint32_t budget = ipcTiming.answerMs;
  // Only a hung process can hold the directory mutex for long: it may cost
  // a quarter of the budget, no more.
  directory_->RemoveClient(id_, std::max<uint32_t>(budget / 4, 1));
  if (state_ == 0 && !Running()) return;
  if (TIPC_Event* w = wait_.load()) w->Signal(evClientExit);
  // The loop takes its exit message at once and leaves without waiting for
  // an answer. Another client waiting on the same channel may take the
  // message instead: the loop is then stopped, and it tells the monitor
  // the same on its way out. A close never waits long on the link.
  const uint32_t spent = uint32_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  const uint32_t leave = std::min<uint32_t>(kLeaveMs, budget / 4);
  Finish(leave > spent ? leave - spent : 0);
}

void TIPC_Client::Execute() {
  if (!directory_->HasBlock() || !monitor_->Block() || !wait_.load() || !wait_.load()->Block()) return;
  if (directory_->GetMonitorID() != 0) monitor_->SignalID(evClientStart, id_);
  Begun();
  uint32_t passedId = 0;
  int passedKind = -1;
  while (!stop_) {
    TIPC_Event* w = wait_.load();
    if (!w->Wait(kMonitorLookMs, &stop_)) {
      if (stop_) break;
      // A help program that was killed says nothing more: the connection is
      // over, and the next help request starts a new one.
      if (state_ == 2 && !MonitorAlive()) {
        state_ = 1;
        wait_ = connect_.get();
        if (OnConnect) OnConnect(this, false);
      }
      continue;
    }
    const TIPC_ChannelBlock message = Message(*w);
    if (message.id != id_) {
      // Meant for another client waiting on the same channel: set the event
      // again so that one can have it (once per message, so a message for a
      // client that is gone stops going round), then stand aside.
      if (message.id != passedId || message.kind != passedKind) {
        passedId = message.id, passedKind = message.kind;
        w->TWin32_Event::Signal();
      } else {
        w->Taken();
      }
      Pause(ipcTiming.foreignPauseMs, stop_);
      continue;
    }
    w->Taken();
    passedId = 0, passedKind = -1;
    int kind = message.kind;
    if (kind > 10) continue;
    try {
      switch (kind) {
        case evMonitorAttach: ConnectToMonitor(); break;
        case evMonitorDetach:
          DisconnectFromMonitor(false);
          Pause(ipcTiming.foreignPauseMs, stop_);
          break;
        case evMonitorSignal:
          if (OnSignal) OnSignal(this, message.data);
          break;
        case evClientExit:
          Leave();
          state_ = 0;
          return;
        default: break;
      }
    } catch (...) {
    }
  }
  // Stopped from outside: the monitor still hears of the leave.
  Leave();
}

void TIPC_Client::Leave() {
  if (!MonitorAlive()) return;
  if (state_ == 2)
    DisconnectFromMonitor(true);
  else
    monitor_->Signal(evClientStop);
}

void TIPC_Client::ConnectToMonitor() {
  connect_->Reset();
  // The monitor writes to this client only after the answer below, so a set
  // still pending on the client channel is left from an earlier connection.
  client_->Reset();
  state_ = 2;
  wait_ = client_.get();
  _TEventData answer;
  answer.words[9] = 4;
  try {
    monitor_->SignalData(evClientAttach, id_, answer);
    if (OnConnect) OnConnect(this, true);
  } catch (...) {
    answer.words[9] = 0;
    monitor_->SignalData(evClientAttach, id_, answer);
  }
}

void TIPC_Client::DisconnectFromMonitor(bool initiate) {
  if (state_ != 2) return;
  // The client starts a detach only as it leaves: the monitor's answer would
  // change nothing, so it is not awaited (the next client to connect clears
  // the channel it lands on). A monitor that is gone is not told.
  if (initiate && MonitorAlive()) monitor_->Signal(evClientDetach);
  state_ = 1;
  wait_ = connect_.get();
  if (!initiate) monitor_->Signal(evClientDetach);
  if (OnConnect) OnConnect(this, false);
}

void TIPC_Client::SignalMonitor(const _TEventData& data) {
  if (state_ == 2) monitor_->SignalData(evClientSignal, id_, data);
}

void TIPC_Client::MakeCurrent() { monitor_->SignalID(evClientStart, id_); }

int TIPC_Client::ClientCount() const { return directory_ ? directory_->GetCount() : 0; }

bool TIPC_Client::MonitorAlive() const { return IpcProcessAlive(directory_->GetMonitorID()); }

// ---- monitor ------------------------------------------------------------------------------------

TIPC_Monitor::TIPC_Monitor(uint32_t id, const std::string& name) : TIPC_Thread(id, name) {}

TIPC_Monitor::~TIPC_Monitor() { Finish(0); }

void TIPC_Monitor::Activate() {
  if (state_ != 0) return;
  monitor_->ownId = connect_->ownId = client_->ownId = id_;
  // A monitor ID whose process is gone was left by a help program that died.
  uint32_t other = directory_->GetMonitorID();
  if (other != 0 && IpcProcessAlive(other))
    Error("Monitor is already active.");
  else
    directory_->SetMonitorID(id_);
  state_ = 1;
  Start();
}

void TIPC_Monitor::DeActivate() {
  if (directory_->GetMonitorID() == id_) directory_->SetMonitorID(0);
  // A monitor whose loop never ran (refused, or the link failed) has nobody
  // to tell, and a message from it would only cover another's.
  if (!Running()) return;
  monitor_->Signal(evMonitorExit);
  uint32_t budget = ipcTiming.answerMs;
  Finish(budget > 200 ? budget - 200 : budget / 2);
}

void TIPC_Monitor::Execute() {
  if (ipcAbortFlag.load() != 0) return;
  if (!directory_->HasBlock() || !monitor_->Block()) return;
  if (directory_->GetCount() > 0) monitor_->SignalID(evClientStart, directory_->Last());
  Begun();
  while (!stop_) {
    TIPC_ChannelBlock message;
    if (!setAside_.empty()) {
      message = setAside_.front();
      setAside_.pop_front();
    } else if (monitor_->Wait(INFINITE_WAIT, &stop_)) {
      message = Take(*monitor_);
    } else {
      if (stop_) break;
      DisconnectFromClient(false);
      Pause(ipcTiming.monitorPauseMs, stop_);
      continue;
    }
    // Only this monitor's own exit ends it; a refused second monitor's
    // goes on the same channel.
    if (message.kind == evMonitorExit && message.id == id_) {
      DisconnectFromClient(false);
      state_ = 0;
      return;
    }
    try {
      Handle(message);
    } catch (...) {
    }
  }
  // Stopped from outside while connected: the client still hears of it.
  DisconnectFromClient(false);
}

void TIPC_Monitor::Handle(const TIPC_ChannelBlock& message) {
  bool followNewest = options.load() & IpcFlag(0);
  switch (message.kind) {
    case evClientStart:
      if (followNewest || current_ == 0) ConnectToClient(message.id);
      DoOnDirUpdate();
      break;
    case evClientStop: DoOnDirUpdate(); break;
    case evClientDetach:
      // Only the current client can leave a connection; a detach from
      // another one is stale and must not drop the current client.
      if (state_ == 2 && message.id != current_) break;
      DisconnectFromClient(false);
      Pause(ipcTiming.monitorPauseMs, stop_);
      if (followNewest) ConnectToClient(directory_->Last());
      break;
    case evClientSwitch: ConnectToClient(message.id); break;
    case evClientSignal: DoOnSignal(message); break;
    case evClientAttach: RefuseLateAttach(message); break;
    default: break;
  }
}

bool TIPC_Monitor::AwaitAnswer(uint32_t clientId, TIPC_EventKind kind, _TEventData* data) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ipcTiming.answerMs);
  for (uint32_t left; (left = LeftUntil(end)) > 0 && !stop_;) {
    // A client that dies meanwhile answers nothing: looked for now and then.
    if (!monitor_->Wait(std::min(left, kDeathLookMs), &stop_)) {
      if (!IpcProcessAlive(clientId)) return false;
      continue;
    }
    TIPC_ChannelBlock message = Take(*monitor_);
    if (message.id == clientId && message.kind == kind) {
      if (data) *data = message.data;
      return true;
    }
    RefuseLateAttach(message);
    // Another sender's message shares the channel with the answer: keep it
    // for the loop. Answers nobody awaits any more are dropped.
    bool forLoop = message.kind == evMonitorExit || (message.kind >= evClientStart && message.kind <= evClientSignal &&
                                                     message.kind != evClientAttach);
    // A client that repeats its start while it waits is heard once.
    const bool repeated = std::any_of(setAside_.begin(), setAside_.end(), [&](const TIPC_ChannelBlock& m) {
      return m.kind == evClientStart && message.kind == evClientStart && m.id == message.id;
    });
    if (forLoop && !repeated && setAside_.size() < 64) setAside_.push_back(message);
  }
  return false;
}

void TIPC_Monitor::RefuseLateAttach(const TIPC_ChannelBlock& message) {
  // A client that accepted an offer after its answer time believes it is
  // connected and would wait for this monitor for good: it is told the
  // connection is off, goes back to waiting for offers and gets a new one.
  if (message.kind == evClientAttach && message.data.words[9] == 4 && message.id != current_)
    client_->SignalID(evMonitorDetach, message.id);
}

void TIPC_Monitor::ConnectToClient(uint32_t clientId) {
  if (clientId == current_) return;
  // A client that is gone would only cost the answer time.
  if (clientId != 0 && !IpcProcessAlive(clientId)) return;
  if (state_ == 2) DisconnectFromClient(true);
  if (clientId == 0) return;
  connect_->SignalID(evMonitorAttach, clientId);
  _TEventData answer;
  if (AwaitAnswer(clientId, evClientAttach, &answer) && answer.words[9] == 4) {
    current_ = clientId;
    state_ = 2;
    if (OnConnect) OnConnect(this, true);
  }
}

void TIPC_Monitor::DisconnectFromClient(bool wait) {
  if (state_ != 2) return;
  uint32_t id = current_;
  client_->SignalID(evMonitorDetach, id);
  // A client whose process is gone answers nothing; its entry goes when the
  // help program next drops the entries of the dead.
  if (wait && IpcProcessAlive(id) && !AwaitAnswer(id, evClientDetach)) directory_->RemoveClient(id);
  current_ = 0;
  state_ = 1;
  if (OnConnect) OnConnect(this, false);
  if (!wait && OnDirUpdate) DoOnDirUpdate();
}

void TIPC_Monitor::DoOnSignal(const TIPC_ChannelBlock& message) {
  if (OnSignal && message.id == current_) OnSignal(this, message.data);
}

void TIPC_Monitor::DoOnDirUpdate() {
  if (OnDirUpdate) OnDirUpdate(this);
}

void TIPC_Monitor::SignalClient(TIPC_ClientFlags flags) {
  if (state_ != 2 || !client_->Block()) return;
  std::atomic_ref<uint8_t>(client_->Block()->data.flags).store(flags);
  client_->SignalData(evMonitorSignal, current_, client_->GetData());
}

int TIPC_Monitor::LiveClients() const {
  int n = directory_->GetCount(), live = 0;
  for (int i = 0; i < n; ++i)
    if (TIPC_ClientDirEntry* e = directory_->Get_ClientDirEntry_Pointer(i); e && IpcProcessAlive(LoadWord(&e->clientId)))
      ++live;
  return live;
}

std::string TIPC_Monitor::GetClientName() const { return directory_->GetClientName(current_); }

std::vector<std::pair<std::string, uint32_t>> TIPC_Monitor::GetClientNames() const {
  std::vector<std::pair<std::string, uint32_t>> lines;
  int n = directory_->GetCount();
  for (int i = 0; i < n; ++i) {
    TIPC_ClientDirEntry e = directory_->GetClientRec(i);
    std::string line = e.name;
    auto taken = [&](const std::string& s) {
      return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.first == s; });
    };
    for (int k = 2; taken(line); ++k) line = std::string(e.name) + " (" + std::to_string(k) + ")";
    lines.push_back({line, e.clientId});
  }
  return lines;
}

void TIPC_Monitor::SetCurrentClient(uint32_t clientId) {
  if (clientId == 0) clientId = directory_->Last();
  if (clientId != 0) monitor_->SignalID(evClientSwitch, clientId);
}
