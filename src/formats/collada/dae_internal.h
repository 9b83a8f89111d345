// Helpers shared by the COLLADA reader's files.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/mystring.h"

namespace dae {

inline bool Separator(char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t'; }

// Calls fn(begin, end) for each word of the text; stops when fn returns false.
template <class Fn>
void For_Words(std::string_view text, Fn fn) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    while (p < end && Separator(*p)) ++p;
    const char* s = p;
    while (p < end && !Separator(*p)) ++p;
    if (p > s && !fn(s, p)) return;
  }
}

// A float of the text: 0 for what is not a number, NaN or infinity; clamped to the float range.
inline float Word_Float(const char* s, const char* e) {
  double d = 0;
  if (s < e && *s == '+') ++s;
  if (my_short_decimal(s, e, &d)) return my_double_to_float(d);
  auto r = std::from_chars(s, e, d);
  if (r.ec == std::errc::result_out_of_range) d = std::strtod(std::string(s, e).c_str(), nullptr);
  else if (r.ec != std::errc()) return 0;
  return my_double_to_float(d != d || d - d != 0 ? 0 : d);
}

inline int Word_Int(const char* s, const char* e) {
  long long v = 0;
  if (s < e && *s == '+') ++s;
  std::from_chars(s, e, v);
  return v > 2147483647LL ? 2147483647 : v < -2147483647LL ? -2147483647 : int(v);
}

inline std::string First_Word(const std::string& text) {
  std::string out;
  For_Words(text, [&](const char* s, const char* e) {
    out.assign(s, e);
    return false;
  });
  return out;
}

// A reference without its leading '#'.
inline const char* Ref(const std::string& s) { return s.c_str() + (!s.empty() && s[0] == '#'); }
inline bool Same_Id(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && my_stricmp(Ref(a), Ref(b)) == 0;
}

}  // namespace dae
