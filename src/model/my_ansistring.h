// The program's own 8-bit string object: owns its bytes, c_str() is never
// null. A small stand-in until the interface wrappers provide theirs.
#pragma once

#include <string>

class TMy_AnsiString {
public:
  TMy_AnsiString() = default;
  explicit TMy_AnsiString(const char* s) : s_(s ? s : "") {}
  TMy_AnsiString& operator=(const char* s) {
    s_ = s ? s : "";
    return *this;
  }
  const char* c_str() const { return s_.c_str(); }
  int Length() const { return int(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  std::string& str() { return s_; }

private:
  std::string s_;
};
