/*
 * Prints a number by a pattern of up to three sections, for positive, negative and zero values.
 * FormatFloat splits the pattern, parses the section that fits the sign and rounds the value as a
 * string of decimal digits; only then can it tell whether the result is zero and calls for another
 * section. render pads, groups and adds the separators from TFormatSettings. Rounding digits
 * rather than the binary value makes 1.005 with two places come out as 1.01.
 */
#include "platform/rtl/formatfloat.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <vector>

namespace {

struct Section {
  std::string prefix, suffix;
  int minInt = 0;        // '0' places before the mark, counted from the first '0'
  int maxDec = 0;        // '#' and '0' places after the mark
  int minDec = 0;        // up to the last '0' after the mark
  bool thousands = false;
  bool hasDigits = false;
};

std::vector<std::string> split_sections(const std::string& p) {
  std::vector<std::string> out(1);
  char quote = 0;
  for (char c : p) {
    // Quotes stay in the pieces because parse_section must still tell quoted signs from
    // placeholders; a semicolon inside quotes doesn't split.
    if (quote) {
      if (c == quote) quote = 0;
      out.back() += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      out.back() += c;
    } else if (c == ';' && out.size() < 3) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

std::string unquote(const std::string& s) {
  std::string r;
  char quote = 0;
  for (char c : s) {
    if (quote) { if (c == quote) quote = 0; else r += c; }
    else if (c == '"' || c == '\'') quote = c;
    else r += c;
  }
  return r;
}

Section parse_section(const std::string& s) {
  Section sec;
  size_t first = std::string::npos, last = 0;
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quote) { if (c == quote) quote = 0; continue; }
    if (c == '"' || c == '\'') { quote = c; continue; }
    if (c == '#' || c == '0' || c == '.' || c == ',') {
      if (first == std::string::npos) first = i;
      last = i;
    }
  }
  if (first == std::string::npos) {
    sec.prefix = unquote(s);
    return sec;
  }
  // Text before the first placeholder and after the last is kept; other characters between them
  // are dropped by the loop below. $#,##0.00 m gives the prefix $, the suffix m with its space,
  // grouping, minInt 1 and two fixed decimals.
  sec.prefix = unquote(s.substr(0, first));
  sec.suffix = unquote(s.substr(last + 1));
  bool afterMark = false, seenZero = false;
  int decPlaces = 0;
  for (size_t i = first; i <= last; ++i) {
    char c = s[i];
    if (c == '.') { afterMark = true; continue; }
    if (c == ',') { if (!afterMark) sec.thousands = true; continue; }
    if (c != '#' && c != '0') continue;
    sec.hasDigits = true;
    if (!afterMark) {
      if (c == '0') seenZero = true;
      if (seenZero) ++sec.minInt;
    } else {
      ++decPlaces;
      // 0.0#0# gives maxDec 4 and minDec 3: the third place is forced, the fourth shows only when
      // it isn't zero.
      if (c == '0') sec.minDec = decPlaces;
    }
  }
  sec.maxDec = decPlaces;
  return sec;
}

// Decimal digits of |v| rounded to 15 significant digits, then to `decimals`
// places after the mark. intPart and frac are plain digit strings.
void decimal_digits(double v, int decimals, std::string& intPart, std::string& frac) {
  char buf[40];
  // 15 significant digits hide the binary tail of a double. Only digits are collected below, so it
  // doesn't matter which decimal mark snprintf writes.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  int exp10 = std::atoi(p + 1);
  int point = exp10 + 1;  // digits before the mark
  // Round at `decimals` places after the mark.
  int keep = point + decimals;
  // The first digit lies beyond the place that decides the rounding, so the value is zero: 0.0004
  // with two decimals gives keep -1.
  if (keep < 0) {
    digits = "0";
    point = 1;
  } else if (keep < int(digits.size())) {
    bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (up) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[size_t(i)] == '9') digits[size_t(i)] = '0';
        else { ++digits[size_t(i)]; break; }
      }
      // The carry ran out at the front: 9.99 with one decimal turns 99 into 100 and the mark moves
      // right, giving 10.0. When keep is 0, as for 0.006 with two decimals, the 1 stands alone and
      // gives 01 after the mark.
      if (i < 0) { digits.insert(digits.begin(), '1'); ++point; }
    }
  }
  if (point > 0) {
    if (int(digits.size()) < point) digits.append(size_t(point - int(digits.size())), '0');
    intPart = digits.substr(0, size_t(point));
    frac = digits.substr(size_t(point));
  } else {
    intPart.clear();
    frac = std::string(size_t(-point), '0') + digits;
  }
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
  if (int(frac.size()) > decimals) frac.resize(size_t(decimals));
}

bool all_zero(const std::string& a, const std::string& b) {
  return a.find_first_not_of('0') == std::string::npos && b.find_first_not_of('0') == std::string::npos;
}

std::string render(const Section& sec, const std::string& intDigits, std::string frac, bool minus,
                   const TFormatSettings& fs) {
  std::string ip = intDigits;
  // Padding comes before grouping, so that the added zeros are grouped as well.
  if (int(ip.size()) < sec.minInt) ip.insert(0, size_t(sec.minInt - int(ip.size())), '0');
  if (sec.thousands && ip.size() > 3) {
    std::string g;
    int n = int(ip.size());
    for (int i = 0; i < n; ++i) {
      g += ip[size_t(i)];
      int left = n - 1 - i;
      if (left > 0 && left % 3 == 0) g += fs.ThousandSeparator;
    }
    ip = g;
  }
  if (int(frac.size()) < sec.minDec) frac.append(size_t(sec.minDec - int(frac.size())), '0');
  while (int(frac.size()) > sec.minDec && frac.back() == '0') frac.pop_back();
  std::string out = sec.prefix;
  if (minus) out += '-';
  out += ip;
  if (!frac.empty()) {
    out += fs.DecimalSeparator;
    out += frac;
  }
  out += sec.suffix;
  return out;
}

}  // namespace

const TFormatSettings& InvariantFormatSettings() {
  static const TFormatSettings fs{};
  return fs;
}

const TFormatSettings& UserFormatSettings() {
  static const TFormatSettings fs = [] {
    TFormatSettings s;
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (loc) {
      const char* dp = nl_langinfo_l(RADIXCHAR, loc);
      const char* th = nl_langinfo_l(THOUSEP, loc);
      // Only single-byte separators are taken. A longer thousands mark, such as a UTF-8 no-break
      // space, leaves the default, or a dot when the decimal mark is a comma, so that the two
      // differ.
      if (dp && dp[0] && !dp[1]) s.DecimalSeparator = dp[0];
      if (th && th[0] && !th[1]) s.ThousandSeparator = th[0];
      else if (s.DecimalSeparator == ',') s.ThousandSeparator = '.';
      freelocale(loc);
    }
    return s;
  }();
  return fs;
}

UnicodeString FormatFloat(const UnicodeString& pattern, double value, const TFormatSettings& fs) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  std::vector<std::string> secs = split_sections(pattern.str());
  bool negative = std::signbit(value) && value != 0.0;
  // A filled second section stands for the sign itself, so render adds no minus for it.
  int which = (negative && secs.size() > 1 && !secs[1].empty()) ? 1 : 0;
  Section sec = parse_section(secs[size_t(which)]);
  if (!sec.hasDigits && pattern.IsEmpty()) {
    // An empty pattern means the general format.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    for (char& c : s) if (c == '.') c = fs.DecimalSeparator;
    return s;
  }
  std::string ip, frac;
  decimal_digits(value, sec.maxDec, ip, frac);
  // A value that rounds to zero prints without a sign, even when the negative section was chosen
  // above: -0.001 under 0.00 gives 0.00.
  if (all_zero(ip, frac)) {
    if (secs.size() > 2 && !secs[2].empty()) {
      Section z = parse_section(secs[2]);
      return render(z, "", "", false, fs);
    }
    return render(parse_section(secs[0]), "", "", false, fs);
  }
  return render(sec, ip, frac, negative && which == 0, fs);
}

UnicodeString FormatFloat(const UnicodeString& pattern, double value) {
  return FormatFloat(pattern, value, UserFormatSettings());
}
