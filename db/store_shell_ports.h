// The drawing store as the shell reaches it: closing and reopening the
// tables, and the directory of the drawing last handed over.
#pragma once

#include <optional>
#include <string>

#include "db/check_in.h"
#include "db/record_store.h"
#include "shell/window_ports.h"

namespace tessary::db {

class StoreTablesPort final : public shell::TablesPort {
 public:
  explicit StoreTablesPort(RecordStore& store) : store_(store) {}
  void close_tables() override { store_.close(); }
  // Opens the tables under the current DRWP and positions as at start-up.
  void reopen_drawing_database() override {
    store_.close();
    store_.open_and_position();
  }

 private:
  RecordStore& store_;
};

class StoreLastCheckoutPort final : public shell::LastCheckoutPort {
 public:
  StoreLastCheckoutPort(RecordStore& store, CheckIn& check_in) : store_(store), check_in_(check_in) {}
  std::optional<std::string> last_checkout_directory() override;

 private:
  RecordStore& store_;
  CheckIn& check_in_;
};

}  // namespace tessary::db
