#pragma once

// The three files of one drawing database (NAME.DDB, NAME.NDX, NAME.PDB)
// opened together, with inserts done the way the program's record store
// does them: append the row, then add its index entry.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"

namespace tessary::da_ruve {

// Field texts of one drawing row by position (numeric fields as digits).
using DrawingValues = std::array<std::string, db::drawing_field::count>;
using ProjectValues = std::array<std::string, db::project_field::count>;

class DrawingDatabase {
 public:
  // Opens NAME.DDB, NAME.NDX and NAME.PDB; `error` says what failed.
  static std::unique_ptr<DrawingDatabase> open(const std::filesystem::path& name, std::string& error);

  dbase::TableLibrary& library() { return library_; }
  dbase::Table& drawings() { return *drawings_; }
  dbase::Index& index() { return *index_; }
  dbase::Table& projects() { return *projects_; }
  const std::filesystem::path& name() const { return name_; }

  // Appends a drawing row and its index entry; false with `error` set on a
  // failure of the library. Texts longer than their field are cut and
  // counted in `cut_fields`.
  bool insert_drawing(const DrawingValues& values, int& cut_fields, std::string& error);
  bool insert_project(const ProjectValues& values, int& cut_fields, std::string& error);

  void close();

 private:
  std::filesystem::path name_;
  dbase::TableLibrary library_{15};
  std::unique_ptr<dbase::Table> drawings_;
  std::unique_ptr<dbase::Index> index_;
  std::unique_ptr<dbase::Table> projects_;
};

// "status -41 (index page damaged)"
std::string status_text(dbase::Status status);

}  // namespace tessary::da_ruve
