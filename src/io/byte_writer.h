// The one writer of binary numbers: either byte order, whatever the
// machine's, every width. It appends to bytes held in memory, fills a
// record or header of a size the caller measured in place, writes to a file
// as it goes (into the shared output buffer while one is open), or only
// counts, so that a body written once counting and once writing measures
// itself. A chunk's head goes out with a length measured beforehand, or, in
// memory, with its length filled in when the chunk ends.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "io/byteorder.h"

class TVexaBase;

class TByteWriter {
 public:
  enum Order { kLittleEndian, kBigEndian };

  // Appends to `out`.
  TByteWriter(std::string& out, Order order) : sink_(kString), string_(&out), order_(order) {}
  TByteWriter(std::vector<uint8_t>& out, Order order) : sink_(kVector), vector_(&out), order_(order) {}
  // Fills the `size` bytes at `at` from the first. A put that would run
  // past them puts nothing, leaves the cursor at the end and marks the
  // writer short.
  TByteWriter(void* at, size_t size, Order order)
      : sink_(kPlace), place_(static_cast<uint8_t*>(at)), size_(size), order_(order) {}
  // Writes each put to `stream` at once, so that it mixes with the other
  // writes of the stream. Keeps lastWriteResult; a failed write counts an
  // error, which the chunked writers check to stop.
  TByteWriter(TVexaBase& core, uint64_t stream, Order order)
      : sink_(kStream), core_(&core), stream_(stream), order_(order) {}
  // Only counts.
  explicit TByteWriter(Order order) : sink_(kCount), order_(order) {}

  Order Byte_Order() const { return order_; }
  void Set_Byte_Order(Order order) { order_ = order; }
  bool Counting() const { return sink_ == kCount; }
  // A put ran past the end of the bytes in place, or an _At past those put.
  bool Short() const { return short_; }
  // Bytes put: in memory, where the next put goes (the string's or the
  // vector's size, the cursor in place); else those written or counted.
  size_t Size() const {
    if (sink_ == kString) return string_->size();
    if (sink_ == kVector) return vector_->size();
    return at_;
  }

  void Bytes(const void* bytes, size_t n) {
    switch (sink_) {
      case kPlace:
        if (n > size_ - at_) return Run_Short();
        if (n) std::memcpy(place_ + at_, bytes, n);
        at_ += n;
        return;
      case kCount: at_ += n; return;
      case kStream: return Write(bytes, n);
      default: return Append(bytes, n);
    }
  }
  void Zeros(size_t n);

  [[gnu::always_inline]] void U8(uint8_t v) { Put(v); }
  [[gnu::always_inline]] void I8(int8_t v) { Put(v); }
  [[gnu::always_inline]] void U16(uint16_t v) { Put(v); }
  [[gnu::always_inline]] void I16(int16_t v) { Put(v); }
  [[gnu::always_inline]] void U32(uint32_t v) { Put(v); }
  [[gnu::always_inline]] void I32(int32_t v) { Put(v); }
  [[gnu::always_inline]] void U64(uint64_t v) { Put(v); }
  [[gnu::always_inline]] void I64(int64_t v) { Put(v); }
  [[gnu::always_inline]] void F32(float v) { Put(v); }
  [[gnu::always_inline]] void F64(double v) { Put(v); }

  // n values at once: one write to a stream (in pieces of a kilobyte when
  // their order is not the machine's), one test of the room in place.
  template <class T> void Array(const T* values, size_t n) {
    static_assert(std::is_arithmetic_v<T>);
    if (n == 0) return;
    const size_t bytes = n * sizeof(T);
    // In the machine's order the values are their bytes already.
    if (sizeof(T) == 1 || !Swaps()) return Bytes(values, bytes);
    if (sink_ == kCount) {
      at_ += bytes;
      return;
    }
    if (sink_ == kStream) return Array_Out(values, n);
    uint8_t* to = nullptr;
    if (sink_ == kString) {
      string_->resize(string_->size() + bytes);
      to = reinterpret_cast<uint8_t*>(string_->data()) + string_->size() - bytes;
    } else if (sink_ == kVector) {
      vector_->resize(vector_->size() + bytes);
      to = vector_->data() + vector_->size() - bytes;
    } else {
      if (n > (size_ - at_) / sizeof(T)) return Run_Short();
      to = place_ + at_;
      at_ += bytes;
    }
    Encode(to, values, n);
  }

  // The text and its terminating zero.
  void Text(const char* text) { Bytes(text, std::strlen(text) + 1); }
  // A field of `field` bytes: the text cut to field - 1 characters, then
  // zeros; a null text is all zeros.
  void Field(const char* text, size_t field) {
    if (field == 0) return;
    const size_t n = text ? strnlen(text, field - 1) : 0;
    Bytes(text ? text : "", n);
    Zeros(field - n);
  }

  // A chunk's head: its id (a 16-bit number, or four letters), then its
  // length in 32 bits, measured before the chunk is written.
  void Chunk(uint16_t id, uint32_t length) {
    U16(id);
    U32(length);
  }
  void Chunk(const char* id, uint32_t length) {
    Bytes(id, 4);
    U32(length);
  }
  // Four letters and a 16-bit length: a sub-chunk's head.
  void Sub_Chunk(const char* id, uint16_t length) {
    Bytes(id, 4);
    U16(length);
  }
  // In memory: a head of four letters (or a 32-bit id) whose length
  // End_Chunk fills in. Returns where the chunk's data begins.
  size_t Begin_Chunk(const char* id) {
    Bytes(id, 4);
    U32(0);
    return Size();
  }
  size_t Begin_Chunk(uint32_t id) {
    U32(id);
    U32(0);
    return Size();
  }
  // The length of the chunk whose data began at `start`, the bytes put
  // since, into its head; kPadOdd follows an odd length with a zero.
  enum Pad { kNoPad, kPadOdd };
  void End_Chunk(size_t start, Pad pad = kNoPad) {
    const uint32_t length = uint32_t(Size() - start);
    U32_At(start - 4, length);
    if (pad == kPadOdd && (length & 1)) U8(0);
  }

  // In memory, at an offset of the bytes put (in place: of the whole
  // record), the cursor left where it is.
  void U16_At(size_t at, uint16_t v) { Put_At(at, v); }
  void U32_At(size_t at, uint32_t v) { Put_At(at, v); }
  void F32_At(size_t at, float v) { Put_At(at, v); }

 private:
  enum Sink { kString, kVector, kPlace, kStream, kCount };
  Sink sink_;
  std::string* string_ = nullptr;
  std::vector<uint8_t>* vector_ = nullptr;
  uint8_t* place_ = nullptr;
  size_t size_ = 0;
  TVexaBase* core_ = nullptr;
  uint64_t stream_ = 0;
  Order order_;
  size_t at_ = 0;
  bool short_ = false;

  bool Swaps() const { return (order_ == kBigEndian) != (std::endian::native == std::endian::big); }
  void Run_Short() {
    at_ = size_;
    short_ = true;
  }
  // A value's bytes. Its size is known here, so a put in place, onto a
  // string or into the count takes no call.
  template <class T> [[gnu::always_inline]] void Put(T v) {
    if (sizeof(T) > 1 && Swaps()) v = Byte_Swapped(v);
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof b);
    switch (sink_) {
      case kPlace:
        if (sizeof b > size_ - at_) return Run_Short();
        std::memcpy(place_ + at_, b, sizeof b);
        at_ += sizeof b;
        return;
      case kString: string_->append(reinterpret_cast<const char*>(b), sizeof b); return;
      case kVector: return Append(b, sizeof b);
      case kCount: at_ += sizeof b; return;
      case kStream: return Write(b, sizeof b);
    }
  }
  template <class T> void Encode(uint8_t* to, const T* values, size_t n) const {
    std::memcpy(to, values, n * sizeof(T));
    if (sizeof(T) > 1 && Swaps())
      for (size_t i = 0; i < n; ++i) {
        T v;
        std::memcpy(&v, to + i * sizeof(T), sizeof v);
        v = Byte_Swapped(v);
        std::memcpy(to + i * sizeof(T), &v, sizeof v);
      }
  }
  template <class T> void Array_Out(const T* values, size_t n) {
    uint8_t piece[1024];
    constexpr size_t kPer = sizeof piece / sizeof(T);
    for (size_t i = 0; i < n; i += kPer) {
      const size_t k = n - i < kPer ? n - i : kPer;
      Encode(piece, values + i, k);
      Bytes(piece, k * sizeof(T));
    }
  }
  template <class T> void Put_At(size_t at, T v) {
    const size_t end = sink_ == kPlace ? size_ : Size();
    if (sink_ == kStream || sink_ == kCount || at > end || end - at < sizeof(T)) {
      short_ = true;
      return;
    }
    if (sizeof(T) > 1 && Swaps()) v = Byte_Swapped(v);
    uint8_t* base = sink_ == kString ? reinterpret_cast<uint8_t*>(string_->data())
                    : sink_ == kVector ? vector_->data()
                                       : place_;
    std::memcpy(base + at, &v, sizeof v);
  }
  // Appended to the string or vector; written to the stream.
  void Append(const void* bytes, size_t n);
  void Write(const void* bytes, size_t n);
};
