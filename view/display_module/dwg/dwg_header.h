// The file header (0x00 to 0x5D) and the header variables that follow it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dwg_layout.h"

namespace tessary::dwg {

struct FileHeader {
  Version version = Version::ac1009;
  std::uint16_t variable_count = 0;
  std::uint32_t entities_start = 0;
  std::uint32_t entities_end = 0;
  std::uint32_t blocks_start = 0;
  std::uint32_t blocks_size = 0;  // low 24 bits of the size word
  std::uint32_t extras_start = 0;
  std::uint32_t extras_size = 0;
  std::array<TableDirectory, table_kind_count> tables{};
  std::array<bool, table_kind_count> has_table{};
  std::size_t variables_end = 0;
};

// Reads the file header and the table directories among the variables.
// `bytes` must hold at least the version string and the fixed header;
// offsets are taken as stored and checked by the caller.
FileHeader read_file_header(std::span<const std::uint8_t> bytes, Version version);

// Reads the header variables that exist for the file's variable count.
Header read_header_variables(std::span<const std::uint8_t> bytes, const FileHeader& file_header);

// Writes the header variables of an AC1009 file into `out`, which holds
// the bytes from offset 0 and is at least `ac1009_variables_end` long.
void write_header_variables(const Header& header, std::vector<std::uint8_t>& out);

}  // namespace tessary::dwg
