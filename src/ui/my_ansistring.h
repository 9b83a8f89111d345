// The program's growable 8-bit string: UTF-8 text, never a null c_str().
// It holds its bytes itself: the core's records carry it by value, and the
// header every file includes stays free of <string>.
#pragma once

#include <cstddef>
#include <cstring>

class TMy_AnsiString {
public:
  TMy_AnsiString() = default;
  // A copy of a zero-terminated text (null gives the empty string).
  TMy_AnsiString(const char* text) { Assign(text, text ? std::strlen(text) : 0); }
  TMy_AnsiString(const TMy_AnsiString& other) { Assign(other.c_str(), other.size_); }
  TMy_AnsiString& operator=(const TMy_AnsiString& other) {
    if (this != &other) Assign(other.c_str(), other.size_);
    return *this;
  }
  ~TMy_AnsiString() { delete[] text_; }

  // Appends the other's characters up to its first zero byte.
  TMy_AnsiString& operator+=(const TMy_AnsiString& other) {
    size_t add = std::strlen(other.c_str());
    if (add == 0) return *this;
    char* grown = new char[size_ + add + 1];
    if (size_) std::memcpy(grown, text_, size_);
    std::memcpy(grown + size_, other.c_str(), add);
    grown[size_ + add] = 0;
    delete[] text_;
    text_ = grown;
    size_ += add;
    return *this;
  }
  const char* c_str() const { return text_ ? text_ : ""; }
  int IsEmpty() const { return size_ == 0 ? 1 : 0; }
  // Bytes, without the terminating zero.
  int Length() const { return int(size_); }

private:
  // Replaces the text; the new copy is made before the old one goes, so
  // `text` may point into this string.
  void Assign(const char* text, size_t size) {
    char* copy = nullptr;
    if (size) {
      copy = new char[size + 1];
      std::memcpy(copy, text, size);
      copy[size] = 0;
    }
    delete[] text_;
    text_ = copy;
    size_ = size;
  }

  char* text_ = nullptr;  // null while empty
  size_t size_ = 0;
};
