// Fixed facts of the drawing file layout shared by the reader and the
// writer: file header offsets, table directories, section marks and the
// AC1009 checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

inline constexpr std::size_t file_header_size = 0x5E;  // header variables start here
inline constexpr std::size_t version_string_length = 6;

// Entity addresses (block offsets, JUMP targets, SEQEND owners): the high
// byte names the section, the low 24 bits the offset.
inline constexpr std::uint32_t address_entity_section = 0x00;
inline constexpr std::uint32_t address_block_section = 0x40;
inline constexpr std::uint32_t address_extra_section = 0x80;

struct TableDirectory {
  std::uint16_t record_size = 0;
  std::uint16_t record_count = 0;
  std::uint16_t flags = 0;
  std::uint32_t address = 0;
};

enum class TableKind : std::uint8_t { block, layer, style, linetype, view, ucs, vport, appid, dimstyle, vx };
inline constexpr std::size_t table_kind_count = 10;

// Where each table's directory entry stands in the file.
inline constexpr std::array<std::size_t, table_kind_count> table_directory_offsets = {
    0x2C, 0x36, 0x40, 0x4A, 0x54, 0x3EF, 0x500, 0x512, 0x522, 0x69F};

// Table numbers of the AC1009 aux header.
inline constexpr std::array<std::uint16_t, table_kind_count> aux_table_numbers = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};

// Record sizes of AC1009.
inline constexpr std::array<std::uint16_t, table_kind_count> ac1009_record_sizes = {45, 41, 198, 191, 153,
                                                                                   109, 253, 37, 324, 43};

using Mark = std::array<std::uint8_t, 16>;

enum class MarkKind : std::uint8_t {
  entities, block_table, layer_table, style_table, linetype_table, view_table, ucs_table,
  vport_table, appid_table, dimstyle_table, vx_table, blocks, extras, aux_header,
};

// The opening mark of a part of an AC1009 file; the closing mark is its
// bitwise complement.
Mark opening_mark(MarkKind kind);
Mark closing_mark(MarkKind kind);
MarkKind table_mark(TableKind kind);

// Checksum of AC1009 files.
std::uint16_t dwg_crc(std::span<const std::uint8_t> bytes, std::uint16_t seed = 0xC0C1);

// Where the header variables end for a variable count, if it is a known one.
std::optional<std::size_t> header_variables_end(std::uint16_t variable_count);

inline constexpr std::uint16_t ac1009_variable_count = 205;
inline constexpr std::size_t ac1009_variables_end = 0x6BD;

}  // namespace tessary::dwg
