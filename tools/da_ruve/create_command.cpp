#include <cstdio>
#include <filesystem>

#include "db/layouts/table_layouts.h"
#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/drawing_database.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve create NAME\n"
    "Creates the empty drawing database NAME: NAME.DDB (drawing table), NAME.NDX\n"
    "(index on PROJECT+DWGNAME) and NAME.PDB (project table). Existing files are\n"
    "not replaced unless --force is given.\n";

}  // namespace

int run_create(const Words& words) {
  Arguments arguments;
  const Syntax syntax = Syntax("create", help).flag("--force");
  if (std::optional<int> status = read_arguments(syntax, words, arguments)) return *status;
  const std::string& name = arguments.names[0];
  if (!arguments.flag("--force")) {
    for (auto extension : {db::drawing_table_extension, db::drawing_index_extension,
                           db::project_table_extension}) {
      auto path = db::database_file(name, extension);
      if (std::filesystem::exists(path)) return report_failure("create", path.string() + " exists (use --force to replace it)");
    }
  }
  dbase::TableLibrary library;
  if (dbase::Status status = db::create_drawing_database(library, name); status != dbase::Status::ok) {
    return report_failure("create", name + ": " + status_text(status));
  }
  std::printf("created %s.DDB, %s.NDX, %s.PDB\n", name.c_str(), name.c_str(), name.c_str());
  return exit_ok;
}

}  // namespace tessary::da_ruve
