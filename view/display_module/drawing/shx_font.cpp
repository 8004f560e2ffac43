// Compiled shape files, as far as a viewer needs them. All numbers are
// little-endian.
//
//   shapes 1.0/1.1  "AutoCAD-86 shapes 1.0\r\n\x1A", then u16 first number,
//                   u16 last number, u16 count; count x {u16 number, u16 bytes};
//                   then each shape's bytes in index order.
//   bigfont 1.0     "AutoCAD-86 bigfont 1.0\r\n\x1A", then u16 (index size),
//                   u16 count, u16 range count; ranges x {u16 first, u16 last}
//                   of the lead bytes of two-byte codes; count x {u16 code,
//                   u16 bytes, u32 offset from the file start}.
//   unifont 1.0     "AutoCAD-86 unifont 1.0\r\n\x1A", then u32 count, u16
//                   info bytes, the info record; then {u16 code, u16 bytes,
//                   bytes} for the other count - 1 shapes.
//
// A shape's bytes are its name (NUL-terminated) and its definition bytes up to
// a 0 byte. Shape 0 of a text font holds "above" (the capital height in
// vector units), "below" and the modes. Definition bytes: 1 pen down, 2
// pen up, 3 n divide lengths by n, 4 n multiply by n, 5 push, 6 pop
// position, 7 subshape (a byte, or two in big and Unicode fonts), 8 dx dy,
// 9 (dx dy)* 0 0, 10 radius octants (octant arc), 11 five bytes (fractional
// arc), 12 dx dy bulge, 13 (dx dy bulge)* 0 0, 14 next command for vertical
// text only; any other byte is a vector: length in the high nibble,
// direction (16 around, east first) in the low one.
#include "view/display_module/drawing/shx_font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/little_endian.h"

namespace tessary::drawing {
namespace {

constexpr std::size_t kLargestFileBytes = 64u << 20;
constexpr int kSubshapeDepthLimit = 8;
constexpr int kCommandLimit = 20000;

// The direction of a vector code's low nibble: sixteen directions, east
// first, counter-clockwise, on the shape grid (not evenly spread angles).
constexpr std::array<Vector2, 16> kDirections = {{{1, 0},    {1, 0.5},   {1, 1},    {0.5, 1},
                                                  {0, 1},    {-0.5, 1},  {-1, 1},   {-1, 0.5},
                                                  {-1, 0},   {-1, -0.5}, {-1, -1},  {-0.5, -1},
                                                  {0, -1},   {0.5, -1},  {1, -1},   {1, -0.5}}};

// A shape's definition bytes, without its name.
using ShapeBytes = std::span<const std::uint8_t>;

class ShapeInterpreter {
 public:
  ShapeInterpreter(const std::map<std::uint32_t, ShapeBytes>& shapes, ShxKind kind)
      : shapes_(shapes), kind_(kind) {}

  Glyph run(ShapeBytes bytes) {
    glyph_ = Glyph{};
    position_ = {0, 0};
    pen_down_ = true;
    scale_ = 1.0;
    stack_.clear();
    commands_ = 0;
    stroke_.clear();
    interpret(bytes, 0);
    finish_stroke();
    glyph_.advance = position_;
    return std::move(glyph_);
  }

 private:
  void finish_stroke() {
    if (stroke_.size() >= 2) glyph_.strokes.push_back(stroke_);
    stroke_.clear();
  }
  void move_by(Vector2 d) {
    const Vector2 next = position_ + d;
    if (pen_down_) {
      if (stroke_.empty()) stroke_.push_back(position_);
      stroke_.push_back(next);
    }
    position_ = next;
  }
  // An arc around `centre` from `start` to `end` (radians), drawn when the
  // pen is down; the pen ends on the arc's end.
  void arc(Vector2 centre, double radius, double start, double end) {
    const double sweep = end - start;
    const int steps = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 16))), 1, 64);
    for (int i = 1; i <= steps; ++i) {
      const double a = start + sweep * i / steps;
      const Vector2 p{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
      move_by(p - position_);
    }
  }
  void bulge_arc(Vector2 d, double bulge) {
    if (bulge == 0.0 || (d.x == 0 && d.y == 0)) {
      move_by(d);
      return;
    }
    const double chord = length(d);
    const double angle = 4.0 * std::atan(bulge);  // signed sweep
    const double radius = chord / (2.0 * std::sin(std::abs(angle) / 2.0));
    // The centre lies on the chord's perpendicular.
    const Vector2 middle = position_ + d * 0.5;
    const double offset = radius * std::cos(std::abs(angle) / 2.0);
    Vector2 normal{-d.y / chord, d.x / chord};
    if (angle < 0) normal = normal * -1.0;
    // Past a half circle the cosine turns negative and the centre moves to
    // the other side of the chord by itself.
    const Vector2 centre = middle + normal * offset;
    const double start = std::atan2(position_.y - centre.y, position_.x - centre.x);
    arc(centre, radius, start, start + angle);
    // Land exactly on the chord's end.
    position_ = middle + d * 0.5;
  }

  // Length in bytes of the command at `i` (for the vertical-only skip).
  std::size_t command_length(ShapeBytes b, std::size_t i) const {
    if (i >= b.size()) return 0;
    switch (b[i]) {
      case 3: case 4: return 2;
      case 7: return kind_ == ShxKind::shapes ? 2 : 3;
      case 8: return 3;
      case 9: case 13: {
        const std::size_t step = b[i] == 9 ? 2 : 3;
        std::size_t j = i + 1;
        while (j + 1 < b.size()) {
          if (b[j] == 0 && b[j + 1] == 0) return j + 2 - i;
          j += step;
        }
        return b.size() - i;
      }
      case 10: return 3;
      case 11: return 6;
      case 12: return 4;
      default: return 1;
    }
  }

  void interpret(ShapeBytes b, int depth) {
    std::size_t i = 0;
    auto signed_byte = [&](std::size_t at) { return static_cast<double>(static_cast<std::int8_t>(b[at])); };
    while (i < b.size()) {
      if (++commands_ > kCommandLimit) return;
      const std::uint8_t code = b[i];
      switch (code) {
        case 0: return;
        case 1: pen_down_ = true; ++i; break;
        case 2: finish_stroke(); pen_down_ = false; ++i; break;
        case 3:
          if (i + 1 >= b.size()) return;
          if (b[i + 1] != 0) scale_ /= b[i + 1];
          i += 2;
          break;
        case 4:
          if (i + 1 >= b.size()) return;
          scale_ *= b[i + 1];
          i += 2;
          break;
        case 5:
          if (stack_.size() < 16) stack_.push_back(position_);
          ++i;
          break;
        case 6:
          finish_stroke();
          if (!stack_.empty()) {
            position_ = stack_.back();
            stack_.pop_back();
          }
          ++i;
          break;
        case 7: {
          std::uint32_t number = 0;
          if (kind_ == ShxKind::shapes) {
            if (i + 1 >= b.size()) return;
            number = b[i + 1];
            i += 2;
          } else {
            if (i + 2 >= b.size()) return;
            number = static_cast<std::uint32_t>(b[i + 1] << 8 | b[i + 2]);
            i += 3;
            if (kind_ == ShxKind::big_font && number == 0) {
              // Extended big-font form: code, origin and size follow.
              if (i + 5 >= b.size()) return;
              number = static_cast<std::uint32_t>(b[i] << 8 | b[i + 1]);
              i += 6;
            }
          }
          const auto found = shapes_.find(number);
          if (found != shapes_.end() && depth < kSubshapeDepthLimit) {
            const double saved_scale = scale_;
            interpret(found->second, depth + 1);
            scale_ = saved_scale;
          }
          break;
        }
        case 8:
          if (i + 2 >= b.size()) return;
          move_by(Vector2{signed_byte(i + 1), signed_byte(i + 2)} * scale_);
          i += 3;
          break;
        case 9:
          i += 1;
          while (i + 1 < b.size()) {
            const double dx = signed_byte(i);
            const double dy = signed_byte(i + 1);
            i += 2;
            if (dx == 0 && dy == 0) break;
            move_by(Vector2{dx, dy} * scale_);
          }
          break;
        case 10: {
          if (i + 2 >= b.size()) return;
          const double radius = b[i + 1] * scale_;
          const std::uint8_t octants = b[i + 2];
          i += 3;
          const bool clockwise = (octants & 0x80) != 0;
          const int start_octant = (octants >> 4) & 0x07;
          int count = octants & 0x0F;
          if (count == 0) count = 8;
          const double start = start_octant * kPi / 4;
          const double sweep = count * kPi / 4 * (clockwise ? -1 : 1);
          const Vector2 centre = position_ - Vector2{radius * std::cos(start), radius * std::sin(start)};
          arc(centre, radius, start, start + sweep);
          break;
        }
        case 11: {
          if (i + 5 >= b.size()) return;
          const double start_offset = b[i + 1] * (kPi / 4) / 256.0;
          const double end_offset = b[i + 2] * (kPi / 4) / 256.0;
          const double radius = (b[i + 3] * 256 + b[i + 4]) * scale_;
          const std::uint8_t octants = b[i + 5];
          i += 6;
          const bool clockwise = (octants & 0x80) != 0;
          const int start_octant = (octants >> 4) & 0x07;
          int count = octants & 0x0F;
          if (count == 0) count = 8;
          const double direction = clockwise ? -1.0 : 1.0;
          const double start = start_octant * kPi / 4 + direction * start_offset;
          double end = (start_octant + direction * count) * kPi / 4;
          if (end_offset != 0.0) end = (start_octant + direction * (count - 1)) * kPi / 4 + direction * end_offset;
          const Vector2 centre = position_ - Vector2{radius * std::cos(start), radius * std::sin(start)};
          arc(centre, radius, start, end);
          break;
        }
        case 12:
          if (i + 3 >= b.size()) return;
          bulge_arc(Vector2{signed_byte(i + 1), signed_byte(i + 2)} * scale_, signed_byte(i + 3) / 127.0);
          i += 4;
          break;
        case 13:
          i += 1;
          while (i + 1 < b.size()) {
            const double dx = signed_byte(i);
            const double dy = signed_byte(i + 1);
            if (dx == 0 && dy == 0) {
              i += 2;
              break;
            }
            if (i + 2 >= b.size()) return;
            bulge_arc(Vector2{dx, dy} * scale_, signed_byte(i + 2) / 127.0);
            i += 3;
          }
          break;
        case 14:
          // The next command is for vertical text only: skip it.
          i += 1;
          i += command_length(b, i);
          break;
        default: {
          const int vector_length = code >> 4;
          const Vector2 direction = kDirections[code & 0x0F];
          move_by(direction * (vector_length * scale_));
          ++i;
          break;
        }
      }
    }
  }

  const std::map<std::uint32_t, ShapeBytes>& shapes_;
  ShxKind kind_;
  Glyph glyph_;
  Vector2 position_{};
  bool pen_down_ = true;
  double scale_ = 1.0;
  std::vector<Vector2> stack_;
  std::vector<Vector2> stroke_;
  int commands_ = 0;
};

// Splits a shape record into its name and its definition bytes.
std::optional<std::pair<std::string, ShapeBytes>> split_record(ShapeBytes record) {
  std::size_t end = 0;
  while (end < record.size() && record[end] != 0) ++end;
  if (end >= record.size()) return std::nullopt;
  std::string name(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(end));
  return std::make_pair(std::move(name), record.subspan(end + 1));
}

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view text) {
  if (bytes.size() < text.size()) return false;
  return std::equal(text.begin(), text.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Turns the collected records into glyphs; shape 0 gives the font's
// capital height ("above").
ShxFont build_font(ShxKind kind, std::map<std::uint32_t, ShapeBytes> records, std::string name) {
  ShxFont result;
  result.kind = kind;
  std::map<std::uint32_t, ShapeBytes> shapes;
  double above = 0.0;
  for (auto& [number, record] : records) {
    auto split = split_record(record);
    if (!split) continue;
    if (number == 0) {
      if (!split->second.empty()) above = split->second[0];
      if (name.empty()) name = split->first;
      result.is_text_font = true;
      continue;
    }
    shapes[number] = split->second;
  }
  const double unit = above > 0.0 ? 1.0 / above : 1.0;
  ShapeInterpreter interpreter(shapes, kind);
  for (const auto& [number, bytes] : shapes) {
    Glyph glyph = interpreter.run(bytes);
    for (auto& stroke : glyph.strokes) {
      for (Vector2& p : stroke) p = p * unit;
    }
    glyph.advance = glyph.advance * unit;
    result.font.set_glyph(number, std::move(glyph));
  }
  result.font.set_name(std::move(name));
  return result;
}

}  // namespace

std::variant<ShxFont, ShxError> parse_shx(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view kShapes = "AutoCAD-86 shapes 1.";
  constexpr std::string_view kBigFont = "AutoCAD-86 bigfont 1.0";
  constexpr std::string_view kUnicode = "AutoCAD-86 unifont 1.0";
  // The signature ends with CR LF and the end-of-file byte 0x1A.
  std::size_t header_end = 0;
  while (header_end < bytes.size() && header_end < 40 && bytes[header_end] != 0x1A) ++header_end;
  if (header_end >= bytes.size() || bytes[header_end] != 0x1A) return ShxError{"not a shape file"};
  const std::size_t data = header_end + 1;
  std::map<std::uint32_t, ShapeBytes> records;

  if (starts_with(bytes, kShapes)) {
    if (data + 6 > bytes.size()) return ShxError{"truncated header"};
    const std::size_t count = platform::u16_at(bytes, data + 4);
    std::size_t index = data + 6;
    std::size_t body = index + count * 4;
    if (body > bytes.size()) return ShxError{"truncated index"};
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint16_t number = platform::u16_at(bytes, index + i * 4);
      const std::uint16_t size = platform::u16_at(bytes, index + i * 4 + 2);
      if (body + size > bytes.size()) return ShxError{"truncated shape"};
      records[number] = bytes.subspan(body, size);
      body += size;
    }
    return build_font(ShxKind::shapes, std::move(records), {});
  }
  if (starts_with(bytes, kBigFont)) {
    if (data + 6 > bytes.size()) return ShxError{"truncated header"};
    const std::size_t count = platform::u16_at(bytes, data + 2);
    const std::size_t range_count = platform::u16_at(bytes, data + 4);
    std::size_t at = data + 6;
    if (at + range_count * 4 > bytes.size()) return ShxError{"truncated ranges"};
    std::vector<StrokeFont::ByteRange> ranges;
    for (std::size_t i = 0; i < range_count; ++i, at += 4) {
      const std::uint16_t first = platform::u16_at(bytes, at);
      const std::uint16_t last = platform::u16_at(bytes, at + 2);
      ranges.push_back({static_cast<std::uint8_t>(std::min<int>(first, 255)),
                        static_cast<std::uint8_t>(std::min<int>(last, 255))});
    }
    if (at + count * 8 > bytes.size()) return ShxError{"truncated index"};
    for (std::size_t i = 0; i < count; ++i, at += 8) {
      const std::uint16_t code = platform::u16_at(bytes, at);
      const std::uint16_t size = platform::u16_at(bytes, at + 2);
      const std::uint32_t offset = platform::u32_at(bytes, at + 4);
      if (code == 0 && size == 0 && offset == 0) continue;  // unused slot
      if (offset > bytes.size() || size > bytes.size() - offset) continue;
      records[code] = bytes.subspan(offset, size);
    }
    ShxFont font = build_font(ShxKind::big_font, std::move(records), {});
    for (const auto& range : ranges) font.font.add_lead_byte_range(range);
    return font;
  }
  if (starts_with(bytes, kUnicode)) {
    if (data + 6 > bytes.size()) return ShxError{"truncated header"};
    const std::size_t count = platform::u32_at(bytes, data);
    const std::size_t info_size = platform::u16_at(bytes, data + 4);
    std::size_t at = data + 6;
    if (at + info_size > bytes.size()) return ShxError{"truncated font information"};
    records[0] = bytes.subspan(at, info_size);
    at += info_size;
    for (std::size_t i = 1; i < count && at + 4 <= bytes.size(); ++i) {
      const std::uint16_t code = platform::u16_at(bytes, at);
      const std::uint16_t size = platform::u16_at(bytes, at + 2);
      at += 4;
      if (size > bytes.size() - at) return ShxError{"truncated shape"};
      records[code] = bytes.subspan(at, size);
      at += size;
    }
    return build_font(ShxKind::unicode_font, std::move(records), {});
  }
  return ShxError{"not a shape file"};
}

std::variant<ShxFont, ShxError> load_shx(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return ShxError{"cannot open file"};
  if (size > kLargestFileBytes) return ShxError{"file too large"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return ShxError{"cannot open file"};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse_shx(bytes);
}

}  // namespace tessary::drawing
