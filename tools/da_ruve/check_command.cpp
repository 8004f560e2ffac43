#include <cstdio>

#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/database_check.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve check NAME\n"
    "Checks the drawing database NAME: the table headers against the file sizes,\n"
    "the field definitions against dBASE III's limits, the fields' contents (no NUL\n"
    "bytes, numbers in numeric fields), the index file in whole 512-byte pages,\n"
    "the index pages (every page reached once, leaves at one depth, keys ascending\n"
    "with equal keys in record-number order, separators the largest key of their\n"
    "left subtree), and that every live row has exactly one index entry with its\n"
    "key. Prints one line per fault and a summary; exit 0 when sound, 1 when faults\n"
    "were found, 2 when a file cannot be read. --quiet prints the summary only.\n";

}  // namespace

int run_check(const Words& words) {
  Arguments arguments;
  const Syntax syntax = Syntax("check", help).flag("--quiet");
  if (std::optional<int> status = read_arguments(syntax, words, arguments)) return *status;
  const std::string& name = arguments.names[0];
  const bool quiet = arguments.flag("--quiet");
  DatabaseCheck check = check_database(name);
  if (!check.readable) {
    for (const std::string& fault : check.faults) report_failure("check", fault);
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
