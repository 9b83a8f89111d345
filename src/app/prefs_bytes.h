// The preferences file's chunk ids, counted strings and bounded reader. The
// file is built (through the byte writer) and parsed in memory, so a save is
// one write of the whole image and a read never trusts a size before
// checking it against the bytes that are there.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "io/byte_reader.h"
#include "io/byte_writer.h"

constexpr uint32_t Prefs_Id(const char* s) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint32_t(uint8_t(s[3]));
}

// A string with its length in front: L, the length plus its zero made even,
// then the text and zeros to L bytes.
inline void Put_Prefs_Counted(TByteWriter& out, const char* s) {
  const size_t n = std::strlen(s);
  const size_t L = (n + 2) & ~size_t(1);
  out.I32(int32_t(L));
  out.Bytes(s, n);
  out.Zeros(L - n);
}

class TPrefsIn : public TByteReader {
 public:
  TPrefsIn(const uint8_t* p, size_t n) : TByteReader(p, n, kBigEndian) {}
  // A text field of `field` bytes into dst, always terminated.
  void Text(char* dst, size_t dstSize, size_t field) {
    size_t take = field < Left() ? field : Left();
    size_t n = strnlen(reinterpret_cast<const char*>(Here()), take);
    if (n > dstSize - 1) n = dstSize - 1;
    std::memcpy(dst, Here(), n);
    std::memset(dst + n, 0, dstSize - n);
    Skip(take);
  }
};
