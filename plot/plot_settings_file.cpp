#include "plot/plot_settings_file.h"

#include <bit>
#include <cstring>
#include <cmath>
#include <cstdio>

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

void put_int16(PlotSettingsBytes& bytes, std::size_t at, std::int16_t value) {
  const auto raw = static_cast<std::uint16_t>(value);
  bytes[at] = static_cast<std::uint8_t>(raw & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(raw >> 8);
}

void put_double(PlotSettingsBytes& bytes, std::size_t at, double value) {
  const auto raw = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

void put_unused(PlotSettingsBytes& bytes, std::size_t at, const std::array<std::uint8_t, 8>& kept) {
  std::memcpy(bytes.data() + at, kept.data(), kept.size());
}

std::int16_t get_int16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
}

double get_double(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint64_t raw = 0;
  for (std::size_t i = 0; i < 8; ++i) raw |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
  return std::bit_cast<double>(raw);
}

std::array<std::uint8_t, 8> get_unused(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::array<std::uint8_t, 8> kept{};
  std::memcpy(kept.data(), bytes.data() + at, kept.size());
  return kept;
}

}  // namespace

PlotSettingsBytes encode_plot_settings(const PlotSettings& s) {
  PlotSettingsBytes bytes{};
  put_int16(bytes, 0, s.record_mark);
  put_int16(bytes, 2, s.paper_size);
  put_double(bytes, kCustomWidth, s.custom_width);
  put_double(bytes, kCustomHeight, s.custom_height);
  put_unused(bytes, kUnused20, s.unused_20);
  put_int16(bytes, kOrientation, s.orientation);
  put_int16(bytes, kScaleType, s.scale_type);
  put_double(bytes, kPlottedUnits, s.plotted_units);
  put_double(bytes, kDrawingUnits, s.drawing_units);
  put_unused(bytes, kUnused48, s.unused_48);
  put_double(bytes, kOriginX, s.origin_x);
  put_double(bytes, kOriginY, s.origin_y);
  put_double(bytes, kConfirmedMark, s.confirmed_mark);
  put_int16(bytes, kUnits, s.units);
  put_unused(bytes, kUnused82, s.unused_82);
  for (std::size_t row = 0; row < s.pens.size(); ++row) {
    put_int16(bytes, kPenTable + kPenRowBytes * row, s.pens[row].pen);
    put_int16(bytes, kPenTable + kPenRowBytes * row + 2, s.pens[row].speed);
  }
  return bytes;
}

std::optional<PlotSettings> decode_plot_settings(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPlotSettingsBytes) return std::nullopt;
  PlotSettings s;
  s.record_mark = get_int16(bytes, 0);
  s.paper_size = get_int16(bytes, 2);
  s.custom_width = get_double(bytes, kCustomWidth);
  s.custom_height = get_double(bytes, kCustomHeight);
  s.unused_20 = get_unused(bytes, kUnused20);
  s.orientation = get_int16(bytes, kOrientation);
  s.scale_type = get_int16(bytes, kScaleType);
  s.plotted_units = get_double(bytes, kPlottedUnits);
  s.drawing_units = get_double(bytes, kDrawingUnits);
  s.unused_48 = get_unused(bytes, kUnused48);
  s.origin_x = get_double(bytes, kOriginX);
  s.origin_y = get_double(bytes, kOriginY);
  s.confirmed_mark = get_double(bytes, kConfirmedMark);
  s.units = get_int16(bytes, kUnits);
  s.unused_82 = get_unused(bytes, kUnused82);
  for (std::size_t row = 0; row < s.pens.size(); ++row) {
    s.pens[row].pen = get_int16(bytes, kPenTable + kPenRowBytes * row);
    s.pens[row].speed = get_int16(bytes, kPenTable + kPenRowBytes * row + 2);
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
