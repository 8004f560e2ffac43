// The database error stop: a failure of the table or index library that the
// program cannot go on from ends it through the program abort with
// "DB error %d: %s", the library status and one of these context texts.
#pragma once

#include <string>
#include <string_view>

namespace tessary::db {

enum class DatabaseContext {
  drawing_database_open,   // "Drawing database open"
  size_of_database,        // "Size of database"
  index_file_open,         // "Index file open"
  project_database_open,   // "Prj DB open failed."
  first_index_location,    // "G1R Index location"
  scan_first_location,     // "S1R Index location"
  scan_next_location,      // "SNR Index location"
  scan_previous_location,  // "SPR Index location"
  next_record_location,    // "RNR Index location"
  previous_record_location,  // "RPR Index location"
  record_read,             // "GRN Record read failed!"
  index_reset,             // "Index reset"
  go_to_project_index_set,  // "GKR index set"
  insert_index_reset,      // "IR Index reset"
  key_deletion,            // "Key deletion"
  drawing_name,            // "Drawing Name"
  project_name,            // "Project Name"
  lookup_name,             // "Lookup Name"
  project_record_read,     // "Project record read failed!"
  project_index_set,       // "FPR index set"
  project_comparison,      // "FPR comparison"
  project_update,          // "PM update failed"
};

std::string_view context_text(DatabaseContext context);

// "DB error %d: %s".
std::string database_error_text(int status, DatabaseContext context);

}  // namespace tessary::db
