// The one reader of binary numbers: a cursor over bytes held in memory, in
// either byte order, whatever the machine's. A read that would run past the
// end reads nothing: it gives 0 (the flag forms return false and leave their
// output alone), puts the cursor at the end and marks the reader short, so a
// loop over cut-off data ends and its caller can tell why.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "io/byteorder.h"

class TByteReader {
 public:
  enum Order { kLittleEndian, kBigEndian };

  TByteReader() = default;
  TByteReader(const void* data, size_t size, Order order)
      : p_(static_cast<const uint8_t*>(data)), n_(data ? size : 0), order_(order) {}
  TByteReader(std::span<const uint8_t> bytes, Order order) : TByteReader(bytes.data(), bytes.size(), order) {}

  Order Byte_Order() const { return order_; }
  void Set_Byte_Order(Order order) { order_ = order; }
  size_t Size() const { return n_; }
  size_t At() const { return at_; }
  size_t Left() const { return n_ - at_; }
  bool Has(uint64_t n) const { return n <= Left(); }
  // Some read, seek or skip ran past the end.
  bool Short() const { return short_; }
  const uint8_t* Data() const { return p_; }
  const uint8_t* Here() const { return p_ + at_; }

  bool Seek(uint64_t at) {
    if (at > n_) return Run_Short();
    at_ = size_t(at);
    return true;
  }
  bool Skip(uint64_t n) {
    if (!Has(n)) return Run_Short();
    at_ += size_t(n);
    return true;
  }
  bool Bytes(void* out, size_t n) {
    if (!Has(n)) return Run_Short();
    if (n) std::memcpy(out, Here(), n);
    at_ += n;
    return true;
  }
  // The next n bytes as a reader of their own, in the same order; the
  // cursor moves past them. Short of them, both readers are short.
  TByteReader Take(uint64_t n) {
    TByteReader part(Here(), Has(n) ? size_t(n) : 0, order_);
    if (Skip(n)) return part;
    part.short_ = true;
    return part;
  }

  // At the cursor, moving it on.
  uint8_t U8() { return Next<uint8_t>(); }
  int8_t I8() { return Next<int8_t>(); }
  uint16_t U16() { return Next<uint16_t>(); }
  int16_t I16() { return Next<int16_t>(); }
  uint32_t U32() { return Next<uint32_t>(); }
  int32_t I32() { return Next<int32_t>(); }
  uint64_t U64() { return Next<uint64_t>(); }
  int64_t I64() { return Next<int64_t>(); }
  float F32() { return Next<float>(); }
  double F64() { return Next<double>(); }
  // Reals that are NaN or infinite read as 0.
  float Finite_F32() { return Finite(F32()); }
  double Finite_F64() { return Finite(F64()); }

  // The same, into a variable at least as wide, saying whether it was there.
  template <class Out> bool U8(Out* out) { return Next_Into<uint8_t>(out); }
  template <class Out> bool I8(Out* out) { return Next_Into<int8_t>(out); }
  template <class Out> bool U16(Out* out) { return Next_Into<uint16_t>(out); }
  template <class Out> bool I16(Out* out) { return Next_Into<int16_t>(out); }
  template <class Out> bool U32(Out* out) { return Next_Into<uint32_t>(out); }
  template <class Out> bool I32(Out* out) { return Next_Into<int32_t>(out); }
  template <class Out> bool U64(Out* out) { return Next_Into<uint64_t>(out); }
  template <class Out> bool I64(Out* out) { return Next_Into<int64_t>(out); }
  bool F32(float* out) { return Next_Into<float>(out); }
  bool F64(double* out) { return Next_Into<double>(out); }
  bool Finite_F32(float* out) { return F32(out) && (*out = Finite(*out), true); }
  bool Finite_F64(double* out) { return F64(out) && (*out = Finite(*out), true); }

  // n values at once, all of them or none: one test of the length, then a
  // copy (and a swap out of the other order) that the compiler can widen.
  // `out` may be the very bytes being read.
  template <class T> bool Array(T* out, size_t n) {
    static_assert(std::is_arithmetic_v<T>);
    if (n > Left() / sizeof(T)) return Run_Short();
    if (n) std::memmove(out, Here(), n * sizeof(T));
    if (sizeof(T) > 1 && (order_ == kBigEndian) != (std::endian::native == std::endian::big))
      for (size_t i = 0; i < n; ++i) out[i] = Byte_Swapped(out[i]);
    at_ += n * sizeof(T);
    return true;
  }

  // At an offset from the start, the cursor left where it is; past the end
  // they give 0 and mark the reader short.
  uint8_t U8_At(uint64_t at) { return Get<uint8_t>(at); }
  uint16_t U16_At(uint64_t at) { return Get<uint16_t>(at); }
  int16_t I16_At(uint64_t at) { return Get<int16_t>(at); }
  uint32_t U32_At(uint64_t at) { return Get<uint32_t>(at); }
  int32_t I32_At(uint64_t at) { return Get<int32_t>(at); }
  uint64_t U64_At(uint64_t at) { return Get<uint64_t>(at); }
  float F32_At(uint64_t at) { return Get<float>(at); }
  double F64_At(uint64_t at) { return Get<double>(at); }

 private:
  const uint8_t* p_ = nullptr;
  size_t n_ = 0, at_ = 0;
  Order order_ = kLittleEndian;
  bool short_ = false;

  bool Run_Short() {
    at_ = n_;
    short_ = true;
    return false;
  }
  template <class T> static T Finite(T v) { return std::isfinite(v) ? v : T(0); }

  // The value whose bytes start at p, which the caller has measured.
  template <class T> T Decode(const uint8_t* p) const {
    static_assert(std::is_arithmetic_v<T>);
    T v;
    std::memcpy(&v, p, sizeof v);
    if (sizeof(T) > 1 && (order_ == kBigEndian) != (std::endian::native == std::endian::big)) v = Byte_Swapped(v);
    return v;
  }
  template <class T> T Next() {
    if (Left() < sizeof(T)) return Run_Short(), T(0);
    const T v = Decode<T>(Here());
    at_ += sizeof(T);
    return v;
  }
  template <class T, class Out> bool Next_Into(Out* out) {
    static_assert(std::is_same_v<T, Out> || (std::is_integral_v<Out> && sizeof(Out) >= sizeof(T)),
                  "a read into a narrower variable would cut the number");
    if (Left() < sizeof(T)) return Run_Short();
    *out = Out(Decode<T>(Here()));
    at_ += sizeof(T);
    return true;
  }
  template <class T> T Get(uint64_t at) {
    if (at > n_ || n_ - at < sizeof(T)) {
      short_ = true;
      return T(0);
    }
    return Decode<T>(p_ + at);
  }
};
