// Reader of AutoCAD's compiled shape files (.SHX): shape files and text fonts
// ("AutoCAD-86 shapes 1.0/1.1"), big fonts ("AutoCAD-86 bigfont 1.0") and
// Unicode fonts ("AutoCAD-86 unifont 1.0"). Every shape is interpreted once
// at load into stroked glyphs; a damaged shape is left out, a damaged file
// gives an error value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

#include "view/display_module/drawing/stroke_font.h"

namespace tessary::drawing {

enum class ShxKind : std::uint8_t { shapes, big_font, unicode_font };

struct ShxFont {
  ShxKind kind = ShxKind::shapes;
  // True when the file describes a text font (it has shape 0): glyphs are
  // then scaled to a capital height of 1; plain shape files keep their own
  // units, one unit per shape size.
  bool is_text_font = false;
  StrokeFont font;
};

struct ShxError {
  std::string message;  // e.g. "not a shape file", "truncated index"
};

std::variant<ShxFont, ShxError> parse_shx(std::span<const std::uint8_t> bytes);
std::variant<ShxFont, ShxError> load_shx(const std::filesystem::path& path);

}  // namespace tessary::drawing
