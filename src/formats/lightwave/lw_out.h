// The one output of the LightWave and Modo writers: every value goes through
// it big-endian, and without a stream it only counts. A chunk body is
// written by one routine called twice, first counting and then writing, so
// every size in a file is the number of bytes that follow it.
#pragma once

#include <cstdint>
#include <cstring>

#include "app/vexabase.h"
#include "io/io_part.h"

class Lw_Out {
 public:
  // stream 0 counts only.
  Lw_Out(TVexaBase& core, uint64_t stream) : v_(core), stream_(stream) {}
  ~Lw_Out() { Flush(); }
  Lw_Out(const Lw_Out&) = delete;
  Lw_Out& operator=(const Lw_Out&) = delete;

  bool Counting() const { return stream_ == 0; }
  uint64_t Stream() const { return stream_; }
  // Bytes counted or written so far.
  int64_t Bytes() const { return bytes_; }
  // False once a write failed or the error counter is set.
  bool Good() const { return v_.errorCount == 0; }

  void Raw(const void* data, int64_t n) {
    bytes_ += n;
    if (!stream_ || n <= 0) return;
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
      if (fill_ == sizeof stage_) Flush();
      const int64_t room = int64_t(sizeof stage_) - fill_;
      const int64_t take = n < room ? n : room;
      std::memcpy(stage_ + fill_, p, size_t(take));
      fill_ += int(take);
      p += take;
      n -= take;
    }
  }
  void U1(uint8_t b) { Raw(&b, 1); }
  void U2(uint32_t w) {
    const uint8_t b[2] = {uint8_t(w >> 8), uint8_t(w)};
    Raw(b, 2);
  }
  void U4(uint32_t w) {
    const uint8_t b[4] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)};
    Raw(b, 4);
  }
  void F4(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U4(u);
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
    Id(id);
    U4(uint32_t(size));
  }
  void Sub(const char (&id)[5], int64_t size) {
    Id(id);
    U2(uint32_t(size));
  }

  // Hands what is staged to the file; a failed write counts one error.
  void Flush() {
    if (!stream_ || fill_ == 0) return;
    const int64_t r = v_.Io().MyFileWrite(stream_, stage_, fill_);
    v_.lastWriteResult = r;
    if (r < 0) ++v_.errorCount;
    fill_ = 0;
  }

 private:
  TVexaBase& v_;
  uint64_t stream_;
  int64_t bytes_ = 0;
  int fill_ = 0;
  uint8_t stage_[16384];
};
