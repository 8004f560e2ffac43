#include "tools/da_ruve/demo_drawings.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "tools/da_ruve/demo_drawing_plans.h"

namespace tessary::da_ruve {
namespace {

std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool mentions(const std::string& text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return text.find(word) != std::string::npos; });
}

// Picks the demo drawing that looks most like what the record describes.
dwg::DemoDrawing drawing_kind(const DemoDrawing& record) {
  const std::string lookup = lower_case(record.lookup);
  if (mentions(lookup, {"site", "location", "playground", "approach"})) return dwg::DemoDrawing::site_sheet;
  if (mentions(lookup, {"section", "elevation", "frame", "steelwork"})) {
    return dwg::DemoDrawing::pump_house_section;
  }
  if (mentions(lookup, {"detail", "valve", "thrust", "bearing", "abutment", "parapet", "stage"})) {
    return dwg::DemoDrawing::flange_detail;
  }
  if (mentions(lookup, {"floor", "plan", "layout"})) return dwg::DemoDrawing::floor_plan;
  return record.project == "PUMPS" ? dwg::DemoDrawing::pump_house_section : dwg::DemoDrawing::floor_plan;
}

}  // namespace

bool write_demo_drawings(const DemoOffice& office, std::string& error) {
  for (const DemoDrawing& record : office.drawings) {
    const std::filesystem::path file = record.directory / (record.name + ".DWG");
    if (!dwg::write_demo_drawing(drawing_kind(record), file, error, record.name)) return false;
  }
  return true;
}

}  // namespace tessary::da_ruve
