// One reader's handles on the drawing database NAME: the drawing table, its
// index and the project table, opened read-only in spirit (nothing here
// writes), and the time log when there is one. Each request borrows a set
// from the pool, so requests read at once without sharing a read buffer;
// every read goes through the table library's shared locks, as a station's.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
  // The library's status word back to 0 after a failed read, so that the
  // next request starts clean.
  void clear_status() { library_.reset_status(); }

 private:
  explicit OfficeTables(std::filesystem::path name) : name_(std::move(name)) {}

  std::filesystem::path name_;
  dbase::TableLibrary library_{8};
  std::unique_ptr<dbase::Table> drawings_;
  std::unique_ptr<dbase::Index> index_;
  std::unique_ptr<dbase::Table> projects_;
  std::unique_ptr<dbase::Table> time_log_;
};

// Sets of tables lent to requests: a request takes a free one or opens
// another, and gives it back when done.
class OfficeTablesPool {
 public:
  // The first set is opened by the caller (so that start-up reports a
  // database that cannot be opened).
  OfficeTablesPool(std::filesystem::path name, std::unique_ptr<OfficeTables> first);

  class Lease {
   public:
    Lease(OfficeTablesPool& pool, std::unique_ptr<OfficeTables> tables) : pool_(pool), tables_(std::move(tables)) {}
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    OfficeTables* operator->() { return tables_.get(); }
    OfficeTables& operator*() { return *tables_; }

   private:
    OfficeTablesPool& pool_;
    std::unique_ptr<OfficeTables> tables_;
  };

  // A set for one request; throws std::runtime_error when the database can
  // no longer be opened.
  Lease borrow();
  const std::filesystem::path& name() const { return name_; }

 private:
  void give_back(std::unique_ptr<OfficeTables> tables);

  std::filesystem::path name_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<OfficeTables>> free_;
};

}  // namespace tessary::web
