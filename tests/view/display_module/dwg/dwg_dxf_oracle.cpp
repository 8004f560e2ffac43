#include "view/display_module/dwg/dwg_dxf_oracle.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tessary::dwg::testing {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Values keep their blanks: a text may begin or end with one. Only the
// carriage return of CR LF files goes.
std::string without_return(std::string text) {
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

bool parse_code(const std::string& line, int& code) {
  char* end = nullptr;
  const long value = std::strtol(line.c_str(), &end, 10);
  while (*end == ' ' || *end == '\r') ++end;
  if (end == line.c_str() || *end != '\0') return false;
  code = static_cast<int>(value);
  return true;
}

void add(DxfEntity& record, int code, const std::string& value) {
  record.groups.emplace(code, value);
  record.ordered.push_back({code, value});
}

}  // namespace

std::optional<double> DxfEntity::number(int code) const {
  auto it = groups.find(code);
  if (it == groups.end()) return std::nullopt;
  return std::strtod(it->second.c_str(), nullptr);
}

std::optional<std::string> DxfEntity::text(int code) const {
  auto it = groups.find(code);
  if (it == groups.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> DxfEntity::all(int code) const {
  std::vector<std::string> values;
  for (auto [it, end] = groups.equal_range(code); it != end; ++it) values.push_back(it->second);
  return values;
}

std::optional<std::string> DxfDrawing::header_value(const std::string& name, int code) const {
  auto it = header.find(name);
  if (it == header.end()) return std::nullopt;
  for (const DxfGroup& group : it->second)
    if (group.code == code) return group.value;
  return std::nullopt;
}

std::optional<DxfDrawing> parse_dxf(const std::string& text) {
  std::istringstream in(text);
  std::vector<DxfGroup> pairs;
  std::string code_line;
  std::string value_line;
  while (std::getline(in, code_line)) {
    int code = 0;
    if (!parse_code(code_line, code) || !std::getline(in, value_line)) return std::nullopt;
    pairs.push_back({code, without_return(value_line)});
    if (code == 0 && trimmed(pairs.back().value) == "EOF") break;  // the CAD program may add a ^Z after it
  }

  DxfDrawing drawing;
  std::string section;
  std::string table;
  std::string variable;
  std::vector<DxfEntity>* target = nullptr;
  DxfEntity* current = nullptr;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const int code = pairs[i].code;
    const std::string& value = pairs[i].value;
    if (section == "HEADER" && code == 9) {
      variable = value;
      drawing.header[variable];
      continue;
    }
    if (code != 0) {
      if (current != nullptr) add(*current, code, value);
      else if (section == "HEADER" && !variable.empty()) drawing.header[variable].push_back({code, value});
      continue;
    }
    const std::string keyword = trimmed(value);
    current = nullptr;
    if (keyword == "SECTION" && i + 1 < pairs.size()) {
      section = trimmed(pairs[++i].value);
      continue;
    }
    if (keyword == "ENDSEC") {
      section.clear();
      target = nullptr;
      continue;
    }
    if (keyword == "EOF") break;
    if (section == "TABLES") {
      if (keyword == "TABLE") {
        if (i + 1 < pairs.size() && pairs[i + 1].code == 2) table = trimmed(pairs[++i].value);
        drawing.tables[table];
        continue;
      }
      if (keyword == "ENDTAB") continue;
      auto& entries = drawing.tables[table];
      entries.push_back({keyword, {}, {}});
      current = &entries.back();
      continue;
    }
    if (section == "ENTITIES") {
      drawing.entities.push_back({keyword, {}, {}});
      current = &drawing.entities.back();
      continue;
    }
    if (section == "BLOCKS") {
      if (keyword == "BLOCK") {
        drawing.block_list.push_back({{keyword, {}, {}}, {}});
        current = &drawing.block_list.back().start;
        target = &drawing.block_list.back().entities;
        continue;
      }
      if (keyword == "ENDBLK") {
        target = nullptr;
        continue;
      }
      if (target != nullptr) {
        target->push_back({keyword, {}, {}});
        current = &target->back();
      }
    }
  }
  for (const DxfEntity& layer : drawing.tables["LAYER"]) drawing.layers.push_back(layer.text(2).value_or(""));
  for (const DxfBlock& block : drawing.block_list) {
    const std::string name = block.start.text(2).value_or("");
    drawing.block_names.push_back(name);
    drawing.blocks[name] = block.entities;
  }
  return drawing;
}

std::optional<DxfDrawing> read_dxf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  return parse_dxf(text.str());
}

}  // namespace tessary::dwg::testing
