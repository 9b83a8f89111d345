// Number text for files ('.' whatever the locale) and for display, the
// writers' number patterns, and the output scaling of a vertex.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "geometry/flat_normal.h"
#include "io/io_part.h"
#include "io/put_digits.h"
#include "model/mystring.h"
#include "platform/rtl/formatfloat.h"

// Builds "#.###…;;0" or "0.0##…;;0" with d decimals; returns the smallest step.
double TIoPart::Build_Out_Pattern(char* pattern, int patternSize, int dropZeros, int d) {
  const char* base = dropZeros ? "#.###############" : "0.0##############";
  char text[40] = {};
  std::memcpy(text, base, size_t(d + 2));
  my_strcat(text, sizeof text, ";;0");
  my_strcpy(pattern, uint64_t(patternSize), text);
  double step = 0.1;
  for (int i = 1; i < d; ++i) step *= 0.1;
  return step;
}

int TIoPart::Clamp_Decimals(int value, int low) {
  long long d = value < 0 ? -(long long)value : value;
  if (d > 15) d = 15;
  if (d < low) d = low;
  return int(d);
}

namespace {
// True when the formatted text holds no nonzero digit ("-0", "-.0", "0.00").
bool Is_Zero_Text(const char* text) {
  for (const char* p = text; *p; ++p)
    if (*p >= '1' && *p <= '9') return false;
  return true;
}
}  // namespace

namespace {
constexpr const auto& kPow10 = kDecimalPowers;

// q / 10^drop rounded half up (drop 1 to 15). Constant divisors become
// multiplications; a division by a table entry would not.
template <int D>
uint64_t Round_Off_By(uint64_t q) {
  constexpr uint64_t unit = kPow10[D];
  return q / unit + (q % unit >= unit / 2 ? 1 : 0);
}

uint64_t Round_Off(uint64_t q, int drop) {
  using Step = uint64_t (*)(uint64_t);
  static constexpr Step kSteps[16] = {nullptr,
                                      Round_Off_By<1>,
                                      Round_Off_By<2>,
                                      Round_Off_By<3>,
                                      Round_Off_By<4>,
                                      Round_Off_By<5>,
                                      Round_Off_By<6>,
                                      Round_Off_By<7>,
                                      Round_Off_By<8>,
                                      Round_Off_By<9>,
                                      Round_Off_By<10>,
                                      Round_Off_By<11>,
                                      Round_Off_By<12>,
                                      Round_Off_By<13>,
                                      Round_Off_By<14>,
                                      Round_Off_By<15>};
  return kSteps[drop](q);
}

// n bytes (1 to 32) in two overlapping fixed-size moves: a variable-length
// memcpy of a short text costs more than the number took to make.
void Copy_Short(char* to, const char* from, int n) {
  if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (int i = 0; i < n; ++i) to[i] = from[i];
  }
}

// The common case of the writers' patterns in integer arithmetic: the
// fifteen significant digits N of a (1e-4 <= a < 1e15) come from one exact
// power of ten and one rounded product, whose error stays below 1/16 of a
// unit; a product that lies that close to a half is left to the digit path.
// Then N is rounded half up to maxDec places, exactly as the digit path does.
bool Scaled_Out_Float(char* text, int textSize, int minInt, int minDec, int maxDec, double value, double a) {
  static const double kScale[19] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  if (!(a >= 1e-4 && a < 1e15)) return false;
  // e: the power of ten of the first significant digit.
  int e;
  if (a >= 1) {
    // floor(log10(2^b)) from the binary exponent b, then one exact step up.
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int b = int(bits >> 52) - 1023;
    e = (b * 1233) >> 12;
    if (e < 14 && a >= kScale[e + 1]) ++e;
  } else {
    e = -4;
    while (e < -1 && a * kScale[-e - 1] >= 1) ++e;
  }
  double product = a * kScale[14 - e];
  if (product >= 1e15) {
    if (e == 14) return false;
    ++e;
    product = a * kScale[14 - e];
  } else if (product < 1e14) {
    if (14 - e + 1 > 18) return false;
    --e;
    product = a * kScale[14 - e];
  }
  // The product is positive and below 2^63: truncation is its floor.
  const uint64_t whole = uint64_t(product);
  const double part = product - double(whole);
  bool up = part >= 0.5;
  if (part > 0.4375 && part < 0.5625) {
    // Close to a half the rounding error of the product decides: fma gives
    // it exactly, and both differences below are exact too. An exact half
    // is left to the digit path, which rounds it as to_chars does.
    const double error = std::fma(a, kScale[14 - e], -product);
    const double fromHalf = part - 0.5;
    if (fromHalf == -error) return false;
    up = fromHalf > -error;
  }
  uint64_t n = whole + (up ? 1 : 0);
  if (n >= kPow10[15]) {
    n /= 10;
    ++e;
  }
  if (n < kPow10[14] || e > 14) return false;
  // n * 10^(e - 14): fraction digits f = 14 - e (0 to 18).
  int f = 14 - e;
  uint64_t q = n;
  if (f > maxDec) {
    int drop = f - maxDec;
    if (drop > 15) {
      q = 0;
    } else {
      q = Round_Off(q, drop);
    }
    f = maxDec;
  }
  if (f < minDec) {
    if (minDec - f > 4) return false;
    q *= kPow10[minDec - f];
    f = minDec;
  }
  if (q == 0) {
    if (textSize >= 2) text[0] = '0', text[1] = 0;
    return true;
  }
  // The digits of q, 24 places with leading zeros, in three groups of eight.
  char digits[48];
  if (q < 10000000000000000ull)
    std::memcpy(digits, "00000000", 8);
  else
    Put_Eight_Digits(digits, uint32_t(q / 10000000000000000ull));
  Put_Eight_Digits(digits + 8, uint32_t(q / 100000000 % 100000000));
  Put_Eight_Digits(digits + 16, uint32_t(q % 100000000));
  char* const last = digits + 24;
  // Leading zeros go, but f + 1 places stay: the fraction and one integer
  // digit. q has t or t + 1 digits, t from its bit length.
  const int places = std::max(Decimal_Digits(q), f + 1);
  char* const d = last - places;
  const char* point = last - f;  // the first fraction digit
  // The text is put together in whole blocks of 24 (a sign, at most 24
  // digits and the point: 26 characters) and copied out at its own length.
  char out[64];
  int len = 0;
  if (std::signbit(value)) out[len++] = '-';
  // Integer digits: none when the integer part is zero, unless one is asked.
  const char* from = d;
  if (*from == '0' && from + 1 == point) from += minInt ? 0 : 1;
  std::memcpy(out + len, from, 24);
  len += int(point - from);
  // Fraction digits, trailing zeros dropped down to minDec.
  int nf = f;
  while (nf > minDec && point[nf - 1] == '0') --nf;
  out[len] = '.';
  std::memcpy(out + len + 1, point, 24);
  if (nf) len += 1 + nf;
  if (len + 1 > textSize) return true;  // does not fit: the text stays as it was
  out[len] = 0;
  Copy_Short(text, out, len + 1);
  return true;
}

// Up to eight decimals of a value below 10^(13 - maxDec), rounded half up
// straight from a * 10^maxDec: its error and the shift of the first rounding
// to fifteen significant digits both stay below 2e-14 of it, so unless it
// lies that close to a half both roundings give the same q. Returns the end
// of the text, or nullptr for the general path. Writes up to 17 bytes past
// the end it returns.
char* Short_Out_Float(char* to, int minInt, int minDec, int maxDec, double value, double a) {
  static constexpr double kUp[9] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  static constexpr double kBelow[9] = {1e13, 1e12, 1e11, 1e10, 1e9, 1e8, 1e7, 1e6, 1e5};
  if (maxDec < 1 || maxDec > 8 || minDec > maxDec || !(a >= 1e-4 && a < kBelow[maxDec])) return nullptr;
  const double t = a * kUp[maxDec];
  const uint64_t whole = uint64_t(t);
  const double part = t - double(whole);
  if (std::fabs(part - 0.5) <= t * 2e-14) return nullptr;
  const uint64_t q = whole + (part > 0.5 ? 1 : 0);
  if (q == 0) {
    *to = '0';
    return to + 1;
  }
  // Sixteen digits with leading zeros; q has nd of them.
  char digits[32];
  Put_Eight_Digits(digits, uint32_t(q / 100000000));
  Put_Eight_Digits(digits + 8, uint32_t(q % 100000000));
  const int nd = Decimal_Digits(q);
  char* o = to;
  *o = '-';
  o += value < 0 ? 1 : 0;
  if (nd > maxDec) {
    std::memcpy(o, digits + 16 - nd, 16);
    o += nd - maxDec;
  } else if (minInt) {
    *o++ = '0';
  }
  // Trailing zeros of the fraction, from the last eight digits' word.
  uint64_t low;
  std::memcpy(&low, digits + 8, 8);
  const uint64_t nonzero = low ^ 0x3030303030303030ull;
  int zeros = 8;
  if (nonzero) zeros = (std::endian::native == std::endian::big ? std::countr_zero(nonzero) : std::countl_zero(nonzero)) >> 3;
  const int nf = std::max(minDec, maxDec - std::min(zeros, maxDec));
  o[0] = '.';
  std::memcpy(o + 1, digits + 16 - maxDec, 8);
  return nf ? o + 1 + nf : o;
}

// The places of a writer's own pattern; false for any other pattern.
bool Own_Pattern(const char* pattern, int& minInt, int& minDec, int& maxDec) {
  minDec = maxDec = 0;
  const char* p = pattern;
  if (*p == '#') minInt = 0;
  else if (*p == '0') minInt = 1;
  else return false;
  if (*++p != '.') return false;
  ++p;
  while (*p == '0') ++p, ++minDec, ++maxDec;
  // The optional places: a run of '#' up to the closing ";;0", checked
  // eight at a time.
  const size_t rest = std::strlen(p);
  if (rest < 3 || std::memcmp(p + rest - 3, ";;0", 3) != 0) return false;
  const size_t optional = rest - 3;
  if (optional >= 8) {
    // Whole words, the last one overlapping the one before.
    uint64_t word;
    for (size_t at = 0; at < optional; at += 8) {
      std::memcpy(&word, p + std::min(at, optional - 8), 8);
      if (word != 0x2323232323232323ull) return false;
    }
  } else {
    for (size_t at = 0; at < optional; ++at)
      if (p[at] != '#') return false;
  }
  maxDec += int(optional);
  return true;
}

// The writers' own patterns ("#.##…;;0" and "0.0#…;;0") formatted without the
// general pattern engine: the same 15-digit rounding, the same text. Returns
// false for any other pattern or value, which then takes the general path.
bool Fast_Out_Float(char* text, int textSize, const char* pattern, double value) {
  int minInt, minDec, maxDec;
  if (!Own_Pattern(pattern, minInt, minDec, maxDec)) return false;
  if (!std::isfinite(value)) return false;
  const double a = std::fabs(value);
  if (a >= 1e17) return false;
  // Zero, and a negative zero, is the plain zero of the pattern's zero section.
  if (a == 0) {
    my_strcpy(text, uint64_t(textSize), "0");
    return true;
  }
  if (textSize >= 24) {
    char out[48];
    if (const char* end = Short_Out_Float(out, minInt, minDec, maxDec, value, a)) {
      const int len = int(end - out);
      out[len] = 0;
      Copy_Short(text, out, len + 1);
      return true;
    }
  }
  if (Scaled_Out_Float(text, textSize, minInt, minDec, maxDec, value, a)) return true;
  // Fifteen significant digits, as the pattern engine takes them.
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, 14);
  if (r.ec != std::errc()) return false;
  *r.ptr = 0;
  char digits[48];
  int count = 0;
  const char* q = buf;
  for (; *q && *q != 'e'; ++q)
    if (*q >= '0' && *q <= '9') digits[count++] = *q;
  int point = std::atoi(q + 1) + 1;
  const int keep = point + maxDec;
  if (keep < 0) {
    count = 0;
  } else if (keep < count) {
    bool up = digits[keep] >= '5';
    count = keep;
    if (up) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[i] == '9') {
          digits[i] = '0';
        } else {
          ++digits[i];
          break;
        }
      }
      if (i < 0) {
        std::memmove(digits + 1, digits, size_t(count));
        digits[0] = '1';
        ++count;
        ++point;
      }
    }
  }
  // Integer and fraction digits.
  char ip[40], fr[40];
  int ni = 0, nf = 0;
  if (point > 0) {
    for (int i = 0; i < point; ++i) ip[ni++] = i < count ? digits[i] : '0';
    for (int i = point; i < count && nf < maxDec; ++i) fr[nf++] = digits[i];
  } else {
    for (int i = 0; i < -point && nf < maxDec; ++i) fr[nf++] = '0';
    for (int i = 0; i < count && nf < maxDec; ++i) fr[nf++] = digits[i];
  }
  int lead = 0;
  while (lead < ni && ip[lead] == '0') ++lead;
  bool zero = lead == ni;
  for (int i = 0; zero && i < nf; ++i) zero = fr[i] == '0';
  char out[96];
  int n = 0;
  if (zero) {
    out[n++] = '0';
  } else {
    if (std::signbit(value)) out[n++] = '-';
    for (int i = ni - lead; i < minInt; ++i) out[n++] = '0';
    for (int i = lead; i < ni; ++i) out[n++] = ip[i];
    while (nf < minDec) fr[nf++] = '0';
    while (nf > minDec && fr[nf - 1] == '0') --nf;
    if (nf) {
      out[n++] = '.';
      for (int i = 0; i < nf; ++i) out[n++] = fr[i];
    }
  }
  out[n] = 0;
  my_strcpy(text, uint64_t(textSize), out);
  return true;
}
}  // namespace

void TIoPart::FormatOutFloat(char* text, int textSize, const char* pattern, double value) {
  if (!text || textSize <= 0 || !pattern) return;
  // Counted, so that the save fails rather than keeps the "0" written.
  if (!std::isfinite(value)) ++nonFiniteWritten;
  if (pattern == core.vertOutFormatStr) vertexDigitsWritten = true;
  if (Fast_Out_Float(text, textSize, pattern, value)) return;
  UnicodeString result = FormatFloat(UnicodeString(pattern), value, InvariantFormatSettings());
  // A value that rounds away to nothing, or a negative zero, is written as
  // the plain zero of the pattern's zero section, never with a sign.
  if (Is_Zero_Text(result.c_str())) result = "0";
  if (!my_strcpy(text, uint64_t(textSize), result.c_str())) {
    // Too long in fixed point (huge values): the exponent form keeps the
    // value instead of leaving an empty or stale number in the file.
    char general[40];
    std::snprintf(general, sizeof general, "%.15g", value);
    my_strcpy(text, uint64_t(textSize), general);
    return;
  }
  for (char* p = text; *p; ++p)
    if (*p == ',') *p = '.';
}

TIoPart::OutPattern TIoPart::Take_Out_Pattern(const char* pattern) {
  OutPattern p;
  p.text = pattern;
  p.own = pattern && Own_Pattern(pattern, p.minInt, p.minDec, p.maxDec);
  return p;
}

char* TIoPart::Put_Out_Float(char* to, const OutPattern& pattern, double value) {
  if (pattern.text == core.vertOutFormatStr) vertexDigitsWritten = true;
  if (pattern.own && std::isfinite(value)) {
    const double a = std::fabs(value);
    if (a == 0) {
      *to = '0';
      return to + 1;
    }
    if (char* end = Short_Out_Float(to, pattern.minInt, pattern.minDec, pattern.maxDec, value, a)) return end;
  }
  char num[40] = {};
  FormatOutFloat(num, 40, pattern.text, value);
  const size_t n = std::strlen(num);
  std::memcpy(to, num, n);
  return to + n;
}

TMy_AnsiString TVexaBase::FormatShowFloat(int dropZeros, int decimals, double value) {
  int d = decimals < 1 ? 1 : decimals > 15 ? 15 : decimals;
  std::string pattern(dropZeros ? "#.###############" : "0.0##############", size_t(d + 2));
  pattern += ";;0";
  return TMy_AnsiString(FormatFloat(UnicodeString(pattern), value, UserFormatSettings()).c_str());
}

TMy_AnsiString TVexaBase::FormatCommaFloat(int dropZeros, int decimals, double value) {
  int d = decimals < 1 ? 1 : decimals > 15 ? 15 : decimals;
  std::string pattern(dropZeros ? "#,###,###,###.###############" : "#,###,###,##0.0##############",
                      size_t(d + 14));
  pattern += ";;0";
  return TMy_AnsiString(FormatFloat(UnicodeString(pattern), value, UserFormatSettings()).c_str());
}

const char* TIoPart::MyFormatInteger(int value) {
  static char text[20];
  if (value < 1000) {
    my_sprintf(text, sizeof text, "%d", value);
    return text;
  }
  char digits[16];
  my_sprintf(digits, sizeof digits, "%d", value);
  int len = int(std::strlen(digits)), out = 0;
  for (int i = 0; i < len; ++i) {
    if (i > 0 && (len - i) % 3 == 0) text[out++] = ',';
    text[out++] = digits[i];
  }
  text[out] = 0;
  return text;
}

void TIoPart::Set_vertOutFormatStr() {
  core.set.out.vertOutPrecision = Clamp_Decimals(core.set.out.vertOutPrecision, 0);
  core.vertOutMinimum = Build_Out_Pattern(core.vertOutFormatStr, sizeof core.vertOutFormatStr, core.set.out.dropZerosOut, core.set.out.vertOutPrecision);
}

void TIoPart::Set_transOutFormatStr(int decimals) {
  core.transOutMinimum = float(Build_Out_Pattern(core.transOutFormatStr, sizeof core.transOutFormatStr, core.set.out.dropZerosOut,
                                            Clamp_Decimals(decimals, 0)));
}

void TIoPart::Set_normOutFormatStr() {
  core.set.out.normOutPrecision = Clamp_Decimals(core.set.out.normOutPrecision, 2);
  core.normOutMinimum = float(Build_Out_Pattern(core.normOutFormatStr, sizeof core.normOutFormatStr, core.set.out.dropZerosOut, core.set.out.normOutPrecision));
}

void TIoPart::Set_attrOutFormatStr() {
  core.set.out.attrOutPrecision = Clamp_Decimals(core.set.out.attrOutPrecision, 2);
  core.attrOutMinimum = float(Build_Out_Pattern(core.attrOutFormatStr, sizeof core.attrOutFormatStr, core.set.out.dropZerosOut, core.set.out.attrOutPrecision));
}

bool TIoPart::Normals_Follow_OutFactor() const {
  const double* f = core.outputScale;
  return !(f[0] > 0 && f[0] == f[1] && f[1] == f[2]);
}

void TIoPart::Scale_Normal_By_OutFactor(float n[3]) const {
  if (Normals_Follow_OutFactor()) Scale_Normal(core.outputScale, n);
}

void TIoPart::Scale_FVector_By_OutFactor(tag_FVECTOR* out, const tag_FVECTOR* in) {
  if (!out || !in) return;
  double p[3];
  Scale_For_Output(core.outputScale, core.currentModel->drawingCentre, in->x, in->y, in->z, p);
  out->x = p[0];
  out->y = p[1];
  out->z = p[2];
}
