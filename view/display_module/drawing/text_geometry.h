// The geometry of texts (texts, attributes, attribute definitions) and
// shapes, in the fonts their text styles name.
#pragma once

#include <cstddef>
#include <map>
#include <utility>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/entity_style.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/render_geometry.h"
#include "view/display_module/drawing/render_pen.h"
#include "view/display_module/drawing/text_layout.h"

namespace tessary::drawing {

// Keeps the fonts of each text style for one draw.
class TextGeometry {
 public:
  // Both must outlive the object.
  TextGeometry(FontLibrary& fonts, const DisplaySettings& settings);
  TextGeometry(const TextGeometry&) = delete;
  TextGeometry& operator=(const TextGeometry&) = delete;

  // `text` at `elevation` in `drawing`'s text style, through `m` (object to
  // view).
  void draw_text(RenderPen& pen, const dwg::TextData& text, double elevation, const dwg::Drawing& drawing,
                 const EntityStyle& s, const Affine3& m);
  // Shape entity `e` of `list` from the shape file its style names; a small
  // marker without it.
  void draw_shape(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const dwg::Drawing& drawing,
                  const EntityStyle& s, const Affine3& m);

 private:
  // The fonts of a text style, looked up once per draw.
  const TextFonts& fonts_for_style(const dwg::Drawing& drawing, std::size_t style_index);

  FontLibrary& fonts_;
  const DisplaySettings& settings_;
  std::map<std::pair<const dwg::Drawing*, int>, TextFonts> style_fonts_;
};

}  // namespace tessary::drawing
