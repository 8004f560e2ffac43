#include "view/display_module/drawing/hershey_font.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tessary::drawing {
namespace {

// Hershey coordinates are letters around 'R'; y grows downwards. The
// Roman capitals stand from y = -12 to the baseline at y = 9.
constexpr int kCoordinateZero = 'R';
constexpr double kBaseline = 9.0;
constexpr double kCapitalHeight = 21.0;
constexpr std::size_t kLargestVertexCount = 4000;

std::optional<int> parse_number(std::string_view field) {
  int value = 0;
  bool digits = false;
  for (char c : field) {
    if (c == ' ') {
      if (digits) return std::nullopt;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    digits = true;
    if (value > 1000000) return std::nullopt;
  }
  if (!digits) return std::nullopt;
  return value;
}

// One glyph from its coordinate letters: the left and right bearing, then
// (x, y) pairs, " R" lifting the pen.
std::optional<Glyph> parse_glyph(std::string_view pairs) {
  if (pairs.size() < 2) return std::nullopt;
  const int left = pairs[0] - kCoordinateZero;
  const int right = pairs[1] - kCoordinateZero;
  Glyph glyph;
  glyph.advance = {(right - left) / kCapitalHeight, 0.0};
  std::vector<Vector2> stroke;
  for (std::size_t i = 2; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
      if (stroke.size() >= 2) glyph.strokes.push_back(std::move(stroke));
      stroke.clear();
      continue;
    }
    const int x = pairs[i] - kCoordinateZero;
    const int y = pairs[i + 1] - kCoordinateZero;
    stroke.push_back({(x - left) / kCapitalHeight, (kBaseline - y) / kCapitalHeight});
  }
  if (stroke.size() >= 2) glyph.strokes.push_back(std::move(stroke));
  return glyph;
}

}  // namespace

std::optional<StrokeFont> parse_hershey_font(std::string_view text) {
  StrokeFont font;
  std::uint32_t code = 32;
  std::size_t position = 0;
  auto next_line = [&](std::string_view& line) {
    if (position >= text.size()) return false;
    std::size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(position, end - position);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    position = end + 1;
    return true;
  };
  std::string_view line;
  while (next_line(line)) {
    if (line.size() < 8) continue;
    const std::optional<int> count = parse_number(line.substr(5, 3));
    if (!count || *count < 1 || static_cast<std::size_t>(*count) > kLargestVertexCount) continue;
    // A long record may go on over the following lines.
    std::string pairs(line.substr(8));
    const std::size_t wanted = static_cast<std::size_t>(*count) * 2;
    std::string_view more;
    while (pairs.size() < wanted && position < text.size()) {
      const std::size_t saved = position;
      if (!next_line(more)) break;
      // A line that starts a new record ends this one.
      if (more.size() >= 8 && parse_number(more.substr(0, 5)) && parse_number(more.substr(5, 3))) {
        position = saved;
        break;
      }
      pairs.append(more);
    }
    if (pairs.size() > wanted) pairs.resize(wanted);
    if (std::optional<Glyph> glyph = parse_glyph(pairs)) font.set_glyph(code, std::move(*glyph));
    ++code;
  }
  if (font.glyph_count() == 0) return std::nullopt;
  return font;
}

std::optional<StrokeFont> load_hershey_font(const std::filesystem::path& path) {
  // The largest font file read: the installed ones are a few tens of kilobytes.
  constexpr std::uintmax_t kLargestFileBytes = 16u << 20;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kLargestFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  std::optional<StrokeFont> font = parse_hershey_font(content.str());
  if (font) font->set_name(path.stem().string());
  return font;
}

std::string hershey_font_for(std::string_view autocad_font_name) {
  std::string name;
  for (char c : autocad_font_name) name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  struct Pair {
    std::string_view autocad;
    std::string_view hershey;
  };
  static constexpr Pair kPairs[] = {
      {"txt", "rowmans"},     {"simplex", "rowmans"},   {"romans", "rowmans"},
      {"monotxt", "rowmans"}, {"romand", "rowmand"},    {"complex", "rowmand"},
      {"romanc", "rowmand"},  {"romant", "rowmant"},    {"italic", "timesi"},
      {"italicc", "timesi"},  {"italict", "timesib"},   {"scripts", "scripts"},
      {"scriptc", "scriptc"}, {"greeks", "greeks"},     {"greekc", "greekc"},
      {"gothice", "gothiceng"}, {"gothicg", "gothicger"}, {"gothici", "gothicita"},
      {"syastro", "astrology"}, {"symath", "mathlow"},  {"symusic", "music"},
      {"symeteo", "meteorology"}, {"symap", "markers"}, {"cyrillic", "cyrillic"},
      {"cyriltlc", "cyrilc_1"},
  };
  for (const Pair& pair : kPairs) {
    if (name == pair.autocad) return std::string(pair.hershey);
  }
  return "rowmans";
}

}  // namespace tessary::drawing
