#include "view/display_module/dwg/drawing_builder.h"

#include <algorithm>
#include <cmath>

namespace tessary::dwg {

template <class Payload>
void EntityListBuilder::add(EntityType type, std::vector<Payload>& payloads, Payload payload) {
  Entity entity;
  entity.type = type;
  entity.layer = style.layer;
  entity.colour = style.colour;
  entity.linetype = style.linetype;
  entity.elevation = style.elevation;
  entity.thickness = style.thickness;
  if (style.paper_space) entity.marks |= entity_mark_paper_space;
  if (style.extrusion && !(*style.extrusion == default_extrusion)) {
    entity.extrusion = static_cast<std::uint32_t>(list_.extrusions.size());
    list_.extrusions.push_back(*style.extrusion);
  }
  entity.index = static_cast<std::uint32_t>(payloads.size());
  payloads.push_back(std::move(payload));
  list_.entities.push_back(entity);
}

namespace {
// Entities whose points carry their own z have no separate elevation.
EntityStyle flat(EntityStyle style) {
  style.elevation = 0.0;
  return style;
}
}  // namespace

void EntityListBuilder::line(Point3 start, Point3 end) {
  const EntityStyle saved = style;
  style = flat(style);
  add(EntityType::line, list_.lines, Line{start, end});
  style = saved;
}

void EntityListBuilder::line3d(Point3 start, Point3 end) {
  const EntityStyle saved = style;
  style = flat(style);
  add(EntityType::line3d, list_.lines, Line{start, end});
  style = saved;
}

void EntityListBuilder::point(Point3 position, double x_axis_angle) {
  const EntityStyle saved = style;
  style = flat(style);
  add(EntityType::point, list_.points, PointEntity{position, x_axis_angle});
  style = saved;
}

void EntityListBuilder::circle(Point2 center, double radius) { add(EntityType::circle, list_.circles, Circle{center, radius}); }

void EntityListBuilder::arc(Point2 center, double radius, double start_angle, double end_angle) {
  add(EntityType::arc, list_.arcs, Arc{center, radius, start_angle, end_angle});
}

void EntityListBuilder::trace(const std::array<Point2, 4>& corners) { add(EntityType::trace, list_.quads, Quad{corners}); }
void EntityListBuilder::solid(const std::array<Point2, 4>& corners) { add(EntityType::solid, list_.quads, Quad{corners}); }
void EntityListBuilder::text(const TextData& text) { add(EntityType::text, list_.texts, text); }

void EntityListBuilder::text(Point2 insertion, double height, const std::string& value, double rotation) {
  TextData data;
  data.insertion = insertion;
  data.height = height;
  data.value = value;
  data.rotation = rotation;
  text(data);
}

void EntityListBuilder::shape(const Shape& shape) { add(EntityType::shape, list_.shapes, shape); }

void EntityListBuilder::attribute_definition(const AttributeDefinition& definition) {
  add(EntityType::attribute_definition, list_.attribute_definitions, definition);
}

void EntityListBuilder::insert(const Insert& insert, const std::vector<Attribute>& attributes) {
  Insert stored = insert;
  stored.attribute_count = static_cast<std::uint32_t>(attributes.size());
  add(EntityType::insert, list_.inserts, stored);
  for (const Attribute& attribute : attributes) add(EntityType::attribute, list_.attributes, attribute);
}

void EntityListBuilder::polyline(const Polyline& polyline, const std::vector<Vertex>& vertices) {
  Polyline stored = polyline;
  stored.first_vertex = static_cast<std::uint32_t>(list_.vertices.size());
  stored.vertex_count = static_cast<std::uint32_t>(vertices.size());
  list_.vertices.insert(list_.vertices.end(), vertices.begin(), vertices.end());
  add(EntityType::polyline, list_.polylines, stored);
}

void EntityListBuilder::polyline(const std::vector<Point2>& points, std::uint8_t flags, double width) {
  Polyline polyline;
  polyline.flags = flags;
  polyline.start_width = width;
  polyline.end_width = width;
  std::vector<Vertex> vertices;
  for (const Point2& p : points) {
    Vertex vertex;
    vertex.point = {p.x, p.y, 0.0};
    vertex.start_width = width;
    vertex.end_width = width;
    vertices.push_back(vertex);
  }
  this->polyline(polyline, vertices);
}

void EntityListBuilder::face3d(const Face3d& face) {
  const EntityStyle saved = style;
  style = flat(style);
  add(EntityType::face3d, list_.faces, face);
  style = saved;
}

void EntityListBuilder::dimension(const Dimension& dimension) { add(EntityType::dimension, list_.dimensions, dimension); }
void EntityListBuilder::viewport(const Viewport& viewport) { add(EntityType::viewport, list_.viewports, viewport); }

Viewport plan_viewport(std::uint16_t id, Point3 center, double width, double height, Point2 view_center,
                       double view_height) {
  Viewport viewport;
  viewport.center = center;
  viewport.width = width;
  viewport.height = height;
  viewport.id = id;
  viewport.has_view = true;
  viewport.view_height = view_height;
  viewport.view_center = view_center;
  return viewport;
}

Drawing new_drawing() {
  Drawing drawing;
  drawing.linetypes.push_back({0, "CONTINUOUS", "Solid line", 'A', 0.0, {}});
  drawing.layers.push_back({0, "0", 7, 0, false});
  TextStyle standard;
  standard.name = "STANDARD";
  standard.font_file = "txt";
  drawing.styles.push_back(standard);
  drawing.appids.push_back({0, "ACAD"});
  Vport active;
  active.name = "*ACTIVE";
  drawing.vports.push_back(active);
  return drawing;
}

std::int16_t add_layer(Drawing& drawing, const std::string& name, std::int16_t colour, std::int16_t linetype,
                       std::uint8_t flags) {
  drawing.layers.push_back({flags, name, colour, linetype, false});
  return static_cast<std::int16_t>(drawing.layers.size() - 1);
}

std::int16_t add_linetype(Drawing& drawing, const std::string& name, const std::string& description,
                          const std::vector<double>& dashes) {
  Linetype linetype{0, name, description, 'A', 0.0, dashes};
  for (double dash : dashes) linetype.pattern_length += std::fabs(dash);
  drawing.linetypes.push_back(linetype);
  return static_cast<std::int16_t>(drawing.linetypes.size() - 1);
}

std::int16_t add_style(Drawing& drawing, const std::string& name, const std::string& font_file, double width_factor) {
  TextStyle style;
  style.name = name;
  style.font_file = font_file;
  style.width_factor = width_factor;
  drawing.styles.push_back(style);
  return static_cast<std::int16_t>(drawing.styles.size() - 1);
}

std::int16_t add_block(Drawing& drawing, const std::string& name, Point3 base, std::uint8_t flags) {
  Block block;
  block.flags = flags;
  block.name = name;
  block.base = base;
  block.defined = true;
  drawing.blocks.push_back(std::move(block));
  return static_cast<std::int16_t>(drawing.blocks.size() - 1);
}

void add_view(Drawing& drawing, const std::string& name, Point2 center, double width, double height) {
  View view;
  view.name = name;
  view.center = center;
  view.width = width;
  view.height = height;
  drawing.views.push_back(view);
}

namespace {

struct Box {
  double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
  void add(double x, double y) {
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
  }
  bool empty() const { return min_x > max_x; }
};

void add_list(const Drawing& drawing, const EntityList& list, Box& box, double dx, double dy, double scale, int depth);

// Whether `e` indexes into `payloads`.
template <class Vector>
bool indexed(const Entity& e, const Vector& payloads) {
  return e.index < payloads.size();
}

void add_entity(const Drawing& drawing, const EntityList& list, const Entity& e, Box& box, double dx, double dy,
                double scale, int depth) {
  auto add = [&](double x, double y) { box.add(dx + x * scale, dy + y * scale); };
  const bool valid = [&] {
    switch (e.type) {
      case EntityType::line:
      case EntityType::line3d: return indexed(e, list.lines);
      case EntityType::point: return indexed(e, list.points);
      case EntityType::circle: return indexed(e, list.circles);
      case EntityType::arc: return indexed(e, list.arcs);
      case EntityType::trace:
      case EntityType::solid: return indexed(e, list.quads);
      case EntityType::text: return indexed(e, list.texts);
      case EntityType::polyline: return indexed(e, list.polylines);
      case EntityType::face3d: return indexed(e, list.faces);
      case EntityType::insert: return indexed(e, list.inserts);
      default: return false;
    }
  }();
  if (!valid) return;
  switch (e.type) {
    case EntityType::line:
    case EntityType::line3d: {
      const Line& l = list.lines[e.index];
      add(l.start.x, l.start.y);
      add(l.end.x, l.end.y);
      break;
    }
    case EntityType::point: add(list.points[e.index].position.x, list.points[e.index].position.y); break;
    case EntityType::circle: {
      const Circle& c = list.circles[e.index];
      add(c.center.x - c.radius, c.center.y - c.radius);
      add(c.center.x + c.radius, c.center.y + c.radius);
      break;
    }
    case EntityType::arc: {
      const Arc& c = list.arcs[e.index];
      add(c.center.x - c.radius, c.center.y - c.radius);
      add(c.center.x + c.radius, c.center.y + c.radius);
      break;
    }
    case EntityType::trace:
    case EntityType::solid:
      for (const Point2& p : list.quads[e.index].corners) add(p.x, p.y);
      break;
    case EntityType::text: add(list.texts[e.index].insertion.x, list.texts[e.index].insertion.y); break;
    case EntityType::polyline: {
      const Polyline& p = list.polylines[e.index];
      for (std::uint32_t i = 0; i < p.vertex_count; ++i) {
        const std::size_t v = std::size_t{p.first_vertex} + i;
        if (v >= list.vertices.size()) break;
        add(list.vertices[v].point.x, list.vertices[v].point.y);
      }
      break;
    }
    case EntityType::face3d:
      for (const Point3& p : list.faces[e.index].corners) add(p.x, p.y);
      break;
    case EntityType::insert: {
      const Insert& insert = list.inserts[e.index];
      if (depth > 8 || insert.block < 0 || static_cast<std::size_t>(insert.block) >= drawing.blocks.size()) break;
      const Block& block = drawing.blocks[static_cast<std::size_t>(insert.block)];
      const double s = scale * insert.scale.x;
      add_list(drawing, block.entities, box, dx + scale * insert.insertion.x - s * block.base.x,
               dy + scale * insert.insertion.y - s * block.base.y, s, depth + 1);
      break;
    }
    default:
      break;
  }
}

void add_list(const Drawing& drawing, const EntityList& list, Box& box, double dx, double dy, double scale, int depth) {
  for (const Entity& e : list.entities)
    if (!e.paper_space()) add_entity(drawing, list, e, box, dx, dy, scale, depth);
}

}  // namespace

void fit_header_to_entities(Drawing& drawing) {
  Box box;
  add_list(drawing, drawing.entities, box, 0.0, 0.0, 1.0, 0);
  if (box.empty()) return;
  Header& h = drawing.header;
  h.extents_min = {box.min_x, box.min_y, 0.0};
  h.extents_max = {box.max_x, box.max_y, 0.0};
  const double width = box.max_x - box.min_x;
  const double height = box.max_y - box.min_y;
  h.view_center = {(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2, 0.0};
  h.aspect = 4.0 / 3.0;
  h.view_size = std::max(height, width / h.aspect) * 1.05;
  h.limits_min = {box.min_x, box.min_y};
  h.limits_max = {box.max_x, box.max_y};
  if (!drawing.vports.empty()) {
    drawing.vports[0].center = {h.view_center.x, h.view_center.y};
    drawing.vports[0].height = h.view_size;
    drawing.vports[0].aspect = h.aspect;
  }
}

}  // namespace tessary::dwg
