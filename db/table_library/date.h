// The calendar date a table header keeps (its last update).
#pragma once

namespace tessary::dbase {

// Calendar date as kept in a table header (year in full, e.g. 2026).
struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

}  // namespace tessary::dbase
