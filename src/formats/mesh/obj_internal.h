// Shared pieces of the OBJ reader's source files: the text of names in
// "g", "usemtl", "mtllib" and "newmtl" lines.
#pragma once

#include <cstddef>
#include <cstring>

// A leading '_' goes when more follows.
inline const char* Wft_Drop_Underscore(const char* s) { return s[0] == '_' && s[1] ? s + 1 : s; }

// A material name without the blanks around it: "usemtl" and "newmtl"
// lines of one material often differ only in trailing blanks.
inline void Wft_Trim_Blanks(char* text) {
  size_t n = std::strlen(text), from = 0;
  while (n > 0 && text[n - 1] == ' ') --n;
  while (from < n && text[from] == ' ') ++from;
  std::memmove(text, text + from, n - from);
  text[n - from] = 0;
}

// The rest of a line after its keyword and one separating character.
inline const char* Wft_Rest_Of(const char* line, size_t keywordLength) {
  size_t n = std::strlen(line);
  return n > keywordLength ? line + keywordLength + 1 : "";
}
