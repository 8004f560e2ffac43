#include "tools/da_ruve/database_check.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "db/layouts/table_layouts.h"
#include "db/table_library/dbf_format.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/key_expression.h"
#include "db/table_library/ndx_check.h"
#include "db/table_library/ndx_format.h"
#include "platform/little_endian.h"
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
  int header_length = platform::u16_at(head, dbase::header_length_offset);
  std::uint32_t counted = platform::u32_at(head, dbase::header_count_offset);
  std::error_code error;
  auto size = static_cast<std::int64_t>(std::filesystem::file_size(path, error));
  std::int64_t whole_rows = (size - header_length) / record_length;
  if (counted > whole_rows) {
    check.faults.push_back(path.string() + ": header counts " + std::to_string(counted) + " rows, the file holds " +
                           std::to_string(whole_rows));
  }
  std::int64_t end = header_length + rows * static_cast<std::int64_t>(record_length);
  if (size > end + 1) {
    check.faults.push_back(path.string() + ": " + std::to_string(size - end - 1) + " bytes after the " +
                           std::to_string(rows) + " counted rows and their end byte (an append that did not " +
                           "finish); da-ruve reindex cuts them");
  }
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

// The field descriptors against dBASE III's limits, from the raw header:
// false when the library would refuse the table for them.
bool check_descriptors(const std::filesystem::path& path, DatabaseCheck& check) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> head(dbase::table_header_size);
  if (!file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) return true;
  const int header_length = platform::u16_at(head, dbase::header_length_offset);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(header_length, dbase::table_header_size)));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return true;
  const std::vector<std::string> problems = dbase::field_definition_problems(bytes);
  for (const std::string& problem : problems) check.faults.push_back(path.string() + ": " + problem);
  return problems.empty();
}

// A number as dBASE stores it: blanks, a sign, digits with an optional
// decimal point, blanks; or blanks only (no value).
bool stored_number(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return true;
  if (text[at] == '-' || text[at] == '+') ++at;
  bool digits = false;
  bool point = false;
  for (; at < text.size() && text[at] != ' '; ++at) {
    if (text[at] >= '0' && text[at] <= '9') {
      digits = true;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits && text.find_first_not_of(' ', at) == std::string_view::npos;
}

// The text with bytes outside printable ASCII as \xHH.
std::string shown(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      result.push_back(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      result += escaped;
    }
  }
  return result;
}

// Field contents no dBASE program writes: NUL bytes in any field, anything
// but a number in a numeric field. The first few are named, the rest
// counted.
class FieldContents {
 public:
  static constexpr int named_faults = 20;

  FieldContents(std::string what, DatabaseCheck& check) : what_(std::move(what)), check_(check) {}

  // The count of the faults not named.
  void finish() {
    if (found_ > named_faults) {
      check_.faults.push_back(what_ + ": " + std::to_string(found_ - named_faults) +
                              " more fields holding NUL bytes or numeric fields that are not numbers");
    }
  }

  void look_at(const dbase::Table& table, std::int32_t record) {
    for (int number = 0; number < table.field_count(); ++number) {
      const dbase::Field& field = table.fields()[static_cast<std::size_t>(number)];
      const std::string_view text = table.field_view(number);
      std::string problem;
      if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        problem = "NUL byte at character " + std::to_string(nul + 1);
      } else if (field.type == dbase::FieldType::numeric && !stored_number(text)) {
        problem = "'" + shown(text) + "' is not a number";
      }
      if (problem.empty()) continue;
      if (++found_ <= named_faults) {
        check_.faults.push_back(what_ + " row " + std::to_string(record) + " field " + field.name + ": " + problem);
      }
    }
  }

 private:
  std::string what_;
  DatabaseCheck& check_;
  int found_ = 0;
};

void check_rows(dbase::Table& table, std::int64_t rows, const std::string& what, DatabaseCheck& check,
                std::int64_t* deleted) {
  FieldContents contents(what, check);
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
    contents.look_at(table, record);
    if (status == Status::deleted && deleted != nullptr) ++*deleted;
  }
  contents.finish();
}

// An index is whole 512-byte pages; anything else is a file cut short or
// grown by something that is not an index writer.
void check_index_size(const std::filesystem::path& path, DatabaseCheck& check) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size % dbase::index_page_size != 0) {
    check.faults.push_back(path.string() + ": size " + std::to_string(size) + " is not a whole number of " +
                           std::to_string(dbase::index_page_size) + "-byte pages");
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

  if (!check_descriptors(table_path, check)) return check;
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

  check_index_size(index_path, check);
  dbase::IndexCheckReport index = dbase::check_index_file(index_path);
  for (const std::string& fault : index.faults) check.faults.push_back(index_path.string() + ": " + fault);
  if (!index.readable) {
    check.faults.push_back(index_path.string() + ": the index cannot be used; da-ruve reindex makes it again");
  }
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
  FieldContents contents(table_path.string(), check);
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
    contents.look_at(table, record);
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
  contents.finish();
  for (; next < by_record.size(); ++next) {
    check.faults.push_back("index entry '" + index.entries[by_record[next].second].key + "' names record " +
                           std::to_string(by_record[next].first) + ", which the table does not hold");
  }

  if (!check_descriptors(project_path, check)) return check;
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
