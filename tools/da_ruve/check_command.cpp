#include <cstdio>

#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/database_check.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve check NAME\n"
    "Checks the drawing database NAME: the table headers against the file sizes,\n"
    "the index pages (every page reached once, leaves at one depth, keys ascending\n"
    "with equal keys in record-number order, separators the largest key of their\n"
    "left subtree), and that every live row has exactly one index entry with its\n"
    "key. Prints one line per fault and a summary; exit 0 when sound, 1 when faults\n"
    "were found, 2 when a file cannot be read. --quiet prints the summary only.\n";

}  // namespace

int run_check(const Words& words) {
  if (wants_help(words)) {
    std::fputs(help, stdout);
    return exit_ok;
  }
  std::string name;
  bool quiet = false;
  for (const std::string& word : words) {
    if (word == "--quiet") {
      quiet = true;
    } else if (!word.empty() && word[0] == '-') {
      return usage_error("check", "unknown option " + word);
    } else if (name.empty()) {
      name = word;
    } else {
      return usage_error("check", "one NAME only");
    }
  }
  if (name.empty()) return usage_error("check", "NAME missing");
  DatabaseCheck check = check_database(name);
  if (!check.readable) {
    for (const std::string& fault : check.faults) std::fprintf(stderr, "da-ruve check: %s\n", fault.c_str());
    return exit_usage;
  }
  if (!quiet) {
    for (const std::string& fault : check.faults) std::printf("fault: %s\n", fault.c_str());
    for (const std::string& warning : check.warnings) std::printf("warning: %s\n", warning.c_str());
  }
  std::printf("%s: %lld rows (%lld marked deleted), %lld index entries, %lld projects: %s\n", name.c_str(),
              static_cast<long long>(check.rows), static_cast<long long>(check.deleted_rows),
              static_cast<long long>(check.entries), static_cast<long long>(check.projects),
              check.faults.empty() ? "OK" : (std::to_string(check.faults.size()) + " faults").c_str());
  return check.faults.empty() ? exit_ok : exit_faults;
}

}  // namespace tessary::da_ruve
