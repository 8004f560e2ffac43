// The page setup file (.PSC): the plot settings record byte for byte,
// 154 bytes, little-endian, doubles in IEEE 754 64-bit form.
//
//   0 int16 record mark (1)          30 int16 scale type (1 fit, 2 ratio)
//   2 int16 paper size (1 A .. 10)   32 double ratio: plotted units
//   4 double custom width            40 double ratio: drawing units
//  12 double custom height           48 8 bytes not used
//  20 8 bytes not used               56 double origin X
//  28 int16 orientation              64 double origin Y
//  72 double set to 0.0 on confirm   80 int16 units (1 in, 2 mm)
//  82 8 bytes not used               90 + 4k int16 pen, 92 + 4k int16 speed (k 0..15)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "view/display_module/drawing/hpgl_device.h"

namespace tessary::plot {

inline constexpr std::size_t kPlotSettingsBytes = 154;
using PlotSettingsBytes = std::array<std::uint8_t, kPlotSettingsBytes>;

PlotSettingsBytes encode_plot_settings(const drawing::PlotSettings& settings);
// The record from its first 154 bytes; nullopt when there are fewer.
std::optional<drawing::PlotSettings> decode_plot_settings(std::span<const std::uint8_t> bytes);

// Sets each of the record's lengths and ratios that is NaN or infinite to its
// default (such a number would put every plotted point at one place);
// returns the names of those set ("origin X", ...).
std::vector<std::string> default_non_finite_numbers(drawing::PlotSettings& settings);

// Reads a page setup file; nullopt when it is not a regular file, cannot be
// opened or holds fewer than 154 bytes. Numbers that are not finite take
// their defaults, named in `defaulted` when it is given.
std::optional<drawing::PlotSettings> read_page_setup_file(const std::filesystem::path& path,
                                                          std::vector<std::string>* defaulted = nullptr);
// Replaces (or creates) the file with the record, whole: false, with the
// old file as it was, when the new one cannot be created or written.
bool write_page_setup_file(const std::filesystem::path& path, const drawing::PlotSettings& settings);

}  // namespace tessary::plot
