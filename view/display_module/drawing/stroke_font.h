// A font of stroked glyphs, as both the Hershey fonts and the .SHX shape
// files give them. Glyph coordinates are in font units where the capital
// height is 1 and the baseline is y = 0; each glyph starts at x = 0 and moves
// the pen on by its advance.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "view/display_module/drawing/render_geometry.h"

namespace tessary::drawing {

struct Glyph {
  std::vector<std::vector<Vector2>> strokes;  // each a connected polyline
  Vector2 advance{0, 0};
};

class StrokeFont {
 public:
  StrokeFont() = default;
  StrokeFont(const StrokeFont&) = delete;
  StrokeFont& operator=(const StrokeFont&) = delete;
  StrokeFont(StrokeFont&&) = default;
  StrokeFont& operator=(StrokeFont&&) = default;

  // nullptr when the font has no glyph for `code`.
  const Glyph* glyph(std::uint32_t code) const {
    const auto found = glyphs_.find(code);
    return found == glyphs_.end() ? nullptr : &found->second;
  }
  void set_glyph(std::uint32_t code, Glyph glyph) { glyphs_[code] = std::move(glyph); }
  std::size_t glyph_count() const { return glyphs_.size(); }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Big fonts: a byte in one of these ranges starts a two-byte code.
  struct ByteRange {
    std::uint8_t first = 0;
    std::uint8_t last = 0;
  };
  const std::vector<ByteRange>& lead_byte_ranges() const { return lead_byte_ranges_; }
  void add_lead_byte_range(ByteRange range) { lead_byte_ranges_.push_back(range); }
  bool is_lead_byte(std::uint8_t byte) const {
    for (const ByteRange& r : lead_byte_ranges_) {
      if (byte >= r.first && byte <= r.last) return true;
    }
    return false;
  }

 private:
  std::string name_;
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
  std::vector<ByteRange> lead_byte_ranges_;
};

}  // namespace tessary::drawing
