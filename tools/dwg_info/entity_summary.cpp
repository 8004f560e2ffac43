#include "tools/dwg_info/entity_summary.h"

namespace tessary::dwg_info {
namespace {

using dwg::EntityType;

std::vector<double> xyz(const dwg::Point3& p) { return {p.x, p.y, p.z}; }
std::vector<double> xyz(const dwg::Point2& p, double z) { return {p.x, p.y, z}; }

template <class Vector>
const typename Vector::value_type* at(const Vector& vector, std::uint32_t index) {
  return index < vector.size() ? &vector[index] : nullptr;
}

void add_text(std::vector<NamedValue>& values, const dwg::TextData& text, double z) {
  values.push_back({"insertion", xyz(text.insertion, z), {}});
  values.push_back({"height", {text.height}, {}});
  values.push_back({"value", {}, text.value});
}

}  // namespace

std::string colour_text(std::int16_t colour) {
  if (colour == dwg::colour_by_layer) return "BYLAYER";
  if (colour == dwg::colour_by_block) return "BYBLOCK";
  return std::to_string(colour);
}

std::string linetype_text(const dwg::Drawing& drawing, std::int16_t linetype) {
  if (linetype == dwg::linetype_by_layer) return "BYLAYER";
  if (linetype == dwg::linetype_by_block) return "BYBLOCK";
  if (linetype >= 0 && static_cast<std::size_t>(linetype) < drawing.linetypes.size())
    return drawing.linetypes[static_cast<std::size_t>(linetype)].name;
  return "#" + std::to_string(linetype);
}

std::string layer_name(const dwg::Drawing& drawing, std::int16_t layer) {
  if (layer >= 0 && static_cast<std::size_t>(layer) < drawing.layers.size())
    return drawing.layers[static_cast<std::size_t>(layer)].name;
  return "#" + std::to_string(layer);
}

std::string block_name(const dwg::Drawing& drawing, std::int16_t block) {
  if (block >= 0 && static_cast<std::size_t>(block) < drawing.blocks.size())
    return drawing.blocks[static_cast<std::size_t>(block)].name;
  return "#" + std::to_string(block);
}

std::vector<NamedValue> entity_summary(const dwg::Drawing& drawing, const dwg::EntityList& list,
                                       const dwg::Entity& entity) {
  std::vector<NamedValue> values;
  const double z = entity.elevation;
  switch (entity.type) {
    case EntityType::line:
    case EntityType::line3d:
      if (const auto* line = at(list.lines, entity.index)) {
        values.push_back({"start", xyz(line->start), {}});
        values.push_back({"end", xyz(line->end), {}});
      }
      break;
    case EntityType::point:
      if (const auto* point = at(list.points, entity.index)) values.push_back({"position", xyz(point->position), {}});
      break;
    case EntityType::circle:
      if (const auto* circle = at(list.circles, entity.index)) {
        values.push_back({"center", xyz(circle->center, z), {}});
        values.push_back({"radius", {circle->radius}, {}});
      }
      break;
    case EntityType::arc:
      if (const auto* arc = at(list.arcs, entity.index)) {
        values.push_back({"center", xyz(arc->center, z), {}});
        values.push_back({"radius", {arc->radius}, {}});
        values.push_back({"angles", {arc->start_angle, arc->end_angle}, {}});
      }
      break;
    case EntityType::trace:
    case EntityType::solid:
      if (const auto* quad = at(list.quads, entity.index))
        for (std::size_t i = 0; i < 4; ++i) values.push_back({"corner" + std::to_string(i + 1), xyz(quad->corners[i], z), {}});
      break;
    case EntityType::face3d:
      if (const auto* face = at(list.faces, entity.index)) {
        for (std::size_t i = 0; i < 4; ++i) values.push_back({"corner" + std::to_string(i + 1), xyz(face->corners[i]), {}});
        values.push_back({"invisible_edges", {static_cast<double>(face->invisible_edges)}, {}});
      }
      break;
    case EntityType::shape:
      if (const auto* shape = at(list.shapes, entity.index)) {
        values.push_back({"insertion", xyz(shape->insertion, z), {}});
        values.push_back({"size", {shape->size}, {}});
        values.push_back({"number", {static_cast<double>(shape->number)}, {}});
      }
      break;
    case EntityType::text:
      if (const auto* text = at(list.texts, entity.index)) add_text(values, *text, z);
      break;
    case EntityType::attribute_definition:
      if (const auto* definition = at(list.attribute_definitions, entity.index)) {
        add_text(values, definition->text, z);
        values.push_back({"tag", {}, definition->tag});
      }
      break;
    case EntityType::attribute:
      if (const auto* attribute = at(list.attributes, entity.index)) {
        add_text(values, attribute->text, z);
        values.push_back({"tag", {}, attribute->tag});
      }
      break;
    case EntityType::insert:
      if (const auto* insert = at(list.inserts, entity.index)) {
        values.push_back({"block", {}, block_name(drawing, insert->block)});
        values.push_back({"block_index", {static_cast<double>(insert->block)}, {}});
        values.push_back({"insertion", xyz(insert->insertion, z), {}});
        values.push_back({"scale", xyz(insert->scale), {}});
        values.push_back({"rotation", {insert->rotation}, {}});
        if (insert->columns > 1 || insert->rows > 1)
          values.push_back({"array", {double(insert->columns), double(insert->rows), insert->column_spacing, insert->row_spacing}, {}});
      }
      break;
    case EntityType::polyline:
      if (const auto* polyline = at(list.polylines, entity.index)) {
        values.push_back({"flags", {static_cast<double>(polyline->flags)}, {}});
        for (std::uint32_t i = 0; i < polyline->vertex_count; ++i) {
          const std::size_t v = std::size_t{polyline->first_vertex} + i;
          if (v >= list.vertices.size()) break;
          const auto& vertex = list.vertices[v];
          std::vector<double> numbers = xyz(vertex.point);
          if (vertex.bulge != 0.0) numbers.push_back(vertex.bulge);
          values.push_back({"vertex", numbers, {}});
        }
      }
      break;
    case EntityType::dimension:
      if (const auto* dimension = at(list.dimensions, entity.index)) {
        values.push_back({"block", {}, block_name(drawing, dimension->block)});
        values.push_back({"block_index", {static_cast<double>(dimension->block)}, {}});
        values.push_back({"definition_point", xyz(dimension->definition_point), {}});
        values.push_back({"text_middle", xyz(dimension->text_middle, z), {}});
      }
      break;
    case EntityType::viewport:
      if (const auto* viewport = at(list.viewports, entity.index)) {
        values.push_back({"center", xyz(viewport->center), {}});
        values.push_back({"size", {viewport->width, viewport->height}, {}});
        values.push_back({"id", {static_cast<double>(viewport->id)}, {}});
      }
      break;
    default:
      break;
  }
  return values;
}

}  // namespace tessary::dwg_info
