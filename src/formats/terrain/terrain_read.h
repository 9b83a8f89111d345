// What the terrain readers share when they turn a file down or match a word.
#pragma once

#include <cstddef>
#include <cstring>

#include "app/vexabase.h"
#include "model/mystring.h"

namespace terrain {

// Tells why a file gives nothing: the path and the reason in a box; counted.
inline void Refuse_Read(TVexaBase& v, const char* why, const char* title) {
  char text[520];
  my_sprintf(text, sizeof text, "%s\n%s", v.inputPath, why);
  v.aka_MessageBox(text, title, 48);
  ++v.errorCount;
}

// The n bytes at a are the word, letter case aside.
inline bool Same_Word(const char* a, size_t n, const char* word) {
  return std::strlen(word) == n && my_strnicmp(a, word, n) == 0;
}

// A clip window corrected as the clip dialogs' OK corrects it: 1 <= from < to <= total.
inline void Correct_Clip(int* from, int* to, int total) {
  if (*from < 1 || *from >= *to || *from >= total) *from = 1;
  if (*to == 0 || *to <= *from || *to > total) *to = total;
}

}  // namespace terrain
