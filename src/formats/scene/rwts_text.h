// Words of one line of a text trueSpace file, split at any of the given
// delimiters; numbers read in the C locale whatever the text holds.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/mystring.h"

namespace ts_text {

class Words {
public:
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;
  explicit Words(const std::string& line, const char* delimiters = " \t") : text_(line) {
    char* p = text_.data();
    const size_t n = text_.size();
    for (size_t i = 0; i < n;) {
      while (i < n && std::strchr(delimiters, p[i])) p[i++] = 0;
      if (i >= n) break;
      words_.push_back(p + i);
      while (i < n && !std::strchr(delimiters, p[i])) ++i;
    }
  }
  size_t Count() const { return words_.size(); }
  const char* operator[](size_t i) const { return i < words_.size() ? words_[i] : ""; }
  bool Is(size_t i, const char* word) const { return i < words_.size() && my_stricmp(words_[i], word) == 0; }
  long Int(size_t i) const { return std::strtol((*this)[i], nullptr, 10); }
  float Float(size_t i) const { return float(std::strtod((*this)[i], nullptr)); }
  double Double(size_t i) const { return std::strtod((*this)[i], nullptr); }

private:
  std::string text_;
  std::vector<char*> words_;
};

}  // namespace ts_text
