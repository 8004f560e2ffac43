#include "shell/ui_toolkit/graphics/screen_surface.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "shell/ui_toolkit/graphics/bitmap_font.h"
#include "shell/ui_toolkit/graphics/line_raster.h"
#include "shell/ui_toolkit/graphics/polygon_raster.h"

namespace tessary::gfx {
namespace {

// Far beyond any display switch; keeps a hostile size from allocating.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
// Past this many remembered texts, those no longer readable are forgotten.
constexpr std::size_t kRememberedTextLimit = 4096;

class SurfaceSpanFill final : public SpanSink {
 public:
  SurfaceSpanFill(std::uint8_t* pixels, int width, std::uint8_t colour)
      : pixels_(pixels), width_(width), colour_(colour) {}
  void fill_span(int y, int x_begin, int x_end) override {
    std::memset(pixels_ + static_cast<std::size_t>(y) * width_ + x_begin, colour_,
                static_cast<std::size_t>(x_end - x_begin));
  }

 private:
  std::uint8_t* pixels_;
  int width_;
  std::uint8_t colour_;
};

int clamp_to_int(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

ScreenSurface::ScreenSurface(int width_px, int height_px)
    : width_px_(width_px), height_px_(height_px) {
  if (width_px <= 0 || height_px <= 0 ||
      static_cast<std::int64_t>(width_px) * height_px > kMaxPixels) {
    throw std::invalid_argument("screen size " + std::to_string(width_px) + " x " +
                                std::to_string(height_px) + " is not usable");
  }
  pixels_.assign(static_cast<std::size_t>(width_px) * height_px, 0);
  clip_ = bounds();
}

std::uint8_t ScreenSurface::pixel(int x, int y) const {
  if (!bounds().contains({x, y})) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_px_ + x];
}

void ScreenSurface::set_clip(const Rect& clip) { clip_ = clip.intersect(bounds()); }

void ScreenSurface::set_pixel(int x, int y) {
  if (!clip_.contains({x, y})) return;
  pixels_[static_cast<std::size_t>(y) * width_px_ + x] = static_cast<std::uint8_t>(pen_colour_);
  changed();
}

void ScreenSurface::put_pixel_raw(int x, int y, std::uint8_t colour) {
  if (!bounds().contains({x, y})) return;
  pixels_[static_cast<std::size_t>(y) * width_px_ + x] = colour & 0x0F;
  changed();
}

void ScreenSurface::line(Point from, Point to) {
  const LineWalk walk = clip_line(from, to, clip_);
  if (walk.count == 0) return;
  // The walk by pointer steps: one along the major axis each pixel, one more
  // along the minor axis when the error wraps.
  const std::ptrdiff_t major_step = walk.major_dx + static_cast<std::ptrdiff_t>(walk.major_dy) * width_px_;
  const std::ptrdiff_t minor_step = walk.minor_dx + static_cast<std::ptrdiff_t>(walk.minor_dy) * width_px_;
  std::uint8_t* pixel = pixels_.data() + static_cast<std::size_t>(walk.start.y) * width_px_ + walk.start.x;
  const auto colour = static_cast<std::uint8_t>(pen_colour_);
  std::int64_t error = walk.error;
  for (int i = 0; i < walk.count; ++i) {
    *pixel = colour;
    if (i + 1 == walk.count) break;  // never step past the last pixel
    pixel += major_step;
    error += walk.error_increment;
    if (error >= walk.error_wrap) {
      error -= walk.error_wrap;
      pixel += minor_step;
    }
  }
  changed();
}

void ScreenSurface::fill_rect(const Rect& rect) {
  const Rect area = rect.intersect(clip_);
  if (area.empty()) return;
  for (int y = area.top; y < area.bottom; ++y) {
    std::memset(pixels_.data() + static_cast<std::size_t>(y) * width_px_ + area.left, pen_colour_,
                static_cast<std::size_t>(area.width()));
  }
  changed();
}

void ScreenSurface::clear_rect(const Rect& rect) {
  const int pen = pen_colour_;
  pen_colour_ = background_colour_;
  fill_rect(rect);
  pen_colour_ = pen;
}

void ScreenSurface::frame_rect(const Rect& rect) {
  if (rect.empty()) return;
  fill_rect(Rect{rect.left, rect.top, rect.right, rect.top + 1});
  fill_rect(Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom});
  fill_rect(Rect{rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1});
  fill_rect(Rect{rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1});
}

void ScreenSurface::fill_polygon(std::span<const Point> corners) {
  SurfaceSpanFill sink(pixels_.data(), width_px_, static_cast<std::uint8_t>(pen_colour_));
  if (rasterize_polygon(corners, clip_, sink)) changed();
}

void ScreenSurface::draw_text(const BitmapFont& font, std::string_view text, std::size_t length) {
  const std::string_view shown = text.substr(0, std::min(length, text.size()));
  const Point origin = current_point_;
  const int cell_width = font.char_width();
  const int cell_height = font.char_height();
  const std::int64_t run_width = static_cast<std::int64_t>(shown.size()) * cell_width;
  current_point_.x = clamp_to_int(origin.x + run_width);
  if (shown.empty()) return;

  const Rect cells{origin.x, origin.y, clamp_to_int(origin.x + run_width),
                   clamp_to_int(static_cast<std::int64_t>(origin.y) + cell_height)};
  const Rect area = cells.intersect(clip_);
  if (area.empty()) return;

  const auto colour = static_cast<std::uint8_t>(pen_colour_);
  const std::size_t first_char = static_cast<std::size_t>((area.left - origin.x) / cell_width);
  const std::size_t end_char = static_cast<std::size_t>(
      (static_cast<std::int64_t>(area.right) - origin.x + cell_width - 1) / cell_width);
  for (std::size_t i = first_char; i < end_char && i < shown.size(); ++i) {
    const auto byte = static_cast<unsigned char>(shown[i]);
    const int cell_left = origin.x + static_cast<int>(i) * cell_width;
    for (int y = area.top; y < area.bottom; ++y) {
      const auto row = font.glyph_row(byte, y - origin.y);
      std::uint8_t* const line = pixels_.data() + static_cast<std::size_t>(y) * width_px_;
      for (int column = 0; column < cell_width; ++column) {
        if (!((row[column / 8] >> (7 - column % 8)) & 1)) continue;
        const int x = cell_left + column;
        if (x >= area.left && x < area.right) line[x] = colour;
      }
    }
  }
  changed();

  // A text drawn again at the same place replaces the older one. Texts that
  // a newer one only covers are kept: a box that closes brings them back,
  // and the listing tells which of them can be read (see visible_text_runs).
  std::erase_if(drawn_texts_, [&](const DrawnText& older) {
    return older.run.origin == origin && older.font == &font;
  });
  drawn_texts_.push_back(DrawnText{TextRun{origin, pen_colour_, std::string(shown)}, &font, area});
  if (drawn_texts_.size() > kRememberedTextLimit) forget_hidden_texts();
}

bool ScreenSurface::still_readable(const DrawnText& drawn) const {
  const BitmapFont& font = *drawn.font;
  const Rect& area = drawn.drawn_area;
  const Point origin = drawn.run.origin;
  const int cell_width = font.char_width();
  const auto colour = static_cast<std::uint8_t>(drawn.run.colour);
  int pixels_checked = 0;
  // Glyphs in the colour of what now lies around them (a box's text after
  // the box closed over a background of that colour) cannot be read: most
  // of the cells' other pixels must differ from the text's colour.
  int background_pixels = 0;
  int background_differing = 0;
  for (std::size_t i = 0; i < drawn.run.text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(drawn.run.text[i]);
    const std::int64_t cell_left = origin.x + static_cast<std::int64_t>(i) * cell_width;
    if (cell_left >= area.right) break;
    if (cell_left + cell_width <= area.left) continue;
    for (int y = area.top; y < area.bottom; ++y) {
      const auto row = font.glyph_row(byte, y - origin.y);
      for (int column = 0; column < cell_width; ++column) {
        const std::int64_t x = cell_left + column;
        if (x < area.left || x >= area.right) continue;
        const std::uint8_t pixel = pixels_[static_cast<std::size_t>(y) * width_px_ + x];
        if (!((row[column / 8] >> (7 - column % 8)) & 1)) {
          if (byte != ' ') {
            ++background_pixels;
            if (pixel != colour) ++background_differing;
          }
          continue;
        }
        if (pixel != colour) return false;
        ++pixels_checked;
      }
    }
  }
  // A run of blanks shows nothing a reader could check.
  return pixels_checked > 0 && (background_pixels == 0 || 2 * background_differing > background_pixels);
}

// The texts a reader sees now, oldest first: readable ones that no newer
// readable text over the same cells replaces.
std::vector<const ScreenSurface::DrawnText*> ScreenSurface::shown_texts() const {
  std::vector<const DrawnText*> readable;
  for (const DrawnText& drawn : drawn_texts_) {
    if (still_readable(drawn)) readable.push_back(&drawn);
  }
  std::vector<const DrawnText*> shown;
  for (std::size_t i = 0; i < readable.size(); ++i) {
    const bool replaced = std::any_of(readable.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      readable.end(), [&](const DrawnText* newer) {
                                        return !newer->drawn_area.intersect(readable[i]->drawn_area).empty();
                                      });
    if (!replaced) shown.push_back(readable[i]);
  }
  return shown;
}

void ScreenSurface::forget_hidden_texts() {
  std::vector<DrawnText> kept;
  for (const DrawnText* drawn : shown_texts()) kept.push_back(*drawn);
  drawn_texts_ = std::move(kept);
}

std::vector<TextRun> ScreenSurface::visible_text_runs() const {
  std::vector<TextRun> runs;
  for (const DrawnText* drawn : shown_texts()) runs.push_back(drawn->run);
  std::stable_sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) {
    if (a.origin.y != b.origin.y) return a.origin.y < b.origin.y;
    return a.origin.x < b.origin.x;
  });
  return runs;
}

std::vector<std::uint8_t> ScreenSurface::save_rect(const Rect& rect) const {
  const Rect area = rect.intersect(bounds());
  std::vector<std::uint8_t> saved;
  if (area.empty()) return saved;
  saved.resize(static_cast<std::size_t>(area.width()) * area.height());
  for (int y = area.top; y < area.bottom; ++y) {
    std::memcpy(saved.data() + static_cast<std::size_t>(y - area.top) * area.width(),
                pixels_.data() + static_cast<std::size_t>(y) * width_px_ + area.left,
                static_cast<std::size_t>(area.width()));
  }
  return saved;
}

void ScreenSurface::restore_rect(const Rect& rect, std::span<const std::uint8_t> saved) {
  const Rect area = rect.intersect(bounds());
  if (area.empty()) return;
  // Only what save_rect gave for the same rectangle fits; anything else is a
  // caller's mistake and leaves the screen as it is.
  if (saved.size() != static_cast<std::size_t>(area.width()) * area.height()) return;
  for (int y = area.top; y < area.bottom; ++y) {
    std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * width_px_ + area.left,
                saved.data() + static_cast<std::size_t>(y - area.top) * area.width(),
                static_cast<std::size_t>(area.width()));
  }
  changed();
}

}  // namespace tessary::gfx
