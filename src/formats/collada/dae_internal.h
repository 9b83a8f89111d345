// Helpers shared by the COLLADA reader's files.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "model/given_names.h"
#include "model/mystring.h"

namespace dae {

// Blank, comma, carriage return, line feed or tab, looked up: a load, not
// a comparison each.
struct Separator_Table {
  bool is[256] = {};
  constexpr Separator_Table() {
    for (char c : {' ', ',', '\r', '\n', '\t'}) is[static_cast<unsigned char>(c)] = true;
  }
};
inline constexpr Separator_Table kSeparators{};
inline bool Separator(char c) { return kSeparators.is[static_cast<unsigned char>(c)]; }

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
    // Up to 19 digits fit 64 bits; more are counted, and wrap as they are
    // taken: in whatever steps, the sum of the digits is the same.
    uint64_t digits = 0;
    int count = 0;
    auto run = [&] {
      for (; p < end && unsigned(*p - '0') < 10; ++p, ++count) digits = digits * 10 + unsigned(*p - '0');
    };
    const bool negative = *p == '-';
    p += negative;
    // The integer part is short in nearly every list: one digit, or digit
    // by digit.
    if (end - p >= 2 && unsigned(p[0] - '0') < 10 && unsigned(p[1] - '0') >= 10) {
      digits = unsigned(p[0] - '0');
      count = 1;
      ++p;
    } else {
      run();
    }
    int fraction = 0;
    if (p < end && *p == '.') {
      ++p;
      const int whole = count;
      // A fraction runs long (a float written in full has eight or nine
      // digits): its first eight in one step, the rest digit by digit.
      if (int64_t eight; end - p >= 8 && (eight = Eight_Digits(p)) >= 0) {
        digits = digits * 100000000 + uint64_t(eight);
        p += 8;
        count += 8;
      }
      run();
      fraction = count - whole;
    }
    if (unsigned(count - 1) >= 19 || digits >= uint64_t(1000000000000000)) return false;
    const double v = double(digits) / kTen[fraction];
    *f = float(negative ? -v : v);
    return true;
  };
  For_Numbers(text, quick, Word_Float, put);
}

// The number the leading digits of the eight bytes at p make, and how many
// there are (fewer than eight); false when all eight are digits. A byte
// above a digit neither carries nor borrows into the test of one below it,
// so the lowest byte flagged is the first that is not a digit.
inline bool Short_Digit_Run(const char* p, uint64_t* value, unsigned* count) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  const uint64_t flags = ((w + 0x4646464646464646ull) | (w - 0x3030303030303030ull)) & 0x8080808080808080ull;
  if (!flags) return false;
  const unsigned k = unsigned(__builtin_ctzll(flags)) >> 3;
  // The k digits moved to the top behind leading zeros, and read as eight.
  w = k ? (w - 0x3030303030303030ull) << (64 - 8 * k) : 0;
  w = w * 10 + (w >> 8);
  *value = (((w & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((w >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
  *count = k;
  return true;
}

// The same for Word_Int: up to nine digits in the one pass, a word of
// eight at a time away from the text's end.
template <class Put>
void For_Ints(std::string_view text, Put put) {
  auto quick = [](const char*& p, const char* end, int* v) {
    const bool negative = *p == '-';
    p += negative;
    uint64_t value;
    unsigned count;
    if (end - p >= 8 && Short_Digit_Run(p, &value, &count)) {
      p += count;
      *v = negative ? -int(value) : int(value);
      return count > 0;
    }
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

// The item of `list` whose id `ref` names as written, else one whose id
// differs from it only in case (ids are exact in a file). `takes` passes
// over items that cannot serve.
template <class List, class Takes>
auto By_Id(const List& list, const std::string& ref, Takes takes) -> decltype(list.begin()->get()) {
  TNameMatch<decltype(list.begin()->get())> match(Ref(ref));
  if (ref.empty() || !*Ref(ref)) return nullptr;
  for (auto& item : list)
    if (!item->id.empty() && takes(*item) && match.Offer(Ref(item->id), item.get())) break;
  return match.Best();
}
template <class List>
auto By_Id(const List& list, const std::string& ref) {
  return By_Id(list, ref, [](const auto&) { return true; });
}

}  // namespace dae
