// When huge pages stop paying for the model's blocks.
#pragma once

#include <cstdint>

// Huge pages are asked for while they cost less than the small pages they
// hold. What they cost changes during a run: where the host takes back free
// memory, only the huge pages freed lately are cheap, and once those are
// used up each further one is several times dearer than its small pages.
// So every make of huge pages is weighed: two dear ones running end them,
// one dear make among cheap ones (a page the system had to gather) does not.
class Huge_Page_Verdict {
 public:
  // `smallNs`: what a huge page's worth of small pages costs to make.
  void Set_Small_Cost(int64_t smallNs) { smallNs_ = smallNs; }
  // Whether `count` huge pages made in `ns` cost more than their small
  // pages would: those cost about as much again as their making when they
  // are freed and in the look-ups that miss the processor's page tables.
  bool Dear(uint64_t count, int64_t ns) const { return double(ns) > 2.0 * double(count) * double(smallNs_); }
  // A make of `count` huge pages that took `ns`; false once huge pages are
  // to end.
  bool Keep(uint64_t count, int64_t ns) {
    if (count == 0) return dear_ < kDearRunning;
    dear_ = Dear(count, ns) ? dear_ + 1 : 0;
    return dear_ < kDearRunning;
  }

 private:
  static constexpr int kDearRunning = 2;
  int64_t smallNs_ = 0;
  int dear_ = 0;
};
