// The drawing model: what the display module keeps of an AutoCAD drawing
// (versions AC1002 to AC1009) after reading it.
//
// Entities are stored compactly: every entity is one small `Entity` record
// (type, layer, colour, linetype, elevation, thickness) whose `index` points
// into the payload vector of its type inside the same `EntityList`
// (`lines`, `circles`, ...). Polyline vertices live in one shared
// `vertices` vector; an INSERT's ATTRIB entities follow it directly in
// `entities` (`Insert::attribute_count` of them). VERTEX and SEQEND
// records are not entities of the model: they are implied by the
// POLYLINE's vertex range and by the INSERT's attribute count.
//
// Coordinates are in the entity's object coordinate system as stored in the
// file; where a point is stored as 2D its z is the entity's elevation.
// LINE, 3DLINE, POINT and 3DFACE carry their z in their points in every
// version (the reader moves an older file's elevation into them), so their
// `elevation` is always 0.
//
// Table indexes (layer, linetype, style, block) are kept as the file stores
// them: in a damaged file they can lie outside their table, so users check
// them before indexing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tessary::dwg {

struct Point2 {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const Point2&) const = default;
};

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  bool operator==(const Point3&) const = default;
};

inline constexpr Point3 default_extrusion{0.0, 0.0, 1.0};

enum class Version : std::uint8_t { ac1002, ac1003, ac1004, ac1006, ac1009 };

// Colour numbers: 1..255 explicit, these two special.
inline constexpr std::int16_t colour_by_block = 0;
inline constexpr std::int16_t colour_by_layer = 256;
// Linetype codes of entities and of the header's current linetype; any
// other value is an index into `Drawing::linetypes`.
inline constexpr std::int16_t linetype_by_block = 0x7FFE;
inline constexpr std::int16_t linetype_by_layer = 0x7FFF;

// An entity date/time: Julian day and milliseconds since midnight.
struct JulianTime {
  std::uint32_t day = 0;
  std::uint32_t milliseconds = 0;
  bool operator==(const JulianTime&) const = default;
};

// Header variables a viewer needs. Variables a version does not have keep
// these defaults.
struct Header {
  Version version = Version::ac1009;
  std::uint16_t variable_count = 205;

  Point3 insertion_base;
  Point3 extents_min{1e20, 1e20, 1e20};
  Point3 extents_max{-1e20, -1e20, -1e20};
  Point2 limits_min;
  Point2 limits_max{12.0, 9.0};
  Point3 view_center{6.0, 4.5, 0.0};
  double view_size = 9.0;  // height of the current view
  double aspect = 1.0;     // width / height of the current viewport
  Point3 view_direction{0.0, 0.0, 1.0};
  Point3 target;
  double lens_length = 50.0;
  double view_twist = 0.0;
  double front_clip = 0.0;
  double back_clip = 0.0;
  std::uint16_t view_mode = 0;

  std::uint16_t fill_mode = 1;
  std::uint16_t quick_text_mode = 0;
  double linetype_scale = 1.0;
  double text_size = 0.2;
  double trace_width = 0.05;
  std::int16_t current_layer = 0;       // LAYER index
  std::int16_t text_style = 0;          // STYLE index
  std::uint16_t attribute_mode = 1;     // 0 none, 1 as set, 2 all
  double elevation = 0.0;
  double thickness = 0.0;
  std::int16_t current_colour = colour_by_layer;
  std::int16_t current_linetype = linetype_by_layer;
  double angle_base = 0.0;
  std::uint16_t angle_direction = 0;    // 1 clockwise
  std::uint16_t point_mode = 0;         // PDMODE
  double point_size = 0.0;              // PDSIZE
  std::uint16_t circle_zoom = 100;
  std::uint16_t spline_segments = 8;
  std::uint16_t polyline_linetype_generation = 0;  // PLINEGEN
  std::uint16_t paper_linetype_scale = 0;          // PSLTSCALE
  JulianTime created;
  JulianTime updated;

  Point3 ucs_origin;
  Point3 ucs_x_axis{1.0, 0.0, 0.0};
  Point3 ucs_y_axis{0.0, 1.0, 0.0};
  std::uint16_t handling = 0;
  std::array<std::uint8_t, 8> handle_seed{};
  std::uint16_t code_page = 0;

  // Paper space (AC1009).
  std::uint16_t tile_mode = 1;  // 1 model space tiled, 0 paper space current
  Point3 paper_extents_min{1e20, 1e20, 1e20};
  Point3 paper_extents_max{-1e20, -1e20, -1e20};
  Point2 paper_limits_min;
  Point2 paper_limits_max{12.0, 9.0};
  Point3 paper_insertion_base;
  double paper_elevation = 0.0;
  std::uint16_t max_active_viewports = 16;

  bool operator==(const Header&) const = default;
};

// Flag bits common to every table record.
inline constexpr std::uint8_t table_flag_xref_dependent = 0x10;
inline constexpr std::uint8_t table_flag_xref_resolved = 0x20;
inline constexpr std::uint8_t table_flag_referenced = 0x40;
inline constexpr std::uint8_t table_flag_deleted = 0x80;

inline constexpr std::uint8_t layer_flag_frozen = 0x01;
inline constexpr std::uint8_t block_flag_anonymous = 0x01;
inline constexpr std::uint8_t block_flag_has_attributes = 0x02;
inline constexpr std::uint8_t block_flag_external_reference = 0x04;

// Deleted records keep their slot in every table (indexes count them) but
// their other fields are not meaningful.
struct Layer {
  std::uint8_t flags = 0;
  std::string name;
  std::int16_t colour = 7;     // negative: layer is off
  std::int16_t linetype = 0;   // LTYPE index
  bool display_thaw = false;   // viewer's mark: draw although frozen
  bool operator==(const Layer&) const = default;
};

struct Linetype {
  std::uint8_t flags = 0;
  std::string name;
  std::string description;
  std::uint8_t alignment = 'A';
  double pattern_length = 0.0;
  std::vector<double> dashes;  // > 0 line, < 0 gap, 0 dot; at most 12
  bool operator==(const Linetype&) const = default;
};

inline constexpr std::uint8_t style_flag_shape_file = 0x01;
inline constexpr std::uint8_t style_flag_vertical = 0x04;

struct TextStyle {
  std::uint8_t flags = 0;
  std::string name;
  double fixed_height = 0.0;   // 0: not fixed
  double width_factor = 1.0;
  double oblique_angle = 0.0;
  std::uint8_t generation = 0; // 2 backwards, 4 upside down
  double last_height = 0.2;
  std::string font_file;       // e.g. "txt", no extension
  std::string big_font_file;
  bool operator==(const TextStyle&) const = default;
};

inline constexpr std::uint8_t view_flag_paper_space = 0x01;

struct View {
  std::uint8_t flags = 0;
  std::string name;
  double height = 1.0;
  Point2 center;
  double width = 1.0;
  Point3 direction{0.0, 0.0, 1.0};
  std::uint16_t unknown_word = 0;
  // AC1006 and later.
  Point3 target;
  std::uint16_t mode = 0;
  double lens_length = 50.0;
  double front_clip = 0.0;
  double back_clip = 0.0;
  double twist = 0.0;
  bool operator==(const View&) const = default;
};

struct Ucs {
  std::uint8_t flags = 0;
  std::string name;
  Point3 origin;
  Point3 x_axis{1.0, 0.0, 0.0};
  Point3 y_axis{0.0, 1.0, 0.0};
  bool operator==(const Ucs&) const = default;
};

struct Vport {
  std::uint8_t flags = 0;
  std::string name;  // "*ACTIVE" for the current tiled viewports
  Point2 lower_left;
  Point2 upper_right{1.0, 1.0};
  Point3 target;
  Point3 direction{0.0, 0.0, 1.0};
  double twist = 0.0;
  double height = 9.0;
  Point2 center{6.0, 4.5};
  double aspect = 1.0;
  double lens_length = 50.0;
  double front_clip = 0.0;
  double back_clip = 0.0;
  // view mode, circle zoom, fast zoom, UCS icon, snap, grid, snap style,
  // snap isopair
  std::array<std::uint16_t, 8> modes{0, 100, 1, 3, 0, 0, 0, 0};
  double snap_angle = 0.0;
  Point2 snap_base;
  Point2 snap_spacing{1.0, 1.0};
  Point2 grid_spacing;
  bool operator==(const Vport&) const = default;
};

struct Appid {
  std::uint8_t flags = 0;
  std::string name;
  bool operator==(const Appid&) const = default;
};

// Dimension styles are not needed to draw (dimensions come with their
// pictures); the record body after the name is kept as it was read.
struct DimStyle {
  std::uint8_t flags = 0;
  std::string name;
  std::vector<std::uint8_t> body;
  bool operator==(const DimStyle&) const = default;
};

enum class EntityType : std::uint8_t {
  line = 1,
  point = 2,
  circle = 3,
  shape = 4,
  text = 7,
  arc = 8,
  trace = 9,
  solid = 11,
  block = 12,
  end_block = 13,
  insert = 14,
  attribute_definition = 15,
  attribute = 16,
  sequence_end = 17,
  polyline = 19,
  vertex = 20,
  line3d = 21,
  face3d = 22,
  dimension = 23,
  viewport = 24,
};

// The record types that become entities of the model, in type-number order.
// The others only frame them (BLOCK and ENDBLK round a block definition,
// VERTEX and SEQEND in a POLYLINE's or INSERT's sequence).
inline constexpr std::array<EntityType, 16> entity_types{
    EntityType::line,   EntityType::point,  EntityType::circle,    EntityType::shape,
    EntityType::text,   EntityType::arc,    EntityType::trace,     EntityType::solid,
    EntityType::insert, EntityType::attribute_definition,          EntityType::attribute,
    EntityType::polyline, EntityType::line3d, EntityType::face3d,  EntityType::dimension,
    EntityType::viewport,
};

// Bits of `Entity::marks`.
inline constexpr std::uint8_t entity_mark_deleted = 0x01;
inline constexpr std::uint8_t entity_mark_paper_space = 0x02;

inline constexpr std::uint32_t no_extrusion = 0xFFFFFFFFu;

// One entity: common properties and the index of its payload in the
// vector of its type (see `EntityList`).
struct Entity {
  EntityType type = EntityType::line;
  std::uint8_t marks = 0;
  std::int16_t layer = 0;                       // LAYER index
  std::int16_t colour = colour_by_layer;        // 0 BYBLOCK, 256 BYLAYER
  std::int16_t linetype = linetype_by_layer;    // or LTYPE index
  std::uint32_t index = 0;                      // into the type's vector
  std::uint32_t extrusion = no_extrusion;       // into `extrusions`
  double elevation = 0.0;
  double thickness = 0.0;
  bool paper_space() const { return (marks & entity_mark_paper_space) != 0; }
  bool deleted() const { return (marks & entity_mark_deleted) != 0; }
  bool operator==(const Entity&) const = default;
};

// LINE and 3DLINE.
struct Line {
  Point3 start;
  Point3 end;
  bool operator==(const Line&) const = default;
};

struct PointEntity {
  Point3 position;
  double x_axis_angle = 0.0;
  bool operator==(const PointEntity&) const = default;
};

struct Circle {
  Point2 center;
  double radius = 0.0;
  bool operator==(const Circle&) const = default;
};

struct Arc {
  Point2 center;
  double radius = 0.0;
  double start_angle = 0.0;  // radians, counter-clockwise to the end
  double end_angle = 0.0;
  bool operator==(const Arc&) const = default;
};

// TRACE and SOLID: the outline runs through corners 0, 1, 3, 2.
struct Quad {
  std::array<Point2, 4> corners{};
  bool operator==(const Quad&) const = default;
};

struct Shape {
  Point2 insertion;
  double size = 1.0;
  std::uint16_t number = 0;
  double rotation = 0.0;
  std::uint8_t style = 0;  // STYLE index of the shape file
  double width_factor = 1.0;
  double oblique_angle = 0.0;
  bool operator==(const Shape&) const = default;
};

enum class HorizontalAlignment : std::uint8_t { left = 0, center = 1, right = 2, aligned = 3, middle = 4, fit = 5 };
enum class VerticalAlignment : std::uint8_t { baseline = 0, bottom = 1, middle = 2, top = 3 };

// What TEXT, ATTDEF and ATTRIB share.
struct TextData {
  Point2 insertion;
  double height = 0.0;
  std::string value;
  double rotation = 0.0;
  double width_factor = 1.0;
  double oblique_angle = 0.0;
  std::uint8_t style = 0;       // STYLE index
  std::uint8_t generation = 0;  // 2 backwards, 4 upside down
  HorizontalAlignment horizontal = HorizontalAlignment::left;
  VerticalAlignment vertical = VerticalAlignment::baseline;
  Point2 alignment_point;
  bool operator==(const TextData&) const = default;
};

inline constexpr std::uint8_t attribute_flag_invisible = 0x01;
inline constexpr std::uint8_t attribute_flag_constant = 0x02;
inline constexpr std::uint8_t attribute_flag_verify = 0x04;
inline constexpr std::uint8_t attribute_flag_preset = 0x08;

struct AttributeDefinition {
  TextData text;  // text.value is the default value
  std::string prompt;
  std::string tag;
  std::uint8_t flags = 0;
  bool operator==(const AttributeDefinition&) const = default;
};

struct Attribute {
  TextData text;
  std::string tag;
  std::uint8_t flags = 0;
  bool operator==(const Attribute&) const = default;
};

// The small fields come first, packed together (80 bytes, not 88).
struct Insert {
  std::int16_t block = 0;  // BLOCK table index
  std::uint16_t columns = 1;
  std::uint16_t rows = 1;
  std::uint32_t attribute_count = 0;  // ATTRIB entities right after it
  Point2 insertion;
  Point3 scale{1.0, 1.0, 1.0};
  double rotation = 0.0;
  double column_spacing = 0.0;
  double row_spacing = 0.0;
  bool operator==(const Insert&) const = default;
};

inline constexpr std::uint8_t polyline_flag_closed = 0x01;
inline constexpr std::uint8_t polyline_flag_curve_fit = 0x02;
inline constexpr std::uint8_t polyline_flag_spline_fit = 0x04;
inline constexpr std::uint8_t polyline_flag_3d = 0x08;
inline constexpr std::uint8_t polyline_flag_mesh = 0x10;
inline constexpr std::uint8_t polyline_flag_mesh_closed_n = 0x20;
inline constexpr std::uint8_t polyline_flag_polyface = 0x40;

// The small fields come first, packed together (40 bytes, not 48).
struct Polyline {
  std::uint8_t flags = 0;
  std::uint16_t m_count = 0;  // mesh M, or polyface vertex count
  std::uint16_t n_count = 0;  // mesh N, or polyface face count
  std::uint16_t m_density = 0;
  std::uint16_t n_density = 0;
  std::uint16_t curve_type = 0;  // 5 quadratic, 6 cubic B-spline, 8 Bezier
  std::uint32_t first_vertex = 0;  // into `EntityList::vertices`
  std::uint32_t vertex_count = 0;
  double start_width = 0.0;  // defaults for the vertices
  double end_width = 0.0;
  bool operator==(const Polyline&) const = default;
};
static_assert(sizeof(Insert) <= 80 && sizeof(Polyline) <= 40, "entity payloads are packed");

inline constexpr std::uint8_t vertex_flag_extra = 0x01;       // added by curve fitting
inline constexpr std::uint8_t vertex_flag_tangent = 0x02;     // tangent defined
inline constexpr std::uint8_t vertex_flag_spline = 0x08;      // added by spline fitting
inline constexpr std::uint8_t vertex_flag_frame = 0x10;       // spline frame control point
inline constexpr std::uint8_t vertex_flag_3d = 0x20;          // 3D polyline vertex
inline constexpr std::uint8_t vertex_flag_mesh = 0x40;        // mesh vertex
inline constexpr std::uint8_t vertex_flag_face = 0x80;        // polyface face record

struct Vertex {
  Point3 point;  // z from the vertex's elevation
  double start_width = 0.0;
  double end_width = 0.0;
  double bulge = 0.0;
  double tangent = 0.0;
  std::uint8_t flags = 0;
  bool has_point = true;  // meshes may omit it
  std::array<std::int16_t, 4> face{};  // polyface vertex indexes, 1-based, negative = invisible edge
  bool operator==(const Vertex&) const = default;
};

struct Face3d {
  std::array<Point3, 4> corners{};
  std::uint16_t invisible_edges = 0;  // bit i: edge from corner i hidden
  bool operator==(const Face3d&) const = default;
};

struct Dimension {
  std::int16_t block = 0;  // BLOCK index of its picture
  Point3 definition_point;
  Point2 text_middle;
  Point2 clone_insertion;
  std::uint8_t type = 0;  // low 3 bits: 0 linear ... 6 ordinate
  std::string text;
  Point3 point13;
  Point3 point14;
  Point3 point15;
  Point2 point16;
  double leader_length = 0.0;
  double angle = 0.0;
  double extension_angle = 0.0;
  double text_rotation = 0.0;
  std::int16_t style = 0;  // DIMSTYLE index
  bool operator==(const Dimension&) const = default;
};

// A paper-space viewport. Id 1 is the sheet itself; the others show
// model space at their view.
struct Viewport {
  Point3 center;
  double width = 0.0;
  double height = 0.0;
  std::uint16_t id = 0;
  bool has_view = false;  // the view below was stored with it
  Point3 view_target;
  Point3 view_direction{0.0, 0.0, 1.0};
  double view_twist = 0.0;
  double view_height = 1.0;
  Point2 view_center;
  double lens_length = 50.0;
  double front_clip = 0.0;
  double back_clip = 0.0;
  std::uint16_t view_mode = 0;
  std::vector<std::int16_t> frozen_layers;  // LAYER indexes
  bool operator==(const Viewport&) const = default;
};

struct EntityList {
  std::vector<Entity> entities;  // in drawing order
  std::vector<Line> lines;       // LINE and 3DLINE
  std::vector<PointEntity> points;
  std::vector<Circle> circles;
  std::vector<Arc> arcs;
  std::vector<Quad> quads;       // TRACE and SOLID
  std::vector<Shape> shapes;
  std::vector<TextData> texts;
  std::vector<AttributeDefinition> attribute_definitions;
  std::vector<Attribute> attributes;
  std::vector<Insert> inserts;
  std::vector<Polyline> polylines;
  std::vector<Vertex> vertices;
  std::vector<Face3d> faces;
  std::vector<Dimension> dimensions;
  std::vector<Viewport> viewports;
  std::vector<Point3> extrusions;
  // The entity handle of each INSERT, by its index in `inserts`, when the
  // reader was asked to keep them (ReadOptions::keep_insert_handles); 0 for
  // an INSERT the file gives none. Empty otherwise.
  std::vector<std::uint64_t> insert_handles;

  // The extrusion direction of `entity` (0, 0, 1 unless stored).
  Point3 extrusion_of(const Entity& entity) const {
    if (entity.extrusion == no_extrusion || entity.extrusion >= extrusions.size()) return default_extrusion;
    return extrusions[entity.extrusion];
  }
  bool operator==(const EntityList&) const = default;
};

// A BLOCK table entry together with its definition.
struct Block {
  std::uint8_t flags = 0;
  std::string name;            // as stored ("*D" for anonymous dimension blocks)
  bool display_mark = false;   // viewer's mark
  std::string xref_path;       // external references (flag 0x04)
  bool defined = false;        // a definition was found in the block section
  Point3 base;                 // base point; z from the BLOCK entity's elevation
  std::int16_t block_layer = 0;  // layer of the BLOCK entity
  EntityList entities;
  bool operator==(const Block&) const = default;
};

struct Drawing {
  Header header;
  std::vector<Layer> layers;
  std::vector<Linetype> linetypes;
  std::vector<TextStyle> styles;
  std::vector<View> views;
  std::vector<Ucs> ucs;
  std::vector<Vport> vports;
  std::vector<Appid> appids;
  std::vector<DimStyle> dimstyles;
  std::vector<Block> blocks;
  EntityList entities;  // the entity section: model and paper space

  bool operator==(const Drawing&) const = default;
};

}  // namespace tessary::dwg
