#include "view/point_picker.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tessary::view {
namespace {

constexpr int kCrossHairColour = 7;
constexpr int kRubberBandColour = 14;
constexpr int kClickTolerancePx = 2;

class Picker {
 public:
  Picker(tk::Toolkit& toolkit, const gfx::Rect& area, PickFeedback feedback)
      : surface_(toolkit.surface()), area_(area), feedback_(feedback),
        saved_(surface_.save_rect(area)) {}
  ~Picker() { put_back(); }

  gfx::Point clamp(gfx::Point point) const {
    return {std::clamp(point.x, area_.left, area_.right - 1), std::clamp(point.y, area_.top, area_.bottom - 1)};
  }

  void put_back() {
    const gfx::Rect clip = surface_.clip();
    surface_.set_clip(area_);
    surface_.restore_rect(area_, saved_);
    surface_.set_clip(clip);
  }

  // The area as the command would leave it, with the cross-hair at `at`.
  void show(const std::optional<gfx::Point>& anchor, gfx::Point at) {
    const gfx::Rect clip = surface_.clip();
    surface_.set_clip(area_);
    if (feedback_ == PickFeedback::pan && anchor) {
      shifted(at.x - anchor->x, at.y - anchor->y);
    } else {
      surface_.restore_rect(area_, saved_);
    }
    surface_.set_pen_colour(kCrossHairColour);
    surface_.line({area_.left, at.y}, {area_.right - 1, at.y});
    surface_.line({at.x, area_.top}, {at.x, area_.bottom - 1});
    if (anchor) {
      surface_.set_pen_colour(kRubberBandColour);
      if (feedback_ == PickFeedback::rectangle) {
        surface_.frame_rect(gfx::Rect{std::min(anchor->x, at.x), std::min(anchor->y, at.y),
                                      std::max(anchor->x, at.x) + 1, std::max(anchor->y, at.y) + 1});
      } else {
        surface_.line(*anchor, at);
      }
    }
    surface_.set_clip(clip);
  }

 private:
  // The saved picture moved by dx, dy; what it uncovers is background.
  void shifted(int dx, int dy) {
    const int width = area_.width();
    const int height = area_.height();
    const std::uint8_t background = static_cast<std::uint8_t>(surface_.background_colour());
    std::vector<std::uint8_t> moved(saved_.size(), background);
    for (int y = 0; y < height; ++y) {
      const int from_y = y - dy;
      if (from_y < 0 || from_y >= height) continue;
      for (int x = 0; x < width; ++x) {
        const int from_x = x - dx;
        if (from_x < 0 || from_x >= width) continue;
        moved[static_cast<std::size_t>(y) * width + x] = saved_[static_cast<std::size_t>(from_y) * width + from_x];
      }
    }
    surface_.restore_rect(area_, moved);
  }

  gfx::ScreenSurface& surface_;
  gfx::Rect area_;
  PickFeedback feedback_;
  std::vector<std::uint8_t> saved_;
};

bool near(gfx::Point a, gfx::Point b) {
  return std::abs(a.x - b.x) <= kClickTolerancePx && std::abs(a.y - b.y) <= kClickTolerancePx;
}

}  // namespace

std::optional<PickedPoints> pick_two_points(tk::Toolkit& toolkit, const gfx::Rect& area, PickFeedback feedback,
                                            std::optional<std::pair<gfx::Point, tk::MouseButton>> held) {
  if (area.empty()) return std::nullopt;
  Picker picker(toolkit, area, feedback);
  tk::Input& input = toolkit.input();
  const gfx::Point mouse = input.mouse().position;
  gfx::Point at = area.contains(mouse) ? mouse : gfx::Point{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  std::optional<gfx::Point> anchor;
  // The button of a press still held at the first point, if any.
  tk::MouseButton pressed = tk::MouseButton::none;
  if (held) {
    anchor = picker.clamp(held->first);
    at = *anchor;
    pressed = held->second;
  }
  picker.show(anchor, at);
  while (true) {
    const tk::Event event = input.next();
    switch (event.kind) {
      case tk::EventKind::mouse_move:
        at = picker.clamp(event.position);
        picker.show(anchor, at);
        break;
      case tk::EventKind::mouse_down:
        if (event.button == tk::MouseButton::right || !area.contains(event.position)) return std::nullopt;
        at = picker.clamp(event.position);
        if (!anchor) {
          anchor = at;
          pressed = event.button;
        } else if (pressed == tk::MouseButton::none) {
          // The second click of a two-click pick.
          input.finish_press();
          return PickedPoints{*anchor, at};
        }
        picker.show(anchor, at);
        break;
      case tk::EventKind::mouse_up:
        if (pressed == tk::MouseButton::none || event.button != pressed || !anchor) break;
        at = picker.clamp(event.position);
        if (!near(*anchor, at)) return PickedPoints{*anchor, at};
        // Pressed and released on the spot: the first of two clicks.
        pressed = tk::MouseButton::none;
        if (held) return std::nullopt;  // a held drag that went nowhere
        picker.show(anchor, at);
        break;
      case tk::EventKind::key: {
        int dx = 0;
        int dy = 0;
        if (event.is_key(tk::Key::left)) dx = -kCrossHairStepPx;
        if (event.is_key(tk::Key::right)) dx = kCrossHairStepPx;
        if (event.is_key(tk::Key::up)) dy = -kCrossHairStepPx;
        if (event.is_key(tk::Key::down)) dy = kCrossHairStepPx;
        if (dx != 0 || dy != 0) {
          at = picker.clamp({at.x + dx, at.y + dy});
          picker.show(anchor, at);
        } else if (event.is_key(tk::Key::enter)) {
          if (anchor) return PickedPoints{*anchor, at};
          anchor = at;
          picker.show(anchor, at);
        } else if (event.is_key(tk::Key::escape)) {
          return std::nullopt;
        }
        break;
      }
      case tk::EventKind::quit_request:
        input.put_back(event);
        return std::nullopt;
      case tk::EventKind::mouse_wheel:
      case tk::EventKind::none: break;
    }
  }
}

}  // namespace tessary::view
