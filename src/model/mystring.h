// Bounded text and memory routines over fixed-size 8-bit buffers, plus the
// small path, time-stamp and number helpers beside them. Every routine takes
// the buffer size, refuses (destination untouched) when the result would not
// fit, accepts null pointers and never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

class TMy_AnsiString;
class UnicodeString;  // platform/rtl/ustring.h

// Memory blocks.
void* my_memset(void* dest, int value, uint64_t count);
int my_memcpy(void* dest, uint64_t destSize, const void* src, uint64_t count);
void* my_memccpy(void* dest, const void* src, int stop, uint64_t count);

// 8-bit text.
int my_strcpy(char* dest, uint64_t size, const char* src);
int my_strcat(char* dest, uint64_t size, const char* src);
int my_strncpy(char* dest, uint64_t size, const char* src, uint64_t count);
int my_strncat(char* dest, uint64_t size, const char* src, uint64_t count);
// 1 when the whole text was written; 0 when refused or when it did not fit
// (the destination then holds the empty text).
int my_sprintf(char* dest, uint64_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
uint32_t my_strlen(const char* s);
uint32_t my_wcslen(const char16_t* s);
int my_strncmp(const char* a, const char* b, uint64_t count);
int my_stricmp(const char* a, const char* b);
int my_strnicmp(const char* a, const char* b, uint64_t count);
char* my_strtok(char* text, const char* delims, char** context);

// Wide text at the dialog boundary (UTF-8 already on this platform).
void my_copystring_to_my_ansi_from_vcl(TMy_AnsiString* dest, const UnicodeString& text);
uint32_t my_strlen_VCL(const UnicodeString& text);
int my_strcpy_VCL(char* dest, uint64_t size, const UnicodeString& text);
int my_strcat_VCL(char* dest, uint64_t size, const UnicodeString& text);
int my_strncpy_VCL(char* dest, uint64_t size, const UnicodeString& text, uint64_t count);
int my_stricmp_VCL(const char* a, const UnicodeString& b);
int my_strnicmp_VCL1(const char* a, const UnicodeString& b, uint64_t count);
int my_strnicmp_VCL2(const UnicodeString& a, const UnicodeString& b, uint64_t count);

// Paths and files.
int my_fnsplit(const char* path, char* drive, uint64_t driveSize, char* dir, uint64_t dirSize, char* name,
               uint64_t nameSize, char* ext, uint64_t extSize);
int my_fnmerge(char* dest, uint64_t size, const char* drive, const char* dir, const char* name, const char* ext);
void my_check_slash_outFilePath(char* path, uint64_t size);
int my_access(const char* path, int mode);
FILE* my_fopen(const char* path, const char* mode);

// Time stamps.
int my_asctime(char* dest, uint64_t size);
int my_gmtime(char* dest, uint64_t size);
int my_FormatDateTime_Now(char* dest, uint64_t size);

// Numbers.
int my_is_double_nan_or_infinite(double x);
int my_is_float_nan_or_infinite(float x);
double my_atof_d(const char* text);
namespace my_detail {
// Whether the text holds p: the end of a text of known length, which also
// tells whether eight bytes from p can be read at once.
struct Before {
  const char* end;
  bool operator()(const char* p) const { return p < end; }
  bool Holds_Eight(const char* p) const { return end - p >= 8; }
};

// The eight bytes at p as one number when all are digits.
inline bool Eight_Digits(const char* p, uint64_t* value) {
  // The compiler's byte order: <bit> would cost this header thousands of lines.
  if constexpr (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) return false;
  uint64_t w;
  std::memcpy(&w, p, 8);
  if ((((w + 0x4646464646464646) | (w - 0x3030303030303030)) & 0x8080808080808080) != 0) return false;
  w -= 0x3030303030303030;
  w = w * 10 + (w >> 8);
  constexpr uint64_t kMask = 0x000000FF000000FF, kHigh = 100 + (uint64_t(1000000) << 32),
                     kLow = 1 + (uint64_t(10000) << 32);
  *value = (((w & kMask) * kHigh) + (((w >> 16) & kMask) * kLow)) >> 32;
  return true;
}

// A decimal of at most 15 significant digits without exponent is an exact
// integer divided by an exact power of ten: one correctly rounded division
// gives the double nearest to it, the value strtod gives. `more(s)` tells
// whether s is still in the text; s is left after the number.
template <class More>
bool Short_Decimal(const char*& s, More more, double* out) {
  static constexpr double kTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10,
                                    1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // The cursor moves in a local and reaches `s` once: a store through `s`
  // a digit costs about as much as reading the digit.
  const char* p = s;
  const bool negative = more(p) && *p == '-';
  if (negative) ++p;
  // Up to 19 digits fit 64 bits whatever they are: leading zeros need no
  // test of their own, and the bound of 15 is one on the value.
  const char* const first = p;
  uint64_t digits = 0;
  for (; more(p) && unsigned(*p - '0') < 10; ++p) digits = digits * 10 + unsigned(*p - '0');
  int64_t count = p - first, fraction = 0;
  if (more(p) && *p == '.') {
    const char* const point = ++p;
    // Fractions run long (a float written in full has eight or nine digits):
    // eight at a time where the text's end allows the read. The sum wraps
    // as the digit-by-digit one does.
    if constexpr (requires { more.Holds_Eight(p); })
      for (uint64_t eight; more.Holds_Eight(p) && Eight_Digits(p, &eight); p += 8)
        digits = digits * 100000000 + eight;
    for (; more(p) && unsigned(*p - '0') < 10; ++p) digits = digits * 10 + unsigned(*p - '0');
    fraction = p - point;
    count += fraction;
  }
  if (count <= 19) {
    s = p;
    const bool exponent = more(p) && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X');
    if (count == 0 || digits >= uint64_t(1000000000000000) || exponent) return false;
    const double v = double(digits) / kTen[fraction];
    *out = negative ? -v : v;
    return true;
  }
  p = first;
  digits = 0;
  count = fraction = 0;
  bool any = false;
  for (; more(p) && *p >= '0' && *p <= '9'; ++p, any = true)
    if (digits || *p != '0') digits = digits * 10 + uint64_t(*p - '0'), ++count;
  if (more(p) && *p == '.')
    for (++p; more(p) && *p >= '0' && *p <= '9'; ++p, any = true) {
      if (digits || *p != '0') digits = digits * 10 + uint64_t(*p - '0'), ++count;
      ++fraction;
      if (fraction > 22) {
        s = p;
        return false;
      }
    }
  s = p;
  // An exponent or a hexadecimal form is strtod's to read.
  if (!any || count > 15 || (more(p) && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X'))) return false;
  double v = double(digits) / kTen[fraction];
  *out = negative ? -v : v;
  return true;
}
}  // namespace my_detail

// The whole of [s, e) as a plain decimal ("-12.5") of at most 15 significant
// digits, without exponent, read exactly as strtod reads it; false for
// anything else, which is the general parser's to read.
inline bool my_short_decimal(const char* s, const char* e, double* out) {
  return my_detail::Short_Decimal(s, my_detail::Before{e}, out) && s == e;
}
float my_atof_f(const char* text);
// The whole text as a finite number, blanks around it allowed; false for
// anything else, and `value` is then left alone. With `thousands`, ','
// may group the digits before the decimal point as the display writes them
// ("1,000.5"), and only in groups of three.
bool my_read_number(const char* text, int thousands, double* value);
// Inline: the view's lists send ten million faces' corners through it.
inline float my_double_to_float(double x) {
  if (x < -3e38) return -3e38f;
  if (x > 3e38) return 3e38f;
  if (x > -3e-37 && x < 0) return -3e-37f;
  if (x > 0 && x < 3e-37) return 3e-37f;
  return float(x);
}
int my_change_float_to_256_int(float v);
float my_change_256_int_to_float(int i);
int my_draw_double_to_int(double x);
