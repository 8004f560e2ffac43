#include "db/table_library/dbf_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/little_endian.h"

namespace tessary::dbase {

std::uint8_t encode_year(int year) { return static_cast<std::uint8_t>(((year % 100) + 100) % 100); }

int decode_year(std::uint8_t byte) {
  if (byte >= 100) return 1900 + byte;
  return byte < 80 ? 2000 + byte : 1900 + byte;
}

TableHeaderFields decode_file_header(std::span<const std::uint8_t, table_header_size> bytes) {
  TableHeaderFields header;
  header.last_update = Date{decode_year(bytes[1]), bytes[2], bytes[3]};
  header.record_count = platform::u32_at(bytes, header_count_offset);
  header.header_length = platform::u16_at(bytes, header_length_offset);
  header.record_length = platform::u16_at(bytes, header_record_length_offset);
  return header;
}

namespace {

bool usable_field_type(char type) {
  switch (type) {
    case 'C': case 'N': case 'D': case 'L': case 'M': case 'F':
      return true;
    default:
      return false;
  }
}

}  // namespace

Status decode_table_shape(std::span<const std::uint8_t> bytes, TableShape& shape) {
  if (bytes.size() < static_cast<std::size_t>(table_header_size + 1)) return Status::corrupt_table;
  TableHeaderFields header = decode_file_header(bytes.first<table_header_size>());
  if (header.header_length < table_header_size + descriptor_size + 1 ||
      static_cast<std::size_t>(header.header_length) > bytes.size() || header.record_length < 2) {
    return Status::corrupt_table;
  }
  shape = TableShape{};
  shape.version = bytes[0];
  shape.header_length = header.header_length;
  shape.record_length = header.record_length;
  int offset = 1;
  for (int slot = table_header_size; ; slot += descriptor_size) {
    if (slot >= header.header_length) return Status::corrupt_table;  // no terminator
    if (bytes[slot] == descriptor_terminator) break;
    if (slot + descriptor_size > header.header_length) return Status::corrupt_table;
    if (static_cast<int>(shape.fields.size()) >= max_fields) return Status::corrupt_table;
    const std::uint8_t* descriptor = &bytes[slot];
    Field field;
    for (int i = 0; i < 11 && descriptor[i] != 0; ++i) field.name.push_back(static_cast<char>(descriptor[i]));
    field.type = static_cast<FieldType>(descriptor[11]);
    field.width = descriptor[16];
    field.decimals = descriptor[17];
    field.offset = offset;
    if (field.name.empty() || field.width == 0 || !usable_field_type(descriptor[11])) return Status::corrupt_table;
    offset += field.width;
    shape.fields.push_back(std::move(field));
  }
  if (shape.fields.empty() || offset > shape.record_length) return Status::corrupt_table;
  return Status::ok;
}

namespace {

bool name_character(std::uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '_';
}

std::string upper_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// What is wrong with one descriptor's type, width and decimals; empty when
// nothing is.
std::string width_problem(char type, int width, int decimals) {
  auto fixed = [&](const char* kind, int wanted) {
    if (width == wanted && decimals == 0) return std::string();
    return std::string(kind) + " width " + std::to_string(width) + " decimals " + std::to_string(decimals) +
           ", dBASE III has " + std::to_string(wanted) + " and 0";
  };
  switch (type) {
    case 'C':
      if (width >= 1 && width <= 254 && decimals == 0) return {};
      return "character width " + std::to_string(width) + " decimals " + std::to_string(decimals) +
             ", dBASE III allows 1 to 254 and 0";
    case 'N':
    case 'F':
      if (width < 1 || width > 19) return "numeric width " + std::to_string(width) + ", dBASE III allows 1 to 19";
      if (decimals >= width) {
        return "numeric width " + std::to_string(width) + " with " + std::to_string(decimals) +
               " decimals, fewer than the width allowed";
      }
      return {};
    case 'D': return fixed("date", 8);
    case 'L': return fixed("logical", 1);
    case 'M': return fixed("memo", 10);
    default: return std::string("type '") + type + "'";
  }
}

}  // namespace

std::vector<std::string> field_definition_problems(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> problems;
  std::vector<std::string> names;
  int number = 0;
  for (std::size_t slot = table_header_size;
       slot + descriptor_size <= bytes.size() && bytes[slot] != descriptor_terminator; slot += descriptor_size) {
    const std::uint8_t* descriptor = &bytes[slot];
    ++number;
    std::string name;
    bool ended = false;
    bool name_ok = true;
    for (int i = 0; i < 11; ++i) {
      if (descriptor[i] == 0) {
        ended = true;
        break;
      }
      name_ok = name_ok && name_character(descriptor[i]);
      name.push_back(static_cast<char>(descriptor[i]));
    }
    std::string printable;
    for (char c : name) printable.push_back(name_character(static_cast<std::uint8_t>(c)) ? c : '?');
    const std::string field = "field " + std::to_string(number) + " " + printable + ": ";
    if (!ended || name.empty() || name.size() > 10 || !name_ok) {
      problems.push_back(field + "name not 1 to 10 letters, digits or '_' ended by a NUL");
    } else if (std::find(names.begin(), names.end(), upper_ascii(name)) != names.end()) {
      problems.push_back(field + "name given twice");
    }
    names.push_back(upper_ascii(name));
    if (std::string problem = width_problem(static_cast<char>(descriptor[11]), descriptor[16], descriptor[17]);
        !problem.empty()) {
      problems.push_back(field + problem);
    }
  }
  return problems;
}

Status check_field_definitions(std::span<const FieldDefinition> definitions, TableShape& shape) {
  shape = TableShape{};
  if (definitions.empty() || definitions.size() > 128) return Status::bad_field;
  int offset = 1;
  for (const FieldDefinition& definition : definitions) {
    Field field;
    if (definition.name.empty() || definition.name.size() > 10) return Status::bad_field;
    for (char c : definition.name) {
      auto byte = static_cast<unsigned char>(c);
      if (!(std::isalnum(byte) || c == '_')) return Status::bad_field;
      field.name.push_back(static_cast<char>(std::toupper(byte)));
    }
    if (!std::isalpha(static_cast<unsigned char>(field.name[0]))) return Status::bad_field;
    field.type = definition.type;
    field.width = definition.width;
    field.decimals = definition.decimals;
    switch (definition.type) {
      case FieldType::character:
        if (definition.width < 1 || definition.width > 254 || definition.decimals != 0) return Status::bad_field;
        break;
      case FieldType::numeric:
        if (definition.width < 1 || definition.width > 19 || definition.decimals < 0 ||
            (definition.decimals > 0 && definition.decimals > definition.width - 2)) {
          return Status::bad_field;
        }
        break;
      case FieldType::date:
        if (definition.width != 8 || definition.decimals != 0) return Status::bad_field;
        break;
      case FieldType::logical:
        if (definition.width != 1 || definition.decimals != 0) return Status::bad_field;
        break;
      case FieldType::memo:
        if (definition.width != 10 || definition.decimals != 0) return Status::bad_field;
        shape.version = version_with_memo;
        break;
      default:
        return Status::bad_field;
    }
    field.offset = offset;
    offset += definition.width;
    shape.fields.push_back(std::move(field));
  }
  if (offset > 4000) return Status::bad_field;
  shape.record_length = offset;
  shape.header_length = table_header_size + descriptor_size * static_cast<int>(definitions.size()) + 1;
  return Status::ok;
}

std::vector<std::uint8_t> encode_table_header(const TableShape& shape, std::uint32_t record_count, Date date) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(shape.header_length), 0);
  bytes[0] = shape.version;
  bytes[1] = encode_year(date.year);
  bytes[2] = static_cast<std::uint8_t>(date.month);
  bytes[3] = static_cast<std::uint8_t>(date.day);
  platform::put_u32(bytes, header_count_offset, record_count);
  platform::put_u16(bytes, header_length_offset, static_cast<std::uint16_t>(shape.header_length));
  platform::put_u16(bytes, header_record_length_offset, static_cast<std::uint16_t>(shape.record_length));
  std::size_t slot = table_header_size;
  for (const Field& field : shape.fields) {
    std::memcpy(&bytes[slot], field.name.data(), std::min<std::size_t>(field.name.size(), 10));
    bytes[slot + 11] = static_cast<std::uint8_t>(field.type);
    bytes[slot + 16] = static_cast<std::uint8_t>(field.width);
    bytes[slot + 17] = static_cast<std::uint8_t>(field.decimals);
    slot += descriptor_size;
  }
  bytes[slot] = descriptor_terminator;
  return bytes;
}

bool format_number(double value, int width, int decimals, char* out) {
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;  // half away from zero
  if (rounded == 0.0) rounded = 0.0;                   // no "-0"
  char text[64];
  int length = std::isfinite(rounded) ? std::snprintf(text, sizeof text, "%.*f", decimals, rounded) : -1;
  // snprintf reports the whole length even when the text did not fit.
  if (length < 0 || length >= static_cast<int>(sizeof text) || length > width) {
    std::memset(out, '*', static_cast<std::size_t>(width));
    return false;
  }
  std::memset(out, ' ', static_cast<std::size_t>(width - length));
  std::memcpy(out + (width - length), text, static_cast<std::size_t>(length));
  return true;
}

double parse_number(std::string_view text) {
  char buffer[64];
  std::size_t length = 0;
  for (char c : text) {
    if (c == ' ' || c == '\0') {
      if (length > 0) break;
      continue;
    }
    if (length + 1 >= sizeof buffer) break;
    buffer[length++] = c;
  }
  buffer[length] = '\0';
  if (length == 0) return 0.0;
  char* end = nullptr;
  double value = std::strtod(buffer, &end);
  if (end == buffer || !std::isfinite(value)) return 0.0;
  return value;
}

}  // namespace tessary::dbase
