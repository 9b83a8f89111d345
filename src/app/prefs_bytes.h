// Big-endian byte writer and bounded reader of the preferences file. The
// file is built and parsed in memory, so a save is one write of the whole
// image and a read never trusts a size before checking it against the bytes
// that are there.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "io/byte_reader.h"

constexpr uint32_t Prefs_Id(const char* s) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint32_t(uint8_t(s[3]));
}

class TPrefsOut {
 public:
  std::string bytes;
  void U8(uint8_t v) { bytes.push_back(char(v)); }
  void U16(uint16_t v) { U8(uint8_t(v >> 8)), U8(uint8_t(v)); }
  void I16(int16_t v) { U16(uint16_t(v)); }
  void U32(uint32_t v) { U16(uint16_t(v >> 16)), U16(uint16_t(v)); }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
  }
  void F64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    U32(uint32_t(u >> 32)), U32(uint32_t(u));
  }
  void Raw(const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); }
  // A text field of `field` bytes: the text cut to field - 1 characters,
  // then zeros.
  void Text(const char* s, size_t field) {
    size_t n = s ? strnlen(s, field - 1) : 0;
    bytes.append(s ? s : "", n);
    bytes.append(field - n, '\0');
  }
  // A string with its length in front: L is the length plus its NUL, made even.
  void Counted(const char* s) {
    size_t n = std::strlen(s);
    size_t L = (n + 2) & ~size_t(1);
    I32(int32_t(L));
    bytes.append(s, n);
    bytes.append(L - n, '\0');
  }
  size_t Begin(uint32_t id) {
    U32(id);
    U32(0);
    return bytes.size();
  }
  // Patches the chunk's size and adds the pad byte of an odd payload.
  void End(size_t start) {
    uint32_t size = uint32_t(bytes.size() - start);
    for (int k = 0; k < 4; ++k) bytes[start - 4 + k] = char(size >> (24 - 8 * k));
    if (size & 1) U8(0);
  }
};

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
