#include <cstdio>
#include <filesystem>

#include "shell/icon_file.h"
#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/demo_drawings.h"
#include "tools/da_ruve/demo_office.h"
#include "tools/da_ruve/thumbnails.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve demo DIR\n"
    "Builds a small demo office in DIR, where drive C: stands for DIR: the drawing\n"
    "database TESSARY (TESSARY.DDB, TESSARY.NDX, TESSARY.PDB) with 36 drawings over\n"
    "four projects, the project directories under PLANS with a DWG file for every\n"
    "drawing and its wallet thumbnail (.FV0, as da-ruve thumbnails makes it), DEMO.CFG, the\n"
    "configuration of station DEMO pointing at C:\\TESSARY, and the AutoCAD icon\n"
    "ACAD.ICN. Run Tessary there with\n"
    "  PM_STATION_ID=DEMO TESSARY_DRIVES=C=DIR build/bin/tessary\n"
    "An existing database in DIR is not replaced unless --force is given.\n";

}  // namespace

int run_demo(const Words& words) {
  if (wants_help(words)) {
    std::fputs(help, stdout);
    return exit_ok;
  }
  std::string directory;
  bool force = false;
  for (const std::string& word : words) {
    if (word == "--force") {
      force = true;
    } else if (!word.empty() && word[0] == '-') {
      return usage_error("demo", "unknown option " + word);
    } else if (directory.empty()) {
      directory = word;
    } else {
      return usage_error("demo", "one DIR only");
    }
  }
  if (directory.empty()) return usage_error("demo", "DIR missing");
  if (!force && std::filesystem::exists(std::filesystem::path(directory) / "TESSARY.DDB")) {
    std::fprintf(stderr, "da-ruve demo: %s/TESSARY.DDB exists (use --force to replace it)\n", directory.c_str());
    return exit_usage;
  }
  DemoOffice office;
  std::string error;
  if (!build_demo_office(directory, office, error)) {
    std::fprintf(stderr, "da-ruve demo: %s\n", error.c_str());
    return exit_usage;
  }
  if (!write_demo_drawings(office, error)) {
    std::fprintf(stderr, "da-ruve demo: %s\n", error.c_str());
    return exit_usage;
  }
  // Thumbnails for the Record window, drawn from the drawings just written.
  platform::DriveMap drives;
  drives.set('C', office.directory);
  ThumbnailReport thumbnails;
  if (!write_thumbnails(office.database, platform::DosPaths(drives, office.directory, 'C'), true, false,
                        thumbnails, error) ||
      !thumbnails.missing.empty() || !thumbnails.unreadable.empty() || !thumbnails.not_written.empty()) {
    std::fprintf(stderr, "da-ruve demo: thumbnails: %s\n", error.empty() ? "not every drawing could be drawn" : error.c_str());
    return exit_usage;
  }
  // The AutoCAD icon Tessary draws on its main window, read from the
  // directory it is started in.
  if (!shell::write_default_acad_icon(office.directory / "ACAD.ICN")) {
    std::fprintf(stderr, "da-ruve demo: cannot write %s/ACAD.ICN\n", directory.c_str());
    return exit_usage;
  }
  std::printf("demo office in %s: database TESSARY with %zu drawings, configuration DEMO.CFG\n", directory.c_str(),
              office.drawings.size());
  return exit_ok;
}

}  // namespace tessary::da_ruve
