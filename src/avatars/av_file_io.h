// What the avatar's own files share: a big-endian cursor over a whole file
// that never reads past its end, and the staged write of a whole file.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class TVexaBase;

class TAvBytes {
public:
  TAvBytes(const std::vector<uint8_t>& b, size_t& at) : p_(b.data()), n_(b.size()), at_(at) {}
  size_t Left() const { return n_ - at_; }
  size_t At() const { return at_; }
  void Seek(size_t at) { at_ = at < n_ ? at : n_; }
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
  const uint8_t* Here() const { return p_ + at_; }

private:
  const uint8_t* p_;
  size_t n_;
  size_t& at_;
};

// Writes `bytes` as `path` through a staged copy beside it, so a failed
// write keeps the old file whole; false after the message titled `title`.
bool Av_Write_Whole_File(TVexaBase& v, const char* path, const std::string& bytes, const char* title);
