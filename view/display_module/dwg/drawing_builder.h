// Building drawing models in code: the demo drawings, test fixtures and
// benchmarks use it to make drawings that the writer then saves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

// Common properties of the entities added next.
struct EntityStyle {
  std::int16_t layer = 0;
  std::int16_t colour = colour_by_layer;
  std::int16_t linetype = linetype_by_layer;
  double elevation = 0.0;
  double thickness = 0.0;
  bool paper_space = false;
  std::optional<Point3> extrusion;
};

class EntityListBuilder {
 public:
  // `list` must outlive the builder.
  explicit EntityListBuilder(EntityList& list) : list_(list) {}

  EntityStyle style;

  void line(Point3 start, Point3 end);
  void line3d(Point3 start, Point3 end);
  void point(Point3 position, double x_axis_angle = 0.0);
  void circle(Point2 center, double radius);
  void arc(Point2 center, double radius, double start_angle, double end_angle);
  void trace(const std::array<Point2, 4>& corners);
  void solid(const std::array<Point2, 4>& corners);
  void text(const TextData& text);
  void text(Point2 insertion, double height, const std::string& value, double rotation = 0.0);
  void shape(const Shape& shape);
  void attribute_definition(const AttributeDefinition& definition);
  // An INSERT followed by its ATTRIBs (each with the builder's style).
  void insert(const Insert& insert, const std::vector<Attribute>& attributes = {});
  void polyline(const Polyline& polyline, const std::vector<Vertex>& vertices);
  // A 2D polyline through `points` (flags: closed etc.).
  void polyline(const std::vector<Point2>& points, std::uint8_t flags = 0, double width = 0.0);
  void face3d(const Face3d& face);
  void dimension(const Dimension& dimension);
  void viewport(const Viewport& viewport);

 private:
  template <class Payload>
  void add(EntityType type, std::vector<Payload>& payloads, Payload payload);
  EntityList& list_;
};

// A paper-space viewport `width` x `height` centred at `center` on the
// sheet, showing the model in plan around `view_center`, `view_height`
// drawing units high.
Viewport plan_viewport(std::uint16_t id, Point3 center, double width, double height, Point2 view_center,
                       double view_height);

// A drawing with what every drawing has: layer "0", linetype
// "CONTINUOUS", text style "STANDARD" on font "txt", the application
// "ACAD" and one "*ACTIVE" viewport.
Drawing new_drawing();

std::int16_t add_layer(Drawing& drawing, const std::string& name, std::int16_t colour, std::int16_t linetype = 0,
                       std::uint8_t flags = 0);
std::int16_t add_linetype(Drawing& drawing, const std::string& name, const std::string& description,
                          const std::vector<double>& dashes);
std::int16_t add_style(Drawing& drawing, const std::string& name, const std::string& font_file,
                       double width_factor = 1.0);
// A block with an empty definition; fill `drawing.blocks[index].entities`.
std::int16_t add_block(Drawing& drawing, const std::string& name, Point3 base = {}, std::uint8_t flags = 0);
void add_view(Drawing& drawing, const std::string& name, Point2 center, double width, double height);

// Sets the extents and the current view of the header from the entities
// (corner points, centres with radii, insertion points of model space).
void fit_header_to_entities(Drawing& drawing);

}  // namespace tessary::dwg
