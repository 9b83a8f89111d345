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

}  // namespace terrain
