// One budget for everything a read makes, in model elements and in bytes,
// set from the machine's memory when the read starts. A reader weighs what
// it is about to expand (copies times what each copy holds) against what is
// left before it makes any of it, so a few kilobytes that describe billions
// of copies are refused at once, with a message, instead of filling memory.
#pragma once

#include <cstddef>
#include <cstdint>

class TVexaBase;

class TReadBudget {
 public:
  // Every element costs at least this much by the time it is part of the
  // model (a grid height becomes a point and two triangles when shown).
  static constexpr int64_t kElementFloor = 64;

  // A quarter of the memory the process may have: the machine's, its control
  // group's limit or its address-space limit (ulimit -v), whichever is least.
  // The rest is room for the program itself, for what the read's estimates
  // miss (their peaks run up to a fifth over them) and for the steps after it.
  static int64_t Machine_Bytes();
  // The same from given limits (0: none), for tests.
  static int64_t Bytes_From_Limits(int64_t machine, int64_t group, int64_t addressSpace);

  // Opens a read's budget of `bytes`; false (nothing changes) when a read's
  // budget is open already: the outer one stands for the whole read.
  bool Begin(int64_t bytes);
  void End();
  bool Open() const { return open_; }
  // Counts the reads begun, so that what is said once a read can tell them apart.
  int64_t Reads() const { return reads_; }

  // Takes `elements` model elements that hold `bytes` bytes, when both fit
  // in what is left; false, taking nothing, when not. Without an open budget
  // each request is weighed alone against a whole one.
  bool Take(int64_t elements, int64_t bytes);
  // Plain bytes (buffers, unpacked entries): no elements.
  bool Take_Bytes(int64_t bytes) { return Take(0, bytes); }

  int64_t Bytes() const;
  int64_t Bytes_Left() const;
  // Whether `bytes` that a step holds only while it runs fit in what is left;
  // nothing is taken.
  bool Fits(int64_t bytes) const { return bytes >= 0 && bytes <= Bytes_Left(); }
  // The same for model elements with their bytes, as Take weighs them.
  bool Fits(int64_t elements, int64_t bytes) const;

 private:
  bool open_ = false;
  int64_t bytes_ = 0, bytesLeft_ = 0, elementsLeft_ = 0, reads_ = 0;
};

// The budget of the read under way (reads run one at a time, on the UI thread).
TReadBudget& Read_Budget();

// Holds a read's budget open for its lifetime: the read dispatch opens one
// per file read; a caller that opens one first (a test, the fuzzer) sets the
// size for the reads inside it.
class TReadBudgetScope {
 public:
  TReadBudgetScope() : TReadBudgetScope(TReadBudget::Machine_Bytes()) {}
  explicit TReadBudgetScope(int64_t bytes) : began_(Read_Budget().Begin(bytes)) {}
  ~TReadBudgetScope() {
    if (began_) Read_Budget().End();
  }
  TReadBudgetScope(const TReadBudgetScope&) = delete;
  TReadBudgetScope& operator=(const TReadBudgetScope&) = delete;

 private:
  bool began_;
};

// a * b and a + b for counts from files, held at INT64_MAX instead of
// overflowing (negative counts count as none).
int64_t Budget_Times(int64_t a, int64_t b);
int64_t Budget_Plus(int64_t a, int64_t b);

// Model elements as a read makes them, weighed by what each costs: a point,
// an edge, a triangle with its corner data, a layer.
struct TModelCost {
  int64_t vertices = 0, edges = 0, faces = 0, layers = 0;
  int64_t Elements() const;
  int64_t Bytes() const;
  TModelCost& operator+=(const TModelCost& o);
  TModelCost Times(int64_t copies) const;
};

// Takes `copies` times `each` from the read's budget. When it does not fit,
// the read is refused: the program's message names `what`, the error count
// rises, and false comes back. Only the first refusal of a read is shown.
bool Read_Budget_Take(TVexaBase& core, int64_t copies, const TModelCost& each, const char* what);
// The same for `count` items of `bytesEach` plain bytes.
bool Read_Budget_Take_Bytes(TVexaBase& core, int64_t count, int64_t bytesEach, const char* what);
// Refuses as Read_Budget_Take does, but takes nothing when it fits: for what
// a read weighs ahead and takes piece by piece as it makes it.
bool Read_Budget_Check(TVexaBase& core, int64_t copies, const TModelCost& each, const char* what);
bool Read_Budget_Check_Bytes(TVexaBase& core, int64_t bytes, const char* what);
// "`what` would need about N MB; one read may use M MB, set from this
// computer's memory, and L MB of it are left." into text, and, when the read
// already holds some of it, "What the file made before this step holds the
// other H MB."
void Read_Budget_Reason(char* text, size_t size, int64_t wanted, const char* what);
// The budget's refusal as the program says it: `path`, then `what` would
// need `wanted` bytes against the budget and what is left, then `outcome`
// ("The file is not read."). Counts no error.
void Read_Budget_Say_Refused(TVexaBase& core, const char* path, int64_t wanted, const char* what, const char* outcome);
