// Working time added to a drawing record by a check-in.
#pragma once

#include <cstdint>

#include "db/drawing_record.h"

namespace tessary::db {

struct ElapsedTime {
  std::int64_t hours = 0;
  int minutes = 0;
  int seconds = 0;

  bool operator==(const ElapsedTime&) const = default;
};

// Hours, minutes and seconds of `elapsed_seconds` (which must be > 0).
ElapsedTime split_elapsed(std::int64_t elapsed_seconds);

// Adds `elapsed` to the record's total time, carrying once at each step:
// seconds first (a sum of 60 or more carries one minute), then minutes (60 or
// more carries one hour), then hours. The record's hours stop at 32767: true
// when they did (the time log still gets the whole elapsed time).
bool add_elapsed(DrawingRecord& record, const ElapsedTime& elapsed);

}  // namespace tessary::db
