// Extended data of AC1009 entities. The viewer keeps only the view a
// paper-space VIEWPORT stores under the application "ACAD" ("MVIEW").
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

// Reads the MVIEW items of `data` (the bytes after the RS byte count) into
// `viewport`; leaves it as it is when the data is not a viewport view.
void read_viewport_view(std::span<const std::uint8_t> data, Viewport& viewport);

// The extended data (without its byte count) that stores `viewport`'s view
// for the application at APPID index `appid`.
std::vector<std::uint8_t> write_viewport_view(const Viewport& viewport, std::int16_t appid);

}  // namespace tessary::dwg
