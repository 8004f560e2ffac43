#include "db/table_library/status.h"

namespace tessary::dbase {

std::string_view describe(Status status) {
  switch (status) {
    case Status::ok: return "ok";
    case Status::deleted: return "row marked deleted";
    case Status::index_empty: return "index empty";
    case Status::boundary: return "at the first or last entry";
    case Status::not_found: return "key not found";
    case Status::cut: return "value cut to the field width";
    case Status::invalid_position: return "invalid record position";
    case Status::open_failed: return "file could not be opened";
    case Status::create_failed: return "file could not be created";
    case Status::read_failed: return "read failed";
    case Status::write_failed: return "write failed";
    case Status::lock_failed: return "lock could not be taken";
    case Status::bad_record_number: return "record number outside the table";
    case Status::bad_field: return "bad field";
    case Status::bad_field_definition: return "field definition outside dBASE III limits";
    case Status::corrupt_table: return "table header damaged";
    case Status::corrupt_index: return "index page damaged";
    case Status::unusable_key: return "key length, type or expression unusable";
    case Status::bad_key: return "key of the wrong length";
    case Status::duplicate_key: return "key exists in a unique index";
    case Status::entry_missing: return "no such index entry";
    case Status::rebuild_interrupted: return "index left half rebuilt";
    case Status::too_many_files: return "too many open files";
    case Status::not_open: return "file not open";
    case Status::no_memory: return "out of memory";
  }
  return "unknown status";
}

}  // namespace tessary::dbase
