#pragma once

// Reading the drawing database for the hours report: every check-in of the
// time log (NAME.TIM) into a tally, and every drawing record's total time.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "db/table_library/dbf_table.h"
#include "tools/da_ruve/hours_tally.h"

namespace tessary::da_ruve {

// A time log row whose texts cannot be read; it is left out of every sum.
struct DamagedRow {
  std::int32_t row = 0;
  std::string field;  // "Start", "End" or "Diff"
  std::string text;   // as stored, padding and line end cut off
};

struct TimeLogReading {
  std::int32_t rows = 0;          // rows of the table, marked-deleted ones included
  std::int32_t deleted_rows = 0;  // rows marked deleted (by a dBASE program), left out
  std::int64_t missing_rows = 0;  // rows the header counts that a file cut short no longer holds
  std::vector<DamagedRow> damaged;
};

enum class LogReadResult {
  read,
  missing,     // there is no file at `path`
  not_a_log,   // the table's fields are not the time log's
  failed,      // the table library could not read it
};

// Adds every readable live row of the time log at `path` to `tally`. For a
// result other than `read`, `error` says what is wrong.
LogReadResult read_time_log(const std::filesystem::path& path, HoursTally& tally, TimeLogReading& reading,
                            std::string& error);

// The total time of the drawing row last read from `drawings` (its hours,
// minutes and seconds fields as the record store reads them), in seconds.
std::int64_t record_total_seconds(const dbase::Table& drawings);

// The total time (hours, minutes and seconds fields) of every live record of
// the drawing table, in seconds, by project and drawing name; only those of
// `project` unless it is empty (compared without case). False with `error`
// set when a row cannot be read.
bool read_record_totals(dbase::Table& drawings, std::string_view project,
                        std::map<DrawingKey, std::int64_t>& totals, std::string& error);

}  // namespace tessary::da_ruve
