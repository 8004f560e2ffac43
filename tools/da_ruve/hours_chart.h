#pragma once

// The chart of the hours report: a bar of hours per month, stacked by
// project (the eight projects with the most hours, the rest as "others"),
// with an hours scale, month and year labels and a legend. The chart is laid
// out once as boxes, lines and texts in the screen font's 8 x 16 cells and
// palette colours, then written as a PNG through the screen surface or as
// SVG.

#include <filesystem>
#include <string>
#include <vector>

#include "shell/ui_toolkit/graphics/geometry.h"
#include "tools/da_ruve/hours_tally.h"

namespace tessary::da_ruve {

inline constexpr int kChartProjects = 8;  // projects of their own; the rest are "others"

struct ChartPicture {
  struct Box {
    gfx::Rect rect;
    int colour = 0;  // palette index
  };
  struct Line {
    gfx::Point from;
    gfx::Point to;  // inclusive; lines are horizontal or vertical
    int colour = 0;
  };
  struct Text {
    gfx::Point top_left;  // of the first 8 x 16 character cell
    std::string text;     // code page 437
    int colour = 0;
  };

  int width_px = 0;
  int height_px = 0;
  int background = 15;
  std::vector<Box> boxes;  // filled, in drawing order
  std::vector<Line> lines;
  std::vector<Text> texts;
};

// Lays out the chart of `months` (as HoursTally::months gives them) under
// `title`.
ChartPicture hours_chart(const std::vector<MonthHours>& months, const std::string& title);

// Writes the chart as a 16-colour PNG (drawn with the screen font) or as
// SVG; false with `error` set when the file cannot be written or, for PNG,
// the font cannot be loaded.
bool write_chart_png(const ChartPicture& chart, const std::filesystem::path& path, std::string& error);
bool write_chart_svg(const ChartPicture& chart, const std::filesystem::path& path, std::string& error);

}  // namespace tessary::da_ruve
