#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/thumbnails.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve thumbnails NAME [--force]\n"
    "Draws every drawing of NAME.DDB at its extents, as a drawing window of the\n"
    "default width shows it, shrinks the picture into the wallet image (the whole\n"
    "drawing, every line kept) and writes it as the drawing's .FV0 beside the\n"
    "drawing, where the Record window shows it as the thumbnail. Existing .FV0\n"
    "files are kept unless --force is given.\n"
    "Paths in the records are DOS paths through TESSARY_DRIVES (unset: drive C is\n"
    "the current directory). Reports the drawings missing or unreadable at the end.\n"
    "Exit status 0, also when some drawings are missing; 2 when NAME cannot be read.\n";

void list(const char* heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  std::fprintf(stderr, "%s:\n", heading);
  for (const std::string& line : lines) std::fprintf(stderr, "  %s\n", line.c_str());
}

// The drive map the DOS paths went through, for the list of missing
// drawings: "C=/srv/cad/c, D=/mnt/d from TESSARY_DRIVES".
std::string drive_map_text(const platform::DosPaths& paths) {
  std::string text;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::filesystem::path* root = paths.drive_map().root(letter);
    if (root == nullptr) continue;
    if (!text.empty()) text += ", ";
    text += std::string(1, letter) + "=" + root->string();
  }
  const char* variable = std::getenv(platform::kDriveMapVariable);
  if (variable == nullptr || *variable == '\0') {
    return text + ": " + platform::kDriveMapVariable + " is not set, so drive C is the current directory";
  }
  return (text.empty() ? std::string("of no drive") : text) + " from " + platform::kDriveMapVariable;
}

}  // namespace

int run_thumbnails(const Words& words) {
  Arguments arguments;
  if (std::optional<int> status = read_arguments(Syntax("thumbnails", help).flag("--force"), words, arguments)) {
    return *status;
  }
  const std::string& name = arguments.names[0];
  const bool force = arguments.flag("--force");
  ThumbnailReport report;
  std::string error;
  const platform::DosPaths paths = platform::DosPaths::from_environment();
  if (!write_thumbnails(name, paths, force, true, report, error)) {
    std::fprintf(stderr, "da-ruve thumbnails: %s\n", error.c_str());
    return exit_usage;
  }
  list("drawings missing", report.missing);
  if (!report.missing.empty()) {
    std::fprintf(stderr, "  (looked up through the drive map %s)\n", drive_map_text(paths).c_str());
  }
  list("drawings unreadable", report.unreadable);
  list("thumbnails not written", report.not_written);
  std::printf("thumbnails: %zu written, %zu kept, %zu drawings missing, %zu unreadable\n", report.written,
              report.kept, report.missing.size(), report.unreadable.size() + report.not_written.size());
  return exit_ok;
}

}  // namespace tessary::da_ruve
