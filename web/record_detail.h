// Everything the record page shows of one drawing: its fields, project,
// whether it is checked out (the database's .CIO), its time log rows, its
// Fast View snapshots with their descriptions (.FDB) and which of its
// files can be had.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/drawing_record.h"
#include "db/project_record.h"
#include "web/catalogue.h"
#include "web/drawing_files.h"

namespace tessary::web {

struct Snapshot {
  int entry = 0;             // 0..20
  std::string extension;     // ".FV0"
  std::string description;   // from the .FDB, or the default
};

struct CheckoutState {
  bool checked_out = false;          // this drawing is the one handed out
  std::int64_t since_seconds = 0;    // since 1970, when checked out
  std::string since_text;            // the time log's form of it
};

struct RecordDetail {
  db::DrawingRecord record;
  std::optional<db::ProjectRecord> project;
  std::string dos_path;                  // of the .DWG
  bool drawing_found = false;            // the .DWG can be served
  std::string total_time;                // "H:MM:SS"
  CheckoutState checkout;
  std::vector<TimeLogRow> time_log;
  std::vector<Snapshot> snapshots;       // the Fast View files that exist
};

// The record `record`, nullopt when it is deleted or not in the table.
std::optional<RecordDetail> collect_record(OfficeTables& tables, const DrawingFiles& files,
                                           const std::filesystem::path& database, std::int32_t record);

// The record and project of `record` alone, for the file requests.
struct RecordAndProject {
  db::DrawingRecord record;
  std::optional<db::ProjectRecord> project;
};
std::optional<RecordAndProject> record_and_project(OfficeTables& tables, std::int32_t record);

std::string total_time_text(const db::DrawingRecord& record);

}  // namespace tessary::web
