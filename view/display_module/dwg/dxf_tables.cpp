// The TABLES section, in the order Release 12 writes it: VPORT, LTYPE,
// LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE. Deleted records are left out;
// each table's count is that of its records, deleted ones included, as
// the CAD program counts them.
#include <cstring>

#include "platform/little_endian.h"
#include "view/display_module/dwg/dxf_sections.h"
#include "view/display_module/dwg/dxf_writer.h"

namespace tessary::dwg {
namespace {

template <class Record, class WriteBody>
void write_table(DxfGroups& out, std::string_view table, const std::vector<Record>& records,
                 const std::vector<std::string>& names, WriteBody body, std::size_t extra_records = 0) {
  out.start("TABLE");
  out.text(2, table);
  out.integer(70, static_cast<long>(records.size() + extra_records));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& record = records[i];
    if (record.flags & table_flag_deleted) continue;
    out.start(table);
    out.text(2, names[i]);
    out.integer(70, record.flags);
    body(record);
  }
}

void write_vport(DxfGroups& out, const Vport& v) {
  out.point(10, v.lower_left);
  out.point(11, v.upper_right);
  out.point(12, v.center);
  out.point(13, v.snap_base);
  out.point(14, v.snap_spacing);
  out.point(15, v.grid_spacing);
  out.point(16, v.direction);
  out.point(17, v.target);
  out.real(40, v.height);
  out.real(41, v.aspect);
  out.real(42, v.lens_length);
  out.real(43, v.front_clip);
  out.real(44, v.back_clip);
  out.real(50, to_dxf_degrees(v.snap_angle));
  out.real(51, to_dxf_degrees(v.twist));
  for (std::size_t m = 0; m < v.modes.size(); ++m) out.integer(71 + static_cast<int>(m), v.modes[m]);
}

void write_linetype(DxfGroups& out, const Linetype& l) {
  out.text(3, l.description);
  out.integer(72, l.alignment);
  out.integer(73, static_cast<long>(l.dashes.size()));
  out.real(40, l.pattern_length);
  for (const double dash : l.dashes) out.real(49, dash);
}

void write_style(DxfGroups& out, const TextStyle& s) {
  out.real(40, s.fixed_height);
  out.real(41, s.width_factor);
  out.real(50, to_dxf_degrees(s.oblique_angle));
  out.integer(71, s.generation);
  out.real(42, s.last_height);
  out.text(3, s.font_file);
  out.text(4, s.big_font_file);
}

void write_view(DxfGroups& out, const View& v) {
  out.real(40, v.height);
  out.point(10, v.center);
  out.real(41, v.width);
  out.point(11, v.direction);
  out.point(12, v.target);
  out.real(42, v.lens_length);
  out.real(43, v.front_clip);
  out.real(44, v.back_clip);
  out.real(50, to_dxf_degrees(v.twist));
  out.integer(71, v.mode);
}

void write_ucs(DxfGroups& out, const Ucs& u) {
  out.point(10, u.origin);
  out.point(11, u.x_axis);
  out.point(12, u.y_axis);
}

// A dimension style record holds, after its name, 15 reals, 14 bytes, four
// texts of 16 bytes and one of 66, three colours, one unknown byte and two
// more reals. Anything else (only damaged files) is written as a name.
constexpr std::size_t dimstyle_body_size = 15 * 8 + 14 + 4 * 16 + 66 + 3 * 2 + 1 + 2 * 8;

void write_dimstyle(DxfGroups& out, const DimStyle& d) {
  if (d.body.size() != dimstyle_body_size) return;
  platform::ByteReader body(d.body);
  static constexpr int real_codes[15] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145};
  static constexpr int byte_codes[14] = {71, 72, 73, 74, 75, 76, 77, 78, 170, 171, 172, 173, 174, 175};
  double reals[15];
  std::uint8_t bytes[14];
  for (double& value : reals) value = body.f64();
  for (std::uint8_t& value : bytes) value = body.u8();
  std::string texts[5];
  for (int t = 0; t < 4; ++t) texts[t] = body.fixed_text(16);
  texts[4] = body.fixed_text(66);
  std::int16_t colours[3];
  for (std::int16_t& value : colours) value = body.s16();
  body.u8();
  const double text_factor = body.f64();
  const double gap = body.f64();
  for (int t = 0; t < 5; ++t) out.text(3 + t, texts[t]);
  for (int r = 0; r < 15; ++r) out.real(real_codes[r], reals[r]);
  out.real(146, text_factor);
  out.real(147, gap);
  for (int b = 0; b < 14; ++b) out.integer(byte_codes[b], bytes[b]);
  for (int c = 0; c < 3; ++c) out.integer(176 + c, colours[c]);
}

bool has_acad_appid(const Drawing& drawing) {
  for (const Appid& appid : drawing.appids)
    if (!(appid.flags & table_flag_deleted) && appid.name == "ACAD") return true;
  return false;
}

}  // namespace

void write_dxf_tables(DxfGroups& out, const Drawing& drawing, const DxfNames& names) {
  out.start("SECTION");
  out.text(2, "TABLES");
  write_table(out, "VPORT", drawing.vports, names.written(DxfTable::vport), [&](const Vport& v) { write_vport(out, v); });
  out.start("ENDTAB");
  write_table(out, "LTYPE", drawing.linetypes, names.written(DxfTable::linetype), [&](const Linetype& l) { write_linetype(out, l); });
  out.start("ENDTAB");
  write_table(out, "LAYER", drawing.layers, names.written(DxfTable::layer), [&](const Layer& l) {
    out.integer(62, l.colour);
    const std::string_view linetype = names.linetype(l.linetype);
    out.text(6, linetype.empty() || l.linetype == linetype_by_layer || l.linetype == linetype_by_block
                    ? std::string_view("CONTINUOUS")
                    : linetype);
  });
  out.start("ENDTAB");
  write_table(out, "STYLE", drawing.styles, names.written(DxfTable::style), [&](const TextStyle& s) { write_style(out, s); });
  out.start("ENDTAB");
  write_table(out, "VIEW", drawing.views, names.written(DxfTable::view), [&](const View& v) { write_view(out, v); });
  out.start("ENDTAB");
  write_table(out, "UCS", drawing.ucs, names.written(DxfTable::ucs), [&](const Ucs& u) { write_ucs(out, u); });
  out.start("ENDTAB");
  // Viewports keep their views in extended data of the application ACAD,
  // which a drawing without that record still needs.
  const bool add_acad = !has_acad_appid(drawing);
  write_table(out, "APPID", drawing.appids, names.written(DxfTable::appid), [](const Appid&) {}, add_acad ? 1 : 0);
  if (add_acad) {
    out.start("APPID");
    out.text(2, "ACAD");
    out.integer(70, 0);
  }
  out.start("ENDTAB");
  write_table(out, "DIMSTYLE", drawing.dimstyles, names.written(DxfTable::dimstyle), [&](const DimStyle& d) { write_dimstyle(out, d); });
  out.start("ENDTAB");
  out.start("ENDSEC");
}

}  // namespace tessary::dwg
