// The PDF device: draws what the renderer gives as vector graphics on one
// page of a PdfDocument, the page being the plot's sheet and every point
// placed by the plot geometry, as the HP-GL device places it. Lines and arcs
// are stroked with round ends and joins, as a pen draws; filled areas are
// filled and edged, as the plotter's "FP;EP;" does. Each colour takes the
// pen of its pen table row: the pen's width, and the colour the screen shows
// it in on a white ground (or black for a monochrome print).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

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
  // Page coordinates in points, y down, of a plotter point.
  Vector2 on_page(Vector2 plotter) const;
  void use_pen();
  void stroke();

  PdfDocument& document_;
  PlotSettings settings_;
  PdfPens pens_;
  PlotGeometry geometry_;
  PageSize page_size_;
  int page_ = 0;
  int colour_ = 7;
  bool pen_set_ = false;       // the context has the colour's pen
  std::size_t gathered_ = 0;   // segments in the path not yet stroked
  Vector2 last_{};             // the end of the path gathered, in points
  bool last_valid_ = false;
};

class DrawingView;

// Plots the current view of `view` as a new page of `document`.
RenderResult plot_view_to_pdf(DrawingView& view, const PlotSettings& settings, const PdfPens& pens,
                              PdfDocument& document);

}  // namespace tessary::drawing
