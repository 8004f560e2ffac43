// The plot device: writes what the renderer draws as HP-GL, one temporary
// file per pen, merged into the plot file when the device closes. Also the
// plot settings record it writes by (the dialogs edit it, page setup files
// keep it byte for byte) and the plot of a drawing view.
//
// The plot file holds, without any separators: the device-control prefix
// and initialisation, pen 1's section ("PU;SP1;VS<speed>;" and its drawing),
// each further used pen's section in pen order, and "PU;SP;" at the end.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/renderer.h"

namespace tessary::drawing {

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

// The eight pen files, host paths, pen 1 first.
using PenFilePaths = std::array<std::filesystem::path, kPenCount>;

class HpglDevice final : public RenderDevice {
 public:
  struct OpenResult {
    std::unique_ptr<HpglDevice> device;  // nullptr when a pen file could not be made
    std::filesystem::path failed_pen_file;
  };
  // Creates the eight pen files (new, private, never through a file or link
  // already under the name: a taken name gets "-1", "-2", ... after its
  // stem) and writes the prefix, the initialisation and each pen's section
  // start. When one cannot be created, those made already are removed again.
  static OpenResult open(const PlotSettings& settings, const PenFilePaths& pen_files);

  // A device that was not closed removes its pen files.
  ~HpglDevice() override;
  HpglDevice(const HpglDevice&) = delete;
  HpglDevice& operator=(const HpglDevice&) = delete;

  void set_view_extent(const ViewExtent& extent) override;
  double drawing_units_per_step() const override { return step_; }
  void select_colour(int colour) override;
  void line(Vector2 from, Vector2 to) override;
  void fill_quadrilateral(const std::array<Vector2, 4>& corners) override;

  double scale() const { return scale_; }
  const PaperArea& paper() const { return paper_; }

  // Ends the highest used pen's section with "PU;SP;", writes the used
  // pens' files in pen order to a new file beside `plot_file`, renames it
  // over `plot_file` and removes every pen file. False when a pen file could
  // not be written or the plot file could not be made, and then `plot_file`
  // is left as it was; no pen file is left either way.
  bool close(const std::filesystem::path& plot_file);

 private:
  struct PenFile {
    std::FILE* file = nullptr;
    std::filesystem::path path;
    bool used = false;
  };

  HpglDevice(const PlotSettings& settings, const PenFilePaths& pen_files);
  bool create_files();
  void write(std::string_view text);
  void write_point(Vector2 p);
  Vector2 place(Vector2 p) const;
  void remove_files();

  PlotSettings settings_;
  std::array<PenFile, kPenCount> pens_{};
  PaperArea paper_;
  ViewExtent extent_;
  double scale_ = 1.0;
  double step_ = 1.0;
  Vector2 shift_{};        // the origin shift, subtracted from every point
  int current_pen_ = 0;    // 0: none yet (output goes to pen 1)
  int output_pen_ = 1;
  Vector2 last_{};
  bool last_valid_ = false;
  bool write_failed_ = false;
  bool closed_ = false;
};

class DrawingView;

enum class PlotStatus {
  plotted,
  pen_file_not_created,  // nothing was plotted; `pen_file` names the file
  incomplete,            // the renderer could not draw everything; the file holds what was drawn
  not_written,           // a pen file or the plot file could not be written
};

struct PlotOutcome {
  PlotStatus status = PlotStatus::plotted;
  std::filesystem::path pen_file;
  RenderResult render;
};

// Plots the current view of `view` into `plot_file` with `settings`, the
// pen files at `pen_files`. No pen file is left behind whatever happens.
PlotOutcome plot_view(DrawingView& view, const PlotSettings& settings, const PenFilePaths& pen_files,
                      const std::filesystem::path& plot_file);

}  // namespace tessary::drawing
