// Writes the archive the intake benchmark takes in: COUNT drawings of the
// demo office's kinds, each with its title block, grown by extra lines to a
// size between 5 and 50 KB, 100 to a folder (JOB000/D00000.DWG ...).
//
//   intake_archive DIR COUNT
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "tools/da_ruve/demo_drawing_plans.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"

int main(int argc, char** argv) {
  using namespace tessary;
  if (argc != 3) {
    std::fprintf(stderr, "usage: intake_archive DIR COUNT\n");
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  const int count = std::atoi(argv[2]);
  constexpr dwg::DemoDrawing kinds[] = {dwg::DemoDrawing::floor_plan, dwg::DemoDrawing::pump_house_section,
                                        dwg::DemoDrawing::flange_detail, dwg::DemoDrawing::site_sheet};
  std::mt19937 random(2025);
  std::uniform_int_distribution<int> extra_lines(0, 700);  // about 57 bytes each
  for (int i = 0; i < count; ++i) {
    char folder[16];
    char name[16];
    std::snprintf(folder, sizeof folder, "JOB%03d", i / 100);
    std::snprintf(name, sizeof name, "D%05d", i);
    dwg::Drawing drawing = dwg::make_demo_drawing(kinds[i % 4], name);
    dwg::EntityListBuilder builder(drawing.entities);
    const int lines = extra_lines(random);
    for (int line = 0; line < lines; ++line) {
      const double x = (line % 40) * 7.0;
      const double y = (line / 40) * 5.0;
      builder.line({x, y, 0}, {x + 5, y + 3, 0});
    }
    std::filesystem::create_directories(directory / folder);
    std::string error;
    if (!dwg::write_drawing_file(drawing, directory / folder / (std::string(name) + ".DWG"), error)) {
      std::fprintf(stderr, "intake_archive: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
