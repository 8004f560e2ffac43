// What opening or creating a table or an index gives: a status, and the
// owning handle when it is ok.
#pragma once

#include <memory>

#include "db/table_library/status.h"

namespace tessary::dbase {

class Table;
class Index;

struct OpenedTable {
  Status status = Status::ok;
  std::unique_ptr<Table> table;  // null unless status is ok
};

struct OpenedIndex {
  Status status = Status::ok;
  std::unique_ptr<Index> index;  // null unless status is ok
};

}  // namespace tessary::dbase
