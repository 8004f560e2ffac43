#include "tools/da_ruve/hours_chart.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>

#include "shell/ui_toolkit/graphics/bitmap_font.h"
#include "shell/ui_toolkit/graphics/code_page_437.h"
#include "shell/ui_toolkit/graphics/palette.h"
#include "shell/ui_toolkit/graphics/png_image.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::da_ruve {

namespace {

constexpr int kCharWidthPx = 8;
constexpr int kCharHeightPx = 16;
constexpr int kWidthPx = 880;
constexpr int kHeightPx = 520;
constexpr int kPlotLeftPx = 72;
constexpr int kPlotTopPx = 64;
constexpr int kPlotRightPx = kWidthPx - 200;
constexpr int kPlotBottomPx = kHeightPx - 56;
constexpr int kLegendLeftPx = kPlotRightPx + 24;

constexpr int kText = 0;       // black
constexpr int kGrid = 7;       // light grey
constexpr int kOthers = 8;     // dark grey
// The projects' colours, most hours first: strong, well-apart palette colours.
constexpr std::array<int, kChartProjects> kProjectColours = {1, 12, 2, 6, 5, 3, 9, 10};

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int text_width(const std::string& text) { return static_cast<int>(text.size()) * kCharWidthPx; }

// The step of the hours scale: 1, 2 or 5 times a power of ten, so that the
// highest bar needs at most eight steps.
std::int64_t scale_step(std::int64_t highest_hours) {
  for (std::int64_t power = 1;; power *= 10) {
    for (std::int64_t factor : {1, 2, 5}) {
      if (highest_hours <= 8 * factor * power) return factor * power;
    }
  }
}

struct Series {
  std::string name;
  std::int64_t seconds = 0;
  int colour = 0;
};

// The projects of their own, most hours first, then "others" when there are
// more; and the series each project falls in.
std::vector<Series> chart_series(const std::vector<MonthHours>& months, std::map<std::string, int>& series_of) {
  std::map<std::string, std::int64_t> totals;
  for (const MonthHours& month : months) {
    for (const auto& [project, seconds] : month.seconds_by_project) totals[project] += seconds;
  }
  std::vector<std::pair<std::string, std::int64_t>> ranked(totals.begin(), totals.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<Series> series;
  for (std::size_t rank = 0; rank < ranked.size(); ++rank) {
    if (rank < static_cast<std::size_t>(kChartProjects)) {
      series_of[ranked[rank].first] = static_cast<int>(series.size());
      series.push_back(Series{ranked[rank].first.empty() ? "(none)" : ranked[rank].first, ranked[rank].second,
                              kProjectColours[rank]});
      continue;
    }
    if (rank == static_cast<std::size_t>(kChartProjects)) series.push_back(Series{"others", 0, kOthers});
    series_of[ranked[rank].first] = kChartProjects;
    series.back().seconds += ranked[rank].second;
  }
  return series;
}

void add_text(ChartPicture& chart, int x, int y, std::string text, int colour = kText) {
  chart.texts.push_back(ChartPicture::Text{{x, y}, std::move(text), colour});
}

void add_scale(ChartPicture& chart, std::int64_t top_hours, std::int64_t step, double pixels_per_hour) {
  add_text(chart, kPlotLeftPx - 4 * kCharWidthPx, kPlotTopPx - 2 * kCharHeightPx, "Hours");
  for (std::int64_t hours = 0; hours <= top_hours; hours += step) {
    const int y = kPlotBottomPx - static_cast<int>(static_cast<double>(hours) * pixels_per_hour + 0.5);
    if (hours > 0) chart.lines.push_back(ChartPicture::Line{{kPlotLeftPx + 1, y}, {kPlotRightPx - 1, y}, kGrid});
    chart.lines.push_back(ChartPicture::Line{{kPlotLeftPx - 4, y}, {kPlotLeftPx - 1, y}, kText});
    const std::string label = std::to_string(hours);
    add_text(chart, kPlotLeftPx - 8 - text_width(label), y - kCharHeightPx / 2, label);
  }
}

void add_legend(ChartPicture& chart, const std::vector<Series>& series) {
  int y = kPlotTopPx;
  for (const Series& entry : series) {
    chart.boxes.push_back(ChartPicture::Box{gfx::Rect::from_size(kLegendLeftPx, y + 2, 12, 12), kText});
    chart.boxes.push_back(ChartPicture::Box{gfx::Rect::from_size(kLegendLeftPx + 1, y + 3, 10, 10), entry.colour});
    add_text(chart, kLegendLeftPx + 20, y, entry.name);
    const std::string hours = hours_minutes(entry.seconds);
    add_text(chart, kWidthPx - 12 - text_width(hours), y, hours);
    y += kCharHeightPx + 8;
  }
}

}  // namespace

ChartPicture hours_chart(const std::vector<MonthHours>& months, const std::string& title) {
  ChartPicture chart;
  chart.width_px = kWidthPx;
  chart.height_px = kHeightPx;
  add_text(chart, (kWidthPx - text_width(title)) / 2, 16, title);

  std::map<std::string, int> series_of;
  const std::vector<Series> series = chart_series(months, series_of);
  std::int64_t highest_seconds = 0;
  for (const MonthHours& month : months) {
    std::int64_t seconds = 0;
    for (const auto& entry : month.seconds_by_project) seconds += entry.second;
    highest_seconds = std::max(highest_seconds, seconds);
  }
  const std::int64_t step = scale_step((highest_seconds + 3599) / 3600);
  const std::int64_t top_hours = std::max<std::int64_t>(step, (highest_seconds + step * 3600 - 1) / (step * 3600) * step);
  const double pixels_per_hour = static_cast<double>(kPlotBottomPx - kPlotTopPx) / static_cast<double>(top_hours);
  add_scale(chart, top_hours, step, pixels_per_hour);

  if (months.empty()) {
    const std::string none = "No check-ins to chart.";
    add_text(chart, (kPlotLeftPx + kPlotRightPx - text_width(none)) / 2, (kPlotTopPx + kPlotBottomPx) / 2, none);
  }
  const int slot_px = months.empty() ? 0 : (kPlotRightPx - kPlotLeftPx) / static_cast<int>(months.size());
  const int bar_px = std::clamp(slot_px * 7 / 10, 1, 64);
  // Month names are three characters; a name for every n-th month when
  // the bars are narrower than a name.
  const int name_every = std::max(1, (3 * kCharWidthPx + 6 + slot_px - 1) / std::max(1, slot_px));
  for (std::size_t index = 0; index < months.size(); ++index) {
    const MonthHours& month = months[index];
    const int slot_left = kPlotLeftPx + static_cast<int>(index) * slot_px;
    const int bar_left = slot_left + (slot_px - bar_px) / 2;
    const int centre = slot_left + slot_px / 2;
    std::vector<std::int64_t> stack(series.size(), 0);
    for (const auto& [project, seconds] : month.seconds_by_project) stack[static_cast<std::size_t>(series_of[project])] += seconds;
    std::int64_t below = 0;
    int previous_top = kPlotBottomPx;
    for (std::size_t part = 0; part < stack.size(); ++part) {
      if (stack[part] == 0) continue;
      below += stack[part];
      const int top = kPlotBottomPx - static_cast<int>(static_cast<double>(below) / 3600.0 * pixels_per_hour + 0.5);
      if (top < previous_top) {
        chart.boxes.push_back(ChartPicture::Box{{bar_left, top, bar_left + bar_px, previous_top}, series[part].colour});
        // A white seam between two projects' parts.
        if (previous_top != kPlotBottomPx) {
          chart.lines.push_back(ChartPicture::Line{{bar_left, previous_top}, {bar_left + bar_px - 1, previous_top}, 15});
        }
      }
      previous_top = std::min(previous_top, top);
    }
    if (below > 0) {
      const std::string total = std::to_string((below + 1800) / 3600);
      if (text_width(total) <= slot_px) add_text(chart, centre - text_width(total) / 2, previous_top - kCharHeightPx - 2, total);
    }
    const bool named = static_cast<int>(index) % name_every == 0;
    if (named) {
      chart.lines.push_back(ChartPicture::Line{{centre, kPlotBottomPx + 1}, {centre, kPlotBottomPx + 4}, kText});
      add_text(chart, centre - 3 * kCharWidthPx / 2, kPlotBottomPx + 6, kMonthNames[month.month - 1]);
    }
    if (index == 0 || month.month == 1) {
      const std::string year = std::to_string(month.year);
      add_text(chart, std::max(0, centre - text_width(year) / 2), kPlotBottomPx + 6 + kCharHeightPx, year);
    }
  }
  // The axes over the bars' feet.
  chart.lines.push_back(ChartPicture::Line{{kPlotLeftPx, kPlotTopPx}, {kPlotLeftPx, kPlotBottomPx}, kText});
  chart.lines.push_back(ChartPicture::Line{{kPlotLeftPx, kPlotBottomPx}, {kPlotRightPx, kPlotBottomPx}, kText});
  add_legend(chart, series);
  return chart;
}

bool write_chart_png(const ChartPicture& chart, const std::filesystem::path& path, std::string& error) {
  std::optional<gfx::BitmapFont> font;
  try {
    font.emplace(gfx::BitmapFont::load_default());
  } catch (const gfx::FontError& failure) {
    error = failure.what();
    return false;
  }
  gfx::ScreenSurface surface(chart.width_px, chart.height_px);
  surface.set_pen_colour(chart.background);
  surface.fill_rect(surface.bounds());
  // Grid lines first, so that bars stand in front of them.
  for (const ChartPicture::Line& line : chart.lines) {
    if (line.colour != kGrid) continue;
    surface.set_pen_colour(line.colour);
    surface.line(line.from, line.to);
  }
  for (const ChartPicture::Box& box : chart.boxes) {
    surface.set_pen_colour(box.colour);
    surface.fill_rect(box.rect);
  }
  for (const ChartPicture::Line& line : chart.lines) {
    if (line.colour == kGrid) continue;
    surface.set_pen_colour(line.colour);
    surface.line(line.from, line.to);
  }
  for (const ChartPicture::Text& text : chart.texts) {
    surface.set_pen_colour(text.colour);
    surface.move_to(text.top_left);
    surface.draw_text(*font, text.text, text.text.size());
  }
  return gfx::write_png(surface, path, error);
}

namespace {

std::string svg_colour(int colour) {
  const gfx::Rgb rgb = gfx::kPalette[static_cast<std::size_t>(colour & 0x0F)];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

std::string svg_text(const std::string& text) {
  std::string escaped;
  for (char c : gfx::cp437_to_utf8(text)) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

bool write_chart_svg(const ChartPicture& chart, const std::filesystem::path& path, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << chart.width_px << "\" height=\"" << chart.height_px
      << "\" viewBox=\"0 0 " << chart.width_px << ' ' << chart.height_px << "\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"" << svg_colour(chart.background) << "\"/>\n";
  const auto line = [&](const ChartPicture::Line& line) {
    // Through the pixel centres, as the PNG draws them.
    out << "<line x1=\"" << line.from.x + 0.5 << "\" y1=\"" << line.from.y + 0.5 << "\" x2=\"" << line.to.x + 0.5
        << "\" y2=\"" << line.to.y + 0.5 << "\" stroke=\"" << svg_colour(line.colour)
        << "\" stroke-width=\"1\" stroke-linecap=\"square\"/>\n";
  };
  for (const ChartPicture::Line& grid : chart.lines) {
    if (grid.colour == kGrid) line(grid);
  }
  for (const ChartPicture::Box& box : chart.boxes) {
    out << "<rect x=\"" << box.rect.left << "\" y=\"" << box.rect.top << "\" width=\"" << box.rect.width()
        << "\" height=\"" << box.rect.height() << "\" fill=\"" << svg_colour(box.colour) << "\"/>\n";
  }
  for (const ChartPicture::Line& other : chart.lines) {
    if (other.colour != kGrid) line(other);
  }
  out << "<g font-family=\"monospace\" font-size=\"13\">\n";
  for (const ChartPicture::Text& text : chart.texts) {
    out << "<text x=\"" << text.top_left.x << "\" y=\"" << text.top_left.y + 12 << "\" fill=\""
        << svg_colour(text.colour) << "\" textLength=\"" << text_width(text.text) << "\">" << svg_text(text.text)
        << "</text>\n";
  }
  out << "</g>\n</svg>\n";
  out.flush();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace tessary::da_ruve
