/*
 * Splits signed decimal degrees into unsigned parts plus a hemisphere flag, joins them again, and
 * parses typed whole numbers.
 */
#include "formats/collada/ge_dms.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

tag_DMS Calculate_DMS(double value) {
  tag_DMS d;
  // The sign lives only in this flag: -0.5 gives 0 degrees, 30 minutes, flag 1, and Combine_DMS
  // still returns -0.5.
  d.southOrWest = value < 0 ? 1 : 0;
  const double a = std::fabs(value);
  d.degrees = int(std::floor(a));
  const double m = (a - std::floor(a)) * 60.0;
  d.minutes = int(std::floor(m));
  d.seconds = (m - std::floor(m)) * 60.0;
  return d;
}

double Combine_DMS(const tag_DMS& dms) {
  const double v = std::abs(double(dms.degrees)) + (std::abs(double(dms.minutes)) * 60.0 + std::fabs(dms.seconds)) / 3600.0;
  return dms.southOrWest ? -v : v;
}

int Read_DMS_Whole(const char* text) {
  if (!text) return 0;
  while (*text == ' ') ++text;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // No digits were found, as in blank text.
  if (end == text) return 0;
  while (*end == ' ') ++end;
  if (*end) return 0;  // "12.5" or "12a" is no whole number
  return int(std::labs(v) > 2000000000L ? 0 : std::labs(v));
}
