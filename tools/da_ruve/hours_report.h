#pragma once

// The texts of the hours report: the table on the terminal, the same table
// as CSV, the rows left out and the drawings whose record disagrees with the
// time log.

#include <string>
#include <vector>

#include "tools/da_ruve/hours_check.h"
#include "tools/da_ruve/hours_log.h"
#include "tools/da_ruve/hours_tally.h"

namespace tessary::da_ruve {

// The groups with their check-ins, hours (H:MM), share of the total and a
// total line, under a title line that names the log, the period counted and
// `filters` (e.g. "project PUMPS from 1993-03-01").
std::string hours_table(const HoursTally& tally, const std::string& log_name, const std::string& filters);

// The groups as CSV (RFC 4180, CR LF line ends) under a header row:
// project or drawing (project, drawing) or month or week, check_ins, hours
// (H:MM), seconds, share (per cent of the total, one decimal). No total row.
std::string hours_csv(const HoursTally& tally);

// "2 rows left out: their texts cannot be read" and a line per row; empty
// when every row was read.
std::string damaged_rows_text(const TimeLogReading& reading);

// The drawings whose logged time and record total differ, a line each, or
// "Every drawing's total time agrees with the time log." when none do.
std::string differences_text(const std::vector<TimeDifference>& differences);

}  // namespace tessary::da_ruve
