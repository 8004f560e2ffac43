#include "view/display_module/drawing/text_layout.h"

#include <cmath>

namespace tessary::drawing {
namespace {

constexpr double kUnderlineY = -0.2;
constexpr double kOverlineY = 1.2;
// How far below the baseline "bottom" justification reaches: the
// descenders of the standard fonts.
constexpr double kDescent = 1.0 / 3.0;

std::vector<Vector2> circle_points(Vector2 centre, double radius) {
  std::vector<Vector2> points;
  for (int i = 0; i <= 16; ++i) {
    const double a = 2 * kPi * i / 16;
    points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return points;
}

const Glyph* symbol_glyph(std::uint32_t code, const TextFonts& fonts) {
  for (const StrokeFont* font : {fonts.font, fonts.fallback}) {
    if (font == nullptr) continue;
    if (const Glyph* g = font->glyph(code)) return g;
  }
  return built_in_symbol(code);
}

const Glyph* glyph_for(std::uint32_t code, const TextFonts& fonts) {
  if (code > 0xFF && fonts.big_font != nullptr) {
    if (const Glyph* g = fonts.big_font->glyph(code)) return g;
  }
  if (code == kDegreeCode || code == kPlusMinusCode || code == kDiameterCode) {
    return symbol_glyph(code, fonts);
  }
  for (const StrokeFont* font : {fonts.font, fonts.fallback}) {
    if (font == nullptr) continue;
    if (const Glyph* g = font->glyph(code)) return g;
  }
  return nullptr;
}

}  // namespace

const Glyph* built_in_symbol(std::uint32_t code) {
  static const Glyph kDegree = [] {
    Glyph g;
    g.strokes.push_back(circle_points({0.25, 0.85}, 0.15));
    g.advance = {0.5, 0};
    return g;
  }();
  static const Glyph kPlusMinus = [] {
    Glyph g;
    g.strokes.push_back({{0.1, 0.6}, {0.7, 0.6}});
    g.strokes.push_back({{0.4, 0.3}, {0.4, 0.9}});
    g.strokes.push_back({{0.1, 0.0}, {0.7, 0.0}});
    g.advance = {0.8, 0};
    return g;
  }();
  static const Glyph kDiameter = [] {
    Glyph g;
    g.strokes.push_back(circle_points({0.45, 0.45}, 0.35));
    g.strokes.push_back({{0.0, -0.05}, {0.9, 0.95}});
    g.advance = {0.9, 0};
    return g;
  }();
  switch (code) {
    case kDegreeCode: return &kDegree;
    case kPlusMinusCode: return &kPlusMinus;
    case kDiameterCode: return &kDiameter;
    default: return nullptr;
  }
}

std::vector<TextCharacter> decode_text(std::string_view text, const StrokeFont* big_font) {
  std::vector<TextCharacter> result;
  result.reserve(text.size());  // at most one character per byte
  bool underline = false;
  bool overline = false;
  std::size_t i = 0;
  auto emit = [&](std::uint32_t code) { result.push_back({code, underline, overline}); };
  while (i < text.size()) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == '%' && i + 2 < text.size() && text[i + 1] == '%') {
      const char c = text[i + 2];
      i += 3;
      switch (c) {
        case 'd': case 'D': emit(kDegreeCode); break;
        case 'p': case 'P': emit(kPlusMinusCode); break;
        case 'c': case 'C': emit(kDiameterCode); break;
        case 'u': case 'U': underline = !underline; break;
        case 'o': case 'O': overline = !overline; break;
        case '%': emit('%'); break;
        default:
          if (c >= '0' && c <= '9') {
            // Up to three digits give a character number.
            std::uint32_t number = static_cast<std::uint32_t>(c - '0');
            for (int digits = 1; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '9';
                 ++digits, ++i) {
              number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
            }
            emit(number & 0xFF);
          } else {
            emit(static_cast<std::uint8_t>(c));
          }
          break;
      }
      continue;
    }
    if (big_font != nullptr && big_font->is_lead_byte(byte) && i + 1 < text.size()) {
      emit(static_cast<std::uint32_t>(byte) << 8 | static_cast<std::uint8_t>(text[i + 1]));
      i += 2;
      continue;
    }
    emit(byte);
    ++i;
  }
  return result;
}

double text_advance(const std::vector<TextCharacter>& characters, const TextFonts& fonts) {
  double width = 0.0;
  for (const TextCharacter& c : characters) {
    if (const Glyph* g = glyph_for(c.code, fonts)) width += g->advance.x;
  }
  return width;
}

Strokes layout_text(const dwg::TextData& text, const TextFonts& fonts, TextDetail detail) {
  Strokes strokes;
  const std::vector<TextCharacter> characters = decode_text(text.value, fonts.big_font);
  if (characters.empty()) return strokes;
  const double advance = text_advance(characters, fonts);

  double height = std::isfinite(text.height) && text.height != 0.0 ? std::abs(text.height) : 0.0;
  double width_factor =
      std::isfinite(text.width_factor) && text.width_factor != 0.0 ? text.width_factor : 1.0;
  double rotation = std::isfinite(text.rotation) ? text.rotation : 0.0;
  Vector2 anchor{text.insertion.x, text.insertion.y};
  const Vector2 second{text.alignment_point.x, text.alignment_point.y};
  using H = dwg::HorizontalAlignment;
  using V = dwg::VerticalAlignment;
  const bool two_points = text.horizontal == H::aligned || text.horizontal == H::fit;
  const bool uses_alignment_point = text.horizontal != H::left || text.vertical != V::baseline;

  // Horizontal and vertical offsets of the anchor inside the text, in
  // text units (before height and width factor).
  double shift_x = 0.0;
  double shift_y = 0.0;
  if (two_points) {
    const Vector2 span = second - anchor;
    const double distance = length(span);
    if (distance > 0.0 && advance > 0.0) {
      rotation = std::atan2(span.y, span.x);
      if (text.horizontal == H::aligned) {
        height = distance / (advance * width_factor);
      } else if (height > 0.0) {
        width_factor = distance / (advance * height);
      }
    }
  } else if (uses_alignment_point) {
    anchor = second;
    switch (text.horizontal) {
      case H::center: case H::middle: shift_x = advance / 2.0; break;
      case H::right: shift_x = advance; break;
      default: break;
    }
    if (text.horizontal == H::middle && text.vertical == V::baseline) {
      shift_y = 0.5;
    } else {
      switch (text.vertical) {
        case V::bottom: shift_y = -kDescent; break;
        case V::middle: shift_y = 0.5; break;
        case V::top: shift_y = 1.0; break;
        default: break;
      }
    }
  }
  if (height <= 0.0) return strokes;

  const double oblique = std::isfinite(text.oblique_angle) ? std::tan(text.oblique_angle) : 0.0;
  const bool backwards = (text.generation & 0x02) != 0;
  const bool upside_down = (text.generation & 0x04) != 0;
  const double c = std::cos(rotation);
  const double s = std::sin(rotation);
  // Text units to object coordinates.
  auto place = [&](Vector2 p) {
    double x = (p.x - shift_x + p.y * oblique) * height * width_factor;
    double y = (p.y - shift_y) * height;
    if (backwards) x = -x;
    if (upside_down) y = -y;
    return Vector2{anchor.x + x * c - y * s, anchor.y + x * s + y * c};
  };

  if (detail == TextDetail::line_only) {
    if (advance > 0.0) strokes.push_back({place({0.0, 0.5}), place({advance, 0.5})});
    return strokes;
  }

  double pen_x = 0.0;
  double underline_start = 0.0;
  double overline_start = 0.0;
  bool underline = false;
  bool overline = false;
  auto close_line = [&](double start, double y) {
    if (pen_x > start) strokes.push_back({place({start, y}), place({pen_x, y})});
  };
  for (const TextCharacter& ch : characters) {
    if (ch.underline != underline) {
      if (underline) close_line(underline_start, kUnderlineY);
      underline = ch.underline;
      underline_start = pen_x;
    }
    if (ch.overline != overline) {
      if (overline) close_line(overline_start, kOverlineY);
      overline = ch.overline;
      overline_start = pen_x;
    }
    const Glyph* glyph = glyph_for(ch.code, fonts);
    if (glyph == nullptr) continue;
    for (const auto& stroke : glyph->strokes) {
      std::vector<Vector2> placed;
      placed.reserve(stroke.size());
      for (const Vector2& p : stroke) placed.push_back(place({pen_x + p.x, p.y}));
      strokes.push_back(std::move(placed));
    }
    pen_x += glyph->advance.x;
  }
  if (underline) close_line(underline_start, kUnderlineY);
  if (overline) close_line(overline_start, kOverlineY);
  return strokes;
}

}  // namespace tessary::drawing
