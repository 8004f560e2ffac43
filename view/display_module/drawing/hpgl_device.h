// The plot device: writes what the renderer draws as HP-GL, one temporary
// file per pen, merged into the plot file when the device closes, and the
// plot of a drawing view. Where each point lands is the plot geometry's.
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

#include "view/display_module/drawing/plot_geometry.h"
#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/renderer.h"

namespace tessary::drawing {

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
  double drawing_units_per_step() const override { return geometry_.drawing_units_per_step(); }
  void select_colour(int colour) override;
  void line(Vector2 from, Vector2 to) override;
  void fill_quadrilateral(const std::array<Vector2, 4>& corners) override;

  double scale() const { return geometry_.scale; }
  const PaperArea& paper() const { return geometry_.paper; }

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
  void remove_files();

  PlotSettings settings_;
  std::array<PenFile, kPenCount> pens_{};
  PlotGeometry geometry_;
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
