#include <cstdio>
#include <filesystem>

#include "shell/icon_file.h"
#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/demo_drawings.h"
#include "tools/da_ruve/demo_office.h"
#include "tools/da_ruve/demo_time_log.h"
#include "tools/da_ruve/thumbnails.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve demo DIR\n"
    "Builds a small demo office in DIR, where drive C: stands for DIR: the drawing\n"
    "database TESSARY (TESSARY.DDB, TESSARY.NDX, TESSARY.PDB) with 36 drawings over\n"
    "four projects, the project directories under PLANS with a DWG file for every\n"
    "drawing and its wallet thumbnail (.FV0, as da-ruve thumbnails makes it), DEMO.CFG, the\n"
    "configuration of station DEMO pointing at C:\\TESSARY, the AutoCAD icon\n"
    "ACAD.ICN, and the time log TESSARY.TIM: months of check-ins that add up to\n"
    "each drawing's total time (see da-ruve hours). Run Tessary there with\n"
    "  PM_STATION_ID=DEMO TESSARY_DRIVES=C=DIR build/bin/tessary\n"
    "An existing database in DIR is not replaced unless --force is given.\n";

}  // namespace

int run_demo(const Words& words) {
  Arguments arguments;
  const Syntax syntax = Syntax("demo", help).flag("--force").takes(1, "DIR");
  if (std::optional<int> status = read_arguments(syntax, words, arguments)) return *status;
  const std::string& directory = arguments.names[0];
  if (!arguments.flag("--force") && std::filesystem::exists(std::filesystem::path(directory) / "TESSARY.DDB")) {
    return report_failure("demo", directory + "/TESSARY.DDB exists (use --force to replace it)");
  }
  DemoOffice office;
  std::string error;
  if (!build_demo_office(directory, office, error)) return report_failure("demo", error);
  if (!write_demo_drawings(office, error)) return report_failure("demo", error);
  int check_ins = 0;
  if (!write_demo_time_log(office, check_ins, error)) return report_failure("demo", error);
  // Thumbnails for the Record window, drawn from the drawings just written.
  platform::DriveMap drives;
  drives.set('C', office.directory);
  ThumbnailReport thumbnails;
  if (!write_thumbnails(office.database, platform::DosPaths(drives, office.directory, 'C'), true, false,
                        thumbnails, error) ||
      !thumbnails.missing.empty() || !thumbnails.unreadable.empty() || !thumbnails.not_written.empty()) {
    return report_failure("demo", "thumbnails: " + (error.empty() ? std::string("not every drawing could be drawn") : error));
  }
  // The AutoCAD icon Tessary draws on its main window, read from the
  // directory it is started in.
  if (!shell::write_default_acad_icon(office.directory / "ACAD.ICN")) {
    return report_failure("demo", "cannot write " + directory + "/ACAD.ICN");
  }
  std::printf("demo office in %s: database TESSARY with %zu drawings, a time log of %d check-ins, configuration DEMO.CFG\n",
              directory.c_str(), office.drawings.size(), check_ins);
  return exit_ok;
}

}  // namespace tessary::da_ruve
