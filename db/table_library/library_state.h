#pragma once

// The state one TableLibrary shares with the tables and indexes it opened:
// the sticky status word, the open-file budget and the source of "today".

#include <algorithm>
#include <functional>
#include <vector>

#include "db/table_library/date.h"
#include "db/table_library/status.h"

namespace tessary::dbase {

// A table or index that close_all can close.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  virtual Status close() = 0;
};

struct LibraryState {
  Status status = Status::ok;
  int open_file_limit = 15;
  std::vector<OpenFile*> open_files;
  std::function<Date()> today;

  // Records `result` in the status word when it is a failure, and returns it.
  Status record(Status result) {
    if (is_failure(result)) status = result;
    return result;
  }
  bool failed() const { return is_failure(status); }

  bool register_file(OpenFile* file) {
    if (static_cast<int>(open_files.size()) >= open_file_limit) return false;
    open_files.push_back(file);
    return true;
  }
  void unregister_file(OpenFile* file) {
    open_files.erase(std::remove(open_files.begin(), open_files.end(), file), open_files.end());
  }
  Date current_date() const;
};

}  // namespace tessary::dbase
