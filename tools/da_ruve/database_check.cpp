#include "tools/da_ruve/database_check.h"

#include <algorithm>
#include <fstream>

#include "db/table_library/dbf_format.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/key_expression.h"
#include "db/table_library/ndx_check.h"
#include "db/layouts/table_layouts.h"
#include "tools/da_ruve/drawing_database.h"
#include "tools/da_ruve/progress.h"

namespace tessary::da_ruve {

namespace {

using dbase::Status;

// What the raw bytes say, beside what the library accepts.
void check_table_file(const std::filesystem::path& path, std::int64_t rows, int record_length, DatabaseCheck& check) {
  std::ifstream file(path, std::ios::binary);
  std::uint8_t head[dbase::table_header_size] = {};
  file.read(reinterpret_cast<char*>(head), sizeof head);
  int header_length = dbase::read_u16(&head[dbase::header_length_offset]);
  std::uint32_t counted = dbase::read_u32(&head[dbase::header_count_offset]);
  std::error_code error;
  auto size = static_cast<std::int64_t>(std::filesystem::file_size(path, error));
  std::int64_t whole_rows = (size - header_length) / record_length;
  if (counted > whole_rows) {
    check.faults.push_back(path.string() + ": header counts " + std::to_string(counted) + " rows, the file holds " +
                           std::to_string(whole_rows));
  }
  std::int64_t end = header_length + rows * static_cast<std::int64_t>(record_length);
  char end_byte = 0;
  file.clear();
  file.seekg(end);
  if (!file.get(end_byte) || end_byte != dbase::end_of_file_byte) {
    check.warnings.push_back(path.string() + ": no end-of-file byte 0x1A after the last row");
  }
  if (head[1] > 99) {
    check.warnings.push_back(path.string() + ": last-update year byte " + std::to_string(head[1]) +
                             " (dBASE III+ reads only 0..99)");
  }
}

void check_rows(dbase::Table& table, std::int64_t rows, const std::string& what, DatabaseCheck& check,
                std::int64_t* deleted) {
  for (std::int32_t record = 1; record <= rows; ++record) {
    Status status = table.read_row(record);
    if (status != Status::ok && status != Status::deleted) {
      check.faults.push_back(what + " row " + std::to_string(record) + ": " + status_text(status));
      return;
    }
    char flag = table.read_row_bytes()[0];
    if (flag != dbase::live_flag && flag != dbase::deleted_flag) {
      check.faults.push_back(what + " row " + std::to_string(record) + ": deletion flag 0x" +
                             std::to_string(static_cast<unsigned char>(flag)) + " is neither blank nor '*'");
    }
    if (status == Status::deleted && deleted != nullptr) ++*deleted;
  }
}

}  // namespace

DatabaseCheck check_database(const std::filesystem::path& name) {
  DatabaseCheck check;
  dbase::TableLibrary library;
  auto table_path = db::database_file(name, db::drawing_table_extension);
  auto index_path = db::database_file(name, db::drawing_index_extension);
  auto project_path = db::database_file(name, db::project_table_extension);
  for (const auto& path : {table_path, index_path, project_path}) {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
      check.readable = false;
      check.faults.push_back(path.string() + ": cannot be read");
    }
  }
  if (!check.readable) return check;

  auto drawings = library.open_table(table_path);
  if (drawings.status != Status::ok) {
    check.faults.push_back(table_path.string() + ": " + status_text(drawings.status));
    return check;
  }
  dbase::Table& table = *drawings.table;
  auto layout = db::drawing_table_layout();
  bool layout_ok = table.field_count() == static_cast<int>(layout.size());
  for (std::size_t i = 0; layout_ok && i < layout.size(); ++i) {
    layout_ok = table.fields()[i].type == layout[i].type && table.fields()[i].width == layout[i].width;
  }
  if (!layout_ok) check.faults.push_back(table_path.string() + ": fields differ from the drawing table layout");
  check.rows = table.record_count().count;
  check_table_file(table_path, check.rows, table.record_length(), check);

  dbase::IndexCheckReport index = dbase::check_index_file(index_path);
  for (const std::string& fault : index.faults) check.faults.push_back(index_path.string() + ": " + fault);
  for (const std::string& warning : index.warnings) check.warnings.push_back(index_path.string() + ": " + warning);
  check.entries = static_cast<std::int64_t>(index.entries.size());

  dbase::KeyExpression expression;
  bool have_expression = false;
  if (index.readable) {
    if (index.header.key_length != db::drawing_key_length) {
      check.faults.push_back(index_path.string() + ": key length " + std::to_string(index.header.key_length) +
                             ", the drawing key has 16");
    }
    if (dbase::KeyExpression::compile(index.header.expression, table.fields(), expression) != Status::ok) {
      check.faults.push_back(index_path.string() + ": key expression '" + index.header.expression +
                             "' does not name character fields of the table");
    } else if (expression.length() != index.header.key_length) {
      check.faults.push_back(index_path.string() + ": key expression gives " + std::to_string(expression.length()) +
                             " bytes, the key length is " + std::to_string(index.header.key_length));
    } else {
      have_expression = true;
    }
  }

  // Entries by record number, to meet the rows in one pass.
  std::vector<std::pair<std::uint32_t, std::size_t>> by_record;
  by_record.reserve(index.entries.size());
  for (std::size_t i = 0; i < index.entries.size(); ++i) by_record.emplace_back(index.entries[i].record_number, i);
  std::sort(by_record.begin(), by_record.end());
  std::size_t next = 0;
  Progress progress("check", check.rows);
  for (std::int32_t record = 1; record <= check.rows; ++record) {
    progress.update(record);
    Status status = table.read_row(record);
    if (status != Status::ok && status != Status::deleted) {
      check.faults.push_back(table_path.string() + " row " + std::to_string(record) + ": " + status_text(status));
      break;
    }
    std::string_view row = table.read_row_bytes();
    if (row[0] != dbase::live_flag && row[0] != dbase::deleted_flag) {
      check.faults.push_back(table_path.string() + " row " + std::to_string(record) +
                             ": deletion flag is neither blank nor '*'");
    }
    bool deleted = status == Status::deleted;
    if (deleted) ++check.deleted_rows;
    while (next < by_record.size() && by_record[next].first < static_cast<std::uint32_t>(record)) {
      check.faults.push_back("index entry " + index.entries[by_record[next].second].key + " names record " +
                             std::to_string(by_record[next].first) + ", which the table does not hold");
      ++next;
    }
    int found = 0;
    for (; next < by_record.size() && by_record[next].first == static_cast<std::uint32_t>(record); ++next) {
      ++found;
      const std::string& entry_key = index.entries[by_record[next].second].key;
      if (have_expression && !deleted && entry_key != expression.build(row)) {
        check.faults.push_back("row " + std::to_string(record) + " has the key '" + expression.build(row) +
                               "', its index entry '" + entry_key + "'");
      }
    }
    if (!index.readable) continue;
    if (deleted) {
      if (found > 0) check.warnings.push_back("row " + std::to_string(record) + " is marked deleted and keeps its index entry");
    } else if (found == 0) {
      check.faults.push_back("row " + std::to_string(record) + (have_expression ? " '" + expression.build(row) + "'" : "") +
                             " has no index entry");
    } else if (found > 1) {
      check.faults.push_back("row " + std::to_string(record) + " has " + std::to_string(found) + " index entries");
    }
  }
  for (; next < by_record.size(); ++next) {
    check.faults.push_back("index entry '" + index.entries[by_record[next].second].key + "' names record " +
                           std::to_string(by_record[next].first) + ", which the table does not hold");
  }

  auto projects = library.open_table(project_path);
  if (projects.status != Status::ok) {
    check.faults.push_back(project_path.string() + ": " + status_text(projects.status));
    return check;
  }
  auto project_layout = db::project_table_layout();
  bool project_layout_ok = projects.table->field_count() == static_cast<int>(project_layout.size());
  for (std::size_t i = 0; project_layout_ok && i < project_layout.size(); ++i) {
    project_layout_ok = projects.table->fields()[i].type == project_layout[i].type &&
                        projects.table->fields()[i].width == project_layout[i].width;
  }
  if (!project_layout_ok) check.faults.push_back(project_path.string() + ": fields differ from the project table layout");
  check.projects = projects.table->record_count().count;
  check_table_file(project_path, check.projects, projects.table->record_length(), check);
  check_rows(*projects.table, check.projects, project_path.string(), check, nullptr);
  return check;
}

}  // namespace tessary::da_ruve
