// A big-endian cursor over bytes held in memory that never reads past
// their end. Its position is its own, or the caller's when given.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

class TBeCursor {
public:
  TBeCursor(const uint8_t* p, size_t n) : p_(p), n_(n), at_(own_) {}
  // The caller's variable moves with each read, so it must outlive the cursor, and it must start
  // at no more than n.
  TBeCursor(const uint8_t* p, size_t n, size_t& at) : p_(p), n_(n), at_(at) {}
  // A copy's at_ would still refer to the position the source uses, so copying is off.
  TBeCursor(const TBeCursor&) = delete;
  TBeCursor& operator=(const TBeCursor&) = delete;

  // Relies on at_ never passing n_: the difference is unsigned and would wrap to a huge count that
  // passes the length tests below.
  size_t Left() const { return n_ - at_; }
  size_t At() const { return at_; }
  void Seek(size_t at) { at_ = at < n_ ? at : n_; }
  const uint8_t* Here() const { return p_ + at_; }
  bool U16(uint32_t* v) {
    if (Left() < 2) return false;
    *v = uint32_t(p_[at_]) << 8 | p_[at_ + 1];
    at_ += 2;
    return true;
  }
  bool U32(uint32_t* v) {
    if (Left() < 4) return false;
    *v = uint32_t(p_[at_]) << 24 | uint32_t(p_[at_ + 1]) << 16 | uint32_t(p_[at_ + 2]) << 8 | p_[at_ + 3];
    at_ += 4;
    return true;
  }
  bool I32(int32_t* v) {
    uint32_t u;
    if (!U32(&u)) return false;
    *v = int32_t(u);
    return true;
  }
  // Reals that are NaN or infinite read as 0.
  bool F32(float* v) {
    uint32_t bits;
    if (!U32(&bits)) return false;
    std::memcpy(v, &bits, 4);
    if (!std::isfinite(*v)) *v = 0;
    return true;
  }
  bool F64(double* v) {
    uint32_t hi = 0, lo = 0;
    if (!U32(&hi) || !U32(&lo)) return false;
    const uint64_t bits = uint64_t(hi) << 32 | lo;
    std::memcpy(v, &bits, 8);
    if (!std::isfinite(*v)) *v = 0;
    return true;
  }
  bool Bytes(char* out, size_t n) {
    if (Left() < n) return false;
    std::memcpy(out, p_ + at_, n);
    at_ += n;
    return true;
  }
  // The 64-bit n is compared before it is narrowed to size_t, so an oversized length fails instead
  // of being cut to a small step.
  bool Skip(uint64_t n) {
    if (n > Left()) return false;
    at_ += size_t(n);
    return true;
  }

private:
  const uint8_t* p_;
  size_t n_;
  size_t own_ = 0;
  size_t& at_;
};
