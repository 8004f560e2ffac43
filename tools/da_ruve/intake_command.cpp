#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/intake.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve intake NAME DIR... [--project CODE | --project-from-folder] [--map MAP.TXT]\n"
    "                      [--thumbnails] [--update] [--dry-run]\n"
    "Walks the folders and makes one drawing record in NAME for each DWG file that\n"
    "has none yet: the drawing name from the file name (upper case), the path field\n"
    "the DOS path of its folder through TESSARY_DRIVES (unset: drive C is the\n"
    "current directory), the project CODE or the folder's name (8 characters). A\n"
    "project that does not exist is added with the folder as its drive and directory.\n"
    "  --map MAP.TXT  fields from title-block attributes, one line a field:\n"
    "                 DESCRIPT = TITLE, GEN2 = DRAWN, GEN6 = TB:REV (block TB only);\n"
    "                 the first insert that carries the tag gives the value\n"
    "  --thumbnails   writes each new drawing's wallet image, as da-ruve thumbnails\n"
    "  --update       refreshes the mapped fields of drawings recorded already\n"
    "                 (never the total time or the notes) instead of skipping them\n"
    "  --dry-run      writes nothing and prints what would be done\n"
    "Every drawing is read and the map checked before anything is written; drawing\n"
    "files are never written. Exit status 0 when every file was taken in, 1 when some\n"
    "were refused (each listed with the reason), 2 for bad arguments, a bad map or a\n"
    "database that cannot be opened or written.\n";

void print_drive_map(const platform::DosPaths& paths) {
  std::fprintf(stderr, "the drive map (TESSARY_DRIVES):\n");
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (const auto* root = paths.drive_map().root(letter)) std::fprintf(stderr, "  %c: = %s\n", letter, root->c_str());
  }
}

}  // namespace

int run_intake(const Words& words) {
  Arguments arguments;
  const Syntax syntax = Syntax("intake", help)
                            .option("--project")
                            .option("--map")
                            .flag("--project-from-folder")
                            .flag("--thumbnails")
                            .flag("--update")
                            .flag("--dry-run")
                            .takes_at_least(2, "NAME and at least one DIR");
  if (std::optional<int> status = read_arguments(syntax, words, arguments)) return *status;
  IntakeOptions options;
  options.database = arguments.names[0];
  options.folders.assign(arguments.names.begin() + 1, arguments.names.end());
  options.project = arguments.value("--project");
  if (options.project && arguments.flag("--project-from-folder")) {
    return usage_error("intake", "--project and --project-from-folder exclude each other");
  }
  if (options.project && (options.project->empty() || options.project->size() > 8)) {
    return usage_error("intake", "--project takes a code of 1 to 8 characters");
  }
  options.thumbnails = arguments.flag("--thumbnails");
  options.update = arguments.flag("--update");
  options.dry_run = arguments.flag("--dry-run");
  options.show_progress = ::isatty(STDERR_FILENO) == 1;
  if (const auto map_path = arguments.value("--map")) {
    std::ifstream input(*map_path, std::ios::binary);
    std::stringstream text;
    text << input.rdbuf();
    if (!input) return report_failure("intake", "cannot read the map " + *map_path);
    const MapParse parsed = parse_intake_map(text.str());
    if (!parsed.map) return report_failure("intake", *map_path + " " + parsed.error);
    options.map = *parsed.map;
  }

  const platform::DosPaths paths = platform::DosPaths::from_environment();
  IntakeReport report;
  std::string error;
  if (!take_in(options, paths, report, error)) return report_failure("intake", error);

  for (const std::string& line : report.planned) std::printf("%s\n", line.c_str());
  for (const std::string& project : report.projects_created) {
    std::printf("project %s %s\n", project.c_str(), options.dry_run ? "would be added" : "added");
  }
  if (!report.skipped.empty()) {
    std::printf("recorded already, skipped:\n");
    for (const std::string& line : report.skipped) std::printf("  %s\n", line.c_str());
  }
  if (!report.refused.empty()) {
    std::fprintf(stderr, "refused:\n");
    for (const IntakeRefusal& refusal : report.refused) {
      std::fprintf(stderr, "  %s: %s\n", refusal.file.c_str(), refusal.reason.c_str());
    }
    if (report.unmapped) print_drive_map(paths);
  }
  if (!report.thumbnail_problems.empty()) {
    std::fprintf(stderr, "thumbnails not written:\n");
    for (const std::string& line : report.thumbnail_problems) std::fprintf(stderr, "  %s\n", line.c_str());
  }
  if (report.cut_values > 0) {
    std::fprintf(stderr, "da-ruve intake: warning: %zu values cut to their field width\n", report.cut_values);
  }
  const double rate = report.seconds > 0 ? static_cast<double>(report.seen) / report.seconds : 0.0;
  std::printf("intake%s: %zu files seen, %zu added, %zu updated, %zu skipped, %zu refused (%.0f drawings a second)\n",
              options.dry_run ? " (dry run, nothing written)" : "", report.seen, report.added, report.updated,
              report.skipped.size(), report.refused.size(), rate);
  return report.refused.empty() ? exit_ok : exit_faults;
}

}  // namespace tessary::da_ruve
