#include <cstdio>
#include <cstdlib>

#include "tools/dwg_info/entity_summary.h"
#include "tools/dwg_info/report.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/entity_names.h"

namespace tessary::dwg_info {
namespace {

std::string point_text(const dwg::Point3& p) {
  return format_number(p.x) + "," + format_number(p.y) + "," + format_number(p.z);
}
std::string point_text(const dwg::Point2& p) { return format_number(p.x) + "," + format_number(p.y); }

std::string hex(unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", value & 0xFFu);
  return buffer;
}

void write_counts(std::ostream& out, const std::map<std::string, std::size_t>& counts, const char* indent) {
  for (const auto& [name, count] : counts) out << indent << name << " " << count << "\n";
}

void write_entities(std::ostream& out, const dwg::Drawing& drawing, const dwg::EntityList& list, const char* indent) {
  for (const dwg::Entity& entity : list.entities) {
    out << indent << dwg::entity_type_name(entity.type) << " layer=" << layer_name(drawing, entity.layer)
        << " colour=" << colour_text(entity.colour);
    if (entity.linetype != dwg::linetype_by_layer) out << " linetype=" << linetype_text(drawing, entity.linetype);
    if (entity.paper_space()) out << " paper";
    for (const NamedValue& value : entity_summary(drawing, list, entity)) {
      out << " " << value.name << "=";
      if (!value.text.empty() || value.numbers.empty()) {
        out << '"' << value.text << '"';
      } else {
        for (std::size_t i = 0; i < value.numbers.size(); ++i) out << (i ? "," : "") << format_number(value.numbers[i]);
      }
    }
    out << "\n";
  }
}

}  // namespace

std::string format_number(double value) {
  if (value == 0.0) return "0";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

void write_text_report(std::ostream& out, const ReportInput& input) {
  const dwg::Drawing& drawing = *input.drawing;
  const dwg::Header& h = drawing.header;
  out << "File: " << input.file << "\n";
  out << "Version: " << dwg::version_string(h.version) << " (" << h.variable_count << " header variables)\n";
  out << "Header:\n";
  out << "  INSBASE " << point_text(h.insertion_base) << "\n";
  out << "  EXTMIN " << point_text(h.extents_min) << "\n";
  out << "  EXTMAX " << point_text(h.extents_max) << "\n";
  out << "  LIMMIN " << point_text(h.limits_min) << "\n";
  out << "  LIMMAX " << point_text(h.limits_max) << "\n";
  out << "  VIEWCTR " << point_text(h.view_center) << "\n";
  out << "  VIEWSIZE " << format_number(h.view_size) << "\n";
  out << "  VIEWDIR " << point_text(h.view_direction) << "\n";
  out << "  CLAYER " << layer_name(drawing, h.current_layer) << "\n";
  out << "  CECOLOR " << colour_text(h.current_colour) << "\n";
  out << "  CELTYPE " << linetype_text(drawing, h.current_linetype) << "\n";
  out << "  FILLMODE " << h.fill_mode << "\n";
  out << "  LTSCALE " << format_number(h.linetype_scale) << "\n";
  out << "  TEXTSTYLE " << h.text_style << "\n";
  out << "  ATTMODE " << h.attribute_mode << "\n";
  out << "  PDMODE " << h.point_mode << " PDSIZE " << format_number(h.point_size) << "\n";
  if (h.version == dwg::Version::ac1009) {
    out << "  TILEMODE " << h.tile_mode << "\n";
    out << "  PEXTMIN " << point_text(h.paper_extents_min) << "\n";
    out << "  PEXTMAX " << point_text(h.paper_extents_max) << "\n";
    out << "  PLIMMIN " << point_text(h.paper_limits_min) << "\n";
    out << "  PLIMMAX " << point_text(h.paper_limits_max) << "\n";
  }

  out << "Layers (" << drawing.layers.size() << "):\n";
  for (const dwg::Layer& layer : drawing.layers) {
    if (layer.flags & dwg::table_flag_deleted) continue;
    out << "  " << layer.name << " colour=" << std::abs(layer.colour) << (layer.colour < 0 ? " off" : " on")
        << ((layer.flags & dwg::layer_flag_frozen) ? " frozen" : " thawed")
        << " linetype=" << linetype_text(drawing, layer.linetype) << " flags=" << hex(layer.flags) << "\n";
  }
  out << "Blocks (" << drawing.blocks.size() << "):\n";
  for (std::size_t index = 0; index < drawing.blocks.size(); ++index) {
    const dwg::Block& block = drawing.blocks[index];
    if (block.flags & dwg::table_flag_deleted) continue;
    out << "  " << block.name << " index=" << index << " flags=" << hex(block.flags) << " base=" << point_text(block.base);
    if (block.flags & dwg::block_flag_external_reference) out << " xref=\"" << block.xref_path << "\"";
    out << " entities=" << block.entities.entities.size() << "\n";
  }
  out << "Views (" << drawing.views.size() << "):\n";
  for (const dwg::View& view : drawing.views) {
    if (view.flags & dwg::table_flag_deleted) continue;
    out << "  " << view.name << " center=" << point_text(view.center) << " width=" << format_number(view.width)
        << " height=" << format_number(view.height) << " direction=" << point_text(view.direction) << "\n";
  }
  out << "Styles (" << drawing.styles.size() << "):\n";
  for (const dwg::TextStyle& style : drawing.styles) {
    if (style.flags & dwg::table_flag_deleted) continue;
    out << "  " << (style.name.empty() ? std::string("(shape file)") : style.name) << " font=\"" << style.font_file
        << "\"";
    if (!style.big_font_file.empty()) out << " bigfont=\"" << style.big_font_file << "\"";
    out << " height=" << format_number(style.fixed_height) << " width=" << format_number(style.width_factor)
        << " oblique=" << format_number(style.oblique_angle) << "\n";
  }
  out << "Linetypes (" << drawing.linetypes.size() << "):\n";
  for (const dwg::Linetype& linetype : drawing.linetypes) {
    if (linetype.flags & dwg::table_flag_deleted) continue;
    out << "  " << linetype.name << " \"" << linetype.description << "\" length="
        << format_number(linetype.pattern_length) << " dashes=";
    for (std::size_t i = 0; i < linetype.dashes.size(); ++i) out << (i ? "," : "") << format_number(linetype.dashes[i]);
    out << "\n";
  }

  out << "Entities in model space:\n";
  write_counts(out, dwg::count_entities_by_type(drawing.entities, false, true), "  ");
  const auto paper = dwg::count_entities_by_type(drawing.entities, true, false);
  if (!paper.empty()) {
    out << "Entities in paper space:\n";
    write_counts(out, paper, "  ");
  }
  for (std::size_t index = 0; index < drawing.blocks.size(); ++index) {
    const dwg::Block& block = drawing.blocks[index];
    if ((block.flags & dwg::table_flag_deleted) || !block.defined) continue;
    out << "Entities in block " << block.name << " (index " << index << "):\n";
    write_counts(out, dwg::count_entities_by_type(block.entities), "  ");
  }
  if (input.entities) {
    out << "Entity list:\n";
    write_entities(out, drawing, drawing.entities, "  ");
    for (std::size_t index = 0; index < drawing.blocks.size(); ++index) {
      const dwg::Block& block = drawing.blocks[index];
      if ((block.flags & dwg::table_flag_deleted) || !block.defined) continue;
      out << "Block " << block.name << " (index " << index << "):\n";
      write_entities(out, drawing, block.entities, "  ");
    }
  }
  if (input.warnings && !input.warnings->empty()) {
    out << "Warnings:\n";
    for (const auto& warning : *input.warnings) out << "  " << warning << "\n";
  }
}

}  // namespace tessary::dwg_info
