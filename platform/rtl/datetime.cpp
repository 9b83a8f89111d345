/*
 * Converts between calendar fields and TDateTime numbers and prints them by pattern. Both
 * directions go through a count of days from 1970-01-01, shifted by kDelphiEpochOffset, with the
 * year taken to begin in March so that the leap day falls at its end. Now feeds local clock fields
 * to the encoder, and the number itself keeps no time zone. Formatting splits the number into a
 * whole day and milliseconds, derives the fields once and then walks the pattern token by token.
 */
#include "platform/rtl/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Days from 1970-01-01 for a civil date (proleptic Gregorian).
long long days_from_civil(long long y, unsigned m, unsigned d) {
  // January and February count as the last months of the year before, so 1970-01-01 is worked out
  // as year 1969, day-of-year 306, and comes out as day 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (long long)doe - 719468;
}

void civil_from_days(long long z, int& y, int& m, int& d) {
  z += 719468;
  // 146097 days make one 400-year era; the negative branch makes the division round down, so that
  // doe stays within 0 to 146096 for early dates too.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = (long long)yoe + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yy + (m <= 2));
}

constexpr long long kDelphiEpochOffset = 25569;  // 1899-12-30 to 1970-01-01

}  // namespace

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  double days = double(days_from_civil(year, unsigned(month), unsigned(day)) + kDelphiEpochOffset);
  // The fields aren't range-checked, the time is just added up: hour 24 gives midnight of the next
  // day. 1970-01-01 12:00 gives 25569.5.
  return days + (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}

TDateTime Now() {
  std::time_t t = std::time(nullptr);
  std::tm lt{};
  localtime_r(&t, &lt);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch()).count() % 1000;
  return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, int(ms));
}

UnicodeString FormatDateTime(const UnicodeString& pattern, TDateTime when) {
  if (!std::isfinite(when)) return {};
  // Rounding down keeps the time of day positive before the epoch as well: -0.25 is day -1 at
  // 18:00, the number EncodeDateTime makes for 1899-12-29 18:00.
  double whole = std::floor(when);
  long long msOfDay = std::llround((when - whole) * 86400000.0);
  // A fraction within half a millisecond of midnight rounds to a full day, which must carry into
  // the date or the hour would print as 24.
  if (msOfDay >= 86400000) { msOfDay -= 86400000; whole += 1; }
  long long unixDays = (long long)whole - kDelphiEpochOffset;
  int y, mo, d;
  civil_from_days(unixDays, y, mo, d);
  // The remainder lies in -6 to 6, so adding 11 keeps it positive; day 0 gives 11 % 7 = 4,
  // Thursday in the tables.
  int wday = int(((unixDays % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  int h = int(msOfDay / 3600000), mi = int(msOfDay / 60000 % 60), s = int(msOfDay / 1000 % 60),
      ms = int(msOfDay % 1000);

  const std::string p = pattern.str();
  std::string out;
  // Set by an hour token and cleared by d, m, y, n and s. Literals, quoted text, am/pm and z leave
  // it alone, so the mm in hh:mm still means minutes.
  bool lastWasHour = false;
  auto num = [&](int v, int width) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, v);
    out += b;
  };
  auto count = [&](size_t i, char c) {
    size_t n = 0;
    while (i + n < p.size() && (p[i + n] | 0x20) == c) ++n;
    return n;
  };
  for (size_t i = 0; i < p.size();) {
    char c = char(p[i] | 0x20);
    if (p[i] == '"' || p[i] == '\'') {
      char q = p[i++];
      while (i < p.size() && p[i] != q) out += p[i++];
      if (i < p.size()) ++i;
      continue;
    }
    if (p.compare(i, 5, "am/pm") == 0 || p.compare(i, 5, "AM/PM") == 0) {
      out += h < 12 ? (p[i] == 'a' ? "am" : "AM") : (p[i] == 'a' ? "pm" : "PM");
      i += 5;
      continue;
    }
    size_t n = 1;
    switch (c) {
      case 'd':
        n = count(i, 'd');
        if (n == 1) num(d, 1);
        else if (n == 2) num(d, 2);
        else if (n == 3) out += kShortDays[wday];
        else out += kLongDays[wday];
        lastWasHour = false;
        break;
      case 'm':
        n = count(i, 'm');
        if (lastWasHour && n <= 2) num(mi, int(n));
        else if (n == 1) num(mo, 1);
        else if (n == 2) num(mo, 2);
        else if (n == 3) out += kShortMonths[mo - 1];
        else out += kLongMonths[mo - 1];
        lastWasHour = false;
        break;
      case 'y':
        n = count(i, 'y');
        if (n <= 2) num(y % 100, 2);
        else num(y, 4);
        lastWasHour = false;
        break;
      case 'h':
        n = count(i, 'h');
        num(h, n >= 2 ? 2 : 1);
        lastWasHour = true;
        break;
      case 'n':
        n = count(i, 'n');
        num(mi, n >= 2 ? 2 : 1);
        lastWasHour = false;
        break;
      case 's':
        n = count(i, 's');
        num(s, n >= 2 ? 2 : 1);
        lastWasHour = false;
        break;
      case 'z':
        n = count(i, 'z');
        num(ms, n >= 3 ? 3 : 1);
        break;
      default:
        out += p[i];
        break;
    }
    i += n;
  }
  return out;
}
