#pragma once

// Layouts of the drawing database files: the drawing table (.DDB), its index
// (.NDX), the project table (.PDB) and the time log (.TIM), and functions that
// create each file empty. The program addresses fields by position; the
// names are ours and are also the CSV column names of da-ruve.

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "db/table_library/field.h"
#include "db/table_library/status.h"
#include "db/table_library/table_library.h"

namespace tessary::db {

// File extensions beside the drawing database name.
inline constexpr std::string_view drawing_table_extension = ".DDB";
inline constexpr std::string_view drawing_index_extension = ".NDX";
inline constexpr std::string_view project_table_extension = ".PDB";
inline constexpr std::string_view time_log_extension = ".TIM";
inline constexpr std::string_view check_out_extension = ".CIO";

// Drawing table: 15 fields, by position.
namespace drawing_field {
inline constexpr int drawing_name = 0;  // DWGNAME  C 8
inline constexpr int project = 1;       // PROJECT  C 8
inline constexpr int lookup_name = 2;   // LOOKUP   C 30
inline constexpr int hours = 3;         // HOURS    N 5,0
inline constexpr int minutes = 4;       // MINUTES  N 2,0
inline constexpr int seconds = 5;       // SECONDS  N 2,0
inline constexpr int description = 6;   // DESCRIPT C 100
inline constexpr int general_1 = 7;     // GEN1..GEN6 C 16 each (fields 7..12)
inline constexpr int notes = 13;        // NOTES    C 100
inline constexpr int path = 14;         // DWGPATH  C 127
inline constexpr int count = 15;
}  // namespace drawing_field

// Project table: 14 character fields, by position.
namespace project_field {
inline constexpr int name = 0;         // PROJECT C 8
inline constexpr int drive = 1;        // DRIVE   C 1
inline constexpr int description_1 = 2;  // DESC1 C 40; level n: DESCn at 2n, DIRn at 2n + 1
inline constexpr int directory_1 = 3;    // DIR1  C 8
inline constexpr int count = 14;
}  // namespace project_field

// Time log: 6 character fields, by position.
namespace time_log_field {
inline constexpr int project = 0;  // PROJECT C 8
inline constexpr int drawing = 1;  // DRAWING C 8
inline constexpr int start = 2;    // START   C 28
inline constexpr int end = 3;      // END     C 28
inline constexpr int diff = 4;     // DIFF    C 12
inline constexpr int notes = 5;    // NOTES   C 100
inline constexpr int count = 6;
}  // namespace time_log_field

// The drawing index key: project (8, blank-padded) then drawing name (8).
inline constexpr std::string_view drawing_index_expression = "PROJECT+DWGNAME";
inline constexpr int drawing_key_length = 16;

std::span<const dbase::FieldDefinition> drawing_table_layout();
std::span<const dbase::FieldDefinition> project_table_layout();
std::span<const dbase::FieldDefinition> time_log_layout();
dbase::IndexDefinition drawing_index_definition();

// The 16-byte key of a drawing: each part cut or blank-padded to 8.
std::string drawing_key(std::string_view project, std::string_view drawing_name);

// `base` + extension, e.g. "/srv/cad/TESSARY" + ".DDB".
std::filesystem::path database_file(const std::filesystem::path& base, std::string_view extension);

// Creates the empty drawing table, drawing index and project table of the
// drawing database `base` (replacing existing files) and closes them.
dbase::Status create_drawing_database(dbase::TableLibrary& library, const std::filesystem::path& base);

// Creates the empty time log table at `path` and closes it.
dbase::Status create_time_log(dbase::TableLibrary& library, const std::filesystem::path& path);

}  // namespace tessary::db
