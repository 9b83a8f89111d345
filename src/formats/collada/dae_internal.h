// Helpers shared by the COLLADA reader's files.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Eight decimal digits at p as one number, or -1 when not all eight are digits.
inline int64_t Eight_Digits(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if ((((v & 0xF0F0F0F0F0F0F0F0ull) | (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4))) !=
      0x3333333333333333ull)
    return -1;
  v -= 0x3030303030303030ull;
  v = v * 10 + (v >> 8);
  v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
       (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
      32;
  return int64_t(v);
}

// Calls put(value) for each word of the text, stopping when put returns
// false: quick(p, end, &value) reads a plain word from p and leaves p after
// it, or returns false, and then word(begin, end) reads the whole word.
template <class Quick, class Word, class Put>
void For_Numbers(std::string_view text, Quick quick, Word word, Put put) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    while (p < end && Separator(*p)) ++p;
    if (p == end) return;
    const char* const s = p;
    decltype(word(s, s)) value{};
    if (!quick(p, end, &value) || (p < end && !Separator(*p))) {
      for (p = s; p < end && !Separator(*p);) ++p;
      value = word(s, p);
    }
    if (!put(value)) return;
  }
}

// Calls put(value) for each word of the text as Word_Float reads it. A plain
// decimal of at most 15 significant digits (nearly every word of a long
// list) is read in the one pass that finds it, eight digits at a step, as
// my_short_decimal reads it: its integer divided by a power of ten, well
// inside the float range.
template <class Put>
void For_Floats(std::string_view text, Put put) {
  static constexpr double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  auto quick = [](const char*& p, const char* end, float* f) {
    uint64_t digits = 0;
    int count = 0;
    // Up to 19 digits fit 64 bits; more are counted but not kept.
    auto run = [&] {
      for (int64_t eight; count <= 11 && end - p >= 8 && (eight = Eight_Digits(p)) >= 0; p += 8, count += 8)
        digits = digits * 100000000 + uint64_t(eight);
      for (; p < end && unsigned(*p - '0') < 10; ++p, ++count) digits = digits * 10 + unsigned(*p - '0');
    };
    const bool negative = *p == '-';
    p += negative;
    run();
    int fraction = 0;
    if (p < end && *p == '.') {
      ++p;
      const int whole = count;
      run();
      fraction = count - whole;
    }
    if (count == 0 || count > 19 || digits >= uint64_t(1000000000000000)) return false;
    const double v = double(digits) / kTen[fraction];
    *f = float(negative ? -v : v);
    return true;
  };
  For_Numbers(text, quick, Word_Float, put);
}

// The same for Word_Int: up to nine digits in the one pass.
template <class Put>
void For_Ints(std::string_view text, Put put) {
  auto quick = [](const char*& p, const char* end, int* v) {
    const bool negative = *p == '-';
    p += negative;
    int digits = 0;
    for (*v = 0; p < end && digits < 9 && unsigned(*p - '0') < 10; ++p, ++digits) *v = *v * 10 + (*p - '0');
    if (negative) *v = -*v;
    return digits > 0;
  };
  For_Numbers(text, quick, Word_Int, put);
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
