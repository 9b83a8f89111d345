// Decimal digits for the text writers, without a division a digit.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

// Eight decimal digits of v (below 10^8, with leading zeros) in one 64-bit
// word: each step splits every lane into quotient and remainder at once
// (10^4, then 100, then 10), the divisions done as exact multiply-shifts.
inline void Put_Eight_Digits(char* to, uint32_t v) {
  const uint64_t high = (uint64_t(v) * 109951163) >> 40;
  uint64_t x = high | ((uint64_t(v) - high * 10000) << 32);
  const uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007Full;
  x = hundreds | ((x - hundreds * 100) << 16);
  const uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full;
  x = (tens | ((x - tens * 10) << 8)) | 0x3030303030303030ull;
  // The first digit is the lowest byte.
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  std::memcpy(to, &x, 8);
}

// 10^0 to 10^19.
inline constexpr uint64_t kDecimalPowers[20] = {
    1ull,          10ull,          100ull,          1000ull,          10000ull,
    100000ull,     1000000ull,     10000000ull,     100000000ull,     1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
    1000000000000000ull, 10000000000000000ull, 100000000000000000ull, 1000000000000000000ull,
    10000000000000000000ull};

// How many decimal digits q has (none for 0): t or t + 1, t from its bit length.
inline int Decimal_Digits(uint64_t q) {
  const int t = (std::bit_width(q) * 1233) >> 12;
  return t + (q >= kDecimalPowers[t] ? 1 : 0);
}

[[gnu::noinline, gnu::cold]] inline char* Put_Int_Rare(char* to, int value) {
  return std::to_chars(to, to + 16, value).ptr;
}

// value as std::to_chars writes it, at `to` with room for 16 bytes; returns
// the end. The face numbers of a text file are almost all 1 to 10^8 - 1.
[[gnu::always_inline]] inline char* Put_Int(char* to, int value) {
  if (value < 1 || value >= 100000000) [[unlikely]]
    return Put_Int_Rare(to, value);
  const auto u = uint32_t(value);
  char digits[8];
  Put_Eight_Digits(digits, u);
  const int n = Decimal_Digits(u);
  // The digits end the word: its first 8 - n bytes are leading zeros.
  uint64_t word;
  std::memcpy(&word, digits, 8);
  if constexpr (std::endian::native == std::endian::big)
    word <<= 8 * (8 - n);
  else
    word >>= 8 * (8 - n);
  std::memcpy(to, &word, 8);
  return to + n;
}
