#include "db/database_error.h"

#include <cstdio>

namespace tessary::db {

std::string_view context_text(DatabaseContext context) {
  switch (context) {
    case DatabaseContext::drawing_database_open: return "Drawing database open";
    case DatabaseContext::size_of_database: return "Size of database";
    case DatabaseContext::index_file_open: return "Index file open";
    case DatabaseContext::project_database_open: return "Prj DB open failed.";
    case DatabaseContext::first_index_location: return "G1R Index location";
    case DatabaseContext::scan_first_location: return "S1R Index location";
    case DatabaseContext::scan_next_location: return "SNR Index location";
    case DatabaseContext::scan_previous_location: return "SPR Index location";
    case DatabaseContext::next_record_location: return "RNR Index location";
    case DatabaseContext::previous_record_location: return "RPR Index location";
    case DatabaseContext::record_read: return "GRN Record read failed!";
    case DatabaseContext::index_reset: return "Index reset";
    case DatabaseContext::go_to_project_index_set: return "GKR index set";
    case DatabaseContext::insert_index_reset: return "IR Index reset";
    case DatabaseContext::key_deletion: return "Key deletion";
    case DatabaseContext::drawing_name: return "Drawing Name";
    case DatabaseContext::project_name: return "Project Name";
    case DatabaseContext::lookup_name: return "Lookup Name";
    case DatabaseContext::project_record_read: return "Project record read failed!";
    case DatabaseContext::project_index_set: return "FPR index set";
    case DatabaseContext::project_comparison: return "FPR comparison";
    case DatabaseContext::project_update: return "PM update failed";
  }
  return "";
}

std::string database_error_text(int status, DatabaseContext context) {
  const std::string_view text = context_text(context);
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "DB error %d: %.*s", status, static_cast<int>(text.size()),
                text.data());
  return buffer;
}

}  // namespace tessary::db
