// The small DXF reader of the tests: every section of an ASCII DXF file as
// records of group codes, in file order. It reads the DXF files the CAD
// program wrote of the sample drawings and the ones our writer makes.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessary::dwg::testing {

struct DxfGroup {
  int code = 0;
  std::string value;
};

// One record: an entity, a table entry or a BLOCK, with its groups.
struct DxfEntity {
  std::string type;
  std::multimap<int, std::string> groups;  // equal codes keep their order
  std::vector<DxfGroup> ordered;           // every group in file order
  std::optional<double> number(int code) const;
  std::optional<std::string> text(int code) const;
  std::vector<std::string> all(int code) const;
};

struct DxfBlock {
  DxfEntity start;  // the BLOCK record
  std::vector<DxfEntity> entities;
};

struct DxfDrawing {
  std::map<std::string, std::vector<DxfGroup>> header;     // by variable name ("$EXTMIN")
  std::map<std::string, std::vector<DxfEntity>> tables;    // entries by table name ("LAYER")
  std::vector<DxfBlock> block_list;                        // in file order
  std::vector<DxfEntity> entities;
  std::map<std::string, std::vector<DxfEntity>> blocks;    // entities by block name
  std::vector<std::string> layers;
  std::vector<std::string> block_names;

  // The value of `code` in header variable `name`.
  std::optional<std::string> header_value(const std::string& name, int code) const;
};

// Parses DXF text; nothing when it is not a sequence of code/value lines.
std::optional<DxfDrawing> parse_dxf(const std::string& text);
std::optional<DxfDrawing> read_dxf(const std::filesystem::path& path);

}  // namespace tessary::dwg::testing
