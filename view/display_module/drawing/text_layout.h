// Text as strokes: the special codes of AutoCAD text (%%d degree, %%p plus or
// minus, %%c diameter, %%u underline, %%o overline, %%% a percent sign, %%nnn
// a character by number), then height, width factor, oblique angle,
// backwards / upside-down generation, justification and rotation.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/render_geometry.h"
#include "view/display_module/drawing/stroke_font.h"

namespace tessary::drawing {

// The codes the special symbols take in every font (the .SHX convention).
inline constexpr std::uint32_t kDegreeCode = 127;
inline constexpr std::uint32_t kPlusMinusCode = 128;
inline constexpr std::uint32_t kDiameterCode = 129;

// One character of decoded text with the line marks in force for it.
struct TextCharacter {
  std::uint32_t code = 0;  // a byte, or a two-byte big-font code
  bool underline = false;
  bool overline = false;
  friend bool operator==(const TextCharacter&, const TextCharacter&) = default;
};

// Decodes the special codes. Two-byte big-font codes are joined when
// `big_font` has the lead byte.
std::vector<TextCharacter> decode_text(std::string_view text, const StrokeFont* big_font = nullptr);

struct TextFonts {
  const StrokeFont* font = nullptr;      // the style's font
  const StrokeFont* big_font = nullptr;  // its big font, if any
  const StrokeFont* fallback = nullptr;  // for codes neither has
};

using Strokes = std::vector<std::vector<Vector2>>;

enum class TextDetail {
  glyphs,     // every stroke of every glyph
  line_only,  // one stroke through the middle of the text, end to end: for
              // text too small on screen for its glyphs to be made out
};

// The strokes of `text` placed as a TEXT or ATTRIB entity places it, in the
// entity's own (object) coordinates.
Strokes layout_text(const dwg::TextData& text, const TextFonts& fonts,
                    TextDetail detail = TextDetail::glyphs);

// The width of the decoded text in font units (capital height 1, width
// factor 1).
double text_advance(const std::vector<TextCharacter>& characters, const TextFonts& fonts);

// A glyph the fonts may lack, drawn from lines: the degree sign, plus-minus
// and diameter sign; nullptr for other codes.
const Glyph* built_in_symbol(std::uint32_t code);

}  // namespace tessary::drawing
