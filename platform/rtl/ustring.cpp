#include "platform/rtl/ustring.h"

#include "platform/rtl/errors.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {
// A zero byte counts as blank, so trimming also strips zeros at the ends of a text built with an
// explicit length.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0'; }
}  // namespace

UnicodeString UnicodeString::SubString(int index1, int count) const {
  // The part before the text uses up count: SubString(-1, 5) becomes SubString(1, 3).
  if (index1 < 1) { count += index1 - 1; index1 = 1; }
  if (count <= 0 || index1 > Length()) return {};
  return UnicodeString(s_.substr(size_t(index1 - 1), size_t(count)));
}

int UnicodeString::Pos(const UnicodeString& sub) const {
  // std::string finds an empty text at 0, which would be reported as position 1; here it counts as
  // absent.
  if (sub.s_.empty()) return 0;
  size_t p = s_.find(sub.s_);
  return p == std::string::npos ? 0 : int(p) + 1;
}

UnicodeString& UnicodeString::Delete(int index1, int count) {
  if (index1 >= 1 && index1 <= Length() && count > 0) s_.erase(size_t(index1 - 1), size_t(count));
  return *this;
}

UnicodeString& UnicodeString::Insert(const UnicodeString& what, int index1) {
  // Position 0 or less inserts at the front, one past the end or more appends.
  index1 = std::clamp(index1, 1, Length() + 1);
  s_.insert(size_t(index1 - 1), what.s_);
  return *this;
}

UnicodeString& UnicodeString::SetLength(int len) {
  s_.resize(size_t(std::max(len, 0)), ' ');
  return *this;
}

UnicodeString UnicodeString::UpperCase() const {
  std::string r = s_;
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, and toupper
  // is undefined for those.
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

UnicodeString UnicodeString::LowerCase() const {
  std::string r = s_;
  for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

UnicodeString UnicodeString::TrimLeft() const {
  size_t b = 0;
  while (b < s_.size() && is_space(s_[b])) ++b;
  return s_.substr(b);
}

UnicodeString UnicodeString::TrimRight() const {
  size_t e = s_.size();
  while (e > 0 && is_space(s_[e - 1])) --e;
  return s_.substr(0, e);
}

UnicodeString UnicodeString::Trim() const { return TrimLeft().TrimRight(); }

int UnicodeString::ToInt() const {
  std::string t = Trim().str();
  const char* b = t.c_str();
  bool hex = false;
  // "$1F" and "0x1F" both give 31.
  if (*b == '$') { hex = true; ++b; }
  else if (b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) { hex = true; b += 2; }
  long long v = 0;
  auto r = hex ? std::from_chars(b, t.c_str() + t.size(), v, 16)
               : std::from_chars(b + (*b == '+' ? 1 : 0), t.c_str() + t.size(), v, 10);
  // Parsing into a long long lets "3000000000" be read and then refused by the int range; "12a" is
  // refused because parsing stops before the end.
  if (r.ec != std::errc() || r.ptr != t.c_str() + t.size() || v < INT_MIN || v > INT_MAX || t.empty())
    throw EConvertError("'" + s_ + "' is not a valid integer value");
  return int(v);
}

int UnicodeString::ToIntDef(int def) const {
  try { return ToInt(); } catch (const EConvertError&) { return def; }
}

double UnicodeString::ToDouble() const {
  std::string t = Trim().str();
  double v = 0;
  const char* b = t.c_str() + (!t.empty() && t[0] == '+' ? 1 : 0);
  // from_chars ignores the locale, so '.' is the mark whatever LC_NUMERIC says.
  auto r = std::from_chars(b, t.c_str() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.c_str() + t.size())
    throw EConvertError("'" + s_ + "' is not a valid floating point value");
  return v;
}

int UnicodeString::CompareIC(const UnicodeString& o) const { return CompareText(*this, o); }

UnicodeString IntToStr(int64_t v) { return std::to_string(v); }

UnicodeString FloatToStr(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the end comes from r.ptr.
  return std::string(buf, r.ptr);
}

int StrToIntDef(const UnicodeString& s, int def) { return s.ToIntDef(def); }

double StrToFloatDef(const UnicodeString& s, double def) {
  try { return s.ToDouble(); } catch (const EConvertError&) { return def; }
}

UnicodeString UpperCase(const UnicodeString& s) { return s.UpperCase(); }
UnicodeString LowerCase(const UnicodeString& s) { return s.LowerCase(); }

int CompareText(const UnicodeString& a, const UnicodeString& b) {
  const std::string& x = a.str();
  const std::string& y = b.str();
  size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    int cx = std::tolower(static_cast<unsigned char>(x[i]));
    int cy = std::tolower(static_cast<unsigned char>(y[i]));
    if (cx != cy) return cx - cy;
  }
  // With a common beginning the shorter text sorts first: "ab" against "abc" gives -1.
  return int(x.size()) - int(y.size());
}

// Letters fold byte for byte, so texts of different lengths never match.
bool SameText(const UnicodeString& a, const UnicodeString& b) {
  return a.str().size() == b.str().size() && CompareText(a, b) == 0;
}
