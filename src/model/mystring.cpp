/*
 * Bounded helpers for C strings, file paths, time stamps and number text, working on buffers the
 * caller owns. The string builders compare the space needed with the size passed in before they
 * write, then answer 1 for done or 0 for refused, so a caller has to test the result instead of
 * expecting shortened text. Path splitting differs in that it shortens parts that are too long.
 * The caseless comparisons and the folded key go through one folding rule, which keeps them in
 * agreement. No state is held here between calls: the tokenizer's position lives in its caller's
 * variable.
 */
#include "model/mystring.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "model/folded_key.h"
#include "ui/my_ansistring.h"
#include "platform/rtl/datetime.h"

namespace {
uint64_t len64(const char* s) { return std::strlen(s); }
// Only a to z change, so bytes above 127, such as those of UTF-8 text, compare exactly and do not
// depend on the locale.
inline unsigned char fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
}  // namespace

// Null comes back for a count of 0 as well as for a null dest, so it does not by itself mean
// failure.
void* my_memset(void* dest, int value, uint64_t count) {
  if (!dest || count == 0) return nullptr;
  return std::memset(dest, value & 0xFF, size_t(count));
}

// All or nothing: a count above destSize copies no bytes. The two regions must not overlap, as
// memcpy does the work.
int my_memcpy(void* dest, uint64_t destSize, const void* src, uint64_t count) {
  if (!dest || !src || count == 0 || count > destSize) return 0;
  std::memcpy(dest, src, size_t(count));
  return 1;
}

void* my_memccpy(void* dest, const void* src, int stop, uint64_t count) {
  if (!dest || !src || count == 0) return nullptr;
  return ::memccpy(dest, src, stop, size_t(count));
}

// The terminator counts towards size: "abc" needs 4. A refusal leaves dest as it was, and memmove
// lets src lie inside dest.
int my_strcpy(char* dest, uint64_t size, const char* src) {
  if (!dest || !src) return 0;
  uint64_t n = len64(src);
  if (n + 1 > size) return 0;
  std::memmove(dest, src, size_t(n + 1));
  return 1;
}

// dest must already hold terminated text, because its length decides where src lands.
int my_strcat(char* dest, uint64_t size, const char* src) {
  if (!dest || !src) return 0;
  uint64_t d = len64(dest), n = len64(src);
  if (d + n + 1 > size) return 0;
  std::memmove(dest + d, src, size_t(n + 1));
  return 1;
}

// Writes exactly count bytes, padding with zeros after a short src. A src of count or more
// characters leaves no terminator: "abcdef" with count 3 writes just a, b, c.
int my_strncpy(char* dest, uint64_t size, const char* src, uint64_t count) {
  if (!dest || !src || count == 0 || count > size) return 0;
  uint64_t i = 0;
  for (; i < count && src[i]; ++i) dest[i] = src[i];
  for (; i < count; ++i) dest[i] = 0;
  return 1;
}

int my_strncat(char* dest, uint64_t size, const char* src, uint64_t count) {
  if (!dest || !src || count == 0) return 0;
  uint64_t d = len64(dest);
  // Room is judged by count, not by the length of src: with "abc" in 8 bytes, a count of 5 is
  // refused (3 + 5 + 1 = 9) even when src is a single character.
  if (d + count + 1 > size) return 0;
  uint64_t i = 0;
  for (; i < count && src[i]; ++i) dest[d + i] = src[i];
  dest[d + i] = 0;
  return 1;
}

int my_sprintf(char* dest, uint64_t size, const char* format, ...) {
  if (!dest || size == 0 || !format) return 0;
  // dest is emptied before formatting, so it cannot also be one of the arguments.
  dest[0] = 0;
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(dest, size_t(size), format, ap);
  va_end(ap);
  // vsnprintf returns the length the full text would need, so n >= size means it was cut; the cut
  // text is dropped and dest left empty.
  if (n < 0 || uint64_t(n) >= size) {
    dest[0] = 0;
    return 0;
  }
  return 1;
}

uint32_t my_strlen(const char* s) {
  // Addresses up to 0xFFFF, null among them, count as no string and are not read.
  if (reinterpret_cast<uintptr_t>(s) <= 0xFFFF) return 0;
  return uint32_t(std::strlen(s));
}

// Counts 16-bit units, so a character stored as a surrogate pair adds 2.
uint32_t my_wcslen(const char16_t* s) {
  if (!s) return 0;
  uint32_t n = 0;
  while (s[n]) ++n;
  return n;
}

// The sign is reduced to -1, 0 or 1. A null argument or a count of 0 gives -1, which a caller
// cannot tell from "less".
int my_strncmp(const char* a, const char* b, uint64_t count) {
  if (!a || !b || count == 0) return -1;
  int r = std::strncmp(a, b, size_t(count));
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int my_strnicmp(const char* a, const char* b, uint64_t count) {
  if (!a || !b || count == 0) return -1;
  for (uint64_t i = 0; i < count; ++i) {
    unsigned char ca = fold(static_cast<unsigned char>(a[i])), cb = fold(static_cast<unsigned char>(b[i]));
    // The difference of the folded bytes is returned, so callers may rely on its sign but not on
    // -1 or 1.
    if (ca != cb) return int(ca) - int(cb);
    // Both bytes are equal here, so one zero means both strings have ended.
    if (ca == 0) return 0;
  }
  return 0;
}

// Two keys are equal exactly when my_strnicmp over the same non-zero limit gives 0. text must not
// be null, but needs no terminator within the first most bytes.
std::string my_folded_key(const char* text, size_t most) {
  std::string key(text, strnlen(text, most));
  for (char& c : key) c = char(fold(static_cast<unsigned char>(c)));
  return key;
}

int my_stricmp(const char* a, const char* b) {
  if (!a || !b) return -1;
  // With no real limit, the comparison ends at the first difference or at the terminators, so both
  // strings must have one.
  return my_strnicmp(a, b, UINT64_MAX);
}

// Cuts text in place, so it must be writable. Pass text on the first call and null afterwards with
// the same context. "a,,b" split at "," gives "a", then "b", then null: runs of delimiters yield
// no empty tokens.
char* my_strtok(char* text, const char* delims, char** context) {
  if (!delims || !context) return nullptr;
  char* p = text ? text : *context;
  if (!p) return nullptr;
  p += std::strspn(p, delims);
  if (!*p) {
    *context = nullptr;
    return nullptr;
  }
  char* end = p + std::strcspn(p, delims);
  if (*end) {
    *end = 0;
    *context = end + 1;
  } else {
    *context = nullptr;
  }
  return p;
}

void my_copystring_to_my_ansi_from_vcl(TMy_AnsiString* dest, const UnicodeString& text) {
  if (dest) *dest = text.c_str();
}
uint32_t my_strlen_VCL(const UnicodeString& text) { return uint32_t(text.str().size()); }
// The _VCL forms hand the text's c_str() to the plain functions above, so refusals and results are
// the same.
int my_strcpy_VCL(char* dest, uint64_t size, const UnicodeString& text) { return my_strcpy(dest, size, text.c_str()); }
int my_strcat_VCL(char* dest, uint64_t size, const UnicodeString& text) { return my_strcat(dest, size, text.c_str()); }
int my_strncpy_VCL(char* dest, uint64_t size, const UnicodeString& text, uint64_t count) {
  return my_strncpy(dest, size, text.c_str(), count);
}
int my_stricmp_VCL(const char* a, const UnicodeString& b) { return my_stricmp(a, b.c_str()); }
int my_strnicmp_VCL1(const char* a, const UnicodeString& b, uint64_t count) { return my_strnicmp(a, b.c_str(), count); }
int my_strnicmp_VCL2(const UnicodeString& a, const UnicodeString& b, uint64_t count) {
  return my_strnicmp(a.c_str(), b.c_str(), count);
}

// ---- paths -----------------------------------------------------------------

namespace {
inline bool isSep(char c) { return c == '\\' || c == '/'; }

// Copies at most 255 characters, or size - 1 if that is less, and terminates. size must not be 0,
// or size - 1 would wrap; my_fnsplit checks that first.
void putPart(char* buf, uint64_t size, const std::string& part) {
  uint64_t n = part.size();
  if (n > 255) n = 255;
  if (n > size - 1) n = size - 1;
  std::memcpy(buf, part.data(), size_t(n));
  buf[n] = 0;
}
}  // namespace

// The separator stays with the folder and the dot with the extension: C:\maps\a.b.png gives "C:",
// "\maps\", "a.b" and ".png". A name that only starts with a dot is all extension.
int my_fnsplit(const char* path, char* drive, uint64_t driveSize, char* dir, uint64_t dirSize, char* name,
               uint64_t nameSize, char* ext, uint64_t extSize) {
  if (!path || !drive || !dir || !name || !ext) return 0;
  if (!driveSize || !dirSize || !nameSize || !extSize) return 0;
  // These are upper limits on the buffers: a drive buffer above 3 bytes, or another above 256,
  // makes the whole call fail.
  if (driveSize > 3 || dirSize > 256 || nameSize > 256 || extSize > 256) return 0;
  std::memset(drive, 0, size_t(driveSize));
  std::memset(dir, 0, size_t(dirSize));
  std::memset(name, 0, size_t(nameSize));
  std::memset(ext, 0, size_t(extSize));
  std::string p(path, std::min<size_t>(std::strlen(path), 260));
  std::string d, rest = p;
  if (p.size() >= 2 && p[1] == ':') {
    d = p.substr(0, 2);
    rest = p.substr(2);
  }
  size_t sep = std::string::npos;
  // The test comes before the decrement, so the unsigned index stops at 0 without wrapping and an
  // empty rest skips the loop.
  for (size_t i = rest.size(); i-- > 0;)
    if (isSep(rest[i])) {
      sep = i;
      break;
    }
  size_t tailStart = sep == std::string::npos ? 0 : sep + 1;
  std::string folder = rest.substr(0, tailStart), tail = rest.substr(tailStart), base, extension;
  // A last part of "." or ".." names a folder, so it stays in the folder part instead of being
  // split at its dot.
  if (tail == "." || tail == "..") {
    folder = rest;
  } else {
    size_t dot = tail.rfind('.');
    if (dot == std::string::npos) {
      base = tail;
    } else {
      base = tail.substr(0, dot);
      extension = tail.substr(dot);
    }
  }
  putPart(drive, driveSize, d);
  putPart(dir, dirSize, folder);
  putPart(name, nameSize, base);
  putPart(ext, extSize, extension);
  return 1;
}

int my_fnmerge(char* dest, uint64_t size, const char* drive, const char* dir, const char* name, const char* ext) {
  if (!dest || size == 0) return 0;
  // The path is built apart from dest, so dest may also be one of the parts passed in.
  std::string out;
  if (drive && *drive) {
    // Only the first character of drive is used, so "C" and "C:" give the same result.
    out += drive[0];
    out += ':';
  }
  if (dir && *dir) {
    out += dir;
    // A folder written with '\' (names from model files) keeps its style;
    // any other is a path of this system and joins with '/'.
    if (!isSep(out.back())) out += (std::strchr(dir, '/') || !std::strchr(dir, '\\')) ? '/' : '\\';
  }
  if (name) out += name;
  if (ext && *ext) {
    if (ext[0] != '.') out += '.';
    out += ext;
  }
  // A join that does not fit is refused like the rest of the family.
  if (out.size() + 1 > size) return 0;
  // The whole buffer is cleared, which also supplies the terminator, so size must be no more than
  // its true length.
  std::memset(dest, 0, size_t(size));
  std::memcpy(dest, out.data(), out.size());
  return 1;
}

void my_check_slash_outFilePath(char* path, uint64_t size) {
  if (!path || size < 2) return;
  // Forces an end within the buffer before the scans below, at the cost of the last byte.
  path[size - 1] = 0;
  // Drops the backslash after the first colon that has one, so C:\a\b ends as C:a/b. This has to
  // run before the loop below, which turns the backslashes it looks for into '/'.
  for (char* p = path; *p; ++p) {
    if (p[0] == ':' && p[1] == '\\') {
      std::memmove(p + 1, p + 2, std::strlen(p + 2) + 1);
      break;
    }
  }
  for (char* p = path; *p; ++p)
    if (*p == '\\') *p = '/';
}

int my_access(const char* path, int mode) {
  if (!path || !*path || mode < 0) return -1;
  struct stat st;
  if (::stat(path, &st) != 0) return -1;
  if (mode == 0 || mode == 2) return 0;
  return (st.st_mode & S_IWUSR) ? 0 : -1;
}

FILE* my_fopen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  return std::fopen(path, mode);
}

// ---- time stamps -----------------------------------------------------------

int my_asctime(char* dest, uint64_t size) {
  // asctime_r yields 24 characters, a newline and the terminator. The newline is kept in dest, and
  // the time is local.
  if (!dest || size < 26) return 0;
  std::time_t now = std::time(nullptr);
  std::tm tmv{};
  localtime_r(&now, &tmv);
  char buf[64];
  if (!asctime_r(&tmv, buf)) return 0;
  return my_strcpy(dest, size, buf);
}

// UTC, unlike the two local-time stamps around it. tm_year counts from 1900 and tm_mon from 0,
// hence the additions.
int my_gmtime(char* dest, uint64_t size) {
  if (!dest || size < 24) return 0;
  std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  return my_sprintf(dest, size, "%d-%02d-%02dT%02d:%02d:%02dZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                    t.tm_min, t.tm_sec);
}

int my_FormatDateTime_Now(char* dest, uint64_t size) {
  if (!dest || size == 0) return 0;
  UnicodeString s = FormatDateTime("ddd mmm d hh:nn:ss yyyy", Now());
  return my_strcpy(dest, size, s.c_str());
}

// ---- numbers -----------------------------------------------------------------

int my_is_double_nan_or_infinite(double x) { return std::isfinite(x) ? 0 : 1; }
int my_is_float_nan_or_infinite(float x) { return std::isfinite(x) ? 0 : 1; }

double my_atof_d(const char* text) {
  if (!text || !*text) return 0.0;
  // Plain decimal numbers, by far the most common, are read without the
  // C library's general parser; all round to the nearest double. Anything
  // else (blanks, '+', hexadecimal, out of range) goes to strtod.
  const char c = *text;
  if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
    double v = 0.0;
    if (const char* p = text; my_detail::Short_Decimal(p, [](const char*) { return true; }, &v)) return v;
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, v);
    // from_chars stops at the x of "0x1A" after reading 0, so such text is left to strtod, which
    // gives 26. Text after a number is ignored: "12abc" is 12.
    if (ec == std::errc() && *ptr != 'x' && *ptr != 'X') return std::isfinite(v) ? v : 0.0;
  }
  double v = std::strtod(text, nullptr);
  // Overflow gives 0, not infinity: "1e999" returns 0.0.
  return std::isfinite(v) ? v : 0.0;
}

// Strict where my_atof_d is lenient: the whole text, apart from blanks around it, must be one
// finite number. On false, value is left untouched.
bool my_read_number(const char* text, int thousands, double* value) {
  if (!text) return false;
  while (*text == ' ' || *text == '\t') ++text;
  std::string plain;
  const char* p = text;
  if (*p == '+' || *p == '-') plain += *p++;
  // Digits before the point: with grouping, the first group is 1 to 3 digits
  // and each later one exactly 3 after a ','.
  int group = 0;
  bool grouped = false, digits = false;
  for (; (*p >= '0' && *p <= '9') || (thousands && *p == ','); ++p) {
    if (*p == ',') {
      // With thousands set, "1,234.5" reads as 1234.5, while "1234,567" fails for a first group of
      // 4, "1,23,456" for a middle group of 2 and ",123" for having no digit first.
      if (!digits || (grouped ? group != 3 : group > 3)) return false;
      grouped = true;
      group = 0;
      continue;
    }
    plain += *p;
    digits = true;
    ++group;
  }
  // The last group has no comma after it to trigger the check above, so it is tested here: "12,34"
  // fails.
  if (grouped && group != 3) return false;
  // Takes the point, fraction and exponent unchecked; a stray comma or letter among them makes
  // strtod stop early, and the text is refused below.
  for (; *p && *p != ' ' && *p != '\t'; ++p) plain += *p;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p || plain.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(plain.c_str(), &end);
  if (end == plain.c_str() || *end || !std::isfinite(v)) return false;
  // strtod also takes words such as "inf" and hexadecimal forms: not numbers here.
  for (char c : plain)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  *value = v;
  return true;
}

float my_atof_f(const char* text) {
  if (!text || !*text) return 0.0f;
  return my_double_to_float(my_atof_d(text));
}

int my_change_float_to_256_int(float v) {
  // NaN would pass both clamps, as its comparisons are false, and converting it to int is
  // undefined.
  if (std::isnan(v)) return 0;
  if (v < 0.0f) v = 0.0f;
  if (v > 1.0f) v = 1.0f;
  float s = v * 255.0f;
  float w = std::floor(s);
  int r = int(w);
  // Rounds to nearest with halves going down: 0.5 gives 127.5 and so 127. Rounding also brings
  // back a level from my_change_256_int_to_float whose product falls just under the whole number.
  if (s - w > 0.5000009f) ++r;
  return r;
}

float my_change_256_int_to_float(int i) {
  if (i < 0) i = 0;
  if (i > 255) i = 255;
  return float(i) / 255.0f;
}

int my_draw_double_to_int(double x) {
  if (std::isnan(x)) return 0;
  // Clamping keeps the value, infinities included, within a 32-bit int before the conversion.
  if (x < -2e9) x = -2e9;
  if (x > 2e9) x = 2e9;
  // floor, not truncation, so -0.5 gives -1 and the steps stay even across zero.
  return int(std::floor(x));
}
