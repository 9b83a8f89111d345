/*
 * Checks how numbers become text for output files and for display. Settings on the core are turned
 * into pattern strings by the Set_...FormatStr calls, and FormatOutFloat then applies a pattern to
 * a value, so a changed setting has no effect until the matching call is made. The quick paths for
 * the writers' patterns are compared with the general pattern engine over random and hand-picked
 * values, and Put_Out_Float is held to the same text. Integer output, limits on decimals, buffers
 * that are too small, and scaling about the drawing centre are covered as well.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/put_digits.h"
#include "io_fixture.h"
#include "platform/rtl/formatfloat.h"

namespace {
// Uses the pattern now on the core, so Set_vertOutFormatStr must have run since the settings last
// changed.
std::string Out(TVexaBase& c, double v) {
  char text[64] = {};
  c.Io().FormatOutFloat(text, sizeof text, c.vertOutFormatStr, v);
  return text;
}

// Every pattern the writers pass: "#.##..;;0" and "0.0#..;;0" with 0 to 15
// places, and the Lightscape writer's "0.##..;;0".
std::vector<std::string> Writer_Patterns(TVexaBase& c) {
  // Gives 48 patterns, three for each of the 16 precisions; two decimals yield "0.0#;;0",
  // "#.##;;0" and "0.##;;0". The core's output settings are changed on the way and left at 15
  // decimals with zeros dropped.
  std::vector<std::string> patterns;
  for (int d = 0; d <= 15; ++d) {
    for (int dropZeros = 0; dropZeros < 2; ++dropZeros) {
      c.set.out.dropZerosOut = dropZeros;
      c.set.out.vertOutPrecision = d;
      c.Io().Set_vertOutFormatStr();
      patterns.push_back(c.vertOutFormatStr);
    }
    patterns.push_back("0." + std::string(size_t(d), '#') + ";;0");
  }
  return patterns;
}

// The engine's text is replaced by a plain "0" when it has no nonzero digit, so a result such as
// "-0.0" or an empty text compares equal to the writers' zero.
std::string Engine(const std::string& pattern, double v) {
  std::string text = FormatFloat(UnicodeString(pattern), v, InvariantFormatSettings()).c_str();
  return text.find_first_of("123456789") == std::string::npos ? "0" : text;
}

std::string Out(TVexaBase& c, const std::string& pattern, double v) {
  char text[64] = {};
  c.Io().FormatOutFloat(text, sizeof text, pattern.c_str(), v);
  return text;
}

// The number put straight into a writer's line must be the text FormatOutFloat
// gives in the writers' 40-byte field.
void Expect_Put_Same(TVexaBase& c, const std::string& pattern, double v) {
  char field[40] = {};
  c.Io().FormatOutFloat(field, sizeof field, pattern.c_str(), v);
  char line[80];
  // The filler leaves no zero byte to lean on, so the returned end pointer alone decides the text.
  // An end one place too far would bring a '~' into the comparison.
  std::memset(line, '~', sizeof line);
  const char* end = c.Io().Put_Out_Float(line, TIoPart::Take_Out_Pattern(pattern.c_str()), v);
  // A fatal failure leaves this helper only; the calling test goes on with its next value.
  ASSERT_EQ(std::string(static_cast<const char*>(line), end), field) << pattern << " " << v;
}
}  // namespace

TEST_F(IoTest, VertexPatternsByDecimalsAndDropZeros) {
  struct Case {
    int decimals, dropZeros;
    const char* pattern;
    double value;
    const char* text;
  } cases[] = {
      {6, 0, "0.0#####;;0", 1.5, "1.5"},
      {6, 0, "0.0#####;;0", 2, "2.0"},
      {6, 0, "0.0#####;;0", -0.25, "-0.25"},
      {6, 0, "0.0#####;;0", 0, "0"},
      {6, 0, "0.0#####;;0", -0.0, "0"},
      {6, 0, "0.0#####;;0", 1.2345678, "1.234568"},
      {6, 0, "0.0#####;;0", 4e-7, "0"},    // below the last decimal: a plain zero, no sign
      {6, 0, "0.0#####;;0", -4e-7, "0"},
      {6, 0, "0.0#####;;0", 6e-7, "0.000001"},
      {6, 1, "#.######;;0", 2, "2"},
      {6, 1, "#.######;;0", 0.25, ".25"},
      {6, 1, "#.######;;0", -0.25, "-.25"},
      {6, 1, "#.######;;0", -0.0, "0"},
      {6, 1, "#.######;;0", -4e-7, "0"},
      {0, 0, "0.;;0", 2.6, "3"},
      {0, 1, "#.;;0", -2.4, "-2"},
      {0, 1, "#.;;0", 0.4, "0"},
      {15, 0, "0.0##############;;0", 1e-15, "0.000000000000001"},
      {15, 1, "#.###############;;0", 0.125, ".125"},
      {15, 0, "0.0##############;;0", -3e-16, "0"},
  };
  for (const Case& c : cases) {
    core->set.out.vertOutPrecision = c.decimals;
    core->set.out.dropZerosOut = c.dropZeros;
    core->Io().Set_vertOutFormatStr();
    // Checks the pattern itself first, so a wrong text can be told apart from a wrong pattern.
    EXPECT_STREQ(core->vertOutFormatStr, c.pattern);
    EXPECT_EQ(Out(*core, c.value), c.text) << c.pattern << " " << c.value;
  }
  core->set.out.vertOutPrecision = 0;
  core->Io().Set_vertOutFormatStr();
  // With no decimals the minimum is 0.1, not 1; with six it is one unit of the last place.
  EXPECT_DOUBLE_EQ(core->vertOutMinimum, 0.1);
  core->set.out.vertOutPrecision = 6;
  core->Io().Set_vertOutFormatStr();
  EXPECT_NEAR(core->vertOutMinimum, 1e-6, 1e-18);
}

TEST_F(IoTest, WriterPatternsMatchThePatternEngine) {
  // The writers' patterns take a shortcut; it must give the engine's text.
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-18, 16);
  int checked = 0;
  for (const std::string& pattern : Writer_Patterns(*core)) {
    // Recovers the number of decimals by taking off the dot and the three characters ";;0". For
    // "0.##;;0" that is 7 - 1 - 4 = 2.
    const int d = int(pattern.size() - pattern.find('.') - 4);
    for (int i = 0; i < 4000; ++i) {
      double v = unit(rng) * std::pow(10.0, exponent(rng));
      // Doubling before rounding lands on whole or half units of the last place. With d = 2,
      // 1.2345 becomes 246.9, rounds to 247, and comes back as 1.235.
      if (i % 4 == 1) v = std::round(v * std::pow(10.0, d) * 2) / 2 / std::pow(10.0, d);  // halves at the last place
      // Values that passed through a float carry long binary tails that a typical double literal
      // lacks.
      if (i % 4 == 2) v = double(float(v));
      if (i % 50 == 3) v = std::trunc(v);
      if (i % 50 == 5) v = 0;
      ASSERT_EQ(Out(*core, pattern, v), Engine(pattern, v)) << pattern << " " << v;
      Expect_Put_Same(*core, pattern, v);
      ++checked;
    }
  }
  // Confirms that no pattern was left out: 3 forms, 16 precisions and 4000 values make 192000.
  EXPECT_EQ(checked, 3 * 16 * 4000);
}

TEST_F(IoTest, WriterPatternsMatchTheEngineOnHardValues) {
  // Carries through every digit, halves on both sides of the last place,
  // the ends of the integer path, signs, negative zero, tiny and huge values.
  const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 0.05, 0.15, 0.25, 0.35, 1.5, 2.5, -2.5, 9.5, 99.5,
                           0.9999995, 9.9999995, 99.9999995, -9.9999995, 0.99999999999999989, 9.9999999999999982,
                           99999999999999.98, 999999999999999.4, 999999999999999.6, 999999999999999.9, 1e15, 1e15 + 2,
                           1e16, 1e17, 123456789012345.6, 12345678.123456789, 0.1, 0.2, 0.3, 0.7, 1.0 / 3, 2.0 / 3,
                           -2.0 / 3, 1e-4, 1.0000000000000001e-4, 9.9999999999999991e-5, 0.00015, 0.00049999999,
                           0.0005, -0.0005, 1e-5, 5e-7, 4.9999999e-7, 1e-15, 5e-16, 1e-16, 1e-300, -1e-300, 4.9e-324,
                           1.0000005, 1.00000049999, 2.675, 1.005, 1.115, 0.045, 1234.5678, -1234.5678, 0.125, 0.375,
                           double(0.1f), double(0.3f), double(-1.7f), double(16777217.0f), 3.0000000000000004,
                           0.30000000000000004, 4503599627370495.5, 9007199254740993.0, 1e40,
                           // exact halves after fifteen significant digits
                           100000000000000.5, 123456789012345.5, 562949953421311.5, 999999999999998.5};
  int checked = 0;
  for (const std::string& pattern : Writer_Patterns(*core)) {
    const int d = int(pattern.size() - pattern.find('.') - 4);
    for (double base : values)
      for (double v : {base, -base, std::nextafter(base, 0.0), std::nextafter(base, 2 * base + 1)}) {
        ASSERT_EQ(Out(*core, pattern, v), Engine(pattern, v)) << pattern << " " << v;
        Expect_Put_Same(*core, pattern, v);
        ++checked;
      }
    // Exact halves and near-halves at the last place and at the fifteenth
    // significant digit, of every magnitude.
    for (int e = -4; e <= 14; ++e)
      for (int k : {1, 5, 15, 25, 95, 995}) {
        // The first value is a half unit at the pattern's last place when e is 0 and k is odd: d =
        // 2 and k = 5 give 0.025, midway between 0.02 and 0.03. The second does the same around
        // fifteen digits, whatever the pattern.
        for (double v : {k * std::pow(10.0, e - d) / 2, k * std::pow(10.0, e - 14) / 2})
          for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300), -v}) {
            ASSERT_EQ(Out(*core, pattern, w), Engine(pattern, w)) << pattern << " " << w;
            Expect_Put_Same(*core, pattern, w);
          }
      }
  }
  EXPECT_GT(checked, 0);
}

TEST(PutInt, MatchesToChars) {
  // Every digit count on both sides of its power of ten, and the ends.
  std::vector<int> values = {0, -1, -9, -10, -99999999, INT_MAX, INT_MIN, 99999999, 100000000, 100000001};
  // Covers 1 less, equal and 1 more for the powers up to 100000000. The last multiplication gives
  // 1000000000, which still fits an int, so the loop ends without overflow.
  for (int p = 1; p <= 100000000; p *= 10)
    for (int d : {-1, 0, 1}) values.push_back(p + d);
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) values.push_back(int(rng() % 100000000));
  for (int v : values) {
    char ours[32], theirs[32];
    std::memset(ours, '~', sizeof ours);
    const char* end = Put_Int(ours, v);
    // to_chars writes no terminating zero, so its text also ends at the returned pointer.
    const auto r = std::to_chars(theirs, theirs + sizeof theirs, v);
    EXPECT_EQ(std::string(static_cast<const char*>(ours), end), std::string(theirs, r.ptr)) << v;
  }
}

TEST_F(IoTest, DecimalsAreLimited) {
  struct Case {
    // A negative count is taken by size, so -4 gives 4, and 15 is the ceiling. Normals and
    // attributes keep at least 2. The last row is the smallest int, whose negation does not fit an
    // int, and it must still end at 15.
    int given, vert, norm;
  } cases[] = {{-4, 4, 4}, {20, 15, 15}, {0, 0, 2}, {1, 1, 2}, {-2147483647 - 1, 15, 15}};
  for (const Case& c : cases) {
    core->set.out.vertOutPrecision = core->set.out.normOutPrecision = core->set.out.attrOutPrecision = c.given;
    core->Io().Set_vertOutFormatStr();
    core->Io().Set_normOutFormatStr();
    core->Io().Set_attrOutFormatStr();
    // Receives the raw count rather than a limited one, yet must arrive at the same pattern as the
    // vertex setting.
    core->Io().Set_transOutFormatStr(c.given);
    EXPECT_EQ(core->set.out.vertOutPrecision, c.vert);
    EXPECT_EQ(core->set.out.normOutPrecision, c.norm);
    EXPECT_EQ(core->set.out.attrOutPrecision, c.norm);
    EXPECT_EQ(std::string(core->transOutFormatStr), std::string(core->vertOutFormatStr));
  }
}

TEST_F(IoTest, FileNumberThatDoesNotFitLeavesTheText) {
  char text[8] = "keep";
  // The text "123456.125" needs 10 characters and a terminator, and the buffer has 8 bytes.
  core->Io().FormatOutFloat(text, sizeof text, "0.0##############;;0", 123456.125);  // does not fit: unchanged
  EXPECT_STREQ(text, "keep");
  // Too long in fixed point but not in exponent form: the value is kept.
  for (double value : {-3.4028234663852886e38, 1e300}) {
    // strtod reads "stale" as 0, so a buffer left untouched would fail the check. In fixed point
    // the first value takes a sign and 39 digits, which with the terminator is one byte more than
    // the field holds.
    char number[40] = "stale";
    core->Io().FormatOutFloat(number, sizeof number, "0.0##############;;0", value);
    // The tolerance is relative to the value, since the exponent form keeps a limited number of
    // digits.
    EXPECT_NEAR(std::strtod(number, nullptr), value, std::fabs(value) * 1e-14) << number;
  }
}

TEST_F(IoTest, DisplayNumbersAndIntegers) {
  // Asking for 0 decimals still shows one, and the exact half 2.25 rounds away from zero to 2.3.
  EXPECT_STREQ(core->FormatShowFloat(1, 0, 2.25).c_str(), "2.3");
  EXPECT_STREQ(core->FormatShowFloat(0, 30, 0.5).c_str(), "0.5");
  EXPECT_STREQ(core->FormatShowFloat(0, 2, 3).c_str(), "3.0");
  EXPECT_STREQ(core->FormatShowFloat(1, 2, 0).c_str(), "0");
  struct Case {
    int value;
    const char* text;
  } cases[] = {{999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {2147483647, "2,147,483,647"}, {-5000, "-5000"}};
  // Grouping starts at 1000 and applies to positive values; -5000 is expected without a separator.
  for (const Case& c : cases) EXPECT_STREQ(core->Io().MyFormatInteger(c.value), c.text);
}

TEST_F(IoTest, OutputScaleAndCentre) {
  core->outputScale[0] = core->outputScale[1] = core->outputScale[2] = 2;
  for (double& c : core->currentModel->drawingCentre) c = 1;
  tag_FVECTOR in{}, out{};
  in.x = 2, in.y = 3, in.z = 4;
  out.u = 7;
  // The centre is subtracted before scaling: x is (2 - 1) * 2 = 2, y is 4 and z is 6. Scaling
  // first would give 3 for x. The u already in the output stays 7 although the input holds 0.
  core->Io().Scale_FVector_By_OutFactor(&out, &in);
  EXPECT_EQ(out.x, 2);
  EXPECT_EQ(out.y, 4);
  EXPECT_EQ(out.z, 6);
  EXPECT_EQ(out.u, 7);
  // A null output must be tolerated; reaching the end of the test is the check.
  core->Io().Scale_FVector_By_OutFactor(nullptr, &in);
}
