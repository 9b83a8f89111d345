#include "platform/rtl/formatfloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case {
  const char* pattern;
  double value;
  const char* expected;
};

TEST(FormatFloat, PatternTable) {
  const Case cases[] = {
      // '#' drops insignificant digits, '0' keeps them.
      {"#.######;;0", 0.25, ".25"},
      {"#.######;;0", -0.25, "-.25"},
      {"#.######;;0", 2.0, "2"},
      {"#.######;;0", 0.0, "0"},
      {"0.0#####;;0", 2.0, "2.0"},
      {"0.0#####;;0", 1.5, "1.5"},
      {"0.0#####;;0", -0.25, "-0.25"},
      {"0.0#####;;0", 0.0, "0"},
      {"#.;;0", 2.6, "3"},
      {"0.;;0", 2.4, "2"},
      {"#.;;0", 0.4, "0"},
      // Rounding at the last place the pattern offers, carrying over.
      {"0.00", 1.005001, "1.01"},
      {"0.00", 9.999, "10.00"},
      {"#.##", 0.995, "1"},
      {"0.0##", 123.4567, "123.457"},
      // A value that rounds to zero takes the zero section, without a sign.
      {"#.##;;0", -0.001, "0"},
      {"#.##", 0.0, ""},
      // Negative section given: used without a sign of its own.
      {"0.0;(0.0)", -1.25, "(1.3)"},
      {"0.0;(0.0);zero", 0.0, "zero"},
      // Thousands groups.
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,###,###,##0.0##", -1234.5, "-1,234.5"},
      {"#,##0", 999.0, "999"},
      // Doubles print with at most 15 significant digits: no binary noise.
      {"0.0##############;;0", 0.1, "0.1"},
      {"0.0##############;;0", 123456.789, "123456.789"},
      {"#.###############;;0", 1e-16, "0"},
      {"0.0##############;;0", 1e20, "100000000000000000000.0"},
      // Leading and trailing literals.
      {"x=0.0 m", 3.14159, "x=3.1 m"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFloat(c.pattern, c.value, InvariantFormatSettings()).str(), c.expected)
        << "pattern " << c.pattern << " value " << c.value;
}

TEST(FormatFloat, SeparatorsComeFromTheSettings) {
  TFormatSettings german{',', '.'};
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, german).str(), "1.234,50");
  EXPECT_EQ(FormatFloat("0.0#", -0.5, german).str(), "-0,5");
}

TEST(FormatFloat, NonFiniteValues) {
  const auto& fs = InvariantFormatSettings();
  EXPECT_EQ(FormatFloat("0.0", std::nan(""), fs).str(), "NAN");
  EXPECT_EQ(FormatFloat("0.0", std::numeric_limits<double>::infinity(), fs).str(), "INF");
  EXPECT_EQ(FormatFloat("0.0", -std::numeric_limits<double>::infinity(), fs).str(), "-INF");
}

}  // namespace
