#include "view/display_module/dwg_dxf_oracle.h"

#include <cstdlib>
#include <fstream>

namespace tessary::dwg::testing {
namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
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

std::optional<DxfDrawing> read_dxf(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::vector<std::pair<int, std::string>> pairs;
  std::string code_line;
  std::string value_line;
  while (std::getline(file, code_line) && std::getline(file, value_line))
    pairs.emplace_back(std::atoi(trimmed(code_line).c_str()), trimmed(value_line));

  DxfDrawing drawing;
  std::string section;
  std::string table;
  std::vector<DxfEntity>* target = nullptr;
  DxfEntity* current = nullptr;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto& [code, value] = pairs[i];
    if (code == 0) {
      current = nullptr;
      if (value == "SECTION" && i + 1 < pairs.size()) {
        section = pairs[i + 1].second;
        ++i;
        continue;
      }
      if (value == "ENDSEC") {
        section.clear();
        target = nullptr;
        continue;
      }
      if (section == "TABLES") {
        if (value == "TABLE" && i + 1 < pairs.size()) table = pairs[i + 1].second;
        if (value == "LAYER" && table == "LAYER") {
          for (std::size_t j = i + 1; j < pairs.size() && pairs[j].first != 0; ++j)
            if (pairs[j].first == 2) drawing.layers.push_back(pairs[j].second);
        }
        continue;
      }
      if (section == "ENTITIES") {
        drawing.entities.push_back({value, {}});
        current = &drawing.entities.back();
        continue;
      }
      if (section == "BLOCKS") {
        if (value == "BLOCK") {
          std::string name;
          for (std::size_t j = i + 1; j < pairs.size() && pairs[j].first != 0; ++j)
            if (pairs[j].first == 2) name = pairs[j].second;
          drawing.block_names.push_back(name);
          target = &drawing.blocks[name];
          continue;
        }
        if (value == "ENDBLK") {
          target = nullptr;
          continue;
        }
        if (target != nullptr) {
          target->push_back({value, {}});
          current = &target->back();
        }
      }
      continue;
    }
    if (current != nullptr) current->groups.emplace(code, value);
  }
  return drawing;
}

}  // namespace tessary::dwg::testing
