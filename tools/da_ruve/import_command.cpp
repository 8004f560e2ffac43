#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>

#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/csv.h"
#include "tools/da_ruve/drawing_database.h"
#include "tools/da_ruve/progress.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve import NAME DRAWINGS.csv [--projects PROJECTS.csv]\n"
    "Appends the rows of the CSV files to the drawing database NAME, each drawing\n"
    "with its index entry, as Tessary inserts a record. The first row of each file\n"
    "names its columns, in any order; columns left out stay blank.\n"
    "  drawings: DWGNAME PROJECT LOOKUP HOURS MINUTES SECONDS DESCRIPT GEN1..GEN6\n"
    "            NOTES DWGPATH (DWGNAME and PROJECT required; DWGNAME is upper-cased)\n"
    "  projects: PROJECT DRIVE DESC1 DIR1 ... DESC6 DIR6 (PROJECT required)\n"
    "Projects are imported first. Every row is checked before anything is written;\n"
    "texts longer than their field are cut, with a warning.\n"
    "Use '-' as DRAWINGS.csv to import projects only.\n";

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Reads a CSV file into rows of values by table field position.
template <std::size_t N>
bool read_rows(const std::string& path, std::span<const dbase::FieldDefinition> layout,
               std::initializer_list<int> required, std::vector<std::array<std::string, N>>& rows) {
  std::ifstream input(path, std::ios::binary);
  if (!input) {
    std::fprintf(stderr, "da-ruve import: cannot read %s\n", path.c_str());
    return false;
  }
  CsvReader reader(input);
  std::optional<CsvRow> header = reader.next();
  if (!header) {
    std::fprintf(stderr, "da-ruve import: %s: no header row\n", path.c_str());
    return false;
  }
  if (!header->empty() && header->front().rfind("\xEF\xBB\xBF", 0) == 0) header->front().erase(0, 3);
  std::vector<int> column_field;
  std::vector<bool> present(N, false);
  for (const std::string& column : *header) {
    std::string wanted = upper(column);
    while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    int match = -1;
    for (std::size_t field = 0; field < layout.size(); ++field) {
      if (layout[field].name == wanted) match = static_cast<int>(field);
    }
    if (match < 0) {
      std::fprintf(stderr, "da-ruve import: %s: unknown column '%s'\n", path.c_str(), column.c_str());
      return false;
    }
    if (present[static_cast<std::size_t>(match)]) {
      std::fprintf(stderr, "da-ruve import: %s: column '%s' given twice\n", path.c_str(), column.c_str());
      return false;
    }
    present[static_cast<std::size_t>(match)] = true;
    column_field.push_back(match);
  }
  for (int field : required) {
    if (!present[static_cast<std::size_t>(field)]) {
      std::fprintf(stderr, "da-ruve import: %s: column %s missing\n", path.c_str(),
                   layout[static_cast<std::size_t>(field)].name.c_str());
      return false;
    }
  }
  while (std::optional<CsvRow> row = reader.next()) {
    if (row->size() == 1 && row->front().empty()) continue;  // blank line
    if (row->size() != column_field.size()) {
      std::fprintf(stderr, "da-ruve import: %s line %d: %zu values, header has %zu columns\n", path.c_str(),
                   reader.line(), row->size(), column_field.size());
      return false;
    }
    std::array<std::string, N> values;
    for (std::size_t i = 0; i < row->size(); ++i) {
      auto field = static_cast<std::size_t>(column_field[i]);
      std::string value = (*row)[i];
      if (layout[field].type == dbase::FieldType::numeric) {
        std::size_t begin = value.find_first_not_of(' ');
        std::size_t end = value.find_last_not_of(' ');
        value = begin == std::string::npos ? std::string() : value.substr(begin, end - begin + 1);
        char* stop = nullptr;
        long number = value.empty() ? 0 : std::strtol(value.c_str(), &stop, 10);
        if (!value.empty() && *stop != '\0') {
          std::fprintf(stderr, "da-ruve import: %s line %d: %s is not a whole number: '%s'\n", path.c_str(),
                       reader.line(), layout[field].name.c_str(), value.c_str());
          return false;
        }
        long limit = 1;
        for (int digit = 0; digit < layout[field].width; ++digit) limit *= 10;
        if (number >= limit || number <= -limit / 10) {
          std::fprintf(stderr, "da-ruve import: %s line %d: %s %ld does not fit %d digits\n", path.c_str(),
                       reader.line(), layout[field].name.c_str(), number, layout[field].width);
          return false;
        }
        // The time fields are 16-bit numbers in Tessary's drawing record: a
        // larger value would be cut down the first time the record is read.
        if (number > std::numeric_limits<std::int16_t>::max()) {
          std::fprintf(stderr, "da-ruve import: %s line %d: %s %ld is more than Tessary's %d\n", path.c_str(),
                       reader.line(), layout[field].name.c_str(), number,
                       static_cast<int>(std::numeric_limits<std::int16_t>::max()));
          return false;
        }
      }
      for (char c : value) {
        if (c == '\r' || c == '\n') {
          std::fprintf(stderr, "da-ruve import: %s line %d: line break inside %s\n", path.c_str(), reader.line(),
                       layout[field].name.c_str());
          return false;
        }
      }
      values[field] = std::move(value);
    }
    rows.push_back(std::move(values));
  }
  if (reader.error()) {
    std::fprintf(stderr, "da-ruve import: %s: a quoted value does not end\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int run_import(const Words& words) {
  Arguments arguments;
  const Syntax syntax = Syntax("import", help).option("--projects").takes(2, "NAME and DRAWINGS.csv");
  if (std::optional<int> status = read_arguments(syntax, words, arguments)) return *status;
  const std::string& name = arguments.names[0];
  const std::string& drawings_path = arguments.names[1];
  const std::string projects_path = arguments.value("--projects").value_or("");

  std::vector<ProjectValues> projects;
  if (!projects_path.empty() &&
      !read_rows(projects_path, db::project_table_layout(), {db::project_field::name}, projects)) {
    return exit_usage;
  }
  std::vector<DrawingValues> drawings;
  if (drawings_path != "-" &&
      !read_rows(drawings_path, db::drawing_table_layout(),
                 {db::drawing_field::drawing_name, db::drawing_field::project}, drawings)) {
    return exit_usage;
  }
  for (DrawingValues& values : drawings) {
    values[db::drawing_field::drawing_name] = upper(values[db::drawing_field::drawing_name]);
  }

  auto database = open_database("import", name);
  if (!database) return exit_usage;
  std::string error;
  int cut_fields = 0;
  {
    Progress progress("import", static_cast<std::int64_t>(projects.size() + drawings.size()));
    std::int64_t done = 0;
    for (const ProjectValues& values : projects) {
      if (!database->insert_project(values, cut_fields, error)) {
        std::fprintf(stderr, "da-ruve import: project %s: %s\n", values[0].c_str(), error.c_str());
        return exit_usage;
      }
      progress.update(++done);
    }
    for (const DrawingValues& values : drawings) {
      if (!database->insert_drawing(values, cut_fields, error)) {
        std::fprintf(stderr, "da-ruve import: drawing %s: %s\n", values[0].c_str(), error.c_str());
        return exit_usage;
      }
      progress.update(++done);
    }
  }
  database->close();
  if (cut_fields > 0) std::fprintf(stderr, "da-ruve import: warning: %d values cut to their field width\n", cut_fields);
  std::printf("imported %zu projects, %zu drawings into %s\n", projects.size(), drawings.size(), name.c_str());
  return exit_ok;
}

}  // namespace tessary::da_ruve
