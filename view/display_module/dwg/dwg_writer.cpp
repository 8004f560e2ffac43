#include "view/display_module/dwg/dwg_writer.h"

#include <cstring>
#include <fstream>

#include "view/display_module/dwg/dwg_bytes.h"
#include "view/display_module/dwg/dwg_entity_writer.h"
#include "view/display_module/dwg/dwg_header.h"
#include "view/display_module/dwg/dwg_layout.h"
#include "view/display_module/dwg/dwg_tables.h"

namespace tessary::dwg {
namespace {

constexpr std::array<TableKind, table_kind_count> table_order = {
    TableKind::block, TableKind::layer, TableKind::style, TableKind::linetype, TableKind::view,
    TableKind::ucs,   TableKind::vport, TableKind::appid, TableKind::dimstyle, TableKind::vx};

std::int16_t acad_appid_index(const Drawing& drawing) {
  for (std::size_t i = 0; i < drawing.appids.size(); ++i)
    if (drawing.appids[i].name == "ACAD" && !(drawing.appids[i].flags & table_flag_deleted)) return static_cast<std::int16_t>(i);
  return -1;
}

void put_mark(ByteWriter& writer, const Mark& mark) { writer.bytes(mark); }

}  // namespace

std::vector<std::uint8_t> write_drawing(const Drawing& drawing) {
  std::vector<std::uint8_t> file(ac1009_variables_end, 0);
  Header header = drawing.header;
  header.version = Version::ac1009;
  header.variable_count = ac1009_variable_count;
  write_header_variables(header, file);
  ByteWriter w(file);
  const std::int16_t acad = acad_appid_index(drawing);

  // The block section goes after the tables but its offsets are needed by
  // the BLOCK records, so it is encoded first.
  std::vector<std::uint8_t> blocks;
  std::vector<std::uint32_t> block_addresses;
  {
    EntityRecordWriter block_writer(blocks, 0, address_block_section, acad);
    for (const Block& block : drawing.blocks) {
      if (block.flags & table_flag_deleted) {
        block_addresses.push_back(address_block_section << 24);
        continue;
      }
      block_addresses.push_back(block_writer.next_address());
      block_writer.write_block(block);
    }
  }

  std::memcpy(file.data(), "AC1009", version_string_length);
  file[0x0C] = 1;
  w.patch_u16(0x0D, 3);
  w.patch_u16(0x0F, 5);
  w.patch_u16(0x11, ac1009_variable_count);
  w.u16(dwg_crc(std::span<const std::uint8_t>(file).first(ac1009_variables_end)));

  put_mark(w, opening_mark(MarkKind::entities));
  const std::uint32_t entities_start = static_cast<std::uint32_t>(file.size());
  {
    EntityRecordWriter entity_writer(file, 0, address_entity_section, acad);
    entity_writer.write_list(drawing.entities);
  }
  const std::uint32_t entities_end = static_cast<std::uint32_t>(file.size());
  put_mark(w, closing_mark(MarkKind::entities));

  std::array<TableDirectory, table_kind_count> directories{};
  for (TableKind kind : table_order) {
    const auto index = static_cast<std::size_t>(kind);
    put_mark(w, opening_mark(table_mark(kind)));
    directories[index].record_size = ac1009_record_sizes[index];
    directories[index].record_count = table_record_count(drawing, kind);
    directories[index].address = static_cast<std::uint32_t>(file.size());
    w.bytes(write_table_records(drawing, kind, block_addresses));
    put_mark(w, closing_mark(table_mark(kind)));
  }

  put_mark(w, opening_mark(MarkKind::blocks));
  const std::uint32_t blocks_start = static_cast<std::uint32_t>(file.size());
  w.bytes(blocks);
  put_mark(w, closing_mark(MarkKind::blocks));

  put_mark(w, opening_mark(MarkKind::extras));
  const std::uint32_t extras_start = static_cast<std::uint32_t>(file.size());
  put_mark(w, closing_mark(MarkKind::extras));

  // File header and table directories.
  w.patch_u32(0x14, entities_start);
  w.patch_u32(0x18, entities_end);
  w.patch_u32(0x1C, blocks_start);
  w.patch_u32(0x20, static_cast<std::uint32_t>(blocks.size()) | (address_block_section << 24));
  w.patch_u32(0x24, extras_start);
  w.patch_u32(0x28, address_extra_section << 24);
  for (std::size_t index = 0; index < table_kind_count; ++index) {
    const std::size_t at = table_directory_offsets[index];
    w.patch_u16(at, directories[index].record_size);
    w.patch_u16(at + 2, directories[index].record_count);
    w.patch_u16(at + 4, 0);
    w.patch_u32(at + 6, directories[index].address);
  }
  // The directories among the variables are covered by the header CRC.
  w.patch_u16(ac1009_variables_end, dwg_crc(std::span<const std::uint8_t>(file).first(ac1009_variables_end)));

  // The aux header repeats the file header.
  const std::uint32_t aux_offset = static_cast<std::uint32_t>(file.size());
  put_mark(w, opening_mark(MarkKind::aux_header));
  const std::size_t aux_start = file.size();
  w.u16(16);
  w.u16(138);
  w.u32(entities_start);
  w.u32(entities_end);
  w.u32(blocks_start);
  w.u32(extras_start);
  w.u16(header.handling);
  w.bytes(header.handle_seed);
  w.u16(static_cast<std::uint16_t>(table_kind_count));
  for (TableKind kind : table_order) {
    const auto index = static_cast<std::size_t>(kind);
    w.u16(aux_table_numbers[index]);
    w.u16(directories[index].record_size);
    w.u16(directories[index].record_count);
    w.u32(directories[index].address);
  }
  w.u32(aux_offset);
  w.u16(dwg_crc(std::span<const std::uint8_t>(file).subspan(aux_start)));
  put_mark(w, closing_mark(MarkKind::aux_header));
  return file;
}

bool write_drawing_file(const Drawing& drawing, const std::filesystem::path& path, std::string& error) {
  const std::vector<std::uint8_t> bytes = write_drawing(drawing);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot create " + path.string();
    return false;
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace tessary::dwg
