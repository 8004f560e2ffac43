#include "db/elapsed_time.h"

#include <gtest/gtest.h>

#include "db/time_log_texts.h"

namespace tessary::db {
namespace {

TEST(ElapsedTime, SplitsIntoHoursMinutesSeconds) {
  EXPECT_EQ(split_elapsed(59), (ElapsedTime{0, 0, 59}));
  EXPECT_EQ(split_elapsed(7199), (ElapsedTime{1, 59, 59}));
  EXPECT_EQ(split_elapsed(2 * 3600 + 5 * 60 + 7), (ElapsedTime{2, 5, 7}));
  EXPECT_EQ(split_elapsed(100000LL * 3600), (ElapsedTime{100000, 0, 0}));
}

TEST(ElapsedTime, AddsWithOneCarryPerStep) {
  struct Case {
    int hours, minutes, seconds;   // total before
    std::int64_t elapsed_seconds;  // time checked in
    int want_hours, want_minutes, want_seconds;
  };
  const Case cases[] = {
      {0, 0, 1, 7199, 2, 0, 0},      // 1:59:59 on 0:00:01
      {0, 59, 59, 59, 1, 0, 58},     // 59 s on 0:59:59
      {3, 10, 20, 65, 3, 11, 25},    // no carry
      {12, 0, 0, 3600 * 5, 17, 0, 0},
      // A stored total out of its normal range carries only once.
      {0, 70, 0, 60, 1, 11, 0},
  };
  for (const Case& c : cases) {
    DrawingRecord record;
    record.hours = static_cast<std::int16_t>(c.hours);
    record.minutes = static_cast<std::int16_t>(c.minutes);
    record.seconds = static_cast<std::int16_t>(c.seconds);
    add_elapsed(record, split_elapsed(c.elapsed_seconds));
    EXPECT_EQ(record.hours, c.want_hours) << c.elapsed_seconds;
    EXPECT_EQ(record.minutes, c.want_minutes) << c.elapsed_seconds;
    EXPECT_EQ(record.seconds, c.want_seconds) << c.elapsed_seconds;
  }
}

TEST(ElapsedTime, HoursStopAtTheLargestValueInsteadOfTurningNegative) {
  DrawingRecord record;
  record.hours = 32000;
  add_elapsed(record, split_elapsed(1000LL * 3600));
  EXPECT_EQ(record.hours, 32767);
}

TEST(TimeLogTexts, DiffTextIsTwelveCharacters) {
  EXPECT_EQ(format_log_diff({2, 5, 7}), "     2: 5: 7");
  EXPECT_EQ(format_log_diff({123456, 59, 0}), "123456:59: 0");
}

TEST(TimeLogTexts, TimeTextIsTwentyFiveCharactersPaddedToTwentyEight) {
  const platform::LocalDateTime time{2026, 12, 2, 3, 4, 5, 6};
  EXPECT_EQ(format_log_time(time), "Wed Dec 02 04:05:06 2026\n   ");
}

}  // namespace
}  // namespace tessary::db
