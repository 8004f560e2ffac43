#pragma once

// The directories of a drawing database's projects, as the drawing paths of
// its records are built from them.

#include <map>
#include <string>

#include "db/table_library/dbf_table.h"
#include "shell/drawing_path.h"

namespace tessary::da_ruve {

// The projects' directories by project name (as stored, 8 characters);
// false with `error` set when the project table cannot be read.
bool read_projects(dbase::Table& table, std::map<std::string, shell::ProjectDirectory>& projects,
                   std::string& error);

}  // namespace tessary::da_ruve
