// The date and time seam: the program asks a Clock, so tests can set the time.
#pragma once

#include <cstdint>

namespace tessary::platform {

// A local date and time as DOS gives it.
struct LocalDateTime {
  int year = 1970;        // four digits
  int month = 1;          // 1 to 12
  int day = 1;            // 1 to 31
  int day_of_week = 4;    // 0 Sunday to 6 Saturday
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since 1 January 1970, 00:00 UTC.
  virtual std::int64_t seconds_since_1970() const = 0;
};

// The host's clock.
class SystemClock final : public Clock {
 public:
  std::int64_t seconds_since_1970() const override;
};

// A clock that stands still until told otherwise.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(std::int64_t seconds_since_1970 = 0) : seconds_(seconds_since_1970) {}
  std::int64_t seconds_since_1970() const override { return seconds_; }
  void set(std::int64_t seconds_since_1970) { seconds_ = seconds_since_1970; }
  void advance(std::int64_t seconds) { seconds_ += seconds; }

 private:
  std::int64_t seconds_ = 0;
};

// `seconds_since_1970` in the host's local time zone (the TZ setting).
LocalDateTime local_date_time(std::int64_t seconds_since_1970);

}  // namespace tessary::platform
