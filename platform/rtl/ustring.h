// Stand-ins for the VCL's string classes. Text is UTF-8 throughout; the
// wide/narrow distinction of the original platform only matters at the
// dialog boundary, where both are the same bytes here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class UnicodeString {
public:
  UnicodeString() = default;
  UnicodeString(const char* s) : s_(s ? s : "") {}
  UnicodeString(const char* s, int len) : s_(s ? std::string(s, len > 0 ? size_t(len) : 0) : std::string()) {}
  UnicodeString(std::string s) : s_(std::move(s)) {}
  UnicodeString(std::string_view s) : s_(s) {}
  UnicodeString(char c) : s_(1, c) {}

  const char* c_str() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  std::string& str() { return s_; }
  int Length() const { return int(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }

  // 1-based, as the VCL counts.
  char operator[](int index1) const { return (index1 >= 1 && index1 <= Length()) ? s_[size_t(index1 - 1)] : '\0'; }
  UnicodeString SubString(int index1, int count) const;
  int Pos(const UnicodeString& sub) const;  // 0 when absent
  UnicodeString& Delete(int index1, int count);
  UnicodeString& Insert(const UnicodeString& what, int index1);
  UnicodeString& SetLength(int len);

  UnicodeString UpperCase() const;
  UnicodeString LowerCase() const;
  UnicodeString Trim() const;
  UnicodeString TrimLeft() const;
  UnicodeString TrimRight() const;

  int ToInt() const;              // throws EConvertError on bad text
  int ToIntDef(int def) const;
  double ToDouble() const;        // '.' only; throws EConvertError
  int CompareIC(const UnicodeString& o) const;

  UnicodeString& operator+=(const UnicodeString& o) { s_ += o.s_; return *this; }
  UnicodeString& operator+=(const char* o) { s_ += (o ? o : ""); return *this; }
  UnicodeString& operator+=(char c) { s_ += c; return *this; }
  friend UnicodeString operator+(UnicodeString a, const UnicodeString& b) { a += b; return a; }
  friend UnicodeString operator+(UnicodeString a, const char* b) { a += b; return a; }
  friend UnicodeString operator+(const char* a, const UnicodeString& b) { return UnicodeString(a) += b; }
  friend bool operator==(const UnicodeString& a, const UnicodeString& b) { return a.s_ == b.s_; }
  friend bool operator==(const UnicodeString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend auto operator<=>(const UnicodeString& a, const UnicodeString& b) { return a.s_ <=> b.s_; }

private:
  std::string s_;
};

// Both are UTF-8 byte strings here; the conversions at the boundary are identities.
using AnsiString = UnicodeString;
using String = UnicodeString;

UnicodeString IntToStr(int64_t v);
UnicodeString FloatToStr(double v);  // shortest round-trip text, '.' as mark
int StrToIntDef(const UnicodeString& s, int def);
double StrToFloatDef(const UnicodeString& s, double def);
UnicodeString UpperCase(const UnicodeString& s);
UnicodeString LowerCase(const UnicodeString& s);
int CompareText(const UnicodeString& a, const UnicodeString& b);  // ASCII case-insensitive
bool SameText(const UnicodeString& a, const UnicodeString& b);
