#include "plot/page_setup_reading.h"

#include <system_error>
#include <vector>

#include "plot/page_setup_files.h"
#include "plot/plot_settings_file.h"

namespace tessary::plot {
namespace {

bool damaged(const drawing::PlotSettings& s) {
  using namespace tessary::drawing;
  auto within = [](int value, int low, int high) { return value >= low && value <= high; };
  return s.record_mark != 1 ||
         !within(s.paper_size, static_cast<int>(PaperSize::a), static_cast<int>(PaperSize::custom)) ||
         !within(s.orientation, static_cast<int>(Orientation::landscape), static_cast<int>(Orientation::portrait)) ||
         !within(s.scale_type, static_cast<int>(ScaleType::fit), static_cast<int>(ScaleType::ratio)) ||
         !within(s.units, static_cast<int>(PlotUnits::inches), static_cast<int>(PlotUnits::millimetres));
}

}  // namespace

std::optional<drawing::PlotSettings> page_setup_for_output(const std::filesystem::path& path,
                                                           std::string& warning) {
  warning.clear();
  if (path.empty()) return drawing::PlotSettings{};
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    warning = path.string() + " is not a page setup file that can be read";
    return std::nullopt;
  }
  std::vector<std::string> defaulted;
  const std::optional<drawing::PlotSettings> read = read_page_setup_file(path, &defaulted);
  if (!read && std::filesystem::file_size(path, error) >= kPlotSettingsBytes) {
    warning = path.string() + " cannot be read";
    return std::nullopt;
  }
  if (!read) {
    warning = path.string() + " is shorter than a page setup (154 bytes); the default setup is taken";
    return drawing::PlotSettings{};
  }
  if (damaged(*read)) {
    warning = path.string() + " does not hold a page setup; the default setup is taken";
    return drawing::PlotSettings{};
  }
  if (!defaulted.empty()) {
    warning = non_finite_warning(path.string(), defaulted);
    for (char& c : warning) c = c == '\n' ? ' ' : c;
  }
  return read;
}

}  // namespace tessary::plot
