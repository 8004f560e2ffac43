// The table records: BLOCK, LAYER, STYLE, LTYPE, VIEW, UCS, VPORT, APPID
// and DIMSTYLE.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dwg_header.h"

namespace tessary::dwg {

// A BLOCK record's definition address as stored.
struct BlockRecordAddress {
  std::uint32_t address = 0;
};

// Reads every table the file header lists into `drawing` (blocks without
// their definitions; their addresses go to `block_addresses`).
void read_tables(std::span<const std::uint8_t> file, const FileHeader& header, Drawing& drawing,
                 std::vector<std::uint32_t>& block_addresses, std::vector<std::string>& warnings);

// The AC1009 record bytes (flags to CRC) of each table of `drawing`. For
// BLOCK records `block_addresses` gives each record's definition address.
std::vector<std::uint8_t> write_table_records(const Drawing& drawing, TableKind kind,
                                              const std::vector<std::uint32_t>& block_addresses);
std::uint16_t table_record_count(const Drawing& drawing, TableKind kind);

}  // namespace tessary::dwg
