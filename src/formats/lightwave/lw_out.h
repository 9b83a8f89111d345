// The one output of the LightWave and Modo writers: every value goes through
// the byte writer big-endian, staged for the file, and without a stream it
// only counts. A chunk body is written by one routine called twice, first
// counting and then writing, so every size in a file is the number of bytes
// that follow it.
#pragma once

#include <cstdint>
#include <cstring>

#include "app/vexabase.h"
#include "io/byte_writer.h"

class Lw_Out {
 public:
  // stream 0 counts only.
  Lw_Out(TVexaBase& core, uint64_t stream)
      : v_(core),
        stream_(stream),
        out_(stream ? TByteWriter(stage_, sizeof stage_, TByteWriter::kBigEndian) : TByteWriter(TByteWriter::kBigEndian)) {}
  ~Lw_Out() { Flush(); }
  Lw_Out(const Lw_Out&) = delete;
  Lw_Out& operator=(const Lw_Out&) = delete;

  bool Counting() const { return stream_ == 0; }
  uint64_t Stream() const { return stream_; }
  // Bytes counted or written so far.
  int64_t Bytes() const { return flushed_ + int64_t(out_.Size()); }
  // False once a write failed or the error counter is set.
  bool Good() const { return v_.errorCount == 0; }

  // Counting takes no data: null stands for n zeros.
  void Raw(const void* data, int64_t n) {
    if (n <= 0) return;
    if (!Room(size_t(n))) {
      // More than the stage holds goes out by itself.
      Flush();
      TByteWriter(v_, stream_, TByteWriter::kBigEndian).Bytes(data, size_t(n));
      flushed_ += n;
      return;
    }
    if (data)
      out_.Bytes(data, size_t(n));
    else
      out_.Zeros(size_t(n));
  }
  void U1(uint8_t b) {
    Room(1);
    out_.U8(b);
  }
  void U2(uint32_t w) {
    Room(2);
    out_.U16(uint16_t(w));
  }
  void U4(uint32_t w) {
    Room(4);
    out_.U32(w);
  }
  void F4(float f) {
    Room(4);
    out_.F32(f);
  }
  void Id(const char (&id)[5]) { Raw(id, 4); }
  // A 2-byte index below 0xFF00, else 4 bytes with 0xFF in the top byte.
  void VX(uint32_t index) {
    if (index < 0xFF00)
      U2(index);
    else
      U4(index + 0xFF000000u);
  }
  static int VX_Size(uint32_t index) { return index < 0xFF00 ? 2 : 4; }
  // The text, its zero and a pad zero when that makes an odd count; a null
  // text is two zero bytes.
  void S0(const char* text) {
    const size_t n = text ? std::strlen(text) : 0;
    Raw(text ? text : "", int64_t(n));
    U1(0);
    if (!((n + 1) & 1)) return;
    U1(0);
  }
  static int64_t S0_Size(const char* text) {
    const int64_t n = text ? int64_t(std::strlen(text)) + 1 : 1;
    return n + (n & 1);
  }
  // A chunk header (ID4 and U4 size) or a sub-chunk header (ID4 and U2 size).
  void Chunk(const char (&id)[5], int64_t size) {
    Room(8);
    out_.Chunk(id, uint32_t(size));
  }
  void Sub(const char (&id)[5], int64_t size) {
    Room(6);
    out_.Sub_Chunk(id, uint16_t(size));
  }

  // Hands what is staged to the file; a failed write counts one error.
  void Flush() {
    if (!stream_ || out_.Size() == 0) return;
    TByteWriter(v_, stream_, TByteWriter::kBigEndian).Bytes(stage_, out_.Size());
    flushed_ += int64_t(out_.Size());
    out_ = TByteWriter(stage_, sizeof stage_, TByteWriter::kBigEndian);
  }

 private:
  // Room for n more bytes in the stage, which goes out first when full;
  // false when n is more than the stage holds. Counting needs none.
  bool Room(size_t n) {
    if (!stream_) return true;
    if (out_.Size() + n > sizeof stage_) Flush();
    return n <= sizeof stage_;
  }

  TVexaBase& v_;
  uint64_t stream_;
  uint8_t stage_[16384];
  TByteWriter out_;
  int64_t flushed_ = 0;
};
