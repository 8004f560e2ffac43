#include "view/display_module/dwg/dwg_tables.h"

#include <algorithm>

#include "view/display_module/dwg/dwg_bytes.h"
#include "view/display_module/dwg/dwg_layout.h"
#include "view/display_module/dwg/dwg_warnings.h"

namespace tessary::dwg {
namespace {

constexpr std::size_t name_length = 32;
constexpr std::size_t common_length = 1 + name_length;

// Reads the fields of one record; a field past the record's end keeps its
// default (older versions have shorter records).
class TableFieldReader {
 public:
  TableFieldReader(std::span<const std::uint8_t> record, Version version) : reader_(record), version_(version) {}
  static constexpr bool reading = true;
  Version version() const { return version_; }

  template <class T>
  void value(T& v) {
    if (!fits(sizeof(T))) return;
    if constexpr (std::is_same_v<T, double>) {
      v = reader_.f64();
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
      v = reader_.u8();
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
      v = reader_.u16();
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
      v = reader_.s16();
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
      v = reader_.u32();
    }
  }
  void value(Point2& v) {
    value(v.x);
    value(v.y);
  }
  void value(Point3& v) {
    value(v.x);
    value(v.y);
    value(v.z);
  }
  void text(std::string& v, std::size_t length) {
    if (!fits(length)) return;
    v = reader_.fixed_text(length);
  }
  void rest(std::vector<std::uint8_t>& body) {
    const auto bytes = reader_.bytes(reader_.remaining());
    body.assign(bytes.begin(), bytes.end());
  }

 private:
  // Once a field does not fit, neither do the ones after it.
  bool fits(std::size_t length) {
    if (reader_.remaining() < length) ended_ = true;
    return !ended_;
  }
  ByteReader reader_;
  Version version_;
  bool ended_ = false;
};

class TableFieldWriter {
 public:
  explicit TableFieldWriter(ByteWriter& writer) : writer_(writer) {}
  static constexpr bool reading = false;
  Version version() const { return Version::ac1009; }

  void value(const double& v) { writer_.f64(v); }
  void value(const std::uint8_t& v) { writer_.u8(v); }
  void value(const std::uint16_t& v) { writer_.u16(v); }
  void value(const std::int16_t& v) { writer_.s16(v); }
  void value(const std::uint32_t& v) { writer_.u32(v); }
  void value(const Point2& v) { writer_.point2(v); }
  void value(const Point3& v) { writer_.point3(v); }
  void text(const std::string& v, std::size_t length) { writer_.fixed_text(v, length); }
  void rest(const std::vector<std::uint8_t>& body) { writer_.bytes(body); }

 private:
  ByteWriter& writer_;
};

template <class Io, class Record>
void visit_common(Io& io, Record& record) {
  io.value(record.flags);
  io.text(record.name, name_length);
  if (io.version() == Version::ac1009) {
    std::int16_t used = -1;
    io.value(used);
  }
}

template <class Io, class L>
void visit_layer(Io& io, L& layer) {
  visit_common(io, layer);
  io.value(layer.colour);
  io.value(layer.linetype);
}

template <class Io, class S>
void visit_style(Io& io, S& style) {
  visit_common(io, style);
  io.value(style.fixed_height);
  io.value(style.width_factor);
  io.value(style.oblique_angle);
  io.value(style.generation);
  io.value(style.last_height);
  io.text(style.font_file, 64);
  io.text(style.big_font_file, 64);
}

template <class Io, class L>
void visit_linetype(Io& io, L& linetype) {
  visit_common(io, linetype);
  io.text(linetype.description, 48);
  io.value(linetype.alignment);
  std::uint8_t count = static_cast<std::uint8_t>(std::min<std::size_t>(linetype.dashes.size(), 12));
  io.value(count);
  io.value(linetype.pattern_length);
  std::array<double, 12> dashes{};
  std::copy_n(linetype.dashes.begin(), std::min<std::size_t>(linetype.dashes.size(), 12), dashes.begin());
  for (auto& dash : dashes) io.value(dash);
  if constexpr (Io::reading) linetype.dashes.assign(dashes.begin(), dashes.begin() + std::min<std::size_t>(count, 12));
}

template <class Io, class V>
void visit_view(Io& io, V& view) {
  visit_common(io, view);
  io.value(view.height);
  io.value(view.center);
  io.value(view.width);
  io.value(view.direction);
  io.value(view.unknown_word);
  if (io.version() < Version::ac1006) return;
  io.value(view.target);
  io.value(view.mode);
  io.value(view.lens_length);
  io.value(view.front_clip);
  io.value(view.back_clip);
  io.value(view.twist);
}

template <class Io, class U>
void visit_ucs(Io& io, U& ucs) {
  visit_common(io, ucs);
  io.value(ucs.origin);
  io.value(ucs.x_axis);
  io.value(ucs.y_axis);
}

template <class Io, class V>
void visit_vport(Io& io, V& vport) {
  visit_common(io, vport);
  io.value(vport.lower_left);
  io.value(vport.upper_right);
  io.value(vport.target);
  io.value(vport.direction);
  io.value(vport.twist);
  io.value(vport.height);
  io.value(vport.center);
  io.value(vport.aspect);
  io.value(vport.lens_length);
  io.value(vport.front_clip);
  io.value(vport.back_clip);
  for (auto& mode : vport.modes) io.value(mode);
  io.value(vport.snap_angle);
  io.value(vport.snap_base);
  io.value(vport.snap_spacing);
  io.value(vport.grid_spacing);
}

template <class Io, class A>
void visit_appid(Io& io, A& appid) {
  visit_common(io, appid);
}

template <class Io, class D>
void visit_dimstyle(Io& io, D& dimstyle) {
  visit_common(io, dimstyle);
  io.rest(dimstyle.body);
}

// A BLOCK record: the model's block plus its definition address.
struct BlockRecord {
  std::uint8_t flags = 0;
  std::string name;
  std::uint32_t address = 0;
};

template <class Io, class B>
void visit_block(Io& io, B& block) {
  visit_common(io, block);
  io.value(block.address);
  if (io.version() == Version::ac1009) {
    std::uint32_t unknown = 0xFFFFFFFFu;
    io.value(unknown);
  }
}

// Reads the records of one table with `visit`.
template <class Record, class Visit>
void read_table(std::span<const std::uint8_t> file, const FileHeader& header, TableKind kind,
                std::vector<Record>& records, std::vector<std::string>& warnings, Visit visit) {
  const auto index = static_cast<std::size_t>(kind);
  if (!header.has_table[index]) return;
  const TableDirectory& directory = header.tables[index];
  if (directory.record_count == 0) return;
  const std::size_t crc_size = header.version == Version::ac1009 ? 2 : 0;
  if (directory.record_size < common_length + crc_size || directory.address > file.size()) {
    add_warning(warnings, "table " + std::to_string(index) + " has a bad directory");
    return;
  }
  std::size_t count = directory.record_count;
  const std::size_t fits = (file.size() - directory.address) / directory.record_size;
  if (fits < count) {
    add_warning(warnings, "table " + std::to_string(index) + " is cut short");
    count = fits;
  }
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto record = file.subspan(directory.address + i * directory.record_size, directory.record_size);
    if (crc_size != 0) {
      const std::uint16_t stored = platform::u16_at(record, record.size() - 2);
      if (dwg_crc(record.first(record.size() - 2)) != stored)
        add_warning(warnings, "table " + std::to_string(index) + " record " + std::to_string(i) + " fails its checksum");
    }
    TableFieldReader io(record.first(record.size() - crc_size), header.version);
    Record value;
    visit(io, value);
    records.push_back(std::move(value));
  }
}

template <class Record, class Visit>
std::vector<std::uint8_t> write_records(const std::vector<Record>& records, Visit visit) {
  std::vector<std::uint8_t> out;
  ByteWriter writer(out);
  for (const Record& record : records) {
    const std::size_t start = out.size();
    TableFieldWriter io(writer);
    visit(io, record);
    writer.u16(dwg_crc(std::span<const std::uint8_t>(out).subspan(start)));
  }
  return out;
}

}  // namespace

void read_tables(std::span<const std::uint8_t> file, const FileHeader& header, Drawing& drawing,
                 std::vector<std::uint32_t>& block_addresses, std::vector<std::string>& warnings) {
  read_table(file, header, TableKind::layer, drawing.layers, warnings, [](auto& io, auto& r) { visit_layer(io, r); });
  read_table(file, header, TableKind::style, drawing.styles, warnings, [](auto& io, auto& r) { visit_style(io, r); });
  read_table(file, header, TableKind::linetype, drawing.linetypes, warnings,
             [](auto& io, auto& r) { visit_linetype(io, r); });
  read_table(file, header, TableKind::view, drawing.views, warnings, [](auto& io, auto& r) { visit_view(io, r); });
  read_table(file, header, TableKind::ucs, drawing.ucs, warnings, [](auto& io, auto& r) { visit_ucs(io, r); });
  read_table(file, header, TableKind::vport, drawing.vports, warnings, [](auto& io, auto& r) { visit_vport(io, r); });
  read_table(file, header, TableKind::appid, drawing.appids, warnings, [](auto& io, auto& r) { visit_appid(io, r); });
  read_table(file, header, TableKind::dimstyle, drawing.dimstyles, warnings,
             [](auto& io, auto& r) { visit_dimstyle(io, r); });
  std::vector<BlockRecord> blocks;
  read_table(file, header, TableKind::block, blocks, warnings, [](auto& io, auto& r) { visit_block(io, r); });
  for (const BlockRecord& record : blocks) {
    Block block;
    block.flags = record.flags;
    block.name = record.name;
    drawing.blocks.push_back(std::move(block));
    block_addresses.push_back(record.address);
  }
}

std::uint16_t table_record_count(const Drawing& drawing, TableKind kind) {
  switch (kind) {
    case TableKind::block: return static_cast<std::uint16_t>(drawing.blocks.size());
    case TableKind::layer: return static_cast<std::uint16_t>(drawing.layers.size());
    case TableKind::style: return static_cast<std::uint16_t>(drawing.styles.size());
    case TableKind::linetype: return static_cast<std::uint16_t>(drawing.linetypes.size());
    case TableKind::view: return static_cast<std::uint16_t>(drawing.views.size());
    case TableKind::ucs: return static_cast<std::uint16_t>(drawing.ucs.size());
    case TableKind::vport: return static_cast<std::uint16_t>(drawing.vports.size());
    case TableKind::appid: return static_cast<std::uint16_t>(drawing.appids.size());
    case TableKind::dimstyle: return static_cast<std::uint16_t>(drawing.dimstyles.size());
    case TableKind::vx: return 0;
  }
  return 0;
}

std::vector<std::uint8_t> write_table_records(const Drawing& drawing, TableKind kind,
                                              const std::vector<std::uint32_t>& block_addresses) {
  switch (kind) {
    case TableKind::layer: return write_records(drawing.layers, [](auto& io, const auto& r) { visit_layer(io, r); });
    case TableKind::style: return write_records(drawing.styles, [](auto& io, const auto& r) { visit_style(io, r); });
    case TableKind::linetype:
      return write_records(drawing.linetypes, [](auto& io, const auto& r) { visit_linetype(io, r); });
    case TableKind::view: return write_records(drawing.views, [](auto& io, const auto& r) { visit_view(io, r); });
    case TableKind::ucs: return write_records(drawing.ucs, [](auto& io, const auto& r) { visit_ucs(io, r); });
    case TableKind::vport: return write_records(drawing.vports, [](auto& io, const auto& r) { visit_vport(io, r); });
    case TableKind::appid: return write_records(drawing.appids, [](auto& io, const auto& r) { visit_appid(io, r); });
    case TableKind::dimstyle: {
      // Every record has the full AC1009 size; bodies of another length
      // (read from an older file) are cut or padded.
      std::vector<DimStyle> fitted = drawing.dimstyles;
      for (auto& style : fitted) style.body.resize(ac1009_record_sizes[static_cast<std::size_t>(TableKind::dimstyle)] - 37);
      return write_records(fitted, [](auto& io, const auto& r) { visit_dimstyle(io, r); });
    }
    case TableKind::block: {
      std::vector<BlockRecord> records;
      for (std::size_t i = 0; i < drawing.blocks.size(); ++i)
        records.push_back({drawing.blocks[i].flags, drawing.blocks[i].name, block_addresses.at(i)});
      return write_records(records, [](auto& io, const auto& r) { visit_block(io, r); });
    }
    case TableKind::vx: return {};
  }
  return {};
}

}  // namespace tessary::dwg
