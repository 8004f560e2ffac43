#include "plot/plot_settings_file.h"

#include <bit>
#include <cstring>
#include <cmath>
#include <cstdio>

#include "platform/little_endian.h"
#include "platform/user_files.h"

namespace tessary::plot {
namespace {

using drawing::PlotSettings;

constexpr std::size_t kCustomWidth = 4;
constexpr std::size_t kCustomHeight = 12;
constexpr std::size_t kUnused20 = 20;
constexpr std::size_t kOrientation = 28;
constexpr std::size_t kScaleType = 30;
constexpr std::size_t kPlottedUnits = 32;
constexpr std::size_t kDrawingUnits = 40;
constexpr std::size_t kUnused48 = 48;
constexpr std::size_t kOriginX = 56;
constexpr std::size_t kOriginY = 64;
constexpr std::size_t kConfirmedMark = 72;
constexpr std::size_t kUnits = 80;
constexpr std::size_t kUnused82 = 82;
constexpr std::size_t kPenTable = 90;
constexpr std::size_t kPenRowBytes = 4;

void put_unused(PlotSettingsBytes& bytes, std::size_t at, const std::array<std::uint8_t, 8>& kept) {
  std::memcpy(bytes.data() + at, kept.data(), kept.size());
}

std::array<std::uint8_t, 8> get_unused(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::array<std::uint8_t, 8> kept{};
  std::memcpy(kept.data(), bytes.data() + at, kept.size());
  return kept;
}

}  // namespace

PlotSettingsBytes encode_plot_settings(const PlotSettings& s) {
  PlotSettingsBytes bytes{};
  platform::put_s16(bytes, 0, s.record_mark);
  platform::put_s16(bytes, 2, s.paper_size);
  platform::put_f64(bytes, kCustomWidth, s.custom_width);
  platform::put_f64(bytes, kCustomHeight, s.custom_height);
  put_unused(bytes, kUnused20, s.unused_20);
  platform::put_s16(bytes, kOrientation, s.orientation);
  platform::put_s16(bytes, kScaleType, s.scale_type);
  platform::put_f64(bytes, kPlottedUnits, s.plotted_units);
  platform::put_f64(bytes, kDrawingUnits, s.drawing_units);
  put_unused(bytes, kUnused48, s.unused_48);
  platform::put_f64(bytes, kOriginX, s.origin_x);
  platform::put_f64(bytes, kOriginY, s.origin_y);
  platform::put_f64(bytes, kConfirmedMark, s.confirmed_mark);
  platform::put_s16(bytes, kUnits, s.units);
  put_unused(bytes, kUnused82, s.unused_82);
  for (std::size_t row = 0; row < s.pens.size(); ++row) {
    platform::put_s16(bytes, kPenTable + kPenRowBytes * row, s.pens[row].pen);
    platform::put_s16(bytes, kPenTable + kPenRowBytes * row + 2, s.pens[row].speed);
  }
  return bytes;
}

std::optional<PlotSettings> decode_plot_settings(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPlotSettingsBytes) return std::nullopt;
  PlotSettings s;
  s.record_mark = platform::s16_at(bytes, 0);
  s.paper_size = platform::s16_at(bytes, 2);
  s.custom_width = platform::f64_at(bytes, kCustomWidth);
  s.custom_height = platform::f64_at(bytes, kCustomHeight);
  s.unused_20 = get_unused(bytes, kUnused20);
  s.orientation = platform::s16_at(bytes, kOrientation);
  s.scale_type = platform::s16_at(bytes, kScaleType);
  s.plotted_units = platform::f64_at(bytes, kPlottedUnits);
  s.drawing_units = platform::f64_at(bytes, kDrawingUnits);
  s.unused_48 = get_unused(bytes, kUnused48);
  s.origin_x = platform::f64_at(bytes, kOriginX);
  s.origin_y = platform::f64_at(bytes, kOriginY);
  s.confirmed_mark = platform::f64_at(bytes, kConfirmedMark);
  s.units = platform::s16_at(bytes, kUnits);
  s.unused_82 = get_unused(bytes, kUnused82);
  for (std::size_t row = 0; row < s.pens.size(); ++row) {
    s.pens[row].pen = platform::s16_at(bytes, kPenTable + kPenRowBytes * row);
    s.pens[row].speed = platform::s16_at(bytes, kPenTable + kPenRowBytes * row + 2);
  }
  return s;
}

std::vector<std::string> default_non_finite_numbers(PlotSettings& settings) {
  const PlotSettings defaults;
  struct Number {
    double PlotSettings::*field;
    const char* name;
  };
  static constexpr Number kNumbers[] = {
      {&PlotSettings::custom_width, "custom width"},   {&PlotSettings::custom_height, "custom height"},
      {&PlotSettings::plotted_units, "plotted units"}, {&PlotSettings::drawing_units, "drawing units"},
      {&PlotSettings::origin_x, "origin X"},           {&PlotSettings::origin_y, "origin Y"},
  };
  std::vector<std::string> defaulted;
  for (const Number& number : kNumbers) {
    if (std::isfinite(settings.*number.field)) continue;
    settings.*number.field = defaults.*number.field;
    defaulted.emplace_back(number.name);
  }
  return defaulted;
}

std::optional<PlotSettings> read_page_setup_file(const std::filesystem::path& path,
                                                 std::vector<std::string>* defaulted) {
  const platform::UniqueFile file = platform::open_regular_file(path);
  if (!file) return std::nullopt;
  PlotSettingsBytes bytes{};
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
  std::optional<PlotSettings> settings = decode_plot_settings(bytes);
  if (settings) {
    std::vector<std::string> names = default_non_finite_numbers(*settings);
    if (defaulted != nullptr) *defaulted = std::move(names);
  }
  return settings;
}

bool write_page_setup_file(const std::filesystem::path& path, const PlotSettings& settings) {
  const PlotSettingsBytes bytes = encode_plot_settings(settings);
  return platform::replace_file(path, bytes);
}

}  // namespace tessary::plot
