// A box: a framed panel with an optional title bar, lines of text and a row
// of buttons, opened over the screen and closed again, restoring what it
// covered. Forms, list boxes, prompts, message, progress and notice boxes are
// boxes with more inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ui_toolkit/event/event.h"
#include "shell/ui_toolkit/graphics/geometry.h"
#include "shell/ui_toolkit/painter.h"

namespace tessary::tk {

struct BoxButton {
  std::string text;
  char hot_key = 0;  // 0: the first letter or digit of the text
};

class Box {
 public:
  // A width or height of 0 sizes the box to its contents; a size smaller
  // than the contents grows to fit them.
  explicit Box(std::string title = {}, int width_px = 0, int height_px = 0);
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;
  // A box still open when it is destroyed is closed first.
  virtual ~Box();

  void set_title(std::string_view title) { title_ = std::string(title); }
  const std::string& title() const { return title_; }
  void set_size(int width_px, int height_px);
  void set_lines(std::vector<std::string> lines) { lines_ = std::move(lines); }
  // "\n" separates lines.
  void set_text(std::string_view text);
  const std::vector<std::string>& lines() const { return lines_; }
  void set_buttons(std::vector<BoxButton> buttons) { buttons_ = std::move(buttons); }
  const std::vector<BoxButton>& buttons() const { return buttons_; }
  // The style whose colour the lines are drawn in (7 by default).
  void set_text_style(Style style) { text_style_ = style; }

  bool is_open() const { return open_; }
  // The outer size the box takes with its present contents.
  gfx::Point needed_size(const Painter& painter) const { return content_size(painter); }
  // The box on screen (valid while open).
  const gfx::Rect& rect() const { return rect_; }

  // Draws the box at x, y (-1 centres that axis), saving what it covers; a
  // box that would leave the screen is moved back onto it. Opening an open
  // box redraws it where it is. `painter` (the toolkit's) must outlive the
  // open box: close it before the toolkit goes.
  void open(Painter& painter, int x, int y);
  // Restores the covered pixels.
  void close();
  void redraw();

  // The button under `point`, or -1.
  int button_at(gfx::Point point) const;
  // The button whose hot key is this key (a letter or Alt+letter), or -1.
  int button_for_key(const Event& event) const;
  gfx::Rect button_rect(int index) const;
  char button_hot_key(int index) const;
  // Draws button `index` with or without the focus frame.
  void paint_button(int index, bool focused, bool pressed = false);

 protected:
  static constexpr int kFramePx = 3;
  static constexpr int kTitleBarPx = 20;
  static constexpr int kMarginPx = 10;
  static constexpr int kButtonHeightPx = 22;
  static constexpr int kButtonGapPx = 12;

  // Outer size the contents need.
  virtual gfx::Point content_size(const Painter& painter) const;
  // Draws everything inside the frame below the title bar.
  virtual void paint_body();
  // The area inside the frame below the title bar, in screen pixels.
  gfx::Rect body_rect() const;
  int title_bar_height() const { return title_.empty() ? 0 : kTitleBarPx; }
  Painter* painter() const { return painter_; }
  int text_colour() const;
  int button_width(const Painter& painter, int index) const;
  // Lays the buttons out centred in one row at `top` (screen pixels).
  void place_buttons(int top);
  std::optional<int> fixed_button_width_chars_;

 private:
  void paint_frame();

  std::string title_;
  int width_px_ = 0;
  int height_px_ = 0;
  std::vector<std::string> lines_;
  std::vector<BoxButton> buttons_;
  std::vector<gfx::Rect> button_rects_;
  Style text_style_ = Style::dialog_text;

  bool open_ = false;
  gfx::Rect rect_{};
  std::vector<std::uint8_t> saved_;
  Painter* painter_ = nullptr;
};

}  // namespace tessary::tk
