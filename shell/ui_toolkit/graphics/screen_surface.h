// The one indexed screen surface everything is drawn on: 640 x 480 pixels of
// 16 colours by default. The SDL2 backend shows it, the headless backend
// writes it to PNG, and Fast View capture reads its rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ui_toolkit/graphics/geometry.h"

namespace tessary::gfx {

class BitmapFont;

inline constexpr int kDefaultWidthPx = 640;
inline constexpr int kDefaultHeightPx = 480;
inline constexpr int kColourCount = 16;

// A text drawn with draw_text, remembered so that a script's "text" command
// can list what is readable on screen without OCR.
struct TextRun {
  Point origin;  // top-left corner of the first character cell
  int colour = 0;
  std::string text;
};

class ScreenSurface {
 public:
  // Sizes must be positive and small enough that width * height fits; a bad
  // size throws std::invalid_argument before anything is allocated.
  ScreenSurface(int width_px = kDefaultWidthPx, int height_px = kDefaultHeightPx);
  ScreenSurface(const ScreenSurface&) = delete;
  ScreenSurface& operator=(const ScreenSurface&) = delete;
  // Movable, so image buffers can be returned; whoever keeps a pointer to the
  // screen (a backend) must not see it moved.
  ScreenSurface(ScreenSurface&&) = default;
  ScreenSurface& operator=(ScreenSurface&&) = default;

  int width() const { return width_px_; }
  int height() const { return height_px_; }
  Rect bounds() const { return Rect{0, 0, width_px_, height_px_}; }

  // One byte per pixel, colour index 0..15, row after row.
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  std::uint8_t pixel(int x, int y) const;  // 0 outside the surface

  // Drawing state.
  void set_pen_colour(int colour) { pen_colour_ = colour & 0x0F; }
  int pen_colour() const { return pen_colour_; }
  void set_background_colour(int colour) { background_colour_ = colour & 0x0F; }
  int background_colour() const { return background_colour_; }
  // Every primitive is clipped to this rectangle (itself kept inside the
  // surface). reset_clip() makes it the whole surface.
  void set_clip(const Rect& clip);
  void reset_clip() { clip_ = bounds(); }
  const Rect& clip() const { return clip_; }

  // Primitives in the pen colour, clipped.
  void set_pixel(int x, int y);
  void line(Point from, Point to);
  void frame_rect(const Rect& rect);
  void fill_rect(const Rect& rect);
  void clear_rect(const Rect& rect);  // fill with the background colour
  void fill_polygon(std::span<const Point> corners);

  // The current point for text, as the graphics kit's move-to sets it.
  void move_to(Point p) { current_point_ = p; }
  Point current_point() const { return current_point_; }
  // Draws the first `length` bytes of `text` (code page 437) with `font`, the
  // cell's top-left corner at the current point, and advances the current
  // point past the text. Only set pixels are drawn; the cell background is
  // left as it was.
  void draw_text(const BitmapFont& font, std::string_view text, std::size_t length);

  // Raw pixel access for the toolkit's saved screen areas, image rows and the
  // renderer; these ignore the clip rectangle but stay inside the surface.
  void put_pixel_raw(int x, int y, std::uint8_t colour);
  // The part of `rect` on the surface, one byte per pixel, row after row.
  std::vector<std::uint8_t> save_rect(const Rect& rect) const;
  // Puts back what save_rect gave for the same rectangle; a buffer of any
  // other size changes nothing.
  void restore_rect(const Rect& rect, std::span<const std::uint8_t> saved);

  // The texts still readable on screen, top to bottom, left to right. A run
  // counts as visible while every pixel its glyphs set still has its colour;
  // a newer run over the same cells replaces an older one.
  std::vector<TextRun> visible_text_runs() const;

  // Bumped on every change, so a backend knows when to present again.
  std::uint64_t generation() const { return generation_; }

 private:
  // A text run as drawn: its font and the part of its cells that the clip
  // rectangle let through, where its glyph pixels are checked.
  struct DrawnText {
    TextRun run;
    const BitmapFont* font = nullptr;
    Rect drawn_area;
  };
  bool still_readable(const DrawnText& drawn) const;
  std::vector<const DrawnText*> shown_texts() const;
  // Keeps only the texts shown now, so that the memory of texts stays small.
  void forget_hidden_texts();
  void changed() { ++generation_; }

  int width_px_ = kDefaultWidthPx;
  int height_px_ = kDefaultHeightPx;
  std::vector<std::uint8_t> pixels_;
  int pen_colour_ = 15;
  int background_colour_ = 0;
  Rect clip_{};
  Point current_point_{};
  std::uint64_t generation_ = 0;
  std::vector<DrawnText> drawn_texts_;
};

}  // namespace tessary::gfx
