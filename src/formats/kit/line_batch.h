// The line writer's batch, for a writer's hot loop: its lines made in
// place and handed on in large writes instead of one write each. With the
// shared output buffer open the lines are made straight in it (no second
// copy, and no fresh pages of a batch of its own); otherwise in a batch of
// 256 KiB, written whenever it fills and when the batch ends. While a batch
// lives, its stream takes no other writes. A writer's other lines go
// through TLineRoutine (line_writer.h).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "io/io_part.h"
#include "io/put_digits.h"

class TVexaBase;

class TLineBatch {
 public:
  TLineBatch(TVexaBase& v, uint64_t stream);
  ~TLineBatch();
  TLineBatch(const TLineBatch&) = delete;
  TLineBatch& operator=(const TLineBatch&) = delete;

  void Put(const char* text, size_t n) {
    std::memcpy(text_ + used_, text, n);
    used_ += n;
  }
  void Put(const char* text) { Put(text, std::strlen(text)); }
  void Number(const TIoPart::OutPattern& pattern, double value) {
    used_ = size_t(io_.Put_Out_Float(text_ + used_, pattern, value) - text_);
  }
  // A number's text by its value's bits, kept as it was first written: the
  // text depends on the value and the pattern alone.
  struct Kept_Number {
    uint64_t bits;
    uint8_t length;  // 0: none kept
    char text[47];
  };
  static constexpr int kKeptBits = 12;
  // As Number, taking the text kept for the same value where there is one.
  void Number(const TIoPart::OutPattern& pattern, double value, Kept_Number* kept) {
    if (!kept) return Number(pattern, value);
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    Kept_Number& k = kept[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kKeptBits)];
    char* const at = text_ + used_;
    if (k.length && k.bits == bits) {
      // A fixed-size move: the slack past the limit has room for it.
      std::memcpy(at, k.text, sizeof k.text);
      used_ += k.length;
      return;
    }
    used_ = size_t(io_.Put_Out_Float(at, pattern, value) - text_);
    const size_t length = size_t(text_ + used_ - at);
    if (length > 0 && length <= sizeof k.text) {
      k.bits = bits;
      k.length = uint8_t(length);
      std::memcpy(k.text, at, length);
    }
  }
  void Int(int value) { used_ = size_t(Put_Int(text_ + used_, value) - text_); }
  // A face number's text (of fewer than nine digits, put as one word of
  // eight bytes), kept by the number: a vertex serves several faces near
  // one another.
  struct Kept_Int {
    int32_t value;
    uint32_t length;  // 0: none kept
    uint64_t word;
  };
  static constexpr int kKeptInts = 16384;
  void Int(int value, Kept_Int* kept) {
    if (!kept) return Int(value);
    used_ = size_t(Put_Kept_Int(text_ + used_, value, kept) - text_);
  }
  // The number's text at `at` (with room for 16 bytes), from the kept texts
  // where it is there; returns the end.
  [[gnu::always_inline]] static char* Put_Kept_Int(char* at, int value, Kept_Int* kept) {
    Kept_Int& k = kept[unsigned(value) & (kKeptInts - 1)];
    const Kept_Int seen = k;
    if (seen.length && seen.value == value) {
      std::memcpy(at, &seen.word, 8);
      return at + seen.length;
    }
    char* const end = Put_Int(at, value);
    if (value >= 1 && value < 100000000) {
      uint64_t word;
      std::memcpy(&word, at, 8);
      k = {value, uint32_t(end - at), word};
    }
    return end;
  }
  // For a loop that keeps its own cursor: a line written from Cursor() (the
  // slack past the limit has room for it) is handed back with its end.
  char* Cursor() const { return text_ + used_; }
  [[gnu::always_inline]] void End_Line_At(char* end) {
    used_ = size_t(end - text_);
    EndLine();
  }
  // The writer's line end.
  [[gnu::always_inline]] void EndLine() {
    // The usual "\r\n" as a fixed move, not a call.
    if (endLength_ == 2) {
      std::memcpy(text_ + used_, end_, 2);
      used_ += 2;
    } else {
      Put(end_, endLength_);
    }
    if (used_ >= limit_) Flush();
  }
  void Flush();

 private:
  // Longest line: a four-corner face with three numbers a corner, or three
  // formatted numbers; both far below the slack past the limit.
  static constexpr size_t kSize = 256 * 1024;
  static constexpr size_t kSlack = 1024;
  TVexaBase& v_;
  TIoPart& io_;
  uint64_t stream_;
  const char* end_;
  size_t endLength_;
  // Left unfilled: a small file touches only the pages it writes.
  std::unique_ptr<char[]> own_;
  char* text_ = nullptr;
  size_t used_ = 0;
  size_t limit_ = 0;
};
