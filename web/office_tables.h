// One request's handles on the drawing database NAME: the drawing table,
// its index and the project table (nothing here writes), and the time log
// when there is one. Each request opens its own, so requests read at once
// without sharing a read buffer, and none sees rows another request's
// handles cached before it came; every read goes through the table
// library's shared locks, as a station's.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/table_library/table_library.h"

namespace tessary::web {

class OfficeTables {
 public:
  // Opens NAME.DDB, NAME.NDX and NAME.PDB and checks their layouts; nullptr
  // with `error` set when one cannot be opened or is of another layout.
  static std::unique_ptr<OfficeTables> open(const std::filesystem::path& name, std::string& error);
  OfficeTables(const OfficeTables&) = delete;
  OfficeTables& operator=(const OfficeTables&) = delete;

  dbase::Table& drawings() { return *drawings_; }
  dbase::Index& index() { return *index_; }
  dbase::Table& projects() { return *projects_; }
  // NAME.TIM, opened at the first call after it appears; nullptr while
  // there is none.
  dbase::Table* time_log();
 private:
  explicit OfficeTables(std::filesystem::path name) : name_(std::move(name)) {}

  std::filesystem::path name_;
  dbase::TableLibrary library_{8};
  std::unique_ptr<dbase::Table> drawings_;
  std::unique_ptr<dbase::Index> index_;
  std::unique_ptr<dbase::Table> projects_;
  std::unique_ptr<dbase::Table> time_log_;
};

}  // namespace tessary::web
