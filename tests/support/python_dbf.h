// python3-dbf, an independent dBASE reader and writer, as a check on the
// tables we write and a source of tables we did not write. The work is done
// by tests/support/dbf_interop.py; tests skip when python3-dbf is missing.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tessary::test_support {

// Runs the interop script with `arguments`; its exit status, and its
// standard output in `output`.
inline int run_dbf_interop(const std::string& arguments, std::string& output) {
  const std::string command = "/usr/bin/python3 '" + std::string(TESSARY_SOURCE_DIR) +
                              "/tests/support/dbf_interop.py' " + arguments + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return -1;
  std::array<char, 4096> buffer{};
  output.clear();
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) output += buffer.data();
  const int status = ::pclose(pipe.release());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool python_dbf_available() {
  std::string ignored;
  return run_dbf_interop("probe", ignored) == 0;
}

inline std::string quoted_path(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// One row as python3-dbf reads it: its deleted flag, then every field as
// text (character fields at full width, control bytes included; whole
// numbers as integers, other numbers with two decimals, blank numbers as "-",
// dates as YYYYMMDD).
struct DbfRow {
  bool deleted = false;
  std::vector<std::string> fields;
};

// A value of the script's output with its escapes undone.
inline std::string unescaped(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
      continue;
    }
    const char next = text[++i];
    plain += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
  }
  return plain;
}

// Every row of `table` (any extension), or an empty list with `ok` false
// when python3-dbf cannot read it.
inline std::vector<DbfRow> read_with_python_dbf(const std::filesystem::path& table, bool* ok = nullptr) {
  std::string output;
  const bool read = run_dbf_interop("read " + quoted_path(table), output) == 0;
  if (ok != nullptr) *ok = read;
  std::vector<DbfRow> rows;
  std::istringstream lines(output);
  std::string line;
  while (read && std::getline(lines, line)) {
    DbfRow row;
    row.deleted = !line.empty() && line[0] == 'D';
    std::istringstream fields(line.size() > 2 ? line.substr(2) : std::string());
    std::string field;
    while (std::getline(fields, field, '\t')) row.fields.push_back(unescaped(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

// The field names of `table` as python3-dbf gives them (lower case).
inline std::vector<std::string> python_dbf_field_names(const std::filesystem::path& table) {
  std::string output;
  std::vector<std::string> names;
  if (run_dbf_interop("names " + quoted_path(table), output) != 0) return names;
  std::istringstream fields(output.substr(0, output.find('\n')));
  std::string name;
  while (std::getline(fields, name, '\t')) names.push_back(name);
  return names;
}

}  // namespace tessary::test_support
