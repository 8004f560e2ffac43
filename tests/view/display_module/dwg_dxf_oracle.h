// A small DXF reader for the tests: the entities of the ENTITIES section
// and of each block in the BLOCKS section, with their group codes.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessary::dwg::testing {

struct DxfEntity {
  std::string type;
  std::multimap<int, std::string> groups;
  std::optional<double> number(int code) const;
  std::optional<std::string> text(int code) const;
};

struct DxfDrawing {
  std::vector<DxfEntity> entities;
  std::map<std::string, std::vector<DxfEntity>> blocks;  // by block name
  std::vector<std::string> layers;
  std::vector<std::string> block_names;
};

std::optional<DxfDrawing> read_dxf(const std::filesystem::path& path);

}  // namespace tessary::dwg::testing
