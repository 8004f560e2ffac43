#include "view/display_module/dwg/dwg_header.h"

#include <cstring>

#include "view/display_module/dwg/dwg_bytes.h"

namespace tessary::dwg {
namespace {

// Reads a variable only when it lies wholly before the end of the variables.
class VariableReader {
 public:
  VariableReader(std::span<const std::uint8_t> bytes, std::size_t end) : reader_(bytes.first(std::min(end, bytes.size()))), end_(std::min(end, bytes.size())) {}
  Version version = Version::ac1009;

  void field(std::size_t offset, std::uint16_t& value) { if (at(offset, 2)) value = reader_.u16(); }
  void field(std::size_t offset, std::int16_t& value) { if (at(offset, 2)) value = reader_.s16(); }
  void field(std::size_t offset, double& value) { if (at(offset, 8)) value = reader_.f64(); }
  void field(std::size_t offset, Point2& value) { if (at(offset, 16)) value = reader_.point2(); }
  void field(std::size_t offset, Point3& value) { if (at(offset, 24)) value = reader_.point3(); }
  void field(std::size_t offset, JulianTime& value) {
    if (!at(offset, 8)) return;
    value.day = reader_.u32();
    value.milliseconds = reader_.u32();
  }
  void field(std::size_t offset, std::array<std::uint8_t, 8>& value) {
    if (!at(offset, 8)) return;
    for (auto& byte : value) byte = reader_.u8();
  }
  void linetype(std::size_t offset, std::int16_t& value) {
    if (!at(offset, 2)) return;
    const std::uint16_t code = reader_.u16();
    if (version == Version::ac1009) {
      value = static_cast<std::int16_t>(code);
    } else if (code == 256) {
      value = linetype_by_layer;
    } else if (code == 255) {
      value = linetype_by_block;
    } else {
      value = static_cast<std::int16_t>(code);
    }
  }

 private:
  bool at(std::size_t offset, std::size_t size) {
    if (offset + size > end_) return false;
    reader_.seek(offset);
    return !reader_.failed();
  }
  ByteReader reader_;
  std::size_t end_;
};

class VariableWriter {
 public:
  explicit VariableWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  Version version = Version::ac1009;

  void field(std::size_t offset, std::uint16_t value) { put(offset, [&](ByteWriter& w) { w.u16(value); }); }
  void field(std::size_t offset, std::int16_t value) { put(offset, [&](ByteWriter& w) { w.s16(value); }); }
  void field(std::size_t offset, double value) { put(offset, [&](ByteWriter& w) { w.f64(value); }); }
  void field(std::size_t offset, const Point2& value) { put(offset, [&](ByteWriter& w) { w.point2(value); }); }
  void field(std::size_t offset, const Point3& value) { put(offset, [&](ByteWriter& w) { w.point3(value); }); }
  void field(std::size_t offset, const JulianTime& value) {
    put(offset, [&](ByteWriter& w) {
      w.u32(value.day);
      w.u32(value.milliseconds);
    });
  }
  void field(std::size_t offset, const std::array<std::uint8_t, 8>& value) {
    put(offset, [&](ByteWriter& w) { w.bytes(value); });
  }
  void linetype(std::size_t offset, std::int16_t value) { field(offset, value); }
  void text(std::size_t offset, const char* value, std::size_t length) {
    std::memset(out_.data() + offset, 0, length);
    std::memcpy(out_.data() + offset, value, std::min(std::strlen(value), length - 1));
  }
  void byte(std::size_t offset, std::uint8_t value) { out_[offset] = value; }

 private:
  template <class Put>
  void put(std::size_t offset, Put put_value) {
    std::vector<std::uint8_t> bytes;
    ByteWriter writer(bytes);
    put_value(writer);
    std::memcpy(out_.data() + offset, bytes.data(), bytes.size());
  }
  std::vector<std::uint8_t>& out_;
};

// The variables of the model, at their offsets. Used by both directions,
// so the reader and the writer cannot disagree.
template <class Io, class H>
void visit_variables(Io& io, H& h) {
  io.field(0x05E, h.insertion_base);
  if (io.version >= Version::ac1006) io.field(0x076, h.polyline_linetype_generation);
  io.field(0x078, h.extents_min);
  io.field(0x090, h.extents_max);
  io.field(0x0A8, h.limits_min);
  io.field(0x0B8, h.limits_max);
  io.field(0x0C8, h.view_center);
  io.field(0x0E0, h.view_size);
  io.field(0x12C, h.fill_mode);
  io.field(0x12E, h.quick_text_mode);
  io.field(0x132, h.linetype_scale);
  io.field(0x13A, h.text_size);
  io.field(0x142, h.trace_width);
  io.field(0x14A, h.current_layer);
  if (io.version >= Version::ac1006) io.field(0x156, h.paper_linetype_scale);
  io.field(0x15C, h.aspect);
  io.field(0x18E, h.text_style);
  io.field(0x192, h.attribute_mode);
  io.field(0x229, h.elevation);
  io.field(0x231, h.thickness);
  io.field(0x239, h.view_direction);
  io.field(0x317, h.circle_zoom);
  io.field(0x31B, h.current_colour);
  io.linetype(0x31D, h.current_linetype);
  io.field(0x31F, h.created);
  io.field(0x327, h.updated);
  io.field(0x353, h.angle_base);
  io.field(0x35B, h.angle_direction);
  io.field(0x35D, h.point_mode);
  io.field(0x35F, h.point_size);
  io.field(0x3D5, h.spline_segments);
  if (io.version < Version::ac1006) return;
  io.field(0x3F9, h.code_page);
  io.field(0x3FB, h.ucs_origin);
  io.field(0x413, h.ucs_x_axis);
  io.field(0x42B, h.ucs_y_axis);
  io.field(0x443, h.target);
  io.field(0x45B, h.lens_length);
  io.field(0x463, h.view_twist);
  io.field(0x46B, h.front_clip);
  io.field(0x473, h.back_clip);
  io.field(0x47B, h.view_mode);
  io.field(0x4EC, h.handling);
  io.field(0x4EE, h.handle_seed);
  if (io.version < Version::ac1009) return;
  io.field(0x631, h.tile_mode);
  io.field(0x637, h.paper_extents_min);
  io.field(0x64F, h.paper_extents_max);
  io.field(0x667, h.paper_limits_min);
  io.field(0x677, h.paper_limits_max);
  io.field(0x687, h.paper_insertion_base);
  io.field(0x6A9, h.max_active_viewports);
  io.field(0x6B3, h.paper_elevation);
}

// Settings a drawing needs that the model does not keep: the values a new
// Release 11 drawing starts with.
void write_fixed_defaults(VariableWriter& w) {
  w.field(0x0EA, Point2{1.0, 1.0});  // SNAPUNIT
  w.field(0x12A, std::uint16_t{1});  // REGENMODE
  w.field(0x130, std::uint16_t{2});  // DRAGMODE
  w.field(0x14C, std::uint16_t{15});
  w.field(0x164, std::uint16_t{2});  // LUNITS
  w.field(0x166, std::uint16_t{4});  // LUPREC
  w.field(0x17A, 0.1);               // SKETCHINC
  w.text(0x194, "acad", 15);         // MENU
  w.field(0x1A3, 1.0);               // DIMSCALE
  w.field(0x1AB, 0.18);              // DIMASZ
  w.field(0x1B3, 0.0625);            // DIMEXO
  w.field(0x1BB, 0.38);              // DIMDLI
  w.field(0x1C3, 0.18);              // DIMEXE
  w.field(0x1DB, 0.18);              // DIMTXT
  w.field(0x1E3, 0.09);              // DIMCEN
  w.byte(0x1F5, 1);                  // DIMTIH
  w.byte(0x1F6, 1);                  // DIMTOH
  w.field(0x2E3, std::uint16_t{1});  // BLIPMODE
  w.field(0x319, std::uint16_t{1});  // COORDS
  w.field(0x3A3, std::uint16_t{1});  // DIMASO (one byte) and DIMSHO
  w.field(0x3C5, 25.4);              // DIMALTF
  w.field(0x3CD, 1.0);               // DIMLFAC
  w.field(0x3D9, std::uint16_t{1});  // ATTREQ
  w.field(0x3DD, 0.0);               // CHAMFERA
  w.field(0x3ED, std::uint16_t{1});  // MIRRTEXT
  for (std::size_t offset = 0x4F6; offset <= 0x4FE; offset += 2) w.field(offset, std::uint16_t{6});  // SURF*
  w.field(0x50C, std::uint16_t{6});     // SPLINETYPE
  w.field(0x50E, std::uint16_t{1});     // UCSICON
  w.field(0x510, std::int16_t{-1});     // UCSNAME
  w.field(0x51C, std::uint16_t{1});     // WORLDVIEW
  w.field(0x51E, std::uint16_t{5});
  w.field(0x520, std::uint16_t{1});
  w.field(0x52C, std::int16_t{-1});
  w.field(0x537, std::uint16_t{3});     // SHADEDGE
  w.field(0x539, std::uint16_t{70});    // SHADEDIF
  w.field(0x5DF, 1.0);                  // DIMTFAC
  w.field(0x5FF, Point3{1.0, 0.0, 0.0});  // PUCSXDIR
  w.field(0x617, Point3{0.0, 1.0, 0.0});  // PUCSYDIR
  w.field(0x62F, std::int16_t{-1});     // PUCSNAME
  w.field(0x6AB, 0.09);                 // DIMGAP
  w.field(0x6BB, std::uint16_t{0});     // VISRETAIN
}

TableDirectory read_directory(ByteReader& reader, std::size_t offset) {
  reader.seek(offset);
  TableDirectory directory;
  directory.record_size = reader.u16();
  directory.record_count = reader.u16();
  directory.flags = reader.u16();
  directory.address = reader.u32();
  return directory;
}

}  // namespace

FileHeader read_file_header(std::span<const std::uint8_t> bytes, Version version) {
  FileHeader header;
  header.version = version;
  ByteReader reader(bytes);
  reader.seek(0x11);
  header.variable_count = reader.u16();
  reader.seek(0x14);
  header.entities_start = reader.u32();
  header.entities_end = reader.u32();
  header.blocks_start = reader.u32();
  header.blocks_size = reader.u32() & 0x00FFFFFFu;
  header.extras_start = reader.u32();
  header.extras_size = reader.u32() & 0x00FFFFFFu;

  // Where the variables stop: by the count when it is a known one, else
  // just before the entity section.
  std::size_t end = header.entities_start;
  if (version == Version::ac1009 && end >= 18) end -= 18;
  if (auto known = header_variables_end(header.variable_count)) end = std::min(end, *known);
  header.variables_end = std::min(end, bytes.size());

  for (std::size_t table = 0; table < table_kind_count; ++table) {
    const std::size_t offset = table_directory_offsets[table];
    const bool present = table < 5 || offset + 10 <= header.variables_end;
    if (!present) continue;
    if (table >= 5 && version < Version::ac1006) continue;
    if (table >= static_cast<std::size_t>(TableKind::dimstyle) && version < Version::ac1009) continue;
    header.tables[table] = read_directory(reader, offset);
    header.has_table[table] = !reader.failed();
  }
  return header;
}

Header read_header_variables(std::span<const std::uint8_t> bytes, const FileHeader& file_header) {
  Header header;
  header.version = file_header.version;
  header.variable_count = file_header.variable_count;
  VariableReader reader(bytes, file_header.variables_end);
  reader.version = file_header.version;
  visit_variables(reader, header);
  return header;
}

void write_header_variables(const Header& header, std::vector<std::uint8_t>& out) {
  VariableWriter writer(out);
  write_fixed_defaults(writer);
  visit_variables(writer, header);
}

}  // namespace tessary::dwg
