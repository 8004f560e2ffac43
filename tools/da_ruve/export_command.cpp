#include <cstdio>
#include <fstream>
#include <iostream>

#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/csv.h"
#include "tools/da_ruve/drawing_database.h"
#include "tools/da_ruve/progress.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve export NAME [--projects] [--output FILE]\n"
    "Writes the drawings of NAME.DDB (or with --projects the projects of NAME.PDB)\n"
    "as CSV in record-number order, rows marked deleted left out. The header row\n"
    "names the columns: DWGNAME, PROJECT, LOOKUP, HOURS, MINUTES, SECONDS, DESCRIPT,\n"
    "GEN1 to GEN6, NOTES, DWGPATH; for projects PROJECT, DRIVE, DESC1, DIR1 to DESC6,\n"
    "DIR6. Trailing blanks are left out. Standard output unless --output is given.\n";

std::string trimmed(std::string_view text) {
  std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

std::string trailing_trimmed(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

int run_export(const Words& words) {
  Arguments arguments;
  const Syntax syntax = Syntax("export", help).flag("--projects").option("--output");
  if (std::optional<int> status = read_arguments(syntax, words, arguments)) return *status;
  const std::string& name = arguments.names[0];
  const std::string output_path = arguments.value("--output").value_or("");
  const bool projects = arguments.flag("--projects");
  auto database = open_database("export", name);
  if (!database) return exit_usage;
  std::ofstream file;
  if (!output_path.empty()) {
    file.open(output_path, std::ios::binary | std::ios::trunc);
    if (!file) return report_failure("export", "cannot write " + output_path);
  }
  std::ostream& output = output_path.empty() ? std::cout : file;
  dbase::Table& table = projects ? database->projects() : database->drawings();
  CsvRow header;
  for (const dbase::Field& field : table.fields()) header.push_back(field.name);
  write_csv_row(output, header);
  auto count = table.record_count();
  if (count.status != dbase::Status::ok) return report_failure("export", table.path().string() + ": " + status_text(count.status));
  Progress progress("export", count.count);
  for (std::int32_t record = 1; record <= count.count; ++record) {
    progress.update(record);
    dbase::Status status = table.read_row(record);
    if (status == dbase::Status::deleted) continue;
    if (status != dbase::Status::ok) {
      return report_failure("export", table.path().string() + " row " + std::to_string(record) + ": " + status_text(status));
    }
    CsvRow row;
    for (int field = 0; field < table.field_count(); ++field) {
      std::string_view value = table.field_view(field);
      row.push_back(table.fields()[static_cast<std::size_t>(field)].type == dbase::FieldType::numeric
                        ? trimmed(value)
                        : trailing_trimmed(value));
    }
    write_csv_row(output, row);
  }
  output.flush();
  if (!output) return report_failure("export", "write failed");
  return exit_ok;
}

}  // namespace tessary::da_ruve
