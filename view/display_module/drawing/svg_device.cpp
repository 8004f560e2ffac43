#include "view/display_module/drawing/svg_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "view/display_module/drawing/colour_map.h"

namespace tessary::drawing {
namespace {

std::string hex_colour(int colour) {
  const gfx::Rgb rgb = autocad_colour_rgb(colour);
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

}  // namespace

std::string escape_markup(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

SvgDevice::SvgDevice(int width_px) : width_px_(std::max(1, width_px)) {}

void SvgDevice::set_view_extent(const ViewExtent& extent) {
  const ViewExtent usable = extent.normalised();
  step_ = usable.width / width_px_;
  if (!(step_ > 0.0) || !std::isfinite(step_)) step_ = 1.0;
  // A tenth of a step: enough for any zoom the browser makes sensible.
  decimals_ = std::clamp(static_cast<int>(std::ceil(-std::log10(step_ / 10.0))), 0, 8);
}

void SvgDevice::select_colour(int colour) {
  std::string next = hex_colour(colour);
  if (next == colour_) return;
  flush();
  colour_ = std::move(next);
}

void SvgDevice::append_number(std::string& out, double value) const {
  char text[48];
  const int written = std::snprintf(text, sizeof text, "%.*f", decimals_, value);
  std::string_view number(text, static_cast<std::size_t>(std::max(0, written)));
  // Trailing zeros say nothing: "12.500" is "12.5", "3.000" is "3".
  if (number.find('.') != std::string_view::npos) {
    while (number.back() == '0') number.remove_suffix(1);
    if (number.back() == '.') number.remove_suffix(1);
  }
  if (number == "-0") number = "0";
  out.append(number);
}

void SvgDevice::append_point(std::string& out, Vector2 p) const {
  append_number(out, p.x);
  out += ' ';
  append_number(out, -p.y);
}

void SvgDevice::line(Vector2 from, Vector2 to) {
  if (stroke_.empty() || !(from == last_)) {
    stroke_ += stroke_.empty() ? "M" : " M";
    append_point(stroke_, from);
  }
  stroke_ += " L";
  append_point(stroke_, to);
  last_ = to;
}

bool SvgDevice::arc(const ViewArc& arc) {
  constexpr double kPi = 3.14159265358979323846;
  auto point_at = [&](double angle) {
    return Vector2{arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle)};
  };
  // Counter-clockwise in the drawing is the negative direction once y is
  // turned over: sweep flag 0. A whole circle is two half arcs.
  auto arc_to = [&](Vector2 end, bool large) {
    stroke_ += " A";
    append_number(stroke_, arc.radius);
    stroke_ += ' ';
    append_number(stroke_, arc.radius);
    stroke_ += large ? " 0 1 0 " : " 0 0 0 ";
    append_point(stroke_, end);
  };
  const Vector2 start = point_at(arc.start);
  if (stroke_.empty() || !(start == last_)) {
    stroke_ += stroke_.empty() ? "M" : " M";
    append_point(stroke_, start);
  }
  Vector2 end = point_at(arc.start + arc.sweep);
  if (arc.sweep >= 2.0 * kPi - 1e-12) {
    arc_to(point_at(arc.start + kPi), false);
    end = start;
    arc_to(end, false);
  } else {
    arc_to(end, arc.sweep > kPi);
  }
  last_ = end;
  return true;
}

void SvgDevice::fill_quadrilateral(const std::array<Vector2, 4>& corners) {
  fill_ += fill_.empty() ? "M" : " M";
  append_point(fill_, corners[0]);
  for (std::size_t i = 1; i < corners.size(); ++i) {
    fill_ += " L";
    append_point(fill_, corners[i]);
  }
  fill_ += 'Z';
}

void SvgDevice::flush() {
  if (!stroke_.empty()) {
    body_ += "<path stroke=\"" + colour_ + "\" d=\"" + stroke_ + "\"/>\n";
    stroke_.clear();
    ++path_count_;
  }
  if (!fill_.empty()) {
    body_ += "<path class=\"fill\" fill=\"" + colour_ + "\" d=\"" + fill_ + "\"/>\n";
    fill_.clear();
    ++path_count_;
  }
}

void SvgDevice::begin_group(std::string_view name) {
  end_group();
  body_ += "<g data-layer=\"" + escape_markup(name) + "\">\n";
  group_open_ = true;
}

void SvgDevice::end_group() {
  flush();
  if (group_open_) body_ += "</g>\n";
  group_open_ = false;
}

std::string SvgDevice::document(const ViewExtent& shown) {
  end_group();
  const ViewExtent box = shown.normalised();
  std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"drawing\" viewBox=\"";
  append_number(text, box.xmin);
  text += ' ';
  append_number(text, -(box.ymin + box.height));
  text += ' ';
  append_number(text, box.width);
  text += ' ';
  append_number(text, box.height);
  text +=
      "\" preserveAspectRatio=\"xMidYMid meet\">\n"
      "<style>path{stroke-width:1px;vector-effect:non-scaling-stroke}"
      "path:not(.fill){fill:none}path.fill{stroke:none}</style>\n";
  text += body_;
  text += "</svg>\n";
  return text;
}

}  // namespace tessary::drawing
