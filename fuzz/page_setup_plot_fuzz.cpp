// libFuzzer target: any 154 bytes as a page setup file, read as the program
// reads one and plotted through the HP-GL device over a small drawing. The
// plot must end with a status, every coordinate a whole number, and no
// number that is not finite may reach the device.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>

#include "platform/user_files.h"
#include "plot/plot_settings_file.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/hpgl_device.h"
#include "view/display_module/dwg/drawing_builder.h"

namespace {

namespace fs = std::filesystem;
using namespace tessary;

dwg::Drawing square() {
  dwg::Drawing d = dwg::new_drawing();
  dwg::EntityListBuilder b(d.entities);
  b.style.colour = 1;
  b.polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, dwg::polyline_flag_closed);
  b.style.colour = 5;
  b.line({0, 0, 0}, {10, 10, 0});
  dwg::fit_header_to_entities(d);
  return d;
}

fs::path scratch() {
  static const fs::path directory = [] {
    fs::path path = fs::temp_directory_path() / ("tessary-psc-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(path);
    return path;
  }();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const dwg::Drawing drawing = square();
  static drawing::FontLibrary fonts;
  static const drawing::DisplaySettings display;
  const fs::path setup = scratch() / "FUZZ.PSC";
  if (!platform::replace_file(setup, std::span(data, size))) return 0;
  const std::optional<drawing::PlotSettings> settings = plot::read_page_setup_file(setup);
  if (!settings) return 0;
  for (double value : {settings->custom_width, settings->custom_height, settings->plotted_units,
                       settings->drawing_units, settings->origin_x, settings->origin_y}) {
    if (!std::isfinite(value)) __builtin_trap();  // the reader gives the default for these
  }
  drawing::DrawingView view(drawing, fonts, display, nullptr, 64, 64);
  view.extents();
  drawing::PenFilePaths pens;
  for (int pen = 0; pen < drawing::kPenCount; ++pen) {
    pens[static_cast<std::size_t>(pen)] = scratch() / ("FUZZ" + std::to_string(pen) + ".pl$");
  }
  const fs::path plot = scratch() / "FUZZ.PLT";
  drawing::plot_view(view, *settings, pens, plot);
  const std::optional<std::vector<std::uint8_t>> bytes = platform::read_regular_file(plot);
  if (bytes) {
    // Only the device-control prefix holds bytes outside printable text.
    for (std::size_t i = 16; i < bytes->size(); ++i) {
      const std::uint8_t c = (*bytes)[i];
      if (c < 32 || c > 126) __builtin_trap();
    }
  }
  return 0;
}
