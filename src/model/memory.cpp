#include "model/memory.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/huge_pages.h"
#include "model/large_vector.h"
#include "model/spare_pages.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {
constexpr uint64_t kSmallPage = 4096, kHugePage = uint64_t(2) << 20;
// Blocks from this size up start on a huge page.
constexpr uint64_t kMappedMin = 2 * kHugePage;

// The thread's own time: a make of pages is weighed without the time other
// programs held the processor.
int64_t Thread_Ns() {
  timespec t;
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The huge pages that [from, to) reaches and that hold no page yet: those a
// populate of it makes. One whose pages the writer reached first costs the
// populate nothing and tells nothing of what huge pages cost.
uint64_t Fresh_Huge_Pages(uintptr_t from, uintptr_t to) {
  uint64_t fresh = 0;
  for (uintptr_t h = from & ~uintptr_t(kHugePage - 1); h < to; h += kHugePage) {
    unsigned char resident = 0;
    if (::mincore(reinterpret_cast<void*>(std::max(h, from)), kSmallPage, &resident) == 0 && !(resident & 1)) ++fresh;
  }
  return fresh;
}

// How much a populate makes between two weighings of its huge pages.
constexpr uint64_t kWeighedStep = 8 * kHugePage;

// Huge pages are asked for only while they cost less than small ones. Where
// the host takes back free memory (virtual machines that report free pages
// to it), the system's free huge pages are ones the host must back again
// page by page, several times dearer than the small pages it still holds
// from programs just ended, and only the huge pages freed lately are
// cheap; elsewhere a huge page is far cheaper than its small pages. So the
// leading huge pages of the first large blocks are made at once and timed
// against small pages, until one costs more than they would (small pages
// from then on) or enough of them were cheap; after that the huge pages
// made ahead are weighed as they are made (Huge_Page_Verdict).
class Huge_Page_Choice {
public:
  // Advice for the whole huge pages of [p, p + bytes), a block about to be
  // used from its start; true when huge pages were asked for.
  bool Advise(char* p, uint64_t bytes) {
    const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~uintptr_t(kHugePage - 1);
    if (to <= from) return false;
    std::lock_guard<std::mutex> hold(lock_);
    if (smallNs_ < 0) {
      if (!Offered()) kind_ = Kind::small;
      smallNs_ = kind_ == Kind::small ? 0 : Small_Pages_Ns();
      verdict_.Set_Small_Cost(smallNs_);
    }
    if (kind_ == Kind::small) return false;
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    if (kind_ == Kind::huge) return true;
    weighing_.store(true, std::memory_order_relaxed);
    for (uintptr_t at = from; at < to && at < from + kProbeBytes; at += kHugePage) {
      const int64_t start = Thread_Ns();
      // A kernel that cannot make pages ahead leaves them to faults, as
      // before there was a choice.
      if (::madvise(reinterpret_cast<void*>(at), kHugePage, MADV_POPULATE_WRITE) != 0) {
        kind_ = Kind::huge;
        weighing_.store(false, std::memory_order_relaxed);
        return true;
      }
      if (verdict_.Dear(1, Thread_Ns() - start)) {
        End_Locked();
        if (at + kHugePage < to) ::madvise(reinterpret_cast<void*>(at + kHugePage), to - at - kHugePage, MADV_NOHUGEPAGE);
        return false;
      }
      if (Cheap_Locked(1)) break;
    }
    return true;
  }

  // Whether the makes of pages are weighed: huge pages were asked for.
  bool Weighing() const { return weighing_.load(std::memory_order_relaxed); }

  // A make of `count` huge pages took `ns` of the thread's time. True when
  // that ends huge pages: the blocks in use are then to take small ones.
  bool Made(uint64_t count, int64_t ns) {
    std::lock_guard<std::mutex> hold(lock_);
    if (kind_ == Kind::small || count == 0) return false;
    // Until enough were cheap, one dear make settles it, as a probe does.
    const bool dear = verdict_.Dear(count, ns);
    if (!verdict_.Keep(count, ns) || (kind_ == Kind::unsure && dear)) {
      End_Locked();
      return true;
    }
    if (kind_ == Kind::unsure) Cheap_Locked(count);
    return false;
  }

private:
  enum class Kind { unsure, huge, small };
  static constexpr uint64_t kProbeBytes = 4 * kHugePage, kCheapEnough = 16 * kHugePage;
  void End_Locked() {
    kind_ = Kind::small;
    weighing_.store(false, std::memory_order_relaxed);
  }
  // `count` cheap huge pages more; true once enough were cheap to settle on them.
  bool Cheap_Locked(uint64_t count) {
    cheapBytes_ += count * kHugePage;
    if (cheapBytes_ < kCheapEnough) return false;
    kind_ = Kind::huge;
    return true;
  }
  // Whether this process can have huge pages at all.
  static bool Offered() {
    if (::prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 1) return false;
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(f, line) && line.find("[never]") == std::string::npos;
  }
  // What a huge page's worth of small pages costs to make.
  static int64_t Small_Pages_Ns() {
    constexpr uint64_t kBytes = kHugePage / 4;
    void* m = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return INT64_MAX;
    ::madvise(m, kBytes, MADV_NOHUGEPAGE);
    const int64_t start = Thread_Ns();
    const bool made = ::madvise(m, kBytes, MADV_POPULATE_WRITE) == 0;
    const int64_t ns = (Thread_Ns() - start) * int64_t(kHugePage / kBytes);
    ::munmap(m, kBytes);
    return made ? ns : INT64_MAX;
  }

  std::mutex lock_;
  Kind kind_ = Kind::unsure;
  uint64_t cheapBytes_ = 0;
  int64_t smallNs_ = -1;  // -1 until the first block asks
  Huge_Page_Verdict verdict_;
  std::atomic<bool> weighing_{false};
};

Huge_Page_Choice& Huge_Choice() {
  static Huge_Page_Choice* choice = new Huge_Page_Choice;
  return *choice;
}

// The pages of a freed large block are kept for the next large block: a
// fresh page costs a fault that clears it, a kept one only a memset (and
// none when the block need not be zero). The spare never outgrows the large
// blocks in use; it goes back to the system at the end of each step that
// reuses it (Model_Release_Spare_Pages), and when the last block in use is
// freed, so a model that is closed gives its memory back.
class Model_Page_Store {
public:
  // With `spareOnly`, null unless a spare run holds the whole block.
  void* Take(uint64_t bytes, bool zero, bool spareOnly = false) {
    if (bytes > kModelMaxBlockBytes) return nullptr;
    // Whole small pages: a huge page at the tail would be resident whole
    // for the few bytes used in it.
    const uint64_t rounded = (bytes + kSmallPage - 1) & ~(kSmallPage - 1);
    std::lock_guard<std::mutex> hold(lock_);
    char* block = nullptr;
    uint64_t kept = 0;
    bool fresh = false;
    size_t best = spare_.size();
    for (size_t i = 0; i < spare_.size(); ++i)
      if (spare_[i].second >= rounded && (best == spare_.size() || spare_[i].second < spare_[best].second)) best = i;
    if (best < spare_.size()) {
      block = spare_[best].first;
      kept = rounded;
      Drop_Front(best, rounded);
    } else if (spareOnly) {
      return nullptr;
    } else {
      block = Map_Fresh(rounded);
      if (!block) return nullptr;
      fresh = true;
      // Spare pages, largest first, moved over the block's start; the rest
      // of it stays untouched.
      while (kept < rounded && !spare_.empty()) {
        size_t largest = 0;
        for (size_t i = 1; i < spare_.size(); ++i)
          if (spare_[i].second > spare_[largest].second) largest = i;
        const uint64_t n = std::min(spare_[largest].second, rounded - kept);
        if (::mremap(spare_[largest].first, n, n, MREMAP_MAYMOVE | MREMAP_FIXED, block + kept) == MAP_FAILED) break;
        Drop_Front(largest, n);
        kept += n;
      }
    }
    if (zero && kept) Clear_Resident(block, kept);
    // Pages moved in keep their own advice.
    const bool huge = fresh && kept < rounded && Huge_Choice().Advise(block + kept, rounded - kept);
    try {
      live_.emplace(block, rounded);
      if (huge) huge_.push_back(block);
    } catch (const std::bad_alloc&) {
      live_.erase(block);
      ::munmap(block, rounded);
      return nullptr;
    }
    liveBytes_ += rounded;
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    if (at < lowest_.load(std::memory_order_relaxed)) lowest_.store(at, std::memory_order_relaxed);
    if (at + rounded > highest_.load(std::memory_order_relaxed)) highest_.store(at + rounded, std::memory_order_relaxed);
    return block;
  }

  // False for a block that cannot be one of this store's, without the lock:
  // every block freed asks, and most come from malloc.
  bool Might_Own(const void* p) const {
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    return at >= lowest_.load(std::memory_order_relaxed) && at < highest_.load(std::memory_order_relaxed);
  }

  // False when p is not a block of this store.
  bool Give(void* p) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = live_.find(static_cast<char*>(p));
    if (it == live_.end()) return false;
    uint64_t bytes = it->second;
    live_.erase(it);
    huge_.erase(std::remove(huge_.begin(), huge_.end(), static_cast<char*>(p)), huge_.end());
    // Only the part not handed over yet is still this block's. It went
    // back behind its reader too: kept, its empty pages would take the
    // place of pages that are still held.
    bool handed = false;
    if (auto h = handed_.find(static_cast<char*>(p)); h != handed_.end()) {
      p = static_cast<char*>(p) + h->second;
      bytes -= h->second;
      handed_.erase(h);
      handed = true;
    }
    liveBytes_ -= bytes;
    bool keep = !handed && bytes && liveBytes_ > 0 && spareBytes_ + bytes <= liveBytes_;
    if (keep) {
      try {
        spare_.emplace_back(static_cast<char*>(p), bytes);
        spareBytes_ += bytes;
      } catch (const std::bad_alloc&) {
        keep = false;
      }
    }
    if (!keep && bytes) ::munmap(p, bytes);
    if (liveBytes_ == 0) Release_Locked();
    return true;
  }

  // Whether p lies in a block in use that asked for huge pages.
  bool In_Huge_Block(const void* p) {
    std::lock_guard<std::mutex> hold(lock_);
    const char* const at = static_cast<const char*>(p);
    for (char* b : huge_)
      if (at >= b && at < b + live_[b]) return true;
    return false;
  }

  // Small pages for whatever the blocks in use make from now on; the huge
  // pages they hold stay.
  void End_Huge_Pages() {
    std::lock_guard<std::mutex> hold(lock_);
    for (char* b : huge_) {
      const auto h = handed_.find(b);
      const uint64_t handed = h == handed_.end() ? 0 : h->second;
      ::madvise(b + handed, live_[b] - handed, MADV_NOHUGEPAGE);
    }
    huge_.clear();
  }

  // Whether p starts a block of this store.
  bool Owns(const void* p) {
    std::lock_guard<std::mutex> hold(lock_);
    return live_.count(static_cast<char*>(const_cast<void*>(p))) != 0;
  }

  // The pages of block p up to the huge page boundary at or before p + upto,
  // read no more, become spare ones while the block stays in use.
  void Hand_Over(void* p, uint64_t upto) {
    std::lock_guard<std::mutex> hold(lock_);
    char* const block = static_cast<char*>(p);
    auto it = live_.find(block);
    if (it == live_.end()) return;
    const auto h = handed_.find(block);
    char* const from = block + (h == handed_.end() ? 0 : h->second);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + std::min(upto, it->second)) & ~uintptr_t(kHugePage - 1);
    if (end <= reinterpret_cast<uintptr_t>(from)) return;
    const uint64_t n = end - reinterpret_cast<uintptr_t>(from);
    try {
      handed_[block] = uint64_t(from - block) + n;
    } catch (const std::bad_alloc&) {
      return;
    }
    liveBytes_ -= n;
    // A huge page at most waits for a block to take it: more would be held
    // beside the blocks it would have gone to.
    bool keep = spareBytes_ + n <= liveBytes_ && spareBytes_ + n <= kHugePage;
    if (keep) {
      try {
        spare_.emplace_back(from, n);
        spareBytes_ += n;
      } catch (const std::bad_alloc&) {
        keep = false;
      }
    }
    if (!keep) ::munmap(from, n);
  }

  void Release() {
    std::lock_guard<std::mutex> hold(lock_);
    Release_Locked();
  }

  // Whether Lend has pages to give: a spare run holding a whole huge page.
  bool Can_Lend() {
    std::lock_guard<std::mutex> hold(lock_);
    for (const auto& sp : spare_)
      if (Huge_Run(sp.first, sp.second)) return true;
    return false;
  }

  // Spare runs' huge pages (or their small pages) moved over the whole huge pages
  // of [from, to) not made yet, inside a block in use, and cleared: a block
  // written front to back then grows into pages a freed block held. Only
  // whole aligned huge pages move, since then the system moves their page
  // table as one: pages moved one by one cost as much as fresh ones.
  void Lend(char* from, char* to) {
    std::lock_guard<std::mutex> hold(lock_);
    if (spare_.empty() || to <= from) return;
    bool inside = false;
    for (const auto& b : live_) {
      const auto h = handed_.find(b.first);
      const char* const start = b.first + (h == handed_.end() ? 0 : h->second);
      inside = inside || (from >= start && to <= b.first + b.second);
    }
    if (!inside) return;
    unsigned char resident[kHugePage / kSmallPage];
    const uintptr_t first = (reinterpret_cast<uintptr_t>(from) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    for (uintptr_t at = first; at + kHugePage <= reinterpret_cast<uintptr_t>(to); at += kHugePage) {
      size_t piece = spare_.size();
      for (size_t i = 0; i < spare_.size() && piece == spare_.size(); ++i)
        if (Huge_Run(spare_[i].first, spare_[i].second)) piece = i;
      if (piece == spare_.size()) return;
      char* unit = reinterpret_cast<char*>(at);
      if (::mincore(unit, kHugePage, resident) != 0) return;
      bool untouched = true;
      for (unsigned char r : resident) untouched = untouched && !(r & 1);
      if (!untouched) continue;
      if (::mremap(spare_[piece].first, kHugePage, kHugePage, MREMAP_MAYMOVE | MREMAP_FIXED, unit) == MAP_FAILED)
        return;
      Drop_Front(piece, kHugePage);
      Clear_Resident(unit, kHugePage);
    }
  }

private:
  void Release_Locked() {
    for (auto& s : spare_) ::munmap(s.first, s.second);
    spare_.clear();
    spareBytes_ = 0;
  }
  static char* Map_Fresh(uint64_t bytes) {
    // Mapped one huge page over and trimmed to start on a huge-page
    // boundary; the tail short of a huge page comes in small pages.
    const uint64_t over = bytes + kHugePage;
    void* m = ::mmap(nullptr, over, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    const uintptr_t at = reinterpret_cast<uintptr_t>(m);
    const uintptr_t start = (at + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (start > at) ::munmap(m, start - at);
    const uintptr_t tail = at + over - (start + bytes);
    if (tail) ::munmap(reinterpret_cast<void*>(start + bytes), tail);
    return reinterpret_cast<char*>(start);
  }
  // Kept pages that were never touched are still zero and stay untouched:
  // only the resident ones are cleared. A page that is not resident may
  // still hold data in swap, so those runs are dropped, which makes them
  // read as zero again.
  static void Clear_Resident(char* at, uint64_t bytes) {
    constexpr uint64_t kPage = kSmallPage, kStep = uint64_t(64) << 20;
    unsigned char resident[kStep / kPage];
    for (uint64_t done = 0; done < bytes; done += kStep) {
      const uint64_t n = std::min(kStep, bytes - done);
      if (::mincore(at + done, n, resident) != 0) {
        std::memset(at + done, 0, n);
        continue;
      }
      for (uint64_t p = 0; p < n / kPage;) {
        uint64_t q = p;
        while (q < n / kPage && (resident[q] & 1) == (resident[p] & 1)) ++q;
        char* run = at + done + p * kPage;
        const uint64_t runBytes = (q - p) * kPage;
        if (resident[p] & 1)
          std::memset(run, 0, runBytes);
        else if (::madvise(run, runBytes, MADV_DONTNEED) != 0)
          std::memset(run, 0, runBytes);
        p = q;
      }
    }
  }
  // Whether the spare run starts on a huge page and holds a whole one.
  static bool Huge_Run(const char* at, uint64_t bytes) {
    return (reinterpret_cast<uintptr_t>(at) & (kHugePage - 1)) == 0 && bytes >= kHugePage;
  }
  // The first n bytes of spare region i are in use now.
  void Drop_Front(size_t i, uint64_t n) {
    spareBytes_ -= n;
    if (spare_[i].second == n) {
      spare_[i] = spare_.back();
      spare_.pop_back();
    } else {
      spare_[i].first += n;
      spare_[i].second -= n;
    }
  }

  std::mutex lock_;
  // Where the blocks handed out ever lay: widened only.
  std::atomic<uintptr_t> lowest_{UINTPTR_MAX}, highest_{0};
  std::unordered_map<char*, uint64_t> live_;
  std::unordered_map<char*, uint64_t> handed_;  // bytes at a live block's start handed over
  std::vector<char*> huge_;                      // live blocks that asked for huge pages
  std::vector<std::pair<char*, uint64_t>> spare_;
  uint64_t liveBytes_ = 0, spareBytes_ = 0;
};

// Never destroyed: blocks may be freed while the program exits.
Model_Page_Store& Page_Store() {
  static Model_Page_Store* store = new Model_Page_Store;
  return *store;
}

#if defined(__SANITIZE_ADDRESS__)
// Under the address checker blocks come from malloc, so that each is
// checked and the fuzzer's allocation limit sees it; tests of the page
// store turn it on for their own blocks.
bool g_keepPages = false;
#else
bool g_keepPages = true;
#endif

// Huge pages asked for the whole huge pages inside a malloc block.
void* Huge_Pages(void* p, uint64_t bytes) {
  if (p && bytes >= kMappedMin) Huge_Choice().Advise(static_cast<char*>(p), bytes);
  return p;
}

// Small blocks come from calloc; calloc(0) may return null, so an empty
// request keeps a valid one-byte block.
// Blocks from this size up take the pages of freed large blocks in place,
// while there are some.
constexpr uint64_t kRecycledMin = 16 * kSmallPage;

// The largest block malloc keeps in its per-thread cache.
constexpr uint64_t kCachedMost = 1024;

void* Zeroed(uint64_t bytes) {
  if (g_keepPages && bytes >= kMappedMin) return Page_Store().Take(bytes, true);
  if (g_keepPages && bytes >= kRecycledMin)
    if (void* p = Page_Store().Take(bytes, true, true)) return p;
  // Small blocks from malloc's per-thread cache, cleared here: calloc
  // always takes the allocator's slow path, and a traced picture makes
  // millions of them.
  if (bytes <= kCachedMost) {
    void* p = std::malloc(bytes ? size_t(bytes) : 1);
    if (p) std::memset(p, 0, size_t(bytes));
    return p;
  }
  return Huge_Pages(std::calloc(size_t(bytes), 1), bytes);
}

int g_succeed = -1;  // -1: hook off
int g_fail = 0;
int g_injected = 0;
}  // namespace

void SetAllocFailure(int succeedFirst, int failCount) {
  g_succeed = succeedFirst;
  g_fail = failCount;
  g_injected = 0;
}

int AllocFailuresInjected() { return g_injected; }

bool Model_InjectFailure() {
  if (g_succeed < 0) return false;
  if (g_succeed > 0) {
    --g_succeed;
    return false;
  }
  if (g_fail == 0) return false;
  if (g_fail > 0) --g_fail;
  ++g_injected;
  return true;
}

uint64_t Model_ByteCount(int64_t count, uint64_t size) {
  if (count <= 0 || size == 0) return 0;
  uint64_t c = uint64_t(count);
  if (c > UINT64_MAX / size) return UINT64_MAX;
  return c * size;
}

void* Model_Calloc(uint64_t count, uint64_t size) {
  if (size != 0 && count > kModelMaxBlockBytes / size) return nullptr;
  if (Model_InjectFailure()) return nullptr;
  return Zeroed(count * size);
}

void Model_Release_Spare_Pages() { Page_Store().Release(); }

void Model_Advise_Huge_Pages(void* p, uint64_t bytes) {
  if (p) Huge_Choice().Advise(static_cast<char*>(p), bytes);
}

void Model_Keep_Freed_Pages(bool on) { g_keepPages = on; }

void Model_Free(void* p) {
  // Blocks taken while the store was on go back to it even if it is off now.
  if (p && Page_Store().Might_Own(p) && Page_Store().Give(p)) return;
  std::free(p);
}

void* Model_Alloc_Large(size_t bytes) {
  if (bytes < kMappedMin) return std::malloc(bytes ? bytes : 1);
  if (g_keepPages) return Page_Store().Take(bytes, false);
  // Starting on a huge page, the block has no small-page head to fault in
  // page by page.
  if (bytes > SIZE_MAX - kHugePage) return nullptr;
  const size_t rounded = (bytes + kHugePage - 1) & ~size_t(kHugePage - 1);
  return Huge_Pages(std::aligned_alloc(kHugePage, rounded), rounded);
}

void* Model_Calloc_Recycled(uint64_t bytes) {
  if (g_keepPages && bytes >= kRecycledMin && bytes < kMappedMin) return Page_Store().Take(bytes, true);
  return Zeroed(bytes);
}

void* Model_Calloc_Block(uint64_t count, uint64_t size) {
  if (size != 0 && count > kModelMaxBlockBytes / size) return nullptr;
  return Zeroed(count * size);
}

// A block its caller writes whole gets its pages in one call instead of a
// fault for each: a fault costs far more than the page's clearing, above all
// without huge pages. Small blocks are not worth the call; kernels without
// it leave the pages to faults.
void Model_Populate(void* p, uint64_t bytes) {
  if (!p || bytes < 16 * kSmallPage) return;
  // Only whole pages inside the block: a malloc block need not start on one.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + kSmallPage - 1) & ~uintptr_t(kSmallPage - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~uintptr_t(kSmallPage - 1);
  if (to <= from) return;
  // In a block that asked for huge pages they are weighed as they are made,
  // a few at a time, so that small ones can take over within the block.
  Huge_Page_Choice& choice = Huge_Choice();
  uintptr_t at = from;
  while (at < to && choice.Weighing() && Page_Store().In_Huge_Block(reinterpret_cast<void*>(at))) {
    const uintptr_t end = std::min<uintptr_t>(to, (at & ~uintptr_t(kHugePage - 1)) + kWeighedStep);
    const uint64_t fresh = Fresh_Huge_Pages(at, end);
    const int64_t start = Thread_Ns();
    ::madvise(reinterpret_cast<void*>(at), end - at, MADV_POPULATE_WRITE);
    if (fresh && choice.Made(fresh, Thread_Ns() - start)) Page_Store().End_Huge_Pages();
    at = end;
  }
  if (at < to) ::madvise(reinterpret_cast<void*>(at), to - at, MADV_POPULATE_WRITE);
}

void Model_Pages_Behind::Start(const void* block, uint64_t bytes, uint64_t step) {
  start_ = given_ = reinterpret_cast<uintptr_t>(block);
  size_ = block ? bytes : 0;
  step_ = step;
  handOver_ = false;
}

void Model_Pages_Behind::Start_Handing_Over(const void* block, uint64_t bytes, uint64_t handed) {
  Start(block, bytes);
  handOver_ = g_keepPages && block && Page_Store().Owns(block);
  handed_ = std::min(handed, size_);
}

void Model_Pages_Behind::Upto(uint64_t bytes) {
  bytes = std::min(bytes, size_);
  if (handOver_) {
    // Whole huge pages only: pages are kept till theirs is passed. Past
    // the part handed over, the rest goes back as below.
    const uint64_t upto = std::min(bytes, handed_);
    if (start_ + upto >= given_ + kHugePage || bytes >= handed_) {
      Page_Store().Hand_Over(reinterpret_cast<void*>(start_), upto);
      given_ = std::max(given_, (start_ + upto) & ~uintptr_t(kHugePage - 1));
    }
    if (bytes < handed_) return;
    handOver_ = false;
  }
  const uintptr_t to = (start_ + bytes) & ~uintptr_t(kSmallPage - 1);
  if (to < given_ + step_) return;
  const uintptr_t from = std::max(given_, (start_ + kSmallPage - 1) & ~uintptr_t(kSmallPage - 1));
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  given_ = to;
}

namespace {
uintptr_t Heap_Top() { return reinterpret_cast<uintptr_t>(::sbrk(0)) & ~uintptr_t(kSmallPage - 1); }
}  // namespace

Model_Heap_Ahead::Model_Heap_Ahead() : made_(Heap_Top()) {}

void Model_Heap_Ahead::Step() {
  const uintptr_t top = Heap_Top();
  // A heap that gave pages back grows into them again.
  if (top > made_) ::madvise(reinterpret_cast<void*>(made_), top - made_, MADV_POPULATE_WRITE);
  made_ = top;
}

void Model_Pages_Ahead::Step(uint64_t bytes) {
  if (made_ >= size_) return;
  // Steps end on page boundaries, so no page falls between two of them.
  const uintptr_t base = reinterpret_cast<uintptr_t>(block_);
  const uint64_t want = std::max(bytes, made_ + step_);
  uint64_t to = ((base + want + kSmallPage - 1) & ~uintptr_t(kSmallPage - 1)) - base;
  if (to > size_) to = size_;
  // Nothing past the pages made was written yet unless the writer went far
  // ahead: only then can pages freed elsewhere take their place. Steps end
  // on huge pages then, so that the next one starts on a whole one.
  if (!far_ && g_keepPages && Page_Store().Can_Lend()) {
    to = std::min<uint64_t>(((base + to + kHugePage - 1) & ~uintptr_t(kHugePage - 1)) - base, size_);
    Page_Store().Lend(block_ + made_, block_ + to);
  }
  Model_Populate(block_ + made_, to - made_);
  made_ = to;
}
