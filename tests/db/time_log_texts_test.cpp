// The time log's texts read back: every text the check-in writes reads as
// the time it was made from; damaged texts read as nothing.
#include "db/time_log_texts.h"

#include <gtest/gtest.h>

namespace tessary::db {
namespace {

TEST(TimeLogTexts, WrittenTimesReadBack) {
  const platform::LocalDateTime times[] = {
      {1993, 3, 1, 1, 8, 30, 0},      // a plain Monday morning
      {1999, 12, 31, 5, 23, 59, 59},  // the last second of a year
      {2000, 1, 1, 6, 0, 0, 0},       // and the first of the next
      {1996, 2, 29, 4, 12, 0, 0},     // a leap day
      {2000, 2, 29, 2, 12, 0, 0},     // a leap day of a year divisible by 400
      {1970, 1, 1, 4, 0, 0, 0},
  };
  for (const platform::LocalDateTime& time : times) {
    const std::string text = format_log_time(time);
    SCOPED_TRACE(text);
    const std::optional<platform::LocalDateTime> read = parse_log_time(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->year, time.year);
    EXPECT_EQ(read->month, time.month);
    EXPECT_EQ(read->day, time.day);
    EXPECT_EQ(read->day_of_week, time.day_of_week);
    EXPECT_EQ(read->hour, time.hour);
    EXPECT_EQ(read->minute, time.minute);
    EXPECT_EQ(read->second, time.second);
  }
  // Without the line end and padding, as a dBASE program may have left it.
  EXPECT_TRUE(parse_log_time("Mon Mar 01 08:30:00 1993").has_value());
  EXPECT_TRUE(parse_log_time(std::string("Mon Mar 01 08:30:00 1993\n\0\0\0", 28)).has_value());
}

TEST(TimeLogTexts, DamagedTimesReadAsNothing) {
  const char* damaged[] = {
      "",
      "                            ",
      "Mon Feb 29 10:00:00 1993\n   ",  // 1993 is no leap year
      "Mon Feb 29 10:00:00 1900\n   ",  // nor is 1900
      "Tue Apr 31 10:00:00 1993\n   ",
      "Mon Mar 00 10:00:00 1993\n   ",
      "Mon Dex 01 10:00:00 1993\n   ",
      "Xyz Mar 01 10:00:00 1993\n   ",
      "mon mar 01 10:00:00 1993\n   ",
      "Mon Mar 01 24:00:00 1993\n   ",
      "Mon Mar 01 10:60:00 1993\n   ",
      "Mon Mar 01 10:00:60 1993\n   ",
      "Mon Mar 01 10.00:00 1993\n   ",
      "Mon Mar  1 10:00:00 1993\n   ",
      "Mon Mar 01 10:00:00 93\n     ",
      "Mon Mar 01 10:00:00 1993 x   ",
      "Mon Mar 01 10:00:00 19",
  };
  for (const char* text : damaged) {
    EXPECT_FALSE(parse_log_time(text).has_value()) << '"' << text << '"';
  }
}

TEST(TimeLogTexts, ElapsedTextsReadBack) {
  struct Case {
    const char* text;
    std::optional<ElapsedTime> want;
  };
  const Case cases[] = {
      {"     2: 5: 7", ElapsedTime{2, 5, 7}},
      {"123456:59: 0", ElapsedTime{123456, 59, 0}},
      {"     0: 0: 0", ElapsedTime{0, 0, 0}},
      {"1:2:3", ElapsedTime{1, 2, 3}},
      {"     1:60: 0", std::nullopt},
      {"     1: 0:60", std::nullopt},
      {"    -1: 0: 0", std::nullopt},
      {"     1: 0", std::nullopt},
      {"     1: 0: 0x", std::nullopt},
      {"      :10:10", std::nullopt},
      {"", std::nullopt},
      {"            ", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_log_diff(c.text), c.want) << '"' << c.text << '"';
  }
  EXPECT_EQ(parse_log_diff(format_log_diff({26, 40, 12})), (ElapsedTime{26, 40, 12}));
}

}  // namespace
}  // namespace tessary::db
