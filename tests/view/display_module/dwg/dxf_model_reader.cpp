#include "view/display_module/dwg/dxf_model_reader.h"

#include <cmath>
#include <cstdlib>

#include "view/display_module/dwg/dxf_writer.h"

namespace tessary::dwg::testing {
namespace {

// Appends one entity and its payload, with its extrusion if not (0, 0, 1).
template <class Payload>
void push(EntityList& list, Entity entity, std::vector<Payload>& payloads, Payload payload, Point3 extrusion) {
  entity.index = static_cast<std::uint32_t>(payloads.size());
  entity.extrusion = no_extrusion;
  if (extrusion != default_extrusion) {
    entity.extrusion = static_cast<std::uint32_t>(list.extrusions.size());
    list.extrusions.push_back(extrusion);
  }
  payloads.push_back(std::move(payload));
  list.entities.push_back(entity);
}

template <class Record>
std::int16_t find_name(const std::vector<Record>& table, const std::string& name) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].name == name) return static_cast<std::int16_t>(i);
  return -1;
}

// ---- reading ------------------------------------------------------------

double number(const DxfEntity& e, int code, double fallback = 0.0) { return e.number(code).value_or(fallback); }
long integer(const DxfEntity& e, int code, long fallback = 0) {
  const auto text = e.text(code);
  return text ? std::strtol(text->c_str(), nullptr, 10) : fallback;
}
std::string text(const DxfEntity& e, int code) { return caret_decoded(e.text(code).value_or("")); }
Point2 point2(const DxfEntity& e, int code) { return {number(e, code), number(e, code + 10)}; }
Point3 point3(const DxfEntity& e, int code) { return {number(e, code), number(e, code + 10), number(e, code + 20)}; }
double angle(const DxfEntity& e, int code) { return from_dxf_degrees(number(e, code)); }

class ModelReader {
 public:
  explicit ModelReader(const DxfDrawing& dxf) : dxf_(dxf) {}
  Drawing read();

 private:
  DxfEntity variable(const std::string& name) const {
    DxfEntity record;
    auto it = dxf_.header.find(name);
    if (it != dxf_.header.end())
      for (const DxfGroup& group : it->second) record.groups.emplace(group.code, group.value);
    return record;
  }
  void read_header();
  void read_tables();
  EntityList read_list(const std::vector<DxfEntity>& records) const;
  Entity common(const DxfEntity& e, EntityType type) const;
  TextData text_data(const DxfEntity& e, int vertical_code) const;
  std::int16_t layer(const std::string& name) const { return find_name(drawing_.layers, name); }
  std::int16_t linetype(const DxfEntity& e) const;
  std::uint8_t style(const DxfEntity& e) const {
    const std::int16_t index = find_name(drawing_.styles, text(e, 7));
    return static_cast<std::uint8_t>(index < 0 ? 0 : index);
  }

  const DxfDrawing& dxf_;
  Drawing drawing_;
};

JulianTime julian_time(double date) {
  const double day = std::floor(date);
  return {static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(std::llround((date - day) * 86400000.0))};
}

std::array<std::uint8_t, 8> handle_bytes(const std::string& hex) {
  std::uint64_t value = std::strtoull(hex.c_str(), nullptr, 16);
  std::array<std::uint8_t, 8> bytes{};
  for (int i = 7; i >= 0; --i, value >>= 8) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFF);
  return bytes;
}

std::uint16_t code_page_number(const std::string& name) {
  for (std::uint16_t n = 1; n < 64; ++n)
    if (dxf_code_page_name(n) == name) return n;
  return 0;
}

void ModelReader::read_header() {
  Header& h = drawing_.header;
  h.code_page = code_page_number(text(variable("$DWGCODEPAGE"), 3));
  h.insertion_base = point3(variable("$INSBASE"), 10);
  h.extents_min = point3(variable("$EXTMIN"), 10);
  h.extents_max = point3(variable("$EXTMAX"), 10);
  h.limits_min = point2(variable("$LIMMIN"), 10);
  h.limits_max = point2(variable("$LIMMAX"), 10);
  h.fill_mode = static_cast<std::uint16_t>(integer(variable("$FILLMODE"), 70));
  h.quick_text_mode = static_cast<std::uint16_t>(integer(variable("$QTEXTMODE"), 70));
  h.linetype_scale = number(variable("$LTSCALE"), 40);
  h.attribute_mode = static_cast<std::uint16_t>(integer(variable("$ATTMODE"), 70));
  h.text_size = number(variable("$TEXTSIZE"), 40);
  h.trace_width = number(variable("$TRACEWID"), 40);
  h.text_style = std::max<std::int16_t>(0, find_name(drawing_.styles, text(variable("$TEXTSTYLE"), 7)));
  h.current_layer = layer(text(variable("$CLAYER"), 8));
  const std::string linetype = text(variable("$CELTYPE"), 6);
  h.current_linetype = linetype == "BYLAYER"   ? linetype_by_layer
                       : linetype == "BYBLOCK" ? linetype_by_block
                                               : find_name(drawing_.linetypes, linetype);
  h.current_colour = static_cast<std::int16_t>(integer(variable("$CECOLOR"), 62));
  h.elevation = number(variable("$ELEVATION"), 40);
  h.paper_elevation = number(variable("$PELEVATION"), 40);
  h.thickness = number(variable("$THICKNESS"), 40);
  h.created = julian_time(number(variable("$TDCREATE"), 40));
  h.updated = julian_time(number(variable("$TDUPDATE"), 40));
  h.angle_base = angle(variable("$ANGBASE"), 50);
  h.angle_direction = static_cast<std::uint16_t>(integer(variable("$ANGDIR"), 70));
  h.point_mode = static_cast<std::uint16_t>(integer(variable("$PDMODE"), 70));
  h.point_size = number(variable("$PDSIZE"), 40);
  h.spline_segments = static_cast<std::uint16_t>(integer(variable("$SPLINESEGS"), 70));
  h.handling = static_cast<std::uint16_t>(integer(variable("$HANDLING"), 70));
  h.handle_seed = handle_bytes(text(variable("$HANDSEED"), 5));
  h.ucs_origin = point3(variable("$UCSORG"), 10);
  h.ucs_x_axis = point3(variable("$UCSXDIR"), 10);
  h.ucs_y_axis = point3(variable("$UCSYDIR"), 10);
  h.tile_mode = static_cast<std::uint16_t>(integer(variable("$TILEMODE"), 70));
  h.max_active_viewports = static_cast<std::uint16_t>(integer(variable("$MAXACTVP"), 70));
  h.paper_insertion_base = point3(variable("$PINSBASE"), 10);
  h.paper_extents_min = point3(variable("$PEXTMIN"), 10);
  h.paper_extents_max = point3(variable("$PEXTMAX"), 10);
  h.paper_limits_min = point2(variable("$PLIMMIN"), 10);
  h.paper_limits_max = point2(variable("$PLIMMAX"), 10);
  h.polyline_linetype_generation = static_cast<std::uint16_t>(integer(variable("$PLINEGEN"), 70));
  h.paper_linetype_scale = static_cast<std::uint16_t>(integer(variable("$PSLTSCALE"), 70));
}

const std::vector<DxfEntity>& entries(const DxfDrawing& dxf, const std::string& table) {
  static const std::vector<DxfEntity> none;
  auto it = dxf.tables.find(table);
  return it == dxf.tables.end() ? none : it->second;
}

template <class Record>
Record named(const DxfEntity& e) {
  Record record;
  record.flags = static_cast<std::uint8_t>(integer(e, 70));
  record.name = text(e, 2);
  return record;
}

void ModelReader::read_tables() {
  for (const DxfEntity& e : entries(dxf_, "LTYPE")) {
    Linetype l = named<Linetype>(e);
    l.description = text(e, 3);
    l.alignment = static_cast<std::uint8_t>(integer(e, 72));
    l.pattern_length = number(e, 40);
    for (const std::string& dash : e.all(49)) l.dashes.push_back(std::strtod(dash.c_str(), nullptr));
    drawing_.linetypes.push_back(l);
  }
  for (const DxfEntity& e : entries(dxf_, "LAYER")) {
    Layer l = named<Layer>(e);
    l.colour = static_cast<std::int16_t>(integer(e, 62));
    l.linetype = find_name(drawing_.linetypes, text(e, 6));
    drawing_.layers.push_back(l);
  }
  for (const DxfEntity& e : entries(dxf_, "STYLE")) {
    TextStyle s = named<TextStyle>(e);
    s.fixed_height = number(e, 40);
    s.width_factor = number(e, 41);
    s.oblique_angle = angle(e, 50);
    s.generation = static_cast<std::uint8_t>(integer(e, 71));
    s.last_height = number(e, 42);
    s.font_file = text(e, 3);
    s.big_font_file = text(e, 4);
    drawing_.styles.push_back(s);
  }
  for (const DxfEntity& e : entries(dxf_, "VIEW")) {
    View v = named<View>(e);
    v.height = number(e, 40);
    v.center = point2(e, 10);
    v.width = number(e, 41);
    v.direction = point3(e, 11);
    v.target = point3(e, 12);
    v.lens_length = number(e, 42);
    v.front_clip = number(e, 43);
    v.back_clip = number(e, 44);
    v.twist = angle(e, 50);
    v.mode = static_cast<std::uint16_t>(integer(e, 71));
    drawing_.views.push_back(v);
  }
  for (const DxfEntity& e : entries(dxf_, "UCS")) {
    Ucs u = named<Ucs>(e);
    u.origin = point3(e, 10);
    u.x_axis = point3(e, 11);
    u.y_axis = point3(e, 12);
    drawing_.ucs.push_back(u);
  }
  for (const DxfEntity& e : entries(dxf_, "VPORT")) {
    Vport v = named<Vport>(e);
    v.lower_left = point2(e, 10);
    v.upper_right = point2(e, 11);
    v.center = point2(e, 12);
    v.snap_base = point2(e, 13);
    v.snap_spacing = point2(e, 14);
    v.grid_spacing = point2(e, 15);
    v.direction = point3(e, 16);
    v.target = point3(e, 17);
    v.height = number(e, 40);
    v.aspect = number(e, 41);
    v.lens_length = number(e, 42);
    v.front_clip = number(e, 43);
    v.back_clip = number(e, 44);
    v.snap_angle = angle(e, 50);
    v.twist = angle(e, 51);
    for (std::size_t m = 0; m < v.modes.size(); ++m)
      v.modes[m] = static_cast<std::uint16_t>(integer(e, 71 + static_cast<int>(m)));
    drawing_.vports.push_back(v);
  }
  for (const DxfEntity& e : entries(dxf_, "APPID")) drawing_.appids.push_back(named<Appid>(e));
  for (const DxfEntity& e : entries(dxf_, "DIMSTYLE")) drawing_.dimstyles.push_back(named<DimStyle>(e));
}

std::int16_t ModelReader::linetype(const DxfEntity& e) const {
  const auto name = e.text(6);
  if (!name || *name == "BYLAYER") return linetype_by_layer;
  if (*name == "BYBLOCK") return linetype_by_block;
  return find_name(drawing_.linetypes, caret_decoded(*name));
}

Entity ModelReader::common(const DxfEntity& e, EntityType type) const {
  Entity entity;
  entity.type = type;
  entity.layer = layer(text(e, 8));
  entity.linetype = linetype(e);
  entity.colour = static_cast<std::int16_t>(integer(e, 62, colour_by_layer));
  entity.thickness = number(e, 39);
  if (integer(e, 67) == 1) entity.marks |= entity_mark_paper_space;
  return entity;
}

TextData ModelReader::text_data(const DxfEntity& e, int vertical_code) const {
  TextData t;
  t.insertion = point2(e, 10);
  t.height = number(e, 40);
  t.value = text(e, 1);
  t.rotation = angle(e, 50);
  t.width_factor = number(e, 41, 1.0);
  t.oblique_angle = angle(e, 51);
  t.style = style(e);
  t.generation = static_cast<std::uint8_t>(integer(e, 71));
  t.horizontal = static_cast<HorizontalAlignment>(integer(e, 72));
  t.vertical = static_cast<VerticalAlignment>(integer(e, vertical_code));
  t.alignment_point = point2(e, 11);
  return t;
}

EntityList ModelReader::read_list(const std::vector<DxfEntity>& records) const {
  EntityList list;
  for (std::size_t n = 0; n < records.size(); ++n) {
    const DxfEntity& e = records[n];
    const Point3 extrusion = point3(e, 210) == Point3{} ? default_extrusion : point3(e, 210);
    const double z = number(e, 30);
    if (e.type == "LINE") {
      push(list, common(e, EntityType::line), list.lines, Line{point3(e, 10), point3(e, 11)}, extrusion);
    } else if (e.type == "POINT") {
      push(list, common(e, EntityType::point), list.points, PointEntity{point3(e, 10), angle(e, 50)}, extrusion);
    } else if (e.type == "CIRCLE" || e.type == "ARC") {
      Entity entity = common(e, e.type == "ARC" ? EntityType::arc : EntityType::circle);
      entity.elevation = z;
      if (e.type == "ARC")
        push(list, entity, list.arcs, Arc{point2(e, 10), number(e, 40), angle(e, 50), angle(e, 51)}, extrusion);
      else
        push(list, entity, list.circles, Circle{point2(e, 10), number(e, 40)}, extrusion);
    } else if (e.type == "TRACE" || e.type == "SOLID") {
      Entity entity = common(e, e.type == "TRACE" ? EntityType::trace : EntityType::solid);
      entity.elevation = z;
      push(list, entity, list.quads, Quad{{point2(e, 10), point2(e, 11), point2(e, 12), point2(e, 13)}}, extrusion);
    } else if (e.type == "SHAPE") {
      Entity entity = common(e, EntityType::shape);
      entity.elevation = z;
      Shape shape;
      shape.insertion = point2(e, 10);
      shape.size = number(e, 40);
      shape.number = static_cast<std::uint16_t>(integer(e, 2));
      shape.rotation = angle(e, 50);
      shape.width_factor = number(e, 41, 1.0);
      shape.oblique_angle = angle(e, 51);
      push(list, entity, list.shapes, shape, extrusion);
    } else if (e.type == "TEXT") {
      Entity entity = common(e, EntityType::text);
      entity.elevation = z;
      push(list, entity, list.texts, text_data(e, 73), extrusion);
    } else if (e.type == "ATTDEF") {
      Entity entity = common(e, EntityType::attribute_definition);
      entity.elevation = z;
      AttributeDefinition d{text_data(e, 74), text(e, 3), text(e, 2), static_cast<std::uint8_t>(integer(e, 70))};
      push(list, entity, list.attribute_definitions, d, extrusion);
    } else if (e.type == "ATTRIB") {
      Entity entity = common(e, EntityType::attribute);
      entity.elevation = z;
      Attribute a{text_data(e, 74), text(e, 2), static_cast<std::uint8_t>(integer(e, 70))};
      push(list, entity, list.attributes, a, extrusion);
    } else if (e.type == "INSERT") {
      Entity entity = common(e, EntityType::insert);
      entity.elevation = z;
      Insert insert;
      insert.block = find_name(drawing_.blocks, text(e, 2));
      insert.insertion = point2(e, 10);
      insert.scale = {number(e, 41, 1.0), number(e, 42, 1.0), number(e, 43, 1.0)};
      insert.rotation = angle(e, 50);
      insert.columns = static_cast<std::uint16_t>(integer(e, 70, 1));
      insert.rows = static_cast<std::uint16_t>(integer(e, 71, 1));
      insert.column_spacing = number(e, 44);
      insert.row_spacing = number(e, 45);
      std::size_t end = n + 1;
      if (integer(e, 66) == 1)
        while (end < records.size() && records[end].type == "ATTRIB") ++end;
      insert.attribute_count = static_cast<std::uint32_t>(end - n - 1);
      push(list, entity, list.inserts, insert, extrusion);
      // The ATTRIBs follow as entities of their own; the SEQEND is skipped below.
    } else if (e.type == "POLYLINE") {
      Entity entity = common(e, EntityType::polyline);
      entity.elevation = z;
      Polyline p;
      p.flags = static_cast<std::uint8_t>(integer(e, 70));
      p.start_width = number(e, 40);
      p.end_width = number(e, 41);
      p.m_count = static_cast<std::uint16_t>(integer(e, 71));
      p.n_count = static_cast<std::uint16_t>(integer(e, 72));
      p.m_density = static_cast<std::uint16_t>(integer(e, 73));
      p.n_density = static_cast<std::uint16_t>(integer(e, 74));
      p.curve_type = static_cast<std::uint16_t>(integer(e, 75));
      p.first_vertex = static_cast<std::uint32_t>(list.vertices.size());
      while (n + 1 < records.size() && records[n + 1].type == "VERTEX") {
        const DxfEntity& v = records[++n];
        Vertex vertex;
        vertex.point = point3(v, 10);
        vertex.start_width = number(v, 40);
        vertex.end_width = number(v, 41);
        vertex.bulge = number(v, 42);
        vertex.flags = static_cast<std::uint8_t>(integer(v, 70));
        vertex.tangent = angle(v, 50);
        for (int i = 0; i < 4; ++i) vertex.face[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(integer(v, 71 + i));
        list.vertices.push_back(vertex);
      }
      p.vertex_count = static_cast<std::uint32_t>(list.vertices.size() - p.first_vertex);
      push(list, entity, list.polylines, p, extrusion);
    } else if (e.type == "3DFACE") {
      Face3d face{{point3(e, 10), point3(e, 11), point3(e, 12), point3(e, 13)},
                  static_cast<std::uint16_t>(integer(e, 70))};
      push(list, common(e, EntityType::face3d), list.faces, face, extrusion);
    } else if (e.type == "DIMENSION") {
      Entity entity = common(e, EntityType::dimension);
      entity.elevation = number(e, 31);
      Dimension d;
      d.block = find_name(drawing_.blocks, text(e, 2));
      d.definition_point = point3(e, 10);
      d.text_middle = point2(e, 11);
      d.clone_insertion = point2(e, 12);
      d.type = static_cast<std::uint8_t>(integer(e, 70));
      d.text = text(e, 1);
      d.point13 = point3(e, 13);
      d.point14 = point3(e, 14);
      d.point15 = point3(e, 15);
      d.point16 = point2(e, 16);
      d.leader_length = number(e, 40);
      d.angle = angle(e, 50);
      d.extension_angle = angle(e, 52);
      d.text_rotation = angle(e, 53);
      d.style = std::max<std::int16_t>(0, find_name(drawing_.dimstyles, text(e, 3)));
      push(list, entity, list.dimensions, d, extrusion);
    } else if (e.type == "VIEWPORT") {
      Viewport v;
      v.center = point3(e, 10);
      v.width = number(e, 40);
      v.height = number(e, 41);
      v.id = static_cast<std::uint16_t>(integer(e, 69));
      // The view: the reals and points of the MVIEW extended data in order.
      std::vector<double> reals;
      std::vector<Point3> points;
      std::vector<long> words;
      for (std::size_t g = 0; g < e.ordered.size(); ++g) {
        const DxfGroup& group = e.ordered[g];
        if (group.code == 1000 && group.value == "MVIEW") v.has_view = true;
        if (group.code == 1040) reals.push_back(std::strtod(group.value.c_str(), nullptr));
        if (group.code == 1070) words.push_back(std::strtol(group.value.c_str(), nullptr, 10));
        if (group.code == 1003) v.frozen_layers.push_back(layer(caret_decoded(group.value)));
        if (group.code == 1010 && g + 2 < e.ordered.size())
          points.push_back({std::strtod(group.value.c_str(), nullptr), std::strtod(e.ordered[g + 1].value.c_str(), nullptr),
                            std::strtod(e.ordered[g + 2].value.c_str(), nullptr)});
      }
      if (v.has_view && reals.size() >= 7 && points.size() >= 2 && words.size() >= 2) {
        v.view_target = points[0];
        v.view_direction = points[1];
        v.view_twist = from_dxf_degrees(reals[0]);
        v.view_height = reals[1];
        v.view_center = {reals[2], reals[3]};
        v.lens_length = reals[4];
        v.front_clip = reals[5];
        v.back_clip = reals[6];
        v.view_mode = static_cast<std::uint16_t>(words[1]);
      }
      push(list, common(e, EntityType::viewport), list.viewports, v, extrusion);
    }
    // SEQEND and VERTEX outside a POLYLINE carry nothing of their own.
  }
  return list;
}

Drawing ModelReader::read() {
  read_tables();
  for (const DxfBlock& b : dxf_.block_list) {
    Block block;
    block.flags = static_cast<std::uint8_t>(integer(b.start, 70));
    block.name = text(b.start, 2);
    drawing_.blocks.push_back(block);
  }
  for (std::size_t i = 0; i < dxf_.block_list.size(); ++i) {
    const DxfEntity& start = dxf_.block_list[i].start;
    Block& block = drawing_.blocks[i];
    block.defined = true;
    block.base = point3(start, 10);
    block.block_layer = layer(text(start, 8));
    if (block.flags & block_flag_external_reference) block.xref_path = text(start, 1);
    block.entities = read_list(dxf_.block_list[i].entities);
  }
  read_header();
  drawing_.entities = read_list(dxf_.entities);
  return drawing_;
}

// ---- what a DXF holds ---------------------------------------------------

double through_degrees(double radians) { return from_dxf_degrees(to_dxf_degrees(radians)); }

// New indexes of a table once its deleted records are gone; -1 for an
// index that names no live record.
template <class Record>
std::vector<std::int16_t> live_indexes(const std::vector<Record>& table) {
  std::vector<std::int16_t> moved(table.size(), -1);
  std::int16_t next = 0;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (!(table[i].flags & table_flag_deleted)) moved[i] = next++;
  return moved;
}

template <class Record>
std::vector<Record> live_records(const std::vector<Record>& table) {
  std::vector<Record> live;
  for (const Record& record : table)
    if (!(record.flags & table_flag_deleted)) live.push_back(record);
  return live;
}

std::int16_t moved_index(const std::vector<std::int16_t>& moved, std::int16_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= moved.size()) return -1;
  return moved[static_cast<std::size_t>(index)];
}

class Normaliser {
 public:
  explicit Normaliser(const Drawing& drawing)
      : in_(drawing),
        layers_(live_indexes(drawing.layers)),
        linetypes_(live_indexes(drawing.linetypes)),
        styles_(live_indexes(drawing.styles)),
        blocks_(live_indexes(drawing.blocks)),
        dimstyles_(live_indexes(drawing.dimstyles)) {
    out_.layers = live_records(drawing.layers);
    out_.linetypes = live_records(drawing.linetypes);
    layer_zero_ = find_name(out_.layers, "0");
  }
  Drawing run();

 private:
  std::int16_t layer(std::int16_t index) const {
    const std::int16_t moved = moved_index(layers_, index);
    return moved < 0 ? layer_zero_ : moved;
  }
  std::int16_t linetype(std::int16_t code) const {
    if (code == linetype_by_layer || code == linetype_by_block) return code;
    const std::int16_t moved = moved_index(linetypes_, code);
    return moved < 0 ? linetype_by_layer : moved;
  }
  std::uint8_t style(std::uint8_t index) const {
    const std::int16_t moved = moved_index(styles_, index);
    return static_cast<std::uint8_t>(moved < 0 ? 0 : moved);
  }
  void text(TextData& t) const {
    t.rotation = through_degrees(t.rotation);
    t.oblique_angle = through_degrees(t.oblique_angle);
    t.style = style(t.style);
  }
  EntityList list(const EntityList& in) const;

  const Drawing& in_;
  Drawing out_;
  std::vector<std::int16_t> layers_, linetypes_, styles_, blocks_, dimstyles_;
  std::int16_t layer_zero_ = -1;
};

EntityList Normaliser::list(const EntityList& in) const {
  EntityList out;
  const auto& entities = in.entities;
  for (std::size_t n = 0; n < entities.size(); ++n) {
    Entity e = entities[n];
    if (e.deleted() || e.type == EntityType::attribute) continue;
    const std::uint32_t i = e.index;
    const Point3 extrusion = in.extrusion_of(e);
    e.marks &= entity_mark_paper_space;
    e.layer = layer(e.layer);
    e.linetype = linetype(e.linetype);
    switch (e.type) {
      case EntityType::line:
      case EntityType::line3d:
        e.type = EntityType::line;
        push(out, e, out.lines, in.lines.at(i), extrusion);
        break;
      case EntityType::point: {
        PointEntity p = in.points.at(i);
        p.x_axis_angle = through_degrees(p.x_axis_angle);
        push(out, e, out.points, p, extrusion);
        break;
      }
      case EntityType::circle: push(out, e, out.circles, in.circles.at(i), extrusion); break;
      case EntityType::arc: {
        Arc a = in.arcs.at(i);
        a.start_angle = through_degrees(a.start_angle);
        a.end_angle = through_degrees(a.end_angle);
        push(out, e, out.arcs, a, extrusion);
        break;
      }
      case EntityType::trace:
      case EntityType::solid: push(out, e, out.quads, in.quads.at(i), extrusion); break;
      case EntityType::shape: {
        Shape s = in.shapes.at(i);
        s.rotation = through_degrees(s.rotation);
        s.oblique_angle = through_degrees(s.oblique_angle);
        s.style = 0;
        push(out, e, out.shapes, s, extrusion);
        break;
      }
      case EntityType::text: {
        TextData t = in.texts.at(i);
        text(t);
        push(out, e, out.texts, t, extrusion);
        break;
      }
      case EntityType::attribute_definition: {
        AttributeDefinition d = in.attribute_definitions.at(i);
        text(d.text);
        push(out, e, out.attribute_definitions, d, extrusion);
        break;
      }
      case EntityType::insert: {
        Insert insert = in.inserts.at(i);
        std::size_t end = n + 1;
        for (std::uint32_t taken = 0;
             taken < insert.attribute_count && end < entities.size() && entities[end].type == EntityType::attribute;
             ++taken)
          ++end;
        insert.block = moved_index(blocks_, insert.block);
        if (insert.block < 0) {
          n = end - 1;
          break;
        }
        insert.rotation = through_degrees(insert.rotation);
        std::uint32_t live = 0;
        for (std::size_t a = n + 1; a < end; ++a) live += entities[a].deleted() ? 0 : 1;
        insert.attribute_count = live;
        push(out, e, out.inserts, insert, extrusion);
        for (std::size_t a = n + 1; a < end; ++a) {
          Entity ae = entities[a];
          if (ae.deleted()) continue;
          const Point3 attribute_extrusion = in.extrusion_of(ae);
          ae.marks &= entity_mark_paper_space;
          ae.layer = layer(ae.layer);
          ae.linetype = linetype(ae.linetype);
          Attribute attribute = in.attributes.at(ae.index);
          text(attribute.text);
          push(out, ae, out.attributes, attribute, attribute_extrusion);
        }
        n = end - 1;
        break;
      }
      case EntityType::polyline: {
        Polyline p = in.polylines.at(i);
        const std::uint32_t first = p.first_vertex;
        p.first_vertex = static_cast<std::uint32_t>(out.vertices.size());
        for (std::uint32_t v = 0; v < p.vertex_count && std::size_t{first} + v < in.vertices.size(); ++v) {
          Vertex vertex = in.vertices[first + v];
          vertex.has_point = true;
          vertex.tangent = through_degrees(vertex.tangent);
          out.vertices.push_back(vertex);
        }
        p.vertex_count = static_cast<std::uint32_t>(out.vertices.size() - p.first_vertex);
        push(out, e, out.polylines, p, extrusion);
        break;
      }
      case EntityType::face3d: push(out, e, out.faces, in.faces.at(i), extrusion); break;
      case EntityType::dimension: {
        Dimension d = in.dimensions.at(i);
        d.block = moved_index(blocks_, d.block);
        if (d.block < 0) break;
        d.style = std::max<std::int16_t>(0, moved_index(dimstyles_, d.style));
        d.angle = through_degrees(d.angle);
        d.extension_angle = through_degrees(d.extension_angle);
        d.text_rotation = through_degrees(d.text_rotation);
        push(out, e, out.dimensions, d, extrusion);
        break;
      }
      case EntityType::viewport: {
        Viewport v = in.viewports.at(i);
        e.elevation = 0.0;
        v.has_view = true;
        v.view_twist = through_degrees(v.view_twist);
        for (std::int16_t& frozen : v.frozen_layers) frozen = layer(frozen);
        push(out, e, out.viewports, v, extrusion);
        break;
      }
      default:
        break;
    }
  }
  return out;
}

Drawing Normaliser::run() {
  const Header defaults;
  Header& h = out_.header;
  h = in_.header;
  h.version = defaults.version;
  h.variable_count = defaults.variable_count;
  h.view_center = defaults.view_center;
  h.view_size = defaults.view_size;
  h.aspect = defaults.aspect;
  h.view_direction = defaults.view_direction;
  h.target = defaults.target;
  h.lens_length = defaults.lens_length;
  h.view_twist = defaults.view_twist;
  h.front_clip = defaults.front_clip;
  h.back_clip = defaults.back_clip;
  h.view_mode = defaults.view_mode;
  h.circle_zoom = defaults.circle_zoom;
  if (h.code_page == 0 || dxf_code_page_name(h.code_page) == dxf_code_page_name(0)) h.code_page = 11;
  h.angle_base = through_degrees(h.angle_base);
  h.current_layer = layer(h.current_layer);
  h.current_linetype = linetype(h.current_linetype);
  h.text_style = style(static_cast<std::uint8_t>(std::max<std::int16_t>(0, h.text_style)));

  const std::int16_t continuous = find_name(out_.linetypes, "CONTINUOUS");
  for (Layer& l : out_.layers) {
    l.display_thaw = false;
    const std::int16_t moved = moved_index(linetypes_, l.linetype);
    l.linetype = moved < 0 ? continuous : moved;
  }
  out_.styles = live_records(in_.styles);
  for (TextStyle& s : out_.styles) s.oblique_angle = through_degrees(s.oblique_angle);
  out_.views = live_records(in_.views);
  for (View& v : out_.views) {
    v.unknown_word = 0;
    v.twist = through_degrees(v.twist);
  }
  out_.ucs = live_records(in_.ucs);
  out_.vports = live_records(in_.vports);
  for (Vport& v : out_.vports) {
    v.twist = through_degrees(v.twist);
    v.snap_angle = through_degrees(v.snap_angle);
  }
  out_.appids = live_records(in_.appids);
  if (find_name(out_.appids, "ACAD") < 0) out_.appids.push_back({0, "ACAD"});
  out_.dimstyles = live_records(in_.dimstyles);
  for (DimStyle& d : out_.dimstyles) d.body.clear();

  const std::vector<std::string> names = dxf_block_names(in_);
  for (std::size_t b = 0; b < in_.blocks.size(); ++b) {
    const Block& block = in_.blocks[b];
    if (block.flags & table_flag_deleted) continue;
    Block kept;
    kept.flags = block.flags;
    kept.name = names[b];
    kept.defined = true;
    kept.base = block.base;
    kept.block_layer = layer(block.block_layer);
    if (block.flags & block_flag_external_reference) kept.xref_path = block.xref_path;
    kept.entities = list(block.entities);
    out_.blocks.push_back(kept);
  }
  out_.entities = list(in_.entities);
  return out_;
}

}  // namespace

std::string caret_decoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '@' && text[i + 1] <= '_') {
      out += static_cast<char>(text[++i] - '@');
      continue;
    }
    out += text[i];
  }
  return out;
}

Drawing model_from_dxf(const DxfDrawing& dxf) { return ModelReader(dxf).read(); }

Drawing as_dxf_holds_it(const Drawing& drawing) { return Normaliser(drawing).run(); }

}  // namespace tessary::dwg::testing
