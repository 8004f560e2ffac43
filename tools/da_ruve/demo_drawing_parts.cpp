#include "tools/da_ruve/demo_drawing_parts.h"

#include <cmath>
#include <cstdio>

namespace tessary::dwg::demo {
namespace {

std::string length_text(double length) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", length);
  return buffer;
}

}  // namespace

Office new_office(double linetype_scale) {
  Office office;
  Drawing& d = office.drawing;
  const std::int16_t dashed = add_linetype(d, "DASHED", "__ __ __ __ __ __ __ __", {0.5, -0.25});
  const std::int16_t center = add_linetype(d, "CENTER", "____ _ ____ _ ____ _ ____", {1.25, -0.25, 0.25, -0.25});
  add_linetype(d, "HIDDEN", "- - - - - - - - - - - -", {0.25, -0.125});
  Layers& l = office.layers;
  l.walls = add_layer(d, "WALLS", 7);
  l.doors = add_layer(d, "DOORS", 3);
  l.windows = add_layer(d, "WINDOWS", 4);
  l.dims = add_layer(d, "DIMS", 2);
  l.text = add_layer(d, "TEXT", 7);
  l.hidden = add_layer(d, "HIDDEN", 6, dashed);
  l.center = add_layer(d, "CENTER", 1, center);
  l.border = add_layer(d, "BORDER", 5);
  l.furniture = add_layer(d, "FURNITURE", -8);          // switched off
  l.notes = add_layer(d, "NOTES", 2, 0, layer_flag_frozen);  // frozen
  l.defpoints = add_layer(d, "DEFPOINTS", -7);
  office.romans = add_style(d, "ROMANS", "romans", 0.9);
  d.header.linetype_scale = linetype_scale;
  d.header.text_style = office.romans;

  // The title block: 180 x 40 units, base at its lower right corner.
  office.title_block = add_block(d, "TITLE", {180, 0, 0}, block_flag_has_attributes);
  EntityListBuilder t(d.blocks[static_cast<std::size_t>(office.title_block)].entities);
  t.style.layer = 0;
  t.polyline({{0, 0}, {180, 0}, {180, 40}, {0, 40}}, polyline_flag_closed, 0.7);
  t.line({0, 20, 0}, {180, 20, 0});
  t.line({0, 6, 0}, {180, 6, 0});
  for (double x : {80.0, 110.0, 145.0}) t.line({x, 6, 0}, {x, 20, 0});
  t.text({3, 35}, 2.5, "TESSARY ENGINEERING");
  t.text({3, 16}, 2.0, "DRAWING No.");
  t.text({83, 16}, 2.0, "REV");
  t.text({113, 16}, 2.0, "SCALE");
  t.text({148, 16}, 2.0, "DATE");
  t.text({3, 2}, 1.8, "DRAWN");
  t.text({100, 2}, 1.8, "PROJECT");
  auto definition = [&](const char* tag, const char* prompt, Point2 at, double height) {
    AttributeDefinition a;
    a.text.insertion = at;
    a.text.height = height;
    a.text.style = static_cast<std::uint8_t>(office.romans);
    a.prompt = prompt;
    a.tag = tag;
    t.attribute_definition(a);
  };
  // The order the attributes follow each insert of the block.
  definition("DWGNO", "Drawing number", {3, 8}, 5.0);
  definition("TITLE", "Drawing title", {3, 25}, 2.5);
  definition("DRAWN", "Drawn by", {20, 2}, 1.8);
  definition("REV", "Revision", {83, 8}, 5.0);
  definition("DATE", "Date", {148, 8}, 3.0);
  definition("SCALE", "Scale", {113, 8}, 3.5);
  definition("PROJECT", "Project", {120, 2}, 1.8);
  return office;
}

// Places the title block with its attributes; `corner` is the sheet's
// lower right corner, `scale` drawing units per sheet millimetre.
void place_title_block(Office& office, EntityListBuilder& b, Point2 corner, double scale, const DemoSheet& sheet,
                       std::string_view default_title, const std::string& scale_text) {
  const EntityStyle saved = b.style;
  b.style.layer = office.layers.border;
  Insert insert;
  insert.block = office.title_block;
  insert.insertion = corner;
  insert.scale = {scale, scale, scale};
  const Block& block = office.drawing.blocks[static_cast<std::size_t>(office.title_block)];
  const std::string title = sheet.title.empty() ? std::string(default_title) : sheet.title;
  auto value_of = [&](const std::string& tag) -> std::string {
    if (tag == "DWGNO") return sheet.number;
    if (tag == "TITLE") return title;
    if (tag == "DRAWN") return sheet.drawn;
    if (tag == "REV") return sheet.revision;
    if (tag == "DATE") return sheet.date;
    if (tag == "SCALE") return scale_text;
    if (tag == "PROJECT") return sheet.project;
    return "";
  };
  std::vector<Attribute> attributes;
  for (const AttributeDefinition& definition : block.entities.attribute_definitions) {
    Attribute attribute;
    attribute.tag = definition.tag;
    attribute.text = definition.text;
    attribute.text.insertion = {corner.x + (definition.text.insertion.x - block.base.x) * scale,
                                corner.y + (definition.text.insertion.y - block.base.y) * scale};
    attribute.text.height = definition.text.height * scale;
    attribute.text.value = value_of(definition.tag);
    attributes.push_back(attribute);
  }
  b.style.layer = office.layers.text;
  b.insert(insert, attributes);
  b.style = saved;
}

void framed_sheet(Office& office, EntityListBuilder& b, double left, double bottom, double right, double top,
           const DemoSheet& sheet, std::string_view default_title, const std::string& scale_text) {
  // A margin of a twentieth of the drawing's width round it.
  const double margin = (right - left) / 20;
  const double x0 = left - margin, x1 = right + margin;
  const double scale = (x1 - x0) / 420.0;  // an A3 sheet of 420 mm
  const double y0 = bottom - margin - 45 * scale;
  sheet_border(office, b, {x0, y0}, x1 - x0, top + margin - y0);
  place_title_block(office, b, {x1 - 3 * scale, y0 + 3 * scale}, scale, sheet, default_title, scale_text);
}

void sheet_border(Office& office, EntityListBuilder& b, Point2 lower_left, double width, double height) {
  const EntityStyle saved = b.style;
  b.style.layer = office.layers.border;
  b.polyline({lower_left, {lower_left.x + width, lower_left.y}, {lower_left.x + width, lower_left.y + height},
              {lower_left.x, lower_left.y + height}},
             polyline_flag_closed);
  b.style = saved;
}

void dimension(Office& office, EntityListBuilder& b, Point2 a, Point2 c, double offset, double text_height) {
  Drawing& d = office.drawing;
  const double dx = c.x - a.x, dy = c.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0.0) return;
  const Point2 u{dx / length, dy / length};
  const Point2 n{-u.y, u.x};
  const Point2 a1{a.x + n.x * offset, a.y + n.y * offset};
  const Point2 c1{c.x + n.x * offset, c.y + n.y * offset};
  const double extension = text_height * 0.6;
  const double arrow = text_height;

  const std::int16_t picture = add_block(d, "*D", {}, block_flag_anonymous);
  EntityListBuilder p(d.blocks[static_cast<std::size_t>(picture)].entities);
  p.style.colour = colour_by_block;
  p.style.linetype = linetype_by_block;
  const double sign = offset < 0 ? -1.0 : 1.0;
  p.line({a.x + n.x * sign * extension * 0.5, a.y + n.y * sign * extension * 0.5, 0},
         {a1.x + n.x * sign * extension, a1.y + n.y * sign * extension, 0});
  p.line({c.x + n.x * sign * extension * 0.5, c.y + n.y * sign * extension * 0.5, 0},
         {c1.x + n.x * sign * extension, c1.y + n.y * sign * extension, 0});
  p.line({a1.x, a1.y, 0}, {c1.x, c1.y, 0});
  auto arrow_at = [&](Point2 tip, double direction) {
    const Point2 back{tip.x + u.x * arrow * direction, tip.y + u.y * arrow * direction};
    const Point2 side1{back.x + n.x * arrow / 6, back.y + n.y * arrow / 6};
    const Point2 side2{back.x - n.x * arrow / 6, back.y - n.y * arrow / 6};
    p.solid({tip, side1, side2, side2});
  };
  arrow_at(a1, 1.0);
  arrow_at(c1, -1.0);
  const Point2 middle{(a1.x + c1.x) / 2 + n.x * text_height * 0.5, (a1.y + c1.y) / 2 + n.y * text_height * 0.5};
  TextData label;
  label.insertion = middle;
  label.alignment_point = middle;
  label.horizontal = HorizontalAlignment::center;
  label.height = text_height;
  label.value = length_text(length);
  label.rotation = std::atan2(u.y, u.x);
  p.text(label);
  p.style.layer = office.layers.defpoints;
  p.point({a.x, a.y, 0});
  p.point({c.x, c.y, 0});
  p.point({c1.x, c1.y, 0});

  Dimension entity;
  entity.block = picture;
  entity.definition_point = {c1.x, c1.y, 0};
  entity.text_middle = middle;
  entity.type = 1;  // aligned
  entity.point13 = {a.x, a.y, 0};
  entity.point14 = {c.x, c.y, 0};
  const EntityStyle saved = b.style;
  b.style.layer = office.layers.dims;
  b.dimension(entity);
  b.style = saved;
}

void centred_text(EntityListBuilder& b, Point2 at, double height, const std::string& value, std::uint8_t style) {
  TextData text;
  text.insertion = at;
  text.alignment_point = at;
  text.horizontal = HorizontalAlignment::center;
  text.height = height;
  text.value = value;
  text.style = style;
  b.text(text);
}

std::vector<Point2> rectangle(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::string label(const DemoSheet& sheet, std::size_t index, const char* fallback) {
  return index < sheet.labels.size() && !sheet.labels[index].empty() ? sheet.labels[index] : std::string(fallback);
}

}  // namespace tessary::dwg::demo
