#include "view/display_module/drawing/pdf_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "shell/ui_toolkit/graphics/palette.h"
#include "view/display_module/drawing/clipping.h"
#include "view/display_module/drawing/colour_map.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/pdf_context.h"

namespace tessary::drawing {
namespace {

constexpr double kPointsPerPlotterUnit = kPointsPerInch / kPlotterUnitsPerInch;
constexpr double kPointsPerMillimetre = kPointsPerInch / 25.4;
constexpr int kWhiteScreenColour = 15;
// cairo draws nothing of a stroke of no width; a pen of width 0 draws the
// thinnest line instead, as PDF's own width 0 would.
constexpr double kThinnestPenMillimetres = 0.05;
// Segments stroked as one path: long enough that a drawing's lines go out
// in few strokes, short enough to keep cairo's path small.
constexpr std::size_t kSegmentsPerStroke = 4096;

bool finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool contains(const Bounds2& box, Vector2 p) {
  return p.x >= box.xmin && p.x <= box.xmax && p.y >= box.ymin && p.y <= box.ymax;
}

// Far beyond the page nothing shows: the device cuts there, so that no
// coordinate outgrows what cairo and PDF readers take.
Bounds2 reach_of(const PageSize& page) {
  Bounds2 reach;
  reach.add({-page.width_pt, -page.height_pt});
  reach.add({2 * page.width_pt, 2 * page.height_pt});
  return reach;
}

double usable_length(double length) { return std::isfinite(length) ? std::abs(length) : 0.0; }

}  // namespace

std::optional<PdfPens> parse_pen_widths(const std::string& text, PdfPens pens) {
  std::size_t start = 0;
  for (int pen = 0;; ++pen) {
    const std::size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (pen >= kPenCount || part.empty()) return std::nullopt;
    char* end = nullptr;
    const double width = std::strtod(part.c_str(), &end);
    if (end != part.c_str() + part.size() || !std::isfinite(width) || width < 0.0) return std::nullopt;
    pens.widths_mm[static_cast<std::size_t>(pen)] = width;
    if (comma == std::string::npos) return pens;
    start = comma + 1;
  }
}

PageSize pdf_page_size(const PlotSettings& settings) {
  const PlotGeometry geometry = plot_geometry(settings, ViewExtent{});
  const PaperArea sheet = geometry.sheet();
  // cairo takes pages of at least a point and at most its own limit.
  constexpr double kLargest = 14400.0 * 100.0;
  auto side = [&](double plotter) {
    return std::min(kLargest, std::max(1.0, usable_length(plotter) * kPointsPerPlotterUnit));
  };
  return {side(sheet.width), side(sheet.height)};
}

PdfDevice::PdfDevice(PdfDocument& document, const PlotSettings& settings, const PdfPens& pens)
    : document_(document),
      settings_(settings),
      pens_(pens),
      geometry_(plot_geometry(settings, ViewExtent{})),
      page_size_(pdf_page_size(settings)) {
  page_ = document_.begin_page(page_size_.width_pt, page_size_.height_pt);
  cairo_t* cairo = document_.context().cairo;
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cairo);
}

PdfDevice::~PdfDevice() { draw_page(); }

void PdfDevice::set_view_extent(const ViewExtent& extent) { geometry_ = plot_geometry(settings_, extent); }

Vector2 PdfDevice::on_page(Vector2 plotter) const {
  const Vector2 sheet = geometry_.on_sheet(plotter);
  return {sheet.x * kPointsPerPlotterUnit, page_size_.height_pt - sheet.y * kPointsPerPlotterUnit};
}

int PdfDevice::pen_of(int colour) const {
  const int pen = settings_.pens[static_cast<std::size_t>(pen_table_row(colour))].pen;
  return pen < 1 || pen > kPenCount ? 1 : pen;  // as the HP-GL device: pens outside 1..8 plot with pen 1
}

void PdfDevice::select_colour(int colour) {
  if (colour == colour_) return;
  colour_ = colour;
  current_ = SIZE_MAX;
}

PdfDevice::ColourPath& PdfDevice::gathered() {
  if (current_ == SIZE_MAX) {
    const auto found = std::find_if(paths_.begin(), paths_.end(),
                                    [&](const ColourPath& path) { return path.colour == colour_; });
    current_ = static_cast<std::size_t>(found - paths_.begin());
    if (found == paths_.end()) {
      paths_.emplace_back();
      paths_.back().colour = colour_;
      paths_.back().pen = pen_of(colour_);
    }
  }
  return paths_[current_];
}

void PdfDevice::use_pen(const ColourPath& path) {
  cairo_t* cairo = document_.context().cairo;
  const double width_mm =
      std::max(kThinnestPenMillimetres, pens_.widths_mm[static_cast<std::size_t>(path.pen - 1)]);
  cairo_set_line_width(cairo, width_mm * kPointsPerMillimetre);
  if (pens_.mono) {
    cairo_set_source_rgb(cairo, 0, 0, 0);
  } else {
    const gfx::Rgb rgb = gfx::kPalette[static_cast<std::size_t>(screen_colour_for(path.colour, kWhiteScreenColour))];
    cairo_set_source_rgb(cairo, rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0);
  }
}

void PdfDevice::draw_page() {
  std::stable_sort(paths_.begin(), paths_.end(),
                   [](const ColourPath& a, const ColourPath& b) { return a.pen < b.pen; });
  for (const ColourPath& path : paths_) draw(path);
  paths_.clear();
  current_ = SIZE_MAX;
}

void PdfDevice::draw(const ColourPath& path) {
  use_pen(path);
  cairo_t* cairo = document_.context().cairo;
  // Each fill on its own, so that cairo writes a box as a rectangle.
  std::size_t corner = 0;
  for (const std::uint8_t size : path.fill_sizes) {
    cairo_move_to(cairo, path.fill_corners[corner].x, path.fill_corners[corner].y);
    for (std::size_t i = 1; i < size; ++i) {
      cairo_line_to(cairo, path.fill_corners[corner + i].x, path.fill_corners[corner + i].y);
    }
    corner += size;
    cairo_close_path(cairo);
    cairo_fill_preserve(cairo);
    cairo_stroke(cairo);
  }
  std::size_t segments = 0;
  for (const Step& step : path.steps) {
    switch (step.kind) {
      case Step::Kind::move: cairo_move_to(cairo, step.a.x, step.a.y); break;
      case Step::Kind::line: cairo_line_to(cairo, step.a.x, step.a.y); break;
      case Step::Kind::arc:
        cairo_new_sub_path(cairo);
        cairo_arc_negative(cairo, step.a.x, step.a.y, step.radius, step.from, step.to);
        break;
    }
    if (step.kind != Step::Kind::move && ++segments >= kSegmentsPerStroke) {
      // The next stroke goes on from where this one ends.
      double x = 0.0;
      double y = 0.0;
      cairo_get_current_point(cairo, &x, &y);
      cairo_stroke(cairo);
      cairo_move_to(cairo, x, y);
      segments = 0;
    }
  }
  if (segments > 0) cairo_stroke(cairo);
  cairo_new_path(cairo);
}

void PdfDevice::line(Vector2 from, Vector2 to) {
  Vector2 a = on_page(geometry_.place(from));
  Vector2 b = on_page(geometry_.place(to));
  if (!finite(a) || !finite(b)) return;
  if (!clip_segment(a, b, reach_of(page_size_))) return;
  ColourPath& path = gathered();
  if (!(path.last_valid && path.last == a)) path.steps.push_back({Step::Kind::move, a});
  path.steps.push_back({Step::Kind::line, b});
  path.last = b;
  path.last_valid = true;
}

void PdfDevice::fill_quadrilateral(const std::array<Vector2, 4>& corners) {
  std::array<Vector2, 4> placed;
  for (std::size_t i = 0; i < 4; ++i) {
    placed[i] = on_page(geometry_.place(corners[i]));
    if (!finite(placed[i])) return;
  }
  const Bounds2 reach = reach_of(page_size_);
  std::vector<Vector2> outline(placed.begin(), placed.end());
  bool inside = true;
  for (const Vector2& p : placed) inside = inside && contains(reach, p);
  if (!inside) outline = clip_convex_polygon(placed, reach);
  if (outline.empty()) return;
  ColourPath& path = gathered();
  path.fill_corners.insert(path.fill_corners.end(), outline.begin(), outline.end());
  path.fill_sizes.push_back(static_cast<std::uint8_t>(outline.size()));
}

bool PdfDevice::arc(const ViewArc& arc) {
  const Vector2 centre = on_page(geometry_.place(arc.centre));
  const Vector2 start = on_page(geometry_.place(
      arc.centre + Vector2{arc.radius * std::cos(arc.start), arc.radius * std::sin(arc.start)}));
  const double radius = std::hypot(start.x - centre.x, start.y - centre.y);
  if (!finite(centre) || !std::isfinite(radius) || !std::isfinite(arc.sweep)) return true;  // nothing to show
  Bounds2 page;
  page.add({0, 0});
  page.add({page_size_.width_pt, page_size_.height_pt});
  Bounds2 box;
  box.add({centre.x - radius, centre.y - radius});
  box.add({centre.x + radius, centre.y + radius});
  if (!box.intersects(page)) return true;
  // A curve reaching far beyond the page is cut as segments instead.
  const Bounds2 reach = reach_of(page_size_);
  if (!contains(reach, {box.xmin, box.ymin}) || !contains(reach, {box.xmax, box.ymax})) return false;
  // The page runs y down: counter-clockwise on the paper is the negative
  // direction of cairo's angles. The place of the start point gives the
  // angle, whatever way the scale turns the drawing.
  const double from = std::atan2(start.y - centre.y, start.x - centre.x);
  ColourPath& path = gathered();
  path.steps.push_back({Step::Kind::arc, centre, radius, from, from - arc.sweep});
  path.last_valid = false;
  return true;
}

RenderResult plot_view_to_pdf(DrawingView& view, const PlotSettings& settings, const PdfPens& pens,
                              PdfDocument& document) {
  PdfDevice device(document, settings, pens);
  return view.draw(device);
}

}  // namespace tessary::drawing
