// A table of vertices by exact position, for readers that give the corners
// at one place one vertex while they read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "geometry/position_hash.h"
#include "model/memory.h"
#include "model/spare_pages.h"

class Position_Table {
 public:
  // An empty table of at least `expected` slots; false when no memory could be had.
  bool Start(size_t expected) {
    Stop();
    size_t capacity = 1024;
    while (capacity < expected) capacity *= 2;
    slots_ = Model_Make_Block<Slot>(capacity);
    if (!slots_) return false;
    // Slots are met at random: their pages made in one call, not a fault each.
    Model_Populate(slots_.get(), capacity * sizeof(Slot));
    mask_ = capacity - 1;
    return true;
  }
  void Stop() {
    slots_.reset();
    mask_ = used_ = 0;
    full_ = false;
  }

  // Whether every position met so far is in the table: false once it
  // could not grow.
  bool Complete() const { return !full_; }

  // The slot a look-up of (x, y, z) starts at brought into the cache, some
  // while before the look-up: the slots of a large table are met at random.
  void Prefetch(double x, double y, double z) const { Prefetch_Hash(Position_Hash(x, y, z)); }
  // As Prefetch, for a caller that keeps the hash for its look-up.
  void Prefetch_Hash(uint32_t h) const {
    if (slots_) __builtin_prefetch(&slots_[h & mask_], 1);
  }

  // The vertex at (x, y, z), or -1 when there is none yet; `at(index)`
  // gives a stored vertex's position. `made` is the index the caller gives
  // a new vertex: the table takes it unless it could not grow (the weld
  // then merges that vertex as it would unshared).
  template <class At>
  int Find_Or_Add(double x, double y, double z, int made, At at) {
    return Find_Or_Add_Hashed(Position_Hash(x, y, z), x, y, z, made, at);
  }
  // As Find_Or_Add, with h = Position_Hash(x, y, z).
  template <class At>
  int Find_Or_Add_Hashed(uint32_t h, double x, double y, double z, int made, At at) {
    size_t i = h & mask_;
    for (;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.indexPlusOne == 0) break;
      if (s.hash != h) continue;
      const int index = s.indexPlusOne - 1;
      const auto* r = at(index);
      if (r->x == x && r->y == y && r->z == z) return index;
    }
    if (!full_) {
      slots_[i] = {made + 1, h};
      if (++used_ * 10 > (mask_ + 1) * 7) Grow();
    }
    return -1;
  }

 private:
  struct Slot {
    int32_t indexPlusOne;
    uint32_t hash;
  };
  void Grow() {
    const size_t capacity = 2 * (mask_ + 1);
    Model_Block<Slot> fresh = Model_Make_Block<Slot>(capacity);
    if (!fresh) {
      full_ = true;
      return;
    }
    for (size_t i = 0; i <= mask_; ++i) {
      if (slots_[i].indexPlusOne == 0) continue;
      size_t t = slots_[i].hash & (capacity - 1);
      while (fresh[t].indexPlusOne != 0) t = (t + 1) & (capacity - 1);
      fresh[t] = slots_[i];
    }
    slots_ = std::move(fresh);
    mask_ = capacity - 1;
  }

  Model_Block<Slot> slots_;
  size_t mask_ = 0, used_ = 0;
  bool full_ = false;
};
