#include "tools/da_ruve/intake_map.h"

#include <cctype>

#include "db/layouts/table_layouts.h"

namespace tessary::da_ruve {
namespace {

std::string trimmed_upper(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool fillable(int field) {
  return field == db::drawing_field::lookup_name || field == db::drawing_field::description ||
         field == db::drawing_field::notes ||
         (field >= db::drawing_field::general_1 && field < db::drawing_field::general_1 + 6);
}

}  // namespace

MapParse parse_intake_map(std::string_view text) {
  MapParse result;
  IntakeMap map;
  int line_number = 0;
  auto fail = [&](const std::string& what) {
    result.error = "line " + std::to_string(line_number) + ": " + what;
    return result;
  };
  const auto layout = db::drawing_table_layout();
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::string whole = trimmed_upper(line);
    if (whole.empty() || whole[0] == ';' || whole[0] == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return fail("no '=' between a field and a tag");
    const std::string field_name = trimmed_upper(line.substr(0, equals));
    std::string source = trimmed_upper(line.substr(equals + 1));
    int field = -1;
    for (std::size_t i = 0; i < layout.size(); ++i) {
      if (layout[i].name == field_name) field = static_cast<int>(i);
    }
    if (field < 0) return fail("no field " + field_name + " in the drawing table (LOOKUP, DESCRIPT, GEN1..GEN6, NOTES)");
    if (!fillable(field)) return fail(field_name + " is not filled from a title block (LOOKUP, DESCRIPT, GEN1..GEN6, NOTES)");
    for (const MapEntry& earlier : map.entries) {
      if (earlier.field == field) return fail(field_name + " is given twice");
    }
    MapEntry entry;
    entry.field = field;
    entry.field_name = field_name;
    entry.line = line_number;
    const std::size_t colon = source.find(':');
    if (colon != std::string::npos) {
      entry.block = trimmed_upper(source.substr(0, colon));
      source = trimmed_upper(source.substr(colon + 1));
      if (entry.block.empty()) return fail("no block name before ':'");
    }
    if (source.empty()) return fail("no tag for " + field_name);
    if (source.find_first_of(" \t") != std::string::npos) return fail("a tag has no blanks: '" + source + "'");
    entry.tag = source;
    map.entries.push_back(std::move(entry));
  }
  result.map = std::move(map);
  return result;
}

}  // namespace tessary::da_ruve
