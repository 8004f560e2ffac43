#include <cstdio>

#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/thumbnails.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve thumbnails NAME [--force]\n"
    "Draws every drawing of NAME.DDB at its extents, as a drawing window of the\n"
    "default size shows it, shrinks the picture into the wallet image and writes\n"
    "it as the drawing's .FV0 beside the drawing, where the Record window shows\n"
    "it as the thumbnail. Existing .FV0 files are kept unless --force is given.\n"
    "Paths in the records are DOS paths through TESSARY_DRIVES (unset: drive C is\n"
    "the current directory). Reports the drawings missing or unreadable at the end.\n"
    "Exit status 0, also when some drawings are missing; 2 when NAME cannot be read.\n";

void list(const char* heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  std::fprintf(stderr, "%s:\n", heading);
  for (const std::string& line : lines) std::fprintf(stderr, "  %s\n", line.c_str());
}

}  // namespace

int run_thumbnails(const Words& words) {
  if (wants_help(words)) {
    std::fputs(help, stdout);
    return exit_ok;
  }
  std::string name;
  bool force = false;
  for (const std::string& word : words) {
    if (word == "--force") {
      force = true;
    } else if (!word.empty() && word[0] == '-') {
      return usage_error("thumbnails", "unknown option " + word);
    } else if (name.empty()) {
      name = word;
    } else {
      return usage_error("thumbnails", "one NAME only");
    }
  }
  if (name.empty()) return usage_error("thumbnails", "NAME missing");
  ThumbnailReport report;
  std::string error;
  if (!write_thumbnails(name, platform::DosPaths::from_environment(), force, true, report, error)) {
    std::fprintf(stderr, "da-ruve thumbnails: %s\n", error.c_str());
    return exit_usage;
  }
  list("drawings missing", report.missing);
  list("drawings unreadable", report.unreadable);
  list("thumbnails not written", report.not_written);
  std::printf("thumbnails: %zu written, %zu kept, %zu drawings missing, %zu unreadable\n", report.written,
              report.kept, report.missing.size(), report.unreadable.size() + report.not_written.size());
  return exit_ok;
}

}  // namespace tessary::da_ruve
