#include "view/display_module/drawing/plot_geometry.h"

#include <algorithm>
#include <cmath>

namespace tessary::drawing {
namespace {

constexpr double kOtherUnitsLength = 100000.0;

// Plotting areas of paper sizes A to A1 (1..9), plotter units.
constexpr PaperArea kPaperAreas[] = {
    {10668, 8128},  {16256, 10160}, {21336, 16256}, {33528, 21336}, {43688, 33528},
    {11880, 8400},  {16800, 11880}, {23760, 16800}, {33600, 23760},
};

}  // namespace

double plotter_units(const PlotSettings& settings, double length) {
  switch (settings.units) {
    case static_cast<std::int16_t>(PlotUnits::inches): return length * kPlotterUnitsPerInch;
    case static_cast<std::int16_t>(PlotUnits::millimetres): return length * kPlotterUnitsPerMillimetre;
    default: return kOtherUnitsLength;
  }
}

PaperArea paper_area(const PlotSettings& settings) {
  const int size = settings.paper_size;
  if (size == static_cast<int>(PaperSize::custom)) {
    return {plotter_units(settings, settings.custom_width), plotter_units(settings, settings.custom_height)};
  }
  if (size < 1 || size > 9) return kPaperAreas[0];
  return kPaperAreas[size - 1];
}

double plot_scale(const PlotSettings& settings, const ViewExtent& extent) {
  if (settings.scale_type == static_cast<std::int16_t>(ScaleType::ratio)) {
    const double per_unit = settings.units == static_cast<std::int16_t>(PlotUnits::inches)
                                ? kPlotterUnitsPerInch
                                : kPlotterUnitsPerMillimetre;
    // No drawing units in the ratio would make every point infinite; it
    // counts as one, as a view of no width does.
    const double drawing_units = settings.drawing_units == 0.0 ? 1.0 : settings.drawing_units;
    return settings.plotted_units * per_unit / drawing_units;
  }
  const ViewExtent view = extent.normalised();
  const PaperArea paper = paper_area(settings);
  return std::min(paper.width / view.width, paper.height / view.height);
}

int pen_table_row(int colour) {
  const int row = ((colour % 16) + 16) % 16;
  return row == 0 ? kPenTableRows - 1 : row - 1;
}

double PlotGeometry::drawing_units_per_step() const {
  return std::isfinite(scale) && scale != 0.0 ? 1.0 / std::abs(scale) : 0.0;
}

PlotGeometry plot_geometry(const PlotSettings& settings, const ViewExtent& extent) {
  PlotGeometry geometry;
  geometry.paper = paper_area(settings);
  geometry.portrait = settings.orientation == static_cast<std::int16_t>(Orientation::portrait);
  geometry.extent = extent.normalised();
  geometry.scale = plot_scale(settings, geometry.extent);
  geometry.shift = {plotter_units(settings, settings.origin_x), plotter_units(settings, settings.origin_y)};
  return geometry;
}

WindowPixels plot_window_pixels(const PaperArea& paper) {
  constexpr double kLongSidePx = 4096.0;
  const double width = std::isfinite(paper.width) ? std::abs(paper.width) : 0.0;
  const double height = std::isfinite(paper.height) ? std::abs(paper.height) : 0.0;
  const double longest = std::max(width, height);
  if (longest <= 0.0) return {1, 1};
  return {std::max(1, static_cast<int>(std::lround(width / longest * kLongSidePx))),
          std::max(1, static_cast<int>(std::lround(height / longest * kLongSidePx)))};
}

}  // namespace tessary::drawing
