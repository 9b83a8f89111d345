/*
 * Weighs what a file read is about to make against a share of the memory and refuses it when it
 * does not fit. The checking functions turn counts into elements and bytes, ask the one shared
 * budget, and on a no go through Refuse, which raises the error count and returns false. Counts
 * come from files, so sums and products stop at INT64_MAX and a huge count fails the comparison
 * instead of wrapping to a small one. Take lowers what is left only between Begin and End.
 */
#include "io/read_budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/vexabase.h"
#include "model/mystring.h"
#include "model/records.h"

namespace {
constexpr int64_t kMiB = int64_t(1) << 20;
// A layer with its names, material, texture fields and lists as a read makes it.
constexpr int64_t kLayerBytes = 8192;

// Begin and End both clear this, so a refusal in one read does not silence the next.
bool refusedThisRead = false;

// The memory limit of the process's control group (v2); 0 when none is set.
int64_t Group_Limit() {
  // Where this file is absent the open fails, and that counts as no limit.
  std::FILE* f = std::fopen("/sys/fs/cgroup/memory.max", "r");
  if (!f) return 0;
  char text[64] = {};
  const bool got = std::fgets(text, sizeof text, f) != nullptr;
  std::fclose(f);
  if (!got || text[0] < '0' || text[0] > '9') return 0;  // "max"
  return std::strtoll(text, nullptr, 10);
}

// Each part is raised to at least zero, so INT64_MAX - p cannot overflow. The test comes before
// the addition because signed overflow is undefined.
int64_t Saturated_Sum(std::initializer_list<int64_t> parts) {
  int64_t sum = 0;
  for (int64_t p : parts) {
    p = std::max<int64_t>(p, 0);
    sum = sum > INT64_MAX - p ? INT64_MAX : sum + p;
  }
  return sum;
}
}  // namespace

// The address-space limit of the process (ulimit -v); 0 when none is set.
int64_t Address_Space_Limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  // A limit too large for int64_t would turn negative in the cast, so it counts as none.
  return limit.rlim_cur > rlim_t(INT64_MAX) ? 0 : int64_t(limit.rlim_cur);
}

// With a machine of 16384 MiB, a group limit of 2048 MiB and no address-space limit, the least is
// 2048 MiB and the result 512 MiB. An unknown machine size counts as 4096 MiB, which gives 1024
// MiB.
int64_t TReadBudget::Bytes_From_Limits(int64_t machine, int64_t group, int64_t addressSpace) {
  int64_t memory = machine > 0 ? machine : 4096 * kMiB;
  for (const int64_t limit : {group, addressSpace})
    if (limit > 0) memory = std::min(memory, limit);
  return memory / 4;
}

int64_t TReadBudget::Machine_Bytes() {
  // Worked out on the first call and kept, so a limit changed later while the program runs has no
  // effect.
  static const int64_t bytes = [] {
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    return Bytes_From_Limits(pages > 0 && pageSize > 0 ? Budget_Times(pages, pageSize) : 0, Group_Limit(),
                             Address_Space_Limit());
  }();
  return bytes;
}

bool TReadBudget::Begin(int64_t bytes) {
  if (open_) return false;
  open_ = true;
  ++reads_;
  // A negative size becomes an empty budget, which still grants requests for nothing.
  bytes_ = bytesLeft_ = std::max<int64_t>(0, bytes);
  // Elements have their own allowance: a budget of 1 MiB allows 1048576 / 64 = 16384 of them, even
  // if the bytes asked for are fewer.
  elementsLeft_ = bytes_ / kElementFloor;
  refusedThisRead = false;
  return true;
}

void TReadBudget::End() {
  open_ = false;
  refusedThisRead = false;
}

int64_t TReadBudget::Bytes() const { return open_ ? bytes_ : Machine_Bytes(); }
int64_t TReadBudget::Bytes_Left() const { return open_ ? bytesLeft_ : Machine_Bytes(); }

// Both amounts are compared before either is lowered, so a refusal leaves no half-taken request
// and neither remainder goes below zero.
bool TReadBudget::Take(int64_t elements, int64_t bytes) {
  if (elements < 0 || bytes < 0) return false;
  // Nothing is lowered here, so two requests that each fit alone both pass, whatever their sum.
  if (!open_) return elements <= Machine_Bytes() / kElementFloor && bytes <= Machine_Bytes();
  if (elements > elementsLeft_ || bytes > bytesLeft_) return false;
  elementsLeft_ -= elements;
  bytesLeft_ -= bytes;
  return true;
}

bool TReadBudget::Fits(int64_t elements, int64_t bytes) const {
  if (elements < 0 || bytes < 0) return false;
  if (!open_) return elements <= Machine_Bytes() / kElementFloor && bytes <= Machine_Bytes();
  return elements <= elementsLeft_ && bytes <= bytesLeft_;
}

TReadBudget& Read_Budget() {
  static TReadBudget budget;
  return budget;
}

int64_t Budget_Times(int64_t a, int64_t b) {
  // This also keeps a negative count times a negative size from passing as a positive amount.
  if (a <= 0 || b <= 0) return 0;
  int64_t product;
  return __builtin_mul_overflow(a, b, &product) ? INT64_MAX : product;
}

int64_t Budget_Plus(int64_t a, int64_t b) { return Saturated_Sum({a, b}); }

TModelCost& TModelCost::operator+=(const TModelCost& o) {
  vertices = Budget_Plus(vertices, o.vertices);
  edges = Budget_Plus(edges, o.edges);
  faces = Budget_Plus(faces, o.faces);
  layers = Budget_Plus(layers, o.layers);
  return *this;
}

TModelCost TModelCost::Times(int64_t copies) const {
  return {Budget_Times(vertices, copies), Budget_Times(edges, copies), Budget_Times(faces, copies),
          Budget_Times(layers, copies)};
}

int64_t TModelCost::Elements() const { return Saturated_Sum({vertices, edges, faces, layers}); }

// Layers use a flat estimate, the other kinds the size of their record: ten layers alone weigh
// 81920 bytes.
int64_t TModelCost::Bytes() const {
  return Saturated_Sum({Budget_Times(vertices, sizeof(tag_FVECTOR)), Budget_Times(edges, sizeof(tag_EDGE)),
                        Budget_Times(faces, sizeof(tag_CONNECT)), Budget_Times(layers, kLayerBytes)});
}

// With a budget of 512 MB and 100 MB left, a need of 100 MB and one byte reads as 101 MB, and the
// closing sentence gives 412 MB as held.
void Read_Budget_Reason(char* text, size_t size, int64_t wanted, const char* what) {
  const TReadBudget& b = Read_Budget();
  char amount[64];
  // The need rounds up and what is left down: a refusal never reads as if it fitted.
  if (wanted == INT64_MAX)
    my_sprintf(amount, sizeof amount, "%s", "more memory than can be counted");
  else
    my_sprintf(amount, sizeof amount, "about %lld MB", std::max<long long>(1, (long long)((wanted + kMiB - 1) / kMiB)));
  my_sprintf(text, size,
             "%s would need %s; one read may use %lld MB, set from this computer's memory, and %lld MB of it are left.",
             what && *what ? what : "The file", amount, (long long)(b.Bytes() / kMiB), (long long)(b.Bytes_Left() / kMiB));
  // A small need against a spent budget reads as a near miss; say that the
  // file's own earlier work holds the rest, so the whole read is seen to be large.
  const int64_t held = b.Open() ? b.Bytes() - b.Bytes_Left() : 0;
  // Below one MiB the division would print 0 MB, so the sentence is left out.
  if (held >= kMiB) {
    const size_t used = std::strlen(text);
    if (used < size)
      my_sprintf(text + used, size - used, " What the file made before this step holds the other %lld MB.",
                 (long long)(held / kMiB));
  }
}

void Read_Budget_Say_Refused(TVexaBase& core, const char* path, int64_t wanted, const char* what, const char* outcome) {
  char reason[400], text[520];
  Read_Budget_Reason(reason, sizeof reason, wanted, what);
  my_sprintf(text, sizeof text, "%s\n%s\n%s", path ? path : "", reason, outcome ? outcome : "");
  core.aka_MessageBox(text, "Read File", MB_ICONWARNING);
}

namespace {
// Every refusal counts as an error, even when its message is held back, because the code after the
// read looks at errorCount. Without an open budget the flag stays false, so each refusal is shown.
bool Refuse(TVexaBase& core, int64_t wanted, const char* what) {
  ++core.errorCount;
  if (refusedThisRead) return false;
  refusedThisRead = Read_Budget().Open();
  Read_Budget_Say_Refused(core, core.inputPath, wanted, what, "The file is not read.");
  return false;
}
}  // namespace

namespace {
// The elements and their bytes go together: the floor stands for what an
// element costs at least; its own record may cost more.
void Weight_Of(int64_t copies, const TModelCost& each, int64_t* elements, int64_t* bytes) {
  *elements = Budget_Times(copies, each.Elements());
  *bytes = std::max(Budget_Times(copies, each.Bytes()), Budget_Times(*elements, TReadBudget::kElementFloor));
}
}  // namespace

// For 1000 copies of one layer each, Weight_Of gives 1000 elements and 8192000 bytes, well over
// the floor of 64000.
bool Read_Budget_Take(TVexaBase& core, int64_t copies, const TModelCost& each, const char* what) {
  int64_t elements, bytes;
  Weight_Of(copies, each, &elements, &bytes);
  if (Read_Budget().Take(elements, bytes)) return true;
  return Refuse(core, bytes, what);
}

// Looks at bytes alone; the element allowance plays no part.
bool Read_Budget_Check_Bytes(TVexaBase& core, int64_t bytes, const char* what) {
  if (Read_Budget().Fits(bytes)) return true;
  return Refuse(core, bytes, what);
}

// Passing reserves nothing, so a later Take for the same pieces can still be refused if other work
// has used the budget meanwhile.
bool Read_Budget_Check(TVexaBase& core, int64_t copies, const TModelCost& each, const char* what) {
  int64_t elements, bytes;
  Weight_Of(copies, each, &elements, &bytes);
  if (Read_Budget().Fits(elements, bytes)) return true;
  return Refuse(core, bytes, what);
}

// A product too large to count arrives as INT64_MAX, which the message words as more memory than
// can be counted.
bool Read_Budget_Take_Bytes(TVexaBase& core, int64_t count, int64_t bytesEach, const char* what) {
  const int64_t bytes = Budget_Times(count, bytesEach);
  if (Read_Budget().Take_Bytes(bytes)) return true;
  return Refuse(core, bytes, what);
}
