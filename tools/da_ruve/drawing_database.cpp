#include "tools/da_ruve/drawing_database.h"

#include <cstdlib>

namespace tessary::da_ruve {

using dbase::FieldType;
using dbase::Status;

std::string status_text(Status status) {
  return "status " + std::to_string(dbase::to_int(status)) + " (" + std::string(dbase::describe(status)) + ")";
}

namespace {

// The table must have the layout's fields at their positions (names may differ).
bool layout_matches(const dbase::Table& table, std::span<const dbase::FieldDefinition> layout) {
  if (table.field_count() != static_cast<int>(layout.size())) return false;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const dbase::Field& field = table.fields()[i];
    if (field.type != layout[i].type || field.width != layout[i].width) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<DrawingDatabase> DrawingDatabase::open(const std::filesystem::path& name, std::string& error) {
  auto database = std::make_unique<DrawingDatabase>();
  database->name_ = name;
  auto table_path = db::database_file(name, db::drawing_table_extension);
  auto drawings = database->library_.open_table(table_path);
  if (drawings.status != Status::ok) {
    error = table_path.string() + ": " + status_text(drawings.status);
    return nullptr;
  }
  if (!layout_matches(*drawings.table, db::drawing_table_layout())) {
    error = table_path.string() + ": not a drawing table (fields differ from the drawing layout)";
    return nullptr;
  }
  auto index_path = db::database_file(name, db::drawing_index_extension);
  auto index = database->library_.open_index(index_path);
  if (index.status != Status::ok) {
    error = index_path.string() + ": " + status_text(index.status);
    return nullptr;
  }
  if (index.index->key_length() != db::drawing_key_length || index.index->key_type() != dbase::KeyType::character) {
    error = index_path.string() + ": not a drawing index (key of " + std::to_string(index.index->key_length()) +
            " bytes, expected 16 characters)";
    return nullptr;
  }
  auto project_path = db::database_file(name, db::project_table_extension);
  auto projects = database->library_.open_table(project_path);
  if (projects.status != Status::ok) {
    error = project_path.string() + ": " + status_text(projects.status);
    return nullptr;
  }
  if (!layout_matches(*projects.table, db::project_table_layout())) {
    error = project_path.string() + ": not a project table (fields differ from the project layout)";
    return nullptr;
  }
  database->drawings_ = std::move(drawings.table);
  database->index_ = std::move(index.index);
  database->projects_ = std::move(projects.table);
  return database;
}

namespace {

bool put_row(dbase::Table& table, std::span<const std::string> values, int& cut_fields, std::string& error) {
  table.clear_write_buffer();
  for (int field = 0; field < table.field_count(); ++field) {
    const std::string& value = values[static_cast<std::size_t>(field)];
    Status status = table.fields()[static_cast<std::size_t>(field)].type == FieldType::numeric
                        ? table.put_field(field, std::strtod(value.c_str(), nullptr))
                        : table.put_field(field, value);
    if (status == Status::cut) {
      ++cut_fields;
    } else if (status != Status::ok) {
      error = "field " + std::to_string(field) + ": " + status_text(status);
      return false;
    }
  }
  return true;
}

}  // namespace

bool DrawingDatabase::insert_drawing(const DrawingValues& values, int& cut_fields, std::string& error) {
  if (!put_row(*drawings_, values, cut_fields, error)) return false;
  auto written = drawings_->write_row(0, dbase::WriteMode::append);
  if (written.status != Status::ok) {
    error = "append: " + status_text(written.status);
    return false;
  }
  std::string key = db::drawing_key(values[db::drawing_field::project], values[db::drawing_field::drawing_name]);
  if (Status status = index_->add_key(key, written.record_number); status != Status::ok) {
    error = "index entry: " + status_text(status);
    return false;
  }
  return true;
}

bool DrawingDatabase::insert_project(const ProjectValues& values, int& cut_fields, std::string& error) {
  if (!put_row(*projects_, values, cut_fields, error)) return false;
  auto written = projects_->write_row(0, dbase::WriteMode::append);
  if (written.status != Status::ok) {
    error = "append: " + status_text(written.status);
    return false;
  }
  return true;
}

void DrawingDatabase::close() { library_.close_all(); }

}  // namespace tessary::da_ruve
