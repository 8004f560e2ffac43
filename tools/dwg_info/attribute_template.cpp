#include "tools/dwg_info/attribute_template.h"

#include <array>
#include <cctype>
#include <utility>

namespace tessary::dwg_info {
namespace {

struct KnownBlockField {
  std::string_view name;
  BlockField field;
  bool numeric;
};

constexpr std::array<KnownBlockField, 15> block_fields{{
    {"BL:NAME", BlockField::name, false},
    {"BL:LEVEL", BlockField::level, true},
    {"BL:X", BlockField::x, true},
    {"BL:Y", BlockField::y, true},
    {"BL:Z", BlockField::z, true},
    {"BL:NUMBER", BlockField::number, true},
    {"BL:HANDLE", BlockField::handle, false},
    {"BL:LAYER", BlockField::layer, false},
    {"BL:ORIENT", BlockField::orient, true},
    {"BL:XSCALE", BlockField::x_scale, true},
    {"BL:YSCALE", BlockField::y_scale, true},
    {"BL:ZSCALE", BlockField::z_scale, true},
    {"BL:XEXTRUDE", BlockField::x_extrude, true},
    {"BL:YEXTRUDE", BlockField::y_extrude, true},
    {"BL:ZEXTRUDE", BlockField::z_extrude, true},
}};

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The words of a line: the name and what follows the blanks after it.
std::pair<std::string_view, std::string_view> split(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && !blank(line[end])) ++end;
  std::size_t rest = end;
  while (rest < line.size() && blank(line[rest])) ++rest;
  std::string_view tail = line.substr(rest);
  while (!tail.empty() && blank(tail.back())) tail.remove_suffix(1);
  return {line.substr(0, end), tail};
}

}  // namespace

TemplateParse parse_attribute_template(std::string_view text) {
  TemplateParse result;
  AttributeTemplate parsed;
  bool has_tag = false;
  int line_number = 0;
  auto fail = [&](const std::string& what) {
    result.error = "line " + std::to_string(line_number) + ": " + what;
    return result;
  };
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\x1A') line.remove_suffix(1);  // DOS end-of-file mark
    std::size_t start = 0;
    while (start < line.size() && blank(line[start])) ++start;
    if (start == line.size()) continue;
    const auto [name_text, code] = split(line.substr(start));
    const std::string name = upper(name_text);
    if (name == "C:QUOTE" || name == "C:DELIM") {
      if (code.empty()) return fail(name + " needs a character");
      (name == "C:QUOTE" ? parsed.quote : parsed.delimiter) = code.front();
      continue;
    }
    if (code.empty()) return fail("no format code after " + name);
    if (code.find_first_of(" \t") != std::string_view::npos) return fail("text after the format code");
    if (code.size() != 7 || (code[0] != 'C' && code[0] != 'N' && code[0] != 'c' && code[0] != 'n'))
      return fail("format code '" + std::string(code) + "' is not Cwww000 or Nwwwddd");
    for (std::size_t i = 1; i < 7; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(code[i])))
        return fail("format code '" + std::string(code) + "' is not Cwww000 or Nwwwddd");
    }
    TemplateField field;
    field.name = name;
    field.numeric = code[0] == 'N' || code[0] == 'n';
    field.width = std::stoi(std::string(code.substr(1, 3)));
    field.decimals = field.numeric ? std::stoi(std::string(code.substr(4, 3))) : 0;
    if (field.width == 0) return fail(name + " has width 0");
    if (field.numeric && field.decimals > 0 && field.decimals + 1 >= field.width)
      return fail(name + ": " + std::to_string(field.decimals) + " decimals and the point do not leave a digit in " +
                  std::to_string(field.width));
    if (name.rfind("BL:", 0) == 0) {
      const KnownBlockField* known = nullptr;
      for (const KnownBlockField& candidate : block_fields) {
        if (candidate.name == name) known = &candidate;
      }
      if (known == nullptr) return fail("no block field " + name);
      if (known->numeric != field.numeric)
        return fail(name + " is a " + (known->numeric ? "numeric (N)" : "character (C)") + " field");
      field.block = known->field;
    } else {
      has_tag = true;
    }
    for (const TemplateField& earlier : parsed.fields) {
      if (earlier.name == name) return fail(name + " is given twice");
    }
    parsed.fields.push_back(std::move(field));
  }
  if (!has_tag) {
    result.error = "the template names no attribute tag";
    return result;
  }
  result.parsed = std::move(parsed);
  return result;
}

}  // namespace tessary::dwg_info
