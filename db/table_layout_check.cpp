#include "db/table_layout_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <vector>

#include "db/layouts/table_layouts.h"
#include "db/table_library/dbf_format.h"
#include "platform/little_endian.h"

namespace tessary::db {

namespace {

std::string shape(const dbase::Field& field) {
  char text[32];
  if (field.type == dbase::FieldType::numeric) {
    std::snprintf(text, sizeof text, "N(%d,%d)", field.width, field.decimals);
  } else {
    std::snprintf(text, sizeof text, "%c(%d)", static_cast<char>(field.type), field.width);
  }
  return text;
}

std::string without_blanks_upper(std::string_view text) {
  std::string result;
  for (char character : text) {
    if (character != ' ') result.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(character))));
  }
  return result;
}

}  // namespace

std::string layout_difference(std::span<const dbase::Field> fields,
                              std::span<const dbase::FieldDefinition> layout) {
  char text[160];
  for (std::size_t position = 0; position < layout.size() && position < fields.size(); ++position) {
    const dbase::Field& field = fields[position];
    const dbase::FieldDefinition& wanted = layout[position];
    const int number = static_cast<int>(position) + 1;
    if (wanted.type == dbase::FieldType::numeric) {
      if (field.type == dbase::FieldType::numeric) continue;
      std::snprintf(text, sizeof text, "field %d, %s, is %s; it must be numeric", number,
                    field.name.c_str(), shape(field).c_str());
      return text;
    }
    if (field.type == wanted.type && field.width == wanted.width) continue;
    std::snprintf(text, sizeof text, "field %d, %s, is %s; it must be %c(%d)", number,
                  field.name.c_str(), shape(field).c_str(), static_cast<char>(wanted.type), wanted.width);
    return text;
  }
  if (fields.size() != layout.size()) {
    std::snprintf(text, sizeof text, "it has %zu fields; it must have %zu", fields.size(), layout.size());
    return text;
  }
  return {};
}

std::string drawing_index_difference(const dbase::Index& index,
                                     std::span<const dbase::Field> drawing_fields) {
  char text[200];
  if (index.key_type() != dbase::KeyType::character || index.key_length() != drawing_key_length) {
    std::snprintf(text, sizeof text, "its key is %s of %d bytes; it must be characters of %d",
                  index.key_type() == dbase::KeyType::character ? "characters" : "numeric",
                  index.key_length(), drawing_key_length);
    return text;
  }
  if (drawing_fields.size() <= static_cast<std::size_t>(drawing_field::project)) return {};
  const std::string wanted = without_blanks_upper(
      drawing_fields[drawing_field::project].name + "+" + drawing_fields[drawing_field::drawing_name].name);
  if (without_blanks_upper(index.expression()) != wanted) {
    std::snprintf(text, sizeof text, "its key is %s; it must be %s", index.expression().c_str(),
                  wanted.c_str());
    return text;
  }
  return {};
}

std::string field_definition_problem(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> head(dbase::table_header_size);
  if (!file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) {
    return "its header cannot be read";
  }
  const int header_length = platform::u16_at(head, 8);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<int>(header_length, dbase::table_header_size)));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    return "its header cannot be read";
  }
  const std::vector<std::string> problems = dbase::field_definition_problems(bytes);
  return problems.empty() ? "its field definitions are outside dBASE III's limits" : problems.front();
}

}  // namespace tessary::db
