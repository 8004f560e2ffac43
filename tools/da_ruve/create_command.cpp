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
  if (wants_help(words)) {
    std::fputs(help, stdout);
    return exit_ok;
  }
  bool force = false;
  std::string name;
  for (const std::string& word : words) {
    if (word == "--force") {
      force = true;
    } else if (!word.empty() && word[0] == '-') {
      return usage_error("create", "unknown option " + word);
    } else if (name.empty()) {
      name = word;
    } else {
      return usage_error("create", "one NAME only");
    }
  }
  if (name.empty()) return usage_error("create", "NAME missing");
  if (!force) {
    for (auto extension : {db::drawing_table_extension, db::drawing_index_extension,
                           db::project_table_extension}) {
      auto path = db::database_file(name, extension);
      if (std::filesystem::exists(path)) {
        std::fprintf(stderr, "da-ruve create: %s exists (use --force to replace it)\n", path.c_str());
        return exit_usage;
      }
    }
  }
  dbase::TableLibrary library;
  if (dbase::Status status = db::create_drawing_database(library, name); status != dbase::Status::ok) {
    std::fprintf(stderr, "da-ruve create: %s: %s\n", name.c_str(), status_text(status).c_str());
    return exit_usage;
  }
  std::printf("created %s.DDB, %s.NDX, %s.PDB\n", name.c_str(), name.c_str(), name.c_str());
  return exit_ok;
}

}  // namespace tessary::da_ruve
