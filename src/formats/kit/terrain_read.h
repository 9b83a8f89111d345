// What the terrain readers share when they turn a file down or match a word.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/vexabase.h"
#include "io/filescope.h"
#include "model/mystring.h"

namespace terrain {

using ::Refuse_Read;

// The n bytes at a are the word, letter case aside.
inline bool Same_Word(const char* a, size_t n, const char* word) {
  return std::strlen(word) == n && my_strnicmp(a, word, n) == 0;
}

// A clip window corrected as the clip dialogs' OK corrects it: 1 <= from < to <= total.
inline void Correct_Clip(int* from, int* to, int total) {
  if (*from < 1 || *from >= *to || *from >= total) *from = 1;
  if (*to == 0 || *to <= *from || *to > total) *to = total;
}

// The whole number a text field gives, its fraction dropped. Held to the
// int32 range so that a product of two stays in range; a NaN gives 0.
inline int64_t Whole_Number(const char* text) {
  const double d = my_atof_d(text);
  if (std::isnan(d)) return 0;
  constexpr double kLimit = 2147483647.0;
  return int64_t(std::trunc(std::clamp(d, -kLimit, kLimit)));
}

// Big-endian reads over a span held in memory. A read past the end gives 0
// and marks the cursor short, so a loop over cut-off data ends cleanly.
struct BE_Cursor {
  const uint8_t* base = nullptr;
  int64_t position = 0, end = 0;
  bool ranShort = false;

  int64_t Left() const { return end - position; }
  bool Take(int64_t n) {
    if (n < 0 || Left() < n) {
      position = end;
      ranShort = true;
      return false;
    }
    position += n;
    return true;
  }
  int S8() { return Take(1) ? int(int8_t(base[position - 1])) : 0; }
  int S16() { return Take(2) ? int(int16_t(uint16_t(base[position - 2] << 8 | base[position - 1]))) : 0; }
  uint16_t U16() { return uint16_t(S16()); }
  int32_t S32() {
    if (!Take(4)) return 0;
    const uint8_t* p = base + position - 4;
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
  }
};

}  // namespace terrain
