// What the searches read the drawing records through, as the record store
// hands it out: its open table and index, the running record count and the
// record current before the search.
#pragma once

#include <cstdint>

#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"

namespace tessary::db {

struct RecordReading {
  dbase::Table& table;
  dbase::Index& index;
  std::int32_t record_count = 0;
  std::int32_t current_record = 0;
};

}  // namespace tessary::db
