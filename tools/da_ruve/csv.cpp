#include "tools/da_ruve/csv.h"

namespace tessary::da_ruve {

std::optional<CsvRow> CsvReader::next() {
  int c = input_.get();
  if (c == std::char_traits<char>::eof()) return std::nullopt;
  row_line_ = line_;
  CsvRow row(1);
  bool quoted = false;
  bool was_quoted = false;
  for (; c != std::char_traits<char>::eof(); c = input_.get()) {
    char character = static_cast<char>(c);
    if (quoted) {
      if (character == '"') {
        if (input_.peek() == '"') {
          input_.get();
          row.back().push_back('"');
        } else {
          quoted = false;
        }
      } else {
        if (character == '\n') ++line_;
        row.back().push_back(character);
      }
      continue;
    }
    if (character == '"' && row.back().empty() && !was_quoted) {
      quoted = was_quoted = true;
    } else if (character == ',') {
      row.emplace_back();
      was_quoted = false;
    } else if (character == '\r' && input_.peek() == '\n') {
      continue;
    } else if (character == '\n') {
      ++line_;
      return row;
    } else {
      row.back().push_back(character);
    }
  }
  if (quoted) error_ = true;
  return row;
}

void write_csv_row(std::ostream& output, const CsvRow& row, std::string_view line_end) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) output << ',';
    const std::string& field = row[i];
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      output << field;
      continue;
    }
    output << '"';
    for (char c : field) {
      if (c == '"') output << '"';
      output << c;
    }
    output << '"';
  }
  output << line_end;
}

}  // namespace tessary::da_ruve
