// Words of one line of a text trueSpace file, split at any of the given
// delimiters; numbers read in the C locale whatever the text holds.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/mystring.h"

namespace ts_text {

// Every line of a text file is split, most of them only to look at the
// first word: a line of ordinary length and word count is split in room of
// its own, without touching the heap.
class Words {
public:
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;
  explicit Words(const std::string& line, const char* delimiters = " \t") {
    const size_t n = line.size();
    char* p = shortText_;
    if (n < sizeof shortText_) {
      std::memcpy(shortText_, line.data(), n);
      shortText_[n] = 0;
    } else {
      longText_ = line;
      p = longText_.data();
    }
    for (size_t i = 0; i < n;) {
      while (i < n && std::strchr(delimiters, p[i])) p[i++] = 0;
      if (i >= n) break;
      Push(p + i);
      while (i < n && !std::strchr(delimiters, p[i])) ++i;
    }
  }
  size_t Count() const { return count_; }
  const char* operator[](size_t i) const {
    return i >= count_ ? "" : i < kInline ? first_[i] : more_[i - kInline];
  }
  bool Is(size_t i, const char* word) const { return i < count_ && my_stricmp((*this)[i], word) == 0; }
  long Int(size_t i) const { return std::strtol((*this)[i], nullptr, 10); }
  float Float(size_t i) const { return float(std::strtod((*this)[i], nullptr)); }
  double Double(size_t i) const { return std::strtod((*this)[i], nullptr); }

private:
  static constexpr size_t kInline = 32;
  void Push(char* word) {
    if (count_ < kInline)
      first_[count_] = word;
    else
      more_.push_back(word);
    ++count_;
  }
  char shortText_[256];
  std::string longText_;
  char* first_[kInline];
  std::vector<char*> more_;
  size_t count_ = 0;
};

}  // namespace ts_text
