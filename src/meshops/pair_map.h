// A map from a pair of 32-bit numbers (an edge's two vertices, a chunk and
// a face) to a number, in one flat open-addressed table: no allocation per
// entry, expected constant time per look-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TPairMap {
public:
  // Room for about `expected` entries without growing.
  explicit TPairMap(size_t expected = 16) { Reserve(expected); }

  // The value stored under (a, b), or -1.
  int64_t Find(uint32_t a, uint32_t b) const {
    const uint64_t key = Key(a, b);
    for (size_t i = Slot(key);; i = (i + 1) & mask_) {
      if (!used_[i]) return -1;
      if (keys_[i] == key) return values_[i];
    }
  }
  // Stores `value` under (a, b) unless the pair is there; returns the value held.
  int64_t Insert(uint32_t a, uint32_t b, int64_t value) {
    if ((count_ + 1) * 2 > keys_.size()) Grow();
    const uint64_t key = Key(a, b);
    size_t i = Slot(key);
    for (; used_[i]; i = (i + 1) & mask_)
      if (keys_[i] == key) return values_[i];
    used_[i] = 1, keys_[i] = key, values_[i] = value;
    ++count_;
    return value;
  }
  size_t size() const { return count_; }

private:
  static uint64_t Key(uint32_t a, uint32_t b) { return uint64_t(a) << 32 | b; }
  size_t Slot(uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return size_t(key) & mask_;
  }
  void Reserve(size_t expected) {
    size_t n = 16;
    while (n < expected * 2) n <<= 1;
    keys_.assign(n, 0);
    values_.assign(n, 0);
    used_.assign(n, 0);
    mask_ = n - 1;
    count_ = 0;
  }
  void Grow() {
    std::vector<uint64_t> keys = std::move(keys_);
    std::vector<int64_t> values = std::move(values_);
    std::vector<uint8_t> used = std::move(used_);
    Reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
      if (used[i]) Insert(uint32_t(keys[i] >> 32), uint32_t(keys[i]), values[i]);
  }

  std::vector<uint64_t> keys_;
  std::vector<int64_t> values_;
  std::vector<uint8_t> used_;
  size_t mask_ = 0, count_ = 0;
};
