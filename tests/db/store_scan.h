// The store's own walk over every record in index order, as the tests hold
// the searches' reading against it: each step moves the index and reads the
// record, as next_record does (a row marked deleted leaves the previous
// record current). scan_next and scan_previous give -1 when the step hit the
// end (start), else 0.
#pragma once

#include "db/database_error.h"
#include "db/record_store.h"
#include "db/table_library/status.h"

namespace tessary::db::testing {

inline int scan_step(RecordStore& store, bool forward, DatabaseContext context) {
  dbase::Index& index = *store.drawing_index();
  const dbase::Status moved = forward ? index.next_entry() : index.previous_entry();
  if (moved != dbase::Status::ok && moved != dbase::Status::boundary) store.stop(moved, context);
  store.read_record(index.record_number());
  return moved == dbase::Status::boundary ? -1 : 0;
}

inline int scan_first(RecordStore& store) {
  dbase::Index& index = *store.drawing_index();
  const dbase::Status first = index.first_entry();
  if (first != dbase::Status::ok && first != dbase::Status::boundary) {
    store.stop(first, DatabaseContext::scan_first_location);
  }
  store.read_record(index.record_number());
  return 0;
}

inline int scan_next(RecordStore& store) { return scan_step(store, true, DatabaseContext::scan_next_location); }

inline int scan_previous(RecordStore& store) {
  return scan_step(store, false, DatabaseContext::scan_previous_location);
}

}  // namespace tessary::db::testing
