#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "tools/dwg_info/entity_summary.h"
#include "tools/dwg_info/report.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/entity_names.h"

namespace tessary::dwg_info {
namespace {

std::string quoted(const std::string& text) { return json_string(text, JsonText::raw_bytes); }

std::string number(double value) { return std::isfinite(value) ? format_number(value) : "null"; }
std::string point(const dwg::Point3& p) { return "[" + number(p.x) + "," + number(p.y) + "," + number(p.z) + "]"; }
std::string point(const dwg::Point2& p) { return "[" + number(p.x) + "," + number(p.y) + "]"; }

std::string counts(const std::map<std::string, std::size_t>& values) {
  std::string out = "{";
  bool first = true;
  for (const auto& [name, count] : values) {
    out += (first ? "" : ",") + quoted(name) + ":" + std::to_string(count);
    first = false;
  }
  return out + "}";
}

std::string numbers(const std::vector<double>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + number(values[i]);
  return out + "]";
}

std::string value_json(const NamedValue& value) {
  if (!value.text.empty() || value.numbers.empty()) return quoted(value.text);
  if (value.numbers.size() == 1) return number(value.numbers[0]);
  return numbers(value.numbers);
}

// A polyline's vertices: one list of [x, y, z, bulge] (bulge 0 for a
// straight segment), since a JSON object holds each key once.
std::string entity_array(const dwg::Drawing& drawing, const dwg::EntityList& list) {
  std::string out = "[";
  bool first = true;
  for (const dwg::Entity& entity : list.entities) {
    out += first ? "\n    {" : ",\n    {";
    first = false;
    out += "\"type\":" + quoted(std::string(dwg::entity_type_name(entity.type)));
    out += ",\"layer\":" + quoted(layer_name(drawing, entity.layer));
    out += ",\"colour\":" + quoted(colour_text(entity.colour));
    out += ",\"linetype\":" + quoted(linetype_text(drawing, entity.linetype));
    out += ",\"paper_space\":" + std::string(entity.paper_space() ? "true" : "false");
    std::string vertices;
    for (const NamedValue& value : entity_summary(drawing, list, entity)) {
      if (value.name == "vertex") {
        std::vector<double> vertex = value.numbers;
        vertex.resize(4, 0.0);
        vertices += (vertices.empty() ? "" : ",") + numbers(vertex);
        continue;
      }
      out += "," + quoted(value.name) + ":" + value_json(value);
    }
    if (entity.type == dwg::EntityType::polyline) out += ",\"vertices\":[" + vertices + "]";
    out += "}";
  }
  return out + "]";
}

}  // namespace

std::string json_string(const std::string& text, JsonText kind) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || (c >= 0x7F && kind == JsonText::raw_bytes)) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void write_json_report(std::ostream& out, const ReportInput& input) {
  const dwg::Drawing& drawing = *input.drawing;
  const dwg::Header& h = drawing.header;
  out << "{\n  \"file\": " << quoted(input.file) << ",\n";
  out << "  \"version\": " << quoted(std::string(dwg::version_string(h.version))) << ",\n";
  out << "  \"header\": {\"variable_count\":" << h.variable_count << ",\"INSBASE\":" << point(h.insertion_base)
      << ",\"EXTMIN\":" << point(h.extents_min) << ",\"EXTMAX\":" << point(h.extents_max)
      << ",\"LIMMIN\":" << point(h.limits_min) << ",\"LIMMAX\":" << point(h.limits_max)
      << ",\"VIEWCTR\":" << point(h.view_center) << ",\"VIEWSIZE\":" << number(h.view_size)
      << ",\"VIEWDIR\":" << point(h.view_direction) << ",\"CLAYER\":" << quoted(layer_name(drawing, h.current_layer))
      << ",\"CECOLOR\":" << quoted(colour_text(h.current_colour))
      << ",\"CELTYPE\":" << quoted(linetype_text(drawing, h.current_linetype)) << ",\"FILLMODE\":" << h.fill_mode
      << ",\"LTSCALE\":" << number(h.linetype_scale) << ",\"TEXTSTYLE\":" << h.text_style
      << ",\"ATTMODE\":" << h.attribute_mode << ",\"TILEMODE\":" << h.tile_mode
      << ",\"PEXTMIN\":" << point(h.paper_extents_min) << ",\"PEXTMAX\":" << point(h.paper_extents_max) << "},\n";

  out << "  \"layers\": [";
  bool first = true;
  for (const dwg::Layer& layer : drawing.layers) {
    if (layer.flags & dwg::table_flag_deleted) continue;
    out << (first ? "\n    " : ",\n    ") << "{\"name\":" << quoted(layer.name) << ",\"flags\":" << int(layer.flags)
        << ",\"colour\":" << std::abs(layer.colour) << ",\"on\":" << (layer.colour < 0 ? "false" : "true")
        << ",\"frozen\":" << ((layer.flags & dwg::layer_flag_frozen) ? "true" : "false")
        << ",\"linetype\":" << quoted(linetype_text(drawing, layer.linetype)) << "}";
    first = false;
  }
  out << "],\n  \"blocks\": [";
  first = true;
  for (std::size_t index = 0; index < drawing.blocks.size(); ++index) {
    const dwg::Block& block = drawing.blocks[index];
    if (block.flags & dwg::table_flag_deleted) continue;
    out << (first ? "\n    " : ",\n    ") << "{\"index\":" << index << ",\"name\":" << quoted(block.name)
        << ",\"flags\":" << int(block.flags)
        << ",\"external_reference\":" << ((block.flags & dwg::block_flag_external_reference) ? "true" : "false")
        << ",\"xref_path\":" << quoted(block.xref_path) << ",\"base\":" << point(block.base)
        << ",\"entities\":" << counts(dwg::count_entities_by_type(block.entities)) << "}";
    first = false;
  }
  out << "],\n  \"views\": [";
  first = true;
  for (const dwg::View& view : drawing.views) {
    if (view.flags & dwg::table_flag_deleted) continue;
    out << (first ? "\n    " : ",\n    ") << "{\"name\":" << quoted(view.name) << ",\"center\":" << point(view.center)
        << ",\"width\":" << number(view.width) << ",\"height\":" << number(view.height)
        << ",\"direction\":" << point(view.direction) << "}";
    first = false;
  }
  out << "],\n  \"styles\": [";
  first = true;
  for (const dwg::TextStyle& style : drawing.styles) {
    if (style.flags & dwg::table_flag_deleted) continue;
    out << (first ? "\n    " : ",\n    ") << "{\"name\":" << quoted(style.name) << ",\"flags\":" << int(style.flags)
        << ",\"font\":" << quoted(style.font_file) << ",\"bigfont\":" << quoted(style.big_font_file)
        << ",\"height\":" << number(style.fixed_height) << ",\"width_factor\":" << number(style.width_factor)
        << ",\"oblique\":" << number(style.oblique_angle) << "}";
    first = false;
  }
  out << "],\n  \"linetypes\": [";
  first = true;
  for (const dwg::Linetype& linetype : drawing.linetypes) {
    if (linetype.flags & dwg::table_flag_deleted) continue;
    out << (first ? "\n    " : ",\n    ") << "{\"name\":" << quoted(linetype.name)
        << ",\"description\":" << quoted(linetype.description) << ",\"length\":" << number(linetype.pattern_length)
        << ",\"dashes\":[";
    for (std::size_t i = 0; i < linetype.dashes.size(); ++i) out << (i ? "," : "") << number(linetype.dashes[i]);
    out << "]}";
    first = false;
  }
  out << "],\n  \"model_space\": " << counts(dwg::count_entities_by_type(drawing.entities, false, true));
  out << ",\n  \"paper_space\": " << counts(dwg::count_entities_by_type(drawing.entities, true, false));
  if (input.entities) {
    out << ",\n  \"entities\": " << entity_array(drawing, drawing.entities);
    // A list, not an object keyed by name: anonymous blocks ("*D" and the
    // like) share their names; the table index ties an insert or a
    // dimension (its block_index) to its block.
    out << ",\n  \"block_entities\": [";
    first = true;
    for (std::size_t index = 0; index < drawing.blocks.size(); ++index) {
      const dwg::Block& block = drawing.blocks[index];
      if ((block.flags & dwg::table_flag_deleted) || !block.defined) continue;
      out << (first ? "\n  " : ",\n  ") << "{\"index\":" << index << ",\"name\":" << quoted(block.name)
          << ",\"entities\":" << entity_array(drawing, block.entities) << "}";
      first = false;
    }
    out << "]";
  }
  out << ",\n  \"warnings\": [";
  if (input.warnings)
    for (std::size_t i = 0; i < input.warnings->size(); ++i) out << (i ? "," : "") << quoted((*input.warnings)[i]);
  out << "]\n}\n";
}

}  // namespace tessary::dwg_info
