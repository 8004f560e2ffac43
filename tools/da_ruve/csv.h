#pragma once

// Comma-separated values as spreadsheets write them: fields separated by
// commas, a field holding a comma, quote or line break enclosed in double
// quotes with inner quotes doubled; lines end with LF or CR LF.

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::da_ruve {

using CsvRow = std::vector<std::string>;

class CsvReader {
 public:
  explicit CsvReader(std::istream& input) : input_(input) {}

  // The next row, or nothing at the end of the input. `error` is set for a
  // quoted field that never ends.
  std::optional<CsvRow> next();
  bool error() const { return error_; }
  // The line on which the row last returned started (1-based).
  int line() const { return row_line_; }

 private:
  std::istream& input_;
  bool error_ = false;
  int line_ = 1;
  int row_line_ = 0;
};

// Each row ends with `line_end` (CR LF for files that follow RFC 4180).
void write_csv_row(std::ostream& output, const CsvRow& row, std::string_view line_end = "\n");

}  // namespace tessary::da_ruve
