// The program's growable 8-bit string: UTF-8 text, never a null c_str().
#pragma once

#include <cstring>
#include <string>

class TMy_AnsiString {
public:
  TMy_AnsiString() = default;
  // A copy of a zero-terminated text (null gives the empty string).
  TMy_AnsiString(const char* text) : s_(text ? text : "") {}
  TMy_AnsiString(const TMy_AnsiString&) = default;
  TMy_AnsiString& operator=(const TMy_AnsiString&) = default;
  ~TMy_AnsiString() = default;

  // Appends the other's characters up to its first zero byte.
  TMy_AnsiString& operator+=(const TMy_AnsiString& other) {
    s_.append(other.s_.c_str(), std::strlen(other.s_.c_str()));
    return *this;
  }
  const char* c_str() const { return s_.c_str(); }
  int IsEmpty() const { return s_.empty() ? 1 : 0; }
  // Bytes, without the terminating zero.
  int Length() const { return int(s_.size()); }

private:
  std::string s_;
};
