#include "db/layouts/table_layouts.h"

#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"

namespace tessary::db {

using dbase::FieldDefinition;
using dbase::FieldType;
using dbase::IndexDefinition;
using dbase::KeyType;
using dbase::Status;
using dbase::TableLibrary;
using dbase::Uniqueness;

namespace {

FieldDefinition text(const char* name, int width) { return FieldDefinition{name, FieldType::character, width, 0}; }
FieldDefinition whole(const char* name, int width) { return FieldDefinition{name, FieldType::numeric, width, 0}; }

const std::array<FieldDefinition, drawing_field::count> drawing_fields = {
    text("DWGNAME", 8),   text("PROJECT", 8), text("LOOKUP", 30), whole("HOURS", 5),
    whole("MINUTES", 2),  whole("SECONDS", 2), text("DESCRIPT", 100), text("GEN1", 16),
    text("GEN2", 16),     text("GEN3", 16),   text("GEN4", 16),   text("GEN5", 16),
    text("GEN6", 16),     text("NOTES", 100), text("DWGPATH", 127),
};

const std::array<FieldDefinition, project_field::count> project_fields = {
    text("PROJECT", 8), text("DRIVE", 1), text("DESC1", 40), text("DIR1", 8), text("DESC2", 40),
    text("DIR2", 8),    text("DESC3", 40), text("DIR3", 8),  text("DESC4", 40), text("DIR4", 8),
    text("DESC5", 40),  text("DIR5", 8),  text("DESC6", 40), text("DIR6", 8),
};

const std::array<FieldDefinition, time_log_field::count> time_log_fields = {
    text("PROJECT", 8), text("DRAWING", 8), text("START", 28), text("END", 28), text("DIFF", 12), text("NOTES", 100),
};

}  // namespace

std::span<const FieldDefinition> drawing_table_layout() { return drawing_fields; }
std::span<const FieldDefinition> project_table_layout() { return project_fields; }
std::span<const FieldDefinition> time_log_layout() { return time_log_fields; }

IndexDefinition drawing_index_definition() {
  return IndexDefinition{std::string(drawing_index_expression), drawing_key_length, KeyType::character,
                   Uniqueness::duplicates_allowed};
}

std::string drawing_key(std::string_view project, std::string_view drawing_name) {
  auto part = [](std::string_view value) {
    value = value.substr(0, std::min(value.find('\0'), value.size()));
    std::string padded(value.substr(0, 8));
    padded.resize(8, ' ');
    return padded;
  };
  return part(project) + part(drawing_name);
}

std::filesystem::path database_file(const std::filesystem::path& base, std::string_view extension) {
  std::filesystem::path file = base;
  file += std::string(extension);
  return file;
}

Status create_drawing_database(TableLibrary& library, const std::filesystem::path& base) {
  auto drawings = library.create_table(database_file(base, drawing_table_extension), drawing_table_layout());
  if (drawings.status != Status::ok) return drawings.status;
  auto index = library.create_index(database_file(base, drawing_index_extension), drawing_index_definition());
  if (index.status != Status::ok) return index.status;
  auto projects = library.create_table(database_file(base, project_table_extension), project_table_layout());
  if (projects.status != Status::ok) return projects.status;
  for (Status status : {drawings.table->close(), index.index->close(), projects.table->close()}) {
    if (status != Status::ok) return status;
  }
  return Status::ok;
}

Status create_time_log(TableLibrary& library, const std::filesystem::path& path) {
  auto log = library.create_table(path, time_log_layout());
  if (log.status != Status::ok) return log.status;
  return log.table->close();
}

}  // namespace tessary::db
