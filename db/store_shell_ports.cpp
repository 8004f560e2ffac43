#include "db/store_shell_ports.h"

#include "shell/drawing_path.h"

namespace tessary::db {

std::optional<std::string> StoreLastCheckoutPort::last_checkout_directory() {
  if (!store_.is_open() || store_.drawing_table() == nullptr) return std::nullopt;
  std::string drawing_name;
  std::string project;
  const std::int32_t record_number = check_in_.last_check_out(drawing_name, project);
  if (record_number <= 0) return std::nullopt;
  // A row the table no longer holds would stop the program at the read.
  const dbase::CountResult rows = store_.drawing_table()->record_count();
  if (rows.status != dbase::Status::ok || record_number > rows.count) return std::nullopt;
  if (store_.read_record(record_number) == -1) return std::nullopt;
  return shell::build_drawing_path(store_.current_record().path, "", "",
                                   store_.projects().current.directory());
}

}  // namespace tessary::db
