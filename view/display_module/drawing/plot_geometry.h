// Where a plot puts the drawing on the paper, for every plot device alike
// (the HP-GL plot file, the PDF page): the plot settings record the dialogs
// edit and page setup files keep byte for byte, the paper it names, the
// scale of a fit or ratio plot, the origin shift and the orientation.
//
// A view-plane point lands at plotter coordinates ((x - xmin) * scale -
// origin x, (y - ymin) * scale - origin y), 1016 plotter units to the inch:
// the view's lower-left corner at the origin of the paper, less the origin
// shift. The paper area is the same in either orientation: a portrait plot
// (HP-GL's "RO90") stands the sheet upright with the drawing turned a
// quarter anticlockwise on it, its x axis running up the long side, as a
// plotter turning its axes draws it.
#pragma once

#include <array>
#include <cstdint>

#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/render_geometry.h"

namespace tessary::drawing {

inline constexpr double kPlotterUnitsPerInch = 1016.0;
inline constexpr double kPlotterUnitsPerMillimetre = 40.0;

inline constexpr int kPenCount = 8;        // pen files 1..8
inline constexpr int kPenTableRows = 16;   // colour rows 0..7, alternate rows 8..15

enum class PaperSize : std::int16_t { a = 1, b, c, d, e, a4, a3, a2, a1, custom };
enum class PlotUnits : std::int16_t { inches = 1, millimetres = 2 };
enum class Orientation : std::int16_t { landscape = 0, portrait = 1 };
enum class ScaleType : std::int16_t { fit = 1, ratio = 2 };

struct PenTableRow {
  std::int16_t pen = 1;
  std::int16_t speed = 20;
  friend bool operator==(const PenTableRow&, const PenTableRow&) = default;
};

// The plot settings record, with its defaults. The numeric fields are kept
// as raw values: a page setup file may hold any number in them, and the
// device has a rule for each (a paper size outside 2..10 is A, units other
// than 1 and 2 make every length 100000 plotter units, ...).
struct PlotSettings {
  std::int16_t record_mark = 1;
  std::int16_t paper_size = static_cast<std::int16_t>(PaperSize::a);
  double custom_width = 8.5;    // in `units`
  double custom_height = 10.0;  // in `units`
  std::int16_t orientation = static_cast<std::int16_t>(Orientation::landscape);
  std::int16_t scale_type = static_cast<std::int16_t>(ScaleType::fit);
  double plotted_units = 1.0;   // ratio: the box after "to"
  double drawing_units = 1.0;   // ratio: the box before "to"
  double origin_x = 0.0;        // in `units`
  double origin_y = 0.0;        // in `units`
  double confirmed_mark = 0.0;  // set to 0.0 whenever Plot Setup is confirmed or saved
  std::int16_t units = static_cast<std::int16_t>(PlotUnits::inches);
  std::array<PenTableRow, kPenTableRows> pens{};
  // Bytes the record does not use, kept as a page setup file brought them
  // so that saving it again gives the same bytes.
  std::array<std::uint8_t, 8> unused_20{};
  std::array<std::uint8_t, 8> unused_48{};
  std::array<std::uint8_t, 8> unused_82{};

  friend bool operator==(const PlotSettings&, const PlotSettings&) = default;
};

// A length of the record in plotter units: 1016 per inch, 40 per
// millimetre, 100000 whatever the length for any other units value.
double plotter_units(const PlotSettings& settings, double length);

struct PaperArea {
  double width = 0.0;   // plotter units
  double height = 0.0;
  friend bool operator==(const PaperArea&, const PaperArea&) = default;
};
// The plotting area of the record's paper size (the orientation does not
// change it).
PaperArea paper_area(const PlotSettings& settings);

// Plotter units per drawing unit for a view of `extent` (normalised first).
double plot_scale(const PlotSettings& settings, const ViewExtent& extent);

// The pen table row (0..15) colour `colour` is plotted with: the colour
// modulo 16, 0 standing for the last row.
int pen_table_row(int colour);


// Where one view lands on the paper.
struct PlotGeometry {
  PaperArea paper;      // the paper size's plotting area, as the record has it
  bool portrait = false;
  ViewExtent extent;    // normalised
  double scale = 1.0;   // plotter units per drawing unit
  Vector2 shift{};      // the origin shift, subtracted from every point

  // The plotter coordinates of a view-plane point.
  Vector2 place(Vector2 p) const {
    return {(p.x - extent.xmin) * scale - shift.x, (p.y - extent.ymin) * scale - shift.y};
  }
  // Drawing units per plotter unit (0 for a scale of no use).
  double drawing_units_per_step() const;
  // The sheet as it is read, in plotter units: the plotting area, stood on
  // its short side for a portrait plot.
  PaperArea sheet() const { return portrait ? PaperArea{paper.height, paper.width} : paper; }
  // Where plotter coordinates lie on the sheet, in plotter units from its
  // lower-left corner, x to the right and y up.
  Vector2 on_sheet(Vector2 plotter) const {
    return portrait ? Vector2{paper.height - plotter.y, plotter.x} : plotter;
  }
};

PlotGeometry plot_geometry(const PlotSettings& settings, const ViewExtent& extent);

// The drawing area, in pixels, of a window of the paper's proportions (its
// long side 4096 pixels) whose view a plot made without a drawing window
// draws, so that a fit plot of it fills the paper.
struct WindowPixels {
  int width = 1;
  int height = 1;
};
WindowPixels plot_window_pixels(const PaperArea& paper);

}  // namespace tessary::drawing
