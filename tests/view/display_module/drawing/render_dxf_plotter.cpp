#include "render_dxf_plotter.h"

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tessary::drawing::testing {
namespace {

struct Group {
  int code = 0;
  std::string value;
};

struct DxfEntity {
  std::string type;
  std::multimap<int, std::string> values;
  std::vector<DxfEntity> children;  // VERTEX of a POLYLINE

  double number(int code, double fallback = 0.0) const {
    auto it = values.find(code);
    return it == values.end() ? fallback : std::stod(it->second);
  }
  std::string text(int code) const {
    auto it = values.find(code);
    return it == values.end() ? std::string() : it->second;
  }
};

std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

struct Transform {
  // p' = origin + R(rotation) * (scale * (p - base))
  double cos_r = 1, sin_r = 0, sx = 1, sy = 1, ox = 0, oy = 0, bx = 0, by = 0;
  Vector2 apply(double x, double y) const {
    const double px = (x - bx) * sx;
    const double py = (y - by) * sy;
    return {ox + px * cos_r - py * sin_r, oy + px * sin_r + py * cos_r};
  }
};

class Plotter {
 public:
  explicit Plotter(RenderDevice& device) : device_(device) {}

  std::map<std::string, std::vector<DxfEntity>> blocks;
  std::map<std::string, Vector2> block_bases;
  std::map<std::string, int> layer_colours;
  DxfPlot plot;

  void draw_list(const std::vector<DxfEntity>& list, const std::vector<Transform>& stack, int depth) {
    for (const DxfEntity& e : list) draw(e, stack, depth);
  }

 private:
  Vector2 at(const std::vector<Transform>& stack, double x, double y) {
    Vector2 p{x, y};
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) p = it->apply(p.x, p.y);
    return p;
  }
  void line(const std::vector<Transform>& s, double x0, double y0, double x1, double y1) {
    const Vector2 a = at(s, x0, y0);
    const Vector2 b = at(s, x1, y1);
    device_.line(a, b);
    plot.geometry.add(a);
    plot.geometry.add(b);
    plot.with_text.add(a);
    plot.with_text.add(b);
  }
  void arc(const std::vector<Transform>& s, double cx, double cy, double r, double a0, double a1) {
    const int steps = 72;
    double sweep = a1 - a0;
    while (sweep <= 0) sweep += 2 * kPi;
    const int n = std::max(2, static_cast<int>(steps * sweep / (2 * kPi)));
    for (int i = 0; i < n; ++i) {
      const double t0 = a0 + sweep * i / n;
      const double t1 = a0 + sweep * (i + 1) / n;
      line(s, cx + r * std::cos(t0), cy + r * std::sin(t0), cx + r * std::cos(t1), cy + r * std::sin(t1));
    }
  }
  bool visible(const DxfEntity& e) {
    auto it = layer_colours.find(e.text(8));
    return it == layer_colours.end() || it->second >= 0;
  }

  void draw(const DxfEntity& e, const std::vector<Transform>& s, int depth) {
    if (!visible(e)) return;
    ++plot.entities;
    const double deg = kPi / 180.0;
    if (e.type == "LINE" || e.type == "3DLINE") {
      line(s, e.number(10), e.number(20), e.number(11), e.number(21));
    } else if (e.type == "POINT") {
      line(s, e.number(10), e.number(20), e.number(10), e.number(20));
    } else if (e.type == "CIRCLE") {
      arc(s, e.number(10), e.number(20), e.number(40), 0, 2 * kPi);
    } else if (e.type == "ARC") {
      arc(s, e.number(10), e.number(20), e.number(40), e.number(50) * deg, e.number(51) * deg);
    } else if (e.type == "SOLID" || e.type == "TRACE") {
      const int order[5] = {0, 1, 3, 2, 0};
      for (int i = 0; i < 4; ++i) {
        line(s, e.number(10 + order[i]), e.number(20 + order[i]), e.number(10 + order[i + 1]),
             e.number(20 + order[i + 1]));
      }
    } else if (e.type == "3DFACE") {
      const int invisible = static_cast<int>(e.number(70));
      for (int i = 0; i < 4; ++i) {
        if ((invisible & (1 << i)) != 0) continue;
        const int j = (i + 1) % 4;
        line(s, e.number(10 + i), e.number(20 + i), e.number(10 + j), e.number(20 + j));
      }
    } else if (e.type == "POLYLINE") {
      const bool closed = (static_cast<int>(e.number(70)) & 1) != 0;
      const auto& v = e.children;
      const std::size_t n = v.size();
      for (std::size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
        const DxfEntity& a = v[i];
        const DxfEntity& b = v[(i + 1) % n];
        const double bulge = a.number(42);
        const double x0 = a.number(10), y0 = a.number(20), x1 = b.number(10), y1 = b.number(20);
        if (std::abs(bulge) < 1e-12) {
          line(s, x0, y0, x1, y1);
          continue;
        }
        // The arc through both ends with the included angle 4 atan(bulge).
        const double theta = 4 * std::atan(bulge);
        const double chord = std::hypot(x1 - x0, y1 - y0);
        const double r = chord / (2 * std::sin(std::abs(theta) / 2));
        const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        const double d = r * std::cos(std::abs(theta) / 2);
        double nx = -(y1 - y0) / chord, ny = (x1 - x0) / chord;
        if (theta < 0) nx = -nx, ny = -ny;
        const double cx = mx + nx * d, cy = my + ny * d;
        const double start = std::atan2(y0 - cy, x0 - cx);
        const int steps = 36;
        for (int k = 0; k < steps; ++k) {
          const double t0 = start + theta * k / steps, t1 = start + theta * (k + 1) / steps;
          line(s, cx + r * std::cos(t0), cy + r * std::sin(t0), cx + r * std::cos(t1), cy + r * std::sin(t1));
        }
      }
    } else if (e.type == "INSERT" || e.type == "DIMENSION") {
      if (depth > 16) return;
      const std::string name = e.text(2);
      auto found = blocks.find(name);
      if (found == blocks.end()) return;
      const Vector2 base = block_bases[name];
      const int columns = e.type == "INSERT" ? std::max(1, static_cast<int>(e.number(70, 1))) : 1;
      const int rows = e.type == "INSERT" ? std::max(1, static_cast<int>(e.number(71, 1))) : 1;
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
          Transform t;
          if (e.type == "INSERT") {
            const double rotation = e.number(50) * deg;
            t.cos_r = std::cos(rotation);
            t.sin_r = std::sin(rotation);
            t.sx = e.number(41, 1);
            t.sy = e.number(42, 1);
            const double dx = c * e.number(44), dy = r * e.number(45);
            t.ox = e.number(10) + dx * t.cos_r - dy * t.sin_r;
            t.oy = e.number(20) + dx * t.sin_r + dy * t.cos_r;
          }
          t.bx = base.x;
          t.by = base.y;
          std::vector<Transform> inner = s;
          inner.push_back(t);
          draw_list(found->second, inner, depth + 1);
        }
      }
      for (const DxfEntity& attribute : e.children) draw(attribute, s, depth);
    } else if (e.type == "TEXT" || e.type == "ATTRIB" || (e.type == "ATTDEF" && depth == 0)) {
      // The text's box, roughly: capitals of the given height, as wide as
      // high each, from the insertion point along the rotation. Outside a
      // block an attribute definition shows its tag.
      const double h = e.number(40);
      const std::string shown = e.type == "ATTDEF" ? e.text(2) : e.text(1);
      const double w = h * 0.9 * static_cast<double>(shown.size());
      const double rotation = e.number(50) * deg;
      const bool aligned = e.number(72) != 0 || e.number(73) != 0;
      const double x = aligned ? e.number(11) : e.number(10);
      const double y = aligned ? e.number(21) : e.number(20);
      for (double fx : {0.0, 1.0}) {
        for (double fy : {0.0, 1.0}) {
          plot.with_text.add(at(s, x + fx * w * std::cos(rotation) - fy * h * std::sin(rotation),
                                y + fx * w * std::sin(rotation) + fy * h * std::cos(rotation)));
        }
      }
    }
  }

  RenderDevice& device_;
};

}  // namespace

std::optional<DxfPlot> plot_dxf(const std::filesystem::path& path, RenderDevice& device) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<Group> groups;
  std::string code_line, value_line;
  while (std::getline(in, code_line) && std::getline(in, value_line)) {
    try {
      groups.push_back({std::stoi(trim(code_line)), trim(value_line)});
    } catch (...) {
      return std::nullopt;
    }
  }
  Plotter plotter(device);
  device.select_colour(7);
  std::string section;
  std::vector<DxfEntity> entities;
  std::vector<DxfEntity>* target = nullptr;
  std::string block_name;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    if (g.code != 0) continue;
    // Collect this record's groups.
    DxfEntity e;
    e.type = g.value;
    std::size_t j = i + 1;
    for (; j < groups.size() && groups[j].code != 0; ++j) e.values.emplace(groups[j].code, groups[j].value);
    i = j - 1;
    if (e.type == "SECTION") {
      section = e.text(2);
      target = section == "ENTITIES" ? &entities : nullptr;
      continue;
    }
    if (e.type == "ENDSEC") {
      section.clear();
      target = nullptr;
      continue;
    }
    if (section == "TABLES" && e.type == "LAYER") {
      plotter.layer_colours[e.text(2)] = static_cast<int>(e.number(62, 7));
      continue;
    }
    if (section == "BLOCKS") {
      if (e.type == "BLOCK") {
        block_name = e.text(2);
        plotter.block_bases[block_name] = {e.number(10), e.number(20)};
        target = &plotter.blocks[block_name];
        continue;
      }
      if (e.type == "ENDBLK") {
        target = nullptr;
        continue;
      }
    }
    if (target == nullptr) continue;
    if (e.type == "VERTEX" || e.type == "ATTRIB") {
      if (!target->empty()) target->back().children.push_back(e);
      continue;
    }
    if (e.type == "SEQEND") continue;
    target->push_back(std::move(e));
  }
  plotter.draw_list(entities, {}, 0);
  return plotter.plot;
}

}  // namespace tessary::drawing::testing
