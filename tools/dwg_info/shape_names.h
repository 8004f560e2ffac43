// The names of the shapes in AutoCAD shape files (.SHX), which a DXF
// needs for its SHAPE entities: the drawing keeps only shape numbers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::dwg_info {

// The shapes of a shape file by number; empty when `bytes` is not a shape
// file ("AutoCAD-86 shapes 1.0" or "1.1").
std::map<std::uint16_t, std::string> shape_names(std::span<const std::uint8_t> bytes);

// Finds shape files in the given directories (names compared without
// regard to case, ".SHX" added) and reads each once.
class ShapeFileNames {
 public:
  explicit ShapeFileNames(std::vector<std::filesystem::path> directories) : directories_(std::move(directories)) {}
  std::optional<std::string> name(std::string_view shape_file, std::uint16_t number);

 private:
  const std::map<std::uint16_t, std::string>& names_of(const std::string& file_name);
  std::vector<std::filesystem::path> directories_;
  std::map<std::string, std::map<std::uint16_t, std::string>> files_;  // by lower-case file name
};

}  // namespace tessary::dwg_info
