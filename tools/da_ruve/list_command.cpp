#include <cstdio>

#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/drawing_database.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve list NAME\n"
    "Prints one line per entry of NAME.NDX in index order: the 16-character key as\n"
    "stored (project, then drawing name, each blank-padded to 8), a tab, and the\n"
    "record number.\n";

}  // namespace

int run_list(const Words& words) {
  Arguments arguments;
  if (std::optional<int> status = read_arguments(Syntax("list", help), words, arguments)) return *status;
  auto database = open_database("list", arguments.names[0]);
  if (!database) return exit_usage;
  dbase::Index& index = database->index();
  dbase::Status status = index.first_entry();
  while (status == dbase::Status::ok || status == dbase::Status::boundary) {
    std::string_view key = index.key();
    std::printf("%.*s\t%d\n", static_cast<int>(key.size()), key.data(), index.record_number());
    status = index.next_entry();
    if (status == dbase::Status::boundary) break;
  }
  if (status != dbase::Status::boundary && status != dbase::Status::index_empty) {
    return report_failure("list", index.path().string() + ": " + status_text(status));
  }
  return exit_ok;
}

}  // namespace tessary::da_ruve
