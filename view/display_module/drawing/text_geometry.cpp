#include "view/display_module/drawing/text_geometry.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "view/display_module/drawing/object_system.h"

namespace tessary::drawing {

TextGeometry::TextGeometry(FontLibrary& fonts, const DisplaySettings& settings)
    : fonts_(fonts), settings_(settings) {}

void TextGeometry::draw_text(RenderPen& pen, const dwg::TextData& text, double elevation,
                             const dwg::Drawing& drawing, const EntityStyle& s, const Affine3& m) {
  const TextFonts& fonts = fonts_for_style(drawing, text.style);
  // Text less than two device steps high is one line through its middle:
  // its glyphs could not be told apart anyway.
  const double step = pen.step();
  const bool tiny = step > 0.0 && std::abs(text.height) * pen.stretch_of(m) < 2.0 * step;
  const Strokes strokes = layout_text(text, fonts, tiny ? TextDetail::line_only : TextDetail::glyphs);
  const EntityStyle continuous = s.continuous();
  std::vector<Vector3>& points = pen.scratch_points();
  for (const auto& stroke : strokes) {
    points.clear();
    for (const Vector2& p : stroke) points.push_back({p.x, p.y, elevation});
    pen.path(points, false, m, continuous);
  }
}

const TextFonts& TextGeometry::fonts_for_style(const dwg::Drawing& drawing, std::size_t style_index) {
  const auto key = std::make_pair(&drawing, static_cast<int>(style_index));
  auto found = style_fonts_.find(key);
  if (found != style_fonts_.end()) return found->second;
  const dwg::TextStyle* style = style_index < drawing.styles.size() ? &drawing.styles[style_index] : nullptr;
  const std::string font_name = style != nullptr && !style->font_file.empty() ? style->font_file : "txt";
  TextFonts fonts;
  fonts.font = fonts_.text_font(font_name, settings_.use_true_fonts, settings_.font_path);
  if (settings_.use_true_fonts && style != nullptr && !style->big_font_file.empty()) {
    if (const ShxFont* big = fonts_.shx(settings_.font_path, style->big_font_file)) fonts.big_font = &big->font;
  }
  fonts.fallback = fonts_.hershey("txt");
  return style_fonts_.emplace(key, fonts).first->second;
}

void TextGeometry::draw_shape(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e,
                              const dwg::Drawing& drawing, const EntityStyle& s, const Affine3& m) {
  if (e.index >= list.shapes.size()) return;
  const dwg::Shape& shape = list.shapes[e.index];
  const double size = std::isfinite(shape.size) && shape.size != 0.0 ? shape.size : 1.0;
  const double rotation = std::isfinite(shape.rotation) ? shape.rotation : 0.0;
  const double width = std::isfinite(shape.width_factor) && shape.width_factor != 0.0 ? shape.width_factor : 1.0;
  const double oblique = std::isfinite(shape.oblique_angle) ? std::tan(shape.oblique_angle) : 0.0;
  const double c = std::cos(rotation);
  const double sn = std::sin(rotation);
  auto place = [&](Vector2 p) {
    const double x = (p.x + p.y * oblique) * size * width;
    const double y = p.y * size;
    return Vector3{shape.insertion.x + x * c - y * sn, shape.insertion.y + x * sn + y * c, e.elevation};
  };
  const Glyph* glyph = nullptr;
  if (shape.style < drawing.styles.size()) {
    const dwg::TextStyle& file = drawing.styles[shape.style];
    if (const ShxFont* font = fonts_.shx(settings_.font_path, file.font_file)) glyph = font->font.glyph(shape.number);
  }
  const EntityStyle continuous = s.continuous();
  std::vector<Vector3> points;
  if (glyph == nullptr) {
    // Without its shape file, a small marker where the shape stands.
    const std::array<Vector2, 5> marker = {{{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {0, 0}}};
    for (const Vector2& p : marker) points.push_back(place(p));
    pen.path(points, false, m, continuous);
    return;
  }
  for (const auto& stroke : glyph->strokes) {
    points.clear();
    for (const Vector2& p : stroke) points.push_back(place(p));
    pen.path(points, false, m, continuous);
  }
}

}  // namespace tessary::drawing
