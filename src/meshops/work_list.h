// A work list of one tool run: a zero-filled block of model memory that is
// freed on every way out of the run.
#pragma once

#include <cstdint>
#include <utility>

#include "model/memory.h"

template <class T>
class TWorkList {
public:
  TWorkList() = default;
  explicit TWorkList(int64_t count) : items_(Model_New<T>(count)), count_(items_ ? count : 0) {}
  ~TWorkList() { Model_Free(items_); }
  TWorkList(TWorkList&& o) noexcept : items_(std::exchange(o.items_, nullptr)), count_(std::exchange(o.count_, 0)) {}
  TWorkList& operator=(TWorkList&& o) noexcept {
    std::swap(items_, o.items_);
    std::swap(count_, o.count_);
    return *this;
  }
  TWorkList(const TWorkList&) = delete;
  TWorkList& operator=(const TWorkList&) = delete;

  explicit operator bool() const { return items_ != nullptr; }
  T* get() const { return items_; }
  int64_t size() const { return count_; }
  T& operator[](int64_t i) const { return items_[i]; }
  T* begin() const { return items_; }
  T* end() const { return items_ + count_; }
  // Hands the block over; the caller frees it with Model_Free.
  T* release() {
    count_ = 0;
    return std::exchange(items_, nullptr);
  }

private:
  T* items_ = nullptr;
  int64_t count_ = 0;
};
