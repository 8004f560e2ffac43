// The PDF device: draws what the renderer gives as vector graphics on one
// page of a PdfDocument, the page being the plot's sheet and every point
// placed by the plot geometry, as the HP-GL device places it. Lines and arcs
// are stroked with round ends and joins, as a pen draws; filled areas are
// filled and edged, as the plotter's "FP;EP;" does. Each colour takes the
// pen of its pen table row: the pen's width, and the colour the screen shows
// it in on a white ground (or black for a monochrome print).
//
// The page is drawn when the device ends, pen by pen as the plot draws it
// (pen 1 first, a pen's colours in the order they were first drawn): each
// colour's fills, then its lines and arcs as a few long strokes. So a
// drawing whose colours alternate from one entity to the next goes out in a
// few long paths, not a stroke an entity: cairo's cost for a page goes by
// the operation as well as by the point.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "view/display_module/drawing/pdf_document.h"
#include "view/display_module/drawing/plot_geometry.h"
#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/renderer.h"

namespace tessary::drawing {

inline constexpr double kDefaultPenWidthMillimetres = 0.25;
inline constexpr double kPointsPerInch = 72.0;

// Pen widths in millimetres, pens 1 to 8 (0: the thinnest line, 0.05 mm),
// and whether every pen prints black.
struct PdfPens {
  std::array<double, kPenCount> widths_mm{kDefaultPenWidthMillimetres, kDefaultPenWidthMillimetres,
                                          kDefaultPenWidthMillimetres, kDefaultPenWidthMillimetres,
                                          kDefaultPenWidthMillimetres, kDefaultPenWidthMillimetres,
                                          kDefaultPenWidthMillimetres, kDefaultPenWidthMillimetres};
  bool mono = false;
};

// The pen widths of "W1,W2,...": up to eight millimetre widths for pens 1
// up, each a number not below 0; pens not named keep their width. Nullopt
// when the text is not such a list.
std::optional<PdfPens> parse_pen_widths(const std::string& text, PdfPens pens);

// The size in points of the sheet of `settings`.
struct PageSize {
  double width_pt = 0.0;
  double height_pt = 0.0;
};
PageSize pdf_page_size(const PlotSettings& settings);

class PdfDevice final : public RenderDevice {
 public:
  // Starts a page of `document`, the size of the settings' sheet. The
  // document must outlive the device.
  PdfDevice(PdfDocument& document, const PlotSettings& settings, const PdfPens& pens);
  // Draws what is still gathered.
  ~PdfDevice() override;
  PdfDevice(const PdfDevice&) = delete;
  PdfDevice& operator=(const PdfDevice&) = delete;

  void set_view_extent(const ViewExtent& extent) override;
  double drawing_units_per_step() const override { return geometry_.drawing_units_per_step(); }
  void select_colour(int colour) override;
  void line(Vector2 from, Vector2 to) override;
  void fill_quadrilateral(const std::array<Vector2, 4>& corners) override;
  bool arc(const ViewArc& arc) override;

  const PlotGeometry& geometry() const { return geometry_; }
  int page() const { return page_; }

 private:
  // One step of a gathered path, in points: a move or line to `a`, or an
  // arc about `a` of `radius` from the angle `from` to `to` (cairo's).
  struct Step {
    enum class Kind : std::uint8_t { move, line, arc };
    Kind kind = Kind::move;
    Vector2 a{};
    double radius = 0.0;
    double from = 0.0;
    double to = 0.0;
  };
  // What one colour draws, gathered until the page is drawn.
  struct ColourPath {
    int colour = 7;
    int pen = 1;
    std::vector<Step> steps;             // lines and arcs
    std::vector<Vector2> fill_corners;   // the filled outlines, one after another
    std::vector<std::uint8_t> fill_sizes;  // the corners of each outline
    Vector2 last{};                      // the end of the last line, to go on from
    bool last_valid = false;
  };

  // Page coordinates in points, y down, of a plotter point.
  Vector2 on_page(Vector2 plotter) const;
  // The pen that draws `colour` (1..8).
  int pen_of(int colour) const;
  // The path of the colour selected, made at its first use.
  ColourPath& gathered();
  void use_pen(const ColourPath& path);
  // Draws every colour gathered, pen by pen.
  void draw_page();
  void draw(const ColourPath& path);

  PdfDocument& document_;
  PlotSettings settings_;
  PdfPens pens_;
  PlotGeometry geometry_;
  PageSize page_size_;
  int page_ = 0;
  int colour_ = 7;
  std::vector<ColourPath> paths_;    // in the order the colours were first drawn
  std::size_t current_ = SIZE_MAX;   // the index in `paths_` of colour_'s path, if made
};

class DrawingView;

// Plots the current view of `view` as a new page of `document`.
RenderResult plot_view_to_pdf(DrawingView& view, const PlotSettings& settings, const PdfPens& pens,
                              PdfDocument& document);

}  // namespace tessary::drawing
