#include "shell/ui_toolkit/painter.h"

#include <cctype>

namespace tessary::tk {

bool Theme::set_style_colour(Style style, int colour) {
  const int value = colour & 0x0F;
  switch (style) {
    case Style::normal_text: normal_text = value; return true;
    case Style::dialog_text: dialog_text = value; return true;
    case Style::selection: selection = value; return true;
    case Style::title_text: title_text = value; return true;
    default: return false;
  }
}

int Theme::style_colour(Style style) const {
  switch (style) {
    case Style::normal_text: return normal_text;
    case Style::dialog_text: return dialog_text;
    case Style::selection: return selection;
    case Style::title_text: return title_text;
    default: return normal_text;
  }
}

namespace {

// Restores the surface's pen colour and clip when a paint step ends.
class PenScope {
 public:
  explicit PenScope(gfx::ScreenSurface& surface)
      : surface_(surface), colour_(surface.pen_colour()), clip_(surface.clip()) {}
  ~PenScope() {
    surface_.set_pen_colour(colour_);
    surface_.set_clip(clip_);
  }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  gfx::ScreenSurface& surface_;
  int colour_;
  gfx::Rect clip_;
};

}  // namespace

void Painter::fill(const gfx::Rect& rect, int colour) {
  PenScope scope(surface_);
  surface_.reset_clip();
  surface_.set_pen_colour(colour);
  surface_.fill_rect(rect);
}

void Painter::frame(const gfx::Rect& rect, int colour) {
  PenScope scope(surface_);
  surface_.reset_clip();
  surface_.set_pen_colour(colour);
  surface_.frame_rect(rect);
}

void Painter::bevel(const gfx::Rect& rect, Bevel bevel) {
  if (rect.width() < 4 || rect.height() < 4) return;
  PenScope scope(surface_);
  surface_.reset_clip();
  const int top_left = bevel == Bevel::raised ? theme_.light_edge : theme_.dark_edge;
  const int bottom_right = bevel == Bevel::raised ? theme_.dark_edge : theme_.light_edge;
  for (int inset = 0; inset < 2; ++inset) {
    const int left = rect.left + inset;
    const int top = rect.top + inset;
    const int right = rect.right - 1 - inset;
    const int bottom = rect.bottom - 1 - inset;
    surface_.set_pen_colour(top_left);
    surface_.line({left, top}, {right, top});
    surface_.line({left, top}, {left, bottom});
    surface_.set_pen_colour(bottom_right);
    surface_.line({left, bottom}, {right, bottom});
    surface_.line({right, top}, {right, bottom});
  }
}

void Painter::panel(const gfx::Rect& rect, int face_colour) {
  fill(rect, face_colour);
  bevel(rect, Bevel::raised);
}

void Painter::text(gfx::Point origin, std::string_view text, int colour, const gfx::Rect& clip) {
  if (text.empty()) return;
  PenScope scope(surface_);
  if (clip.empty()) {
    surface_.reset_clip();
  } else {
    surface_.set_clip(clip);
  }
  surface_.set_pen_colour(colour);
  surface_.move_to(origin);
  surface_.draw_text(font_, text, text.size());
}

void Painter::text_with_hot_key(gfx::Point origin, std::string_view text, char hot_key,
                                int colour, int hot_colour, const gfx::Rect& clip) {
  this->text(origin, text, colour, clip);
  if (hot_key == 0) return;
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(hot_key)));
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (std::toupper(static_cast<unsigned char>(text[index])) != wanted) continue;
    const int x = origin.x + static_cast<int>(index) * char_width();
    const int y = origin.y + char_height() - 2;
    PenScope scope(surface_);
    if (clip.empty()) {
      surface_.reset_clip();
    } else {
      surface_.set_clip(clip);
    }
    surface_.set_pen_colour(hot_colour);
    surface_.line({x, y}, {x + char_width() - 1, y});
    return;
  }
}

void Painter::centred_text(const gfx::Rect& rect, std::string_view text, int colour) {
  const int x = rect.left + (rect.width() - text_width(text)) / 2;
  const int y = rect.top + (rect.height() - char_height()) / 2;
  this->text({x, y}, text, colour, rect);
}

}  // namespace tessary::tk
