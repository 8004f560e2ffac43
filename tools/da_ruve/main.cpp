// da-ruve: creates, fills, lists, checks and rebuilds the drawing databases
// that Tessary works on, and builds a demo office.

#include <cstdio>
#include <string>
#include <string_view>

#include "tools/da_ruve/commands.h"

namespace tessary::da_ruve {
int run_search(const Words& words);

namespace {

struct Command {
  std::string_view name;
  int (*run)(const Words&);
  std::string_view summary;
};

constexpr Command commands[] = {
    {"create", run_create, "create NAME                  empty drawing table, index and project table"},
    {"import", run_import, "import NAME DRAWINGS.csv [--projects PROJECTS.csv]   append drawings (and projects)"},
    {"export", run_export, "export NAME [--projects] [--output FILE]   drawings (or projects) as CSV"},
    {"list", run_list, "list NAME                    index entries in index order: key, tab, record number"},
    {"check", run_check, "check NAME                   table and index agree; exit 1 with a report if not"},
    {"reindex", run_reindex, "reindex NAME                 rebuild the index from the table"},
    {"search", run_search, "search NAME --hard TEXT|--soft WORDS --field N [--all]   the program's searches"},
    {"publish", run_publish, "publish NAME OUT.pdf [--project CODE] [--hard TEXT|--soft WORDS --field N] [--psc SETUP.PSC]   one PDF set: register, then a page per drawing"},
    {"thumbnails", run_thumbnails, "thumbnails NAME [--force]    every drawing's wallet image (.FV0), the Record window's thumbnail"},
    {"hours", run_hours, "hours NAME [--by project|drawing|month|week] [--csv] [--chart F] [--check]   the time log's hours"},
    {"intake", run_intake, "intake NAME DIR... [--project CODE|--project-from-folder] [--map MAP.TXT] [--thumbnails] [--update] [--dry-run]   records for the DWG files of folders"},
    {"demo", run_demo, "demo DIR                     a small demo office with database TESSARY and DEMO.CFG"},
};

void print_usage(std::FILE* out) {
  std::fprintf(out,
               "usage: da-ruve COMMAND ARGUMENTS...\n"
               "NAME is the drawing database name: a path and base name without extension\n"
               "(NAME.DDB, NAME.NDX and NAME.PDB). Commands:\n");
  for (const Command& command : commands) std::fprintf(out, "  %.*s\n", static_cast<int>(command.summary.size()), command.summary.data());
  std::fprintf(out, "Each command takes --help. Exit status: 0 success, 1 check found faults, 2 bad arguments or files.\n");
}

}  // namespace
}  // namespace tessary::da_ruve

int main(int argc, char** argv) {
  using namespace tessary::da_ruve;
  if (argc < 2) {
    print_usage(stderr);
    return exit_usage;
  }
  std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    print_usage(stdout);
    return exit_ok;
  }
  Words words(argv + 2, argv + argc);
  for (const Command& command : commands) {
    if (command.name == name) return command.run(words);
  }
  std::fprintf(stderr, "da-ruve: unknown command '%s'\n", argv[1]);
  print_usage(stderr);
  return exit_usage;
}
