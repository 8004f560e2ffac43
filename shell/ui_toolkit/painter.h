// How the toolkit draws: the colour roles (styles) and the few primitives
// every widget is made of (bevelled panels, texts in a cell grid, frames).
//
// Styles the configuration can recolour (Theme::set_style_colour):
//   1  normal text: list rows and edit-field texts (on black)
//   7  dialog text: texts of boxes, messages, prompts, forms and the Alert box
//  11  selection: the highlight bar of menus and lists, the focus frame
//  14  title text: window and box titles (on the blue title bar)
// Every other colour is fixed, listed in Theme.
#pragma once

#include <string_view>

#include "shell/ui_toolkit/graphics/bitmap_font.h"
#include "shell/ui_toolkit/graphics/geometry.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::tk {

enum class Colour : int {
  black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6, light_grey = 7,
  dark_grey = 8, light_blue = 9, light_green = 10, light_cyan = 11, light_red = 12,
  light_magenta = 13, yellow = 14, white = 15,
};

// The styles the configuration can recolour, with their numbers.
enum class Style : int { normal_text = 1, dialog_text = 7, selection = 11, title_text = 14 };

struct Theme {
  int normal_text = 14;
  int dialog_text = 14;
  int selection = 9;
  int title_text = 14;

  int desktop = 3;
  int face = 7;              // frames, menu bars, pull-downs, buttons
  int light_edge = 15;
  int dark_edge = 8;
  int outline = 0;
  int title_bar = 1;
  int inactive_title_bar = 8;
  int dialog_body = 8;
  int field = 0;
  int field_shown_only = 1;  // background of fields the user cannot edit
  int menu_text = 0;
  int hot_key_text = 4;
  int disabled_text = 8;
  int selected_text = 15;
  int window_content = 0;

  // Styles 1, 7, 11 and 14; another number is ignored, and gives false.
  bool set_style_colour(Style style, int colour);
  int style_colour(Style style) const;
};

enum class Bevel {
  raised,
  sunken,
};

class Painter {
 public:
  // `surface` and `font` must outlive the painter.
  Painter(gfx::ScreenSurface& surface, const gfx::BitmapFont& font)
      : surface_(surface), font_(font) {}
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  gfx::ScreenSurface& surface() { return surface_; }
  const gfx::BitmapFont& font() const { return font_; }
  Theme& theme() { return theme_; }
  const Theme& theme() const { return theme_; }
  int char_width() const { return font_.char_width(); }
  int char_height() const { return font_.char_height(); }
  int text_width(std::string_view text) const { return font_.text_width(text.size()); }

  void fill(const gfx::Rect& rect, int colour);
  void frame(const gfx::Rect& rect, int colour);
  // A two-pixel 3D edge inside `rect`.
  void bevel(const gfx::Rect& rect, Bevel bevel);
  // A raised panel: bevel, then the face colour inside.
  void panel(const gfx::Rect& rect, int face_colour);
  // Text with its cell's top-left corner at `origin`, clipped to `clip`
  // (the whole surface when empty). The pen colour is restored afterwards.
  void text(gfx::Point origin, std::string_view text, int colour, const gfx::Rect& clip = {});
  // Text with the hot-key letter (first occurrence, any case) underlined in
  // `hot_colour`.
  void text_with_hot_key(gfx::Point origin, std::string_view text, char hot_key, int colour,
                         int hot_colour, const gfx::Rect& clip = {});
  // Text centred horizontally in `rect`, vertically centred too.
  void centred_text(const gfx::Rect& rect, std::string_view text, int colour);

 private:
  gfx::ScreenSurface& surface_;
  const gfx::BitmapFont& font_;
  Theme theme_{};
};

}  // namespace tessary::tk
