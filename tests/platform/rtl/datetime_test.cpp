/*
 * Checks date formatting against fixed dates, and the day count that a date value stands for.
 */
#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

TEST(FormatDateTime, PatternsUsedByTheProgram) {
  TDateTime t = EncodeDateTime(2026, 3, 7, 9, 5, 4, 0);  // a Saturday
  EXPECT_EQ(FormatDateTime("ddd mmm d hh:nn:ss yyyy", t).str(), "Sat Mar 7 09:05:04 2026");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", t).str(), "2026-03-07");
  EXPECT_EQ(FormatDateTime("hh:mm", t).str(), "09:05");  // minutes after an hour
  EXPECT_EQ(FormatDateTime("dddd d mmmm yy", EncodeDateTime(1999, 12, 31, 23, 59, 59, 0)).str(),
            "Friday 31 December 99");
}

TEST(FormatDateTime, EpochMatchesTheVclDayCount) {
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
  // 1 January 1970 is 25569 days after 30 December 1899, and noon adds half a day: whole days
  // before the point, time after.
  EXPECT_DOUBLE_EQ(EncodeDateTime(1970, 1, 1, 12, 0, 0, 0), 25569.5);
  EXPECT_GT(Now(), EncodeDateTime(2020, 1, 1, 0, 0, 0, 0));
}
