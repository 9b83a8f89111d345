/*
 * Checks the my_* helpers for bounded C strings, path handling, file access, time stamps and
 * number conversion. The tests share no state, but within a test the order matters: a buffer
 * filled by one call is often the starting content for the next. Refusals are checked twice where
 * the destination counts, once by the return value and once by what the buffer holds afterwards.
 * The number tests compare results with strtod or a second reader, bit for bit, rather than with
 * stored values.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "model/mystring.h"
#include "platform/rtl/ustring.h"

TEST(BoundedStrings, FitBoundariesRefuseWithoutWriting) {
  char buf[80];
  // With an 80-byte buffer, 79 characters plus the terminator just fit; 80 characters need 81
  // bytes and must be refused.
  std::string s79(79, 'a'), s80(80, 'b');
  std::strcpy(buf, "old");
  EXPECT_EQ(my_strcpy(buf, 80, s79.c_str()), 1);
  EXPECT_EQ(std::string(buf), s79);
  std::strcpy(buf, "old");
  EXPECT_EQ(my_strcpy(buf, 80, s80.c_str()), 0);
  EXPECT_STREQ(buf, "old");

  std::string s70(70, 'x');
  std::strcpy(buf, s70.c_str());
  EXPECT_EQ(my_strcat(buf, 80, "123456789"), 1);
  // The successful append above left 79 characters, so the 70 are restored first. Then 70 + 9 + 1
  // = 80 fits, while 70 + 10 + 1 = 81 does not.
  std::strcpy(buf, s70.c_str());
  EXPECT_EQ(my_strcat(buf, 80, "1234567890"), 0);
  EXPECT_EQ(std::string(buf), s70);
  EXPECT_EQ(my_strncat(buf, 80, "abc", 10), 0);  // the count is tested, not the source

  char field[80];
  // The filler makes an unwritten byte recognisable: field[79] still being 'z' shows that copying
  // 79 characters stopped at the count.
  std::memset(field, 'z', sizeof field);
  std::string s100(100, 'c');
  EXPECT_EQ(my_strncpy(field, 80, s100.c_str(), 79), 1);
  EXPECT_EQ(field[78], 'c');
  EXPECT_EQ(field[79], 'z');  // no terminator written
  EXPECT_EQ(my_strncpy(field, 80, "abc", 79), 1);
  EXPECT_STREQ(field, "abc");
  // This byte held 'c' from the previous copy, so a zero here proves that a short source is padded
  // up to the count, not merely terminated.
  EXPECT_EQ(field[78], 0);
  EXPECT_EQ(my_strncpy(field, 80, "abc", 0), 0);
  EXPECT_EQ(my_strncpy(field, 80, "abc", 81), 0);

  char small[8] = "keep";
  EXPECT_EQ(my_sprintf(small, sizeof small, "%s", "far too long"), 0);
  // Unlike the copy and append calls, a formatted print that does not fit empties the destination
  // instead of keeping "keep".
  EXPECT_STREQ(small, "");
  EXPECT_EQ(my_sprintf(small, sizeof small, "%d", 42), 1);
  EXPECT_STREQ(small, "42");
  EXPECT_EQ(my_sprintf(nullptr, 8, "x"), 0);
  EXPECT_EQ(my_sprintf(small, 0, "x"), 0);

  EXPECT_EQ(my_strlen(nullptr), 0u);
  // A very low address such as 0xFFFF counts as no string, just like null, and must not be read.
  EXPECT_EQ(my_strlen(reinterpret_cast<const char*>(uintptr_t(0xFFFF))), 0u);
  EXPECT_EQ(my_stricmp("layer_1", "LAYER_1"), 0);
  // This pins the direction of case folding: '_' is 0x5F, above 'B' (0x42) but below 'b' (0x62),
  // so folding to lower case would turn the sign round.
  EXPECT_GT(my_stricmp("A_", "AB"), 0);
  EXPECT_EQ(my_stricmp(nullptr, "a"), -1);
  EXPECT_EQ(my_stricmp_VCL(nullptr, UnicodeString("a")), -1);
  // A zero count yields -1 even for equal strings, whereas the standard strncmp would return 0.
  EXPECT_EQ(my_strncmp("a", "a", 0), -1);
  EXPECT_EQ(my_strnicmp("a", "a", 0), -1);
  EXPECT_EQ(my_memset(nullptr, 0, 4), nullptr);
  char m[4];
  EXPECT_EQ(my_memccpy(m, "abcd", 'z', 4), nullptr);

  // Tokenising writes into the text, so it must be an array and not a literal; ctx carries the
  // position between calls that pass null.
  char text[] = "  a, b";
  char* ctx = nullptr;
  EXPECT_STREQ(my_strtok(text, " ,", &ctx), "a");
  EXPECT_STREQ(my_strtok(nullptr, " ,", &ctx), "b");
  EXPECT_EQ(my_strtok(nullptr, " ,", &ctx), nullptr);

  char u[4];
  EXPECT_EQ(my_strcpy_VCL(u, sizeof u, UnicodeString("\xC3\xA9\xC3\xA9")), 0);  // 4 bytes + terminator
  EXPECT_EQ(my_strcpy_VCL(u, sizeof u, UnicodeString("\xC3\xA9")), 1);
}

TEST(Paths, SplitAndMerge) {
  // The four expected pieces joined together give back the path. The last dot starts the
  // extension, so "archive.tar.gz" yields ".gz", but a trailing ".." belongs to the directory.
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\Models\\car.obj", "C:", "\\Models\\", "car", ".obj"},
      {"car.obj", "", "", "car", ".obj"},
      {"C:\\Models\\", "C:", "\\Models\\", "", ""},
      {"archive.tar.gz", "", "", "archive.tar", ".gz"},
      {"C:\\data\\..", "C:", "\\data\\..", "", ""},
      {"maps/wood/oak.tga", "", "maps/wood/", "oak", ".tga"},
      {"../../etc/passwd", "", "../../etc/", "passwd", ""},
  };
  for (const Case& c : cases) {
    // Three bytes hold a letter, a colon and the terminator. The cases further down show that a
    // drive size of 4 is refused, although it is larger.
    char d[3], f[256], n[256], e[256];
    ASSERT_EQ(my_fnsplit(c.path, d, 3, f, 256, n, 256, e, 256), 1) << c.path;
    EXPECT_STREQ(d, c.drive) << c.path;
    EXPECT_STREQ(f, c.dir) << c.path;
    EXPECT_STREQ(n, c.name) << c.path;
    EXPECT_STREQ(e, c.ext) << c.path;
  }
  char d[4] = "x", f[256], n[256], e[256];
  EXPECT_EQ(my_fnsplit("a.b", d, 4, f, 256, n, 256, e, 256), 0);
  EXPECT_STREQ(d, "x");
  EXPECT_EQ(my_fnsplit("a.b", d, 3, f, 0, n, 256, e, 256), 0);

  char out[260];
  EXPECT_EQ(my_fnmerge(out, sizeof out, "C:", "\\Models", "car", "obj"), 1);
  EXPECT_STREQ(out, "C:\\Models\\car.obj");
  // Missing punctuation is added and existing punctuation is not doubled: "C" gains its colon,
  // ".obj" keeps its single dot, and a null directory adds no separator.
  EXPECT_EQ(my_fnmerge(out, sizeof out, "C", nullptr, "car", ".obj"), 1);
  EXPECT_STREQ(out, "C:car.obj");
  EXPECT_EQ(my_fnmerge(out, sizeof out, nullptr, "/home/u/models", "car", "obj"), 1);
  EXPECT_STREQ(out, "/home/u/models/car.obj");  // no backslash inside a name of this system
  // A join longer than the destination is refused and writes nothing.
  std::string long255(255, 'n');
  std::strcpy(out, "kept");
  // The pieces alone come to 2 + 255 + 255 + 3 = 515 characters, against 260 bytes of room.
  EXPECT_EQ(my_fnmerge(out, sizeof out, "C:", long255.c_str(), long255.c_str(), "ext"), 0);
  EXPECT_STREQ(out, "kept");

  char p1[] = "C:\\Textures\\Wood\\oak.tga";
  my_check_slash_outFilePath(p1, sizeof p1);
  EXPECT_STREQ(p1, "C:Textures/Wood/oak.tga");
  char p2[] = "C:\\";
  my_check_slash_outFilePath(p2, sizeof p2);
  EXPECT_STREQ(p2, "C:");
  // Just the first ":\" loses its backslash; the second one becomes ":/", like other backslashes
  // in a path.
  char p3[] = "a:\\b:\\c";
  my_check_slash_outFilePath(p3, sizeof p3);
  EXPECT_STREQ(p3, "a:b:/c");
}

TEST(Paths, AccessAndTimeStamps) {
  std::string file = testing::TempDir() + "vexa_ro.txt";
  std::FILE* fp = my_fopen(file.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  std::fclose(fp);
  chmod(file.c_str(), 0444);
  EXPECT_EQ(my_access(file.c_str(), 0), 0);
  // Mode numbers differ from POSIX access, where 2 asks for write permission: here 2 succeeds on a
  // read-only file, while 1 and 3 fail.
  EXPECT_EQ(my_access(file.c_str(), 2), 0);
  EXPECT_EQ(my_access(file.c_str(), 1), -1);
  EXPECT_EQ(my_access(file.c_str(), 3), -1);
  EXPECT_EQ(my_access(testing::TempDir().c_str(), 0), 0);
  EXPECT_EQ(my_access("", 0), -1);
  EXPECT_EQ(my_access(file.c_str(), -1), -1);
  std::remove(file.c_str());

  char t[32];
  // The text is 24 characters, a newline and a terminator, so 26 bytes is the smallest size
  // accepted.
  EXPECT_EQ(my_asctime(t, 25), 0);
  EXPECT_EQ(my_asctime(t, 26), 1);
  EXPECT_EQ(std::strlen(t), 25u);
  EXPECT_EQ(t[24], '\n');
  // The size demanded is 24 although the result takes 21 bytes: 20 characters ending in 'Z', plus
  // the terminator.
  EXPECT_EQ(my_gmtime(t, 23), 0);
  EXPECT_EQ(my_gmtime(t, 24), 1);
  EXPECT_EQ(std::strlen(t), 20u);
  EXPECT_EQ(t[19], 'Z');
  EXPECT_EQ(my_FormatDateTime_Now(t, sizeof t), 1);
}

// Decimal numbers take a quicker path than strtod; every form must still
// read as strtod reads it (non-finite results as 0).
TEST(Numbers, DecimalsReadAsStrtodReadsThem) {
  const char* forms[] = {"1.5",    "-0",        "-0.0",   ".5",      "5.",       "1e5",      "1E-5",     "-2.5e+3",
                         "1e",     "1e+",       "-",      ".",       "-.",       "0x1p3",    "-0x10",    "0X1A",
                         "+3",     " 4",        "\t-4.5", "inf",     "-nan",     "1e400",    "-1e-400",  "4.9e-324",
                         "2.5xyz", "12,5",      "007",    "0.1000000000000000055511151231257827",
                         "123456789012345678901234567890", "1.7976931348623157e308", "1.7976931348623159e308",
                         "0.000123", "-0.000", "123456789012345.5", "999999999999999", "0.00000000000000000000001",
                         "1000000000000000", "0000000000000000001.5", "0.0000000000000000012", "-00000000000000000000.25",
                         "9999999999999999999", "12345678901234567890"};
  auto same = [](const char* f) {
    double expected = std::strtod(f, nullptr);
    if (!std::isfinite(expected)) expected = 0.0;
    double got = my_atof_d(f);
    // Comparing bytes tells -0.0 from 0.0, which == would treat as equal.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << f << ": " << got << " vs " << expected;
  };
  for (const char* f : forms) same(f);
  // Numbers as writers print them, over many magnitudes.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 12);
  for (int i = 0; i < 20000; ++i) {
    double x = mantissa(rng) * std::pow(10.0, exponent(rng));
    // The longest output is from "%.6f" near 1e13: a sign, 14 digits, a point and 6 decimals, 22
    // characters in all.
    char text[64];
    for (const char* pattern : {"%.6f", "%.10g", "%.15g", "%.17g"}) {
      std::snprintf(text, sizeof text, pattern, x);
      same(text);
    }
  }
}

// The bounded reader takes fraction digits eight at a time: every cut of a
// number, from a buffer that ends where the cut does (an over-read shows
// under the sanitizer), and a stray byte at every place must read as the
// digit-by-digit reader reads the same text ended by a zero byte.
TEST(Numbers, BoundedDecimalsReadAsDigitByDigit) {
  auto check = [](const std::string& text) {
    const size_t n = text.size();
    // The heap block has the exact length and no terminator, so reading past the end leaves the
    // allocation.
    std::unique_ptr<char[]> exact(new char[n ? n : 1]);
    std::memcpy(exact.get(), text.data(), n);
    double got = -1, want = -1;
    const bool ok = my_short_decimal(exact.get(), exact.get() + n, &got);
    const char* p = text.c_str();
    // The reference reader may stop early, so its success counts only if it consumed the whole
    // text. A zero byte placed inside the text therefore makes it a refusal.
    const bool wantOk = my_detail::Short_Decimal(p, [](const char*) { return true; }, &want) && p == text.c_str() + n;
    // The assertion leaves just this lambda, so the loops below go on to the next text.
    ASSERT_EQ(ok, wantOk) << text;
    if (!ok) return;
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text;
    const double strtodValue = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&got, &strtodValue, sizeof got), 0) << text;
  };
  const std::string numbers[] = {"0.00999999978", "-12.3456789012345", "0.629999995", "1.2345678", "-7.12345678",
                                 "0.1234567890123456789", "0.000000000000000012345678", "0.12345678e2",
                                 "12345678901234567.12345678", "0.9999999999999999"};
  for (const std::string& full : numbers)
    for (size_t n = 0; n <= full.size(); ++n) check(full.substr(0, n));
  // Thirteen fraction digits make one group of eight and five left over, so the stray byte visits
  // both paths.
  const std::string base = "-3.1234567890123";
  for (size_t at = 0; at < base.size(); ++at)
    for (char stray : {'x', ' ', '/', ':', '.', '\0', char(0x80), char(0xff), char(0xb9)}) {
      std::string text = base;
      text[at] = stray;
      check(text);
    }
}

TEST(Numbers, ConversionsClampAndScrub) {
  EXPECT_EQ(my_atof_d("1e400"), 0.0);
  EXPECT_EQ(my_atof_d("2.5xyz"), 2.5);
  EXPECT_EQ(my_atof_d(""), 0.0);
  EXPECT_EQ(my_atof_d(nullptr), 0.0);
  EXPECT_EQ(my_atof_d("2,5"), 2.0);
  // Tiny non-zero values are raised to 3e-37 with their sign kept, and huge ones are cut to 3e38;
  // zero and NaN pass through unchanged.
  EXPECT_EQ(my_double_to_float(1e-40), 3e-37f);
  EXPECT_EQ(my_double_to_float(-1e-40), -3e-37f);
  EXPECT_EQ(my_double_to_float(1e39), 3e38f);
  EXPECT_EQ(my_double_to_float(INFINITY), 3e38f);
  EXPECT_EQ(my_double_to_float(-INFINITY), -3e38f);
  EXPECT_EQ(my_double_to_float(0.0), 0.0f);
  EXPECT_TRUE(std::isnan(my_double_to_float(NAN)));
  EXPECT_EQ(my_change_float_to_256_int(-0.2f), 0);
  EXPECT_EQ(my_change_float_to_256_int(1.7f), 255);
  EXPECT_EQ(my_change_float_to_256_int(INFINITY), 255);
  // Half of 255 is 127.5, and the expected 127 shows it is not rounded up.
  EXPECT_EQ(my_change_float_to_256_int(0.5f), 127);
  // Converting a level to float and back must not lose a step, as would happen if a value landed
  // just under its integer and was cut down.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(my_change_float_to_256_int(my_change_256_int_to_float(i)), i);
  EXPECT_EQ(my_change_256_int_to_float(300), 1.0f);
  EXPECT_EQ(my_change_256_int_to_float(-5), 0.0f);
  // 3e9 exceeds the largest 32-bit int, 2147483647, so the result is held at 2000000000.
  EXPECT_EQ(my_draw_double_to_int(3e9), 2000000000);
  EXPECT_EQ(my_draw_double_to_int(INFINITY), 2000000000);
  // Plain truncation would give -1 here.
  EXPECT_EQ(my_draw_double_to_int(-1.5), -2);
  EXPECT_EQ(my_draw_double_to_int(-INFINITY), -2000000000);
}
