#pragma once

// Status codes of the table and index library. Zero is success; the positive
// codes are results callers tell apart; the negative codes are failures, and
// a failure sticks in the library's status word (see TableLibrary) until the
// caller sets the word back to 0.

#include <string_view>

namespace tessary::dbase {

enum class Status : int {
  ok = 0,
  deleted = 1,           // read row: the row is marked deleted (still readable)
  index_empty = 2,       // find / step: the index holds no entries
  boundary = 3,          // step: stayed on the first/last entry; find: nothing precedes the place
  not_found = 4,         // find: no match; positioned on the entry just before the key's place
  cut = 5,               // put field: the value was longer than the field and was cut
  invalid_position = 6,  // mark deleted: record number outside 1..count

  open_failed = -10,          // the file could not be opened
  create_failed = -11,        // the file could not be created
  read_failed = -20,          // an I/O read failed or came back short
  write_failed = -21,         // an I/O write failed or came back short
  lock_failed = -22,          // the byte-range lock could not be taken
  bad_record_number = -30,    // read row / overwrite: record number outside 1..count
  bad_field = -31,            // field number outside the table, or a wrong argument
  bad_field_definition = -32,  // open table: a field descriptor outside dBASE III's limits
  corrupt_table = -40,        // DBF header or descriptors unusable, or disagreeing with the file size
  corrupt_index = -41,        // NDX header or a page unusable (bad count, child, cycle)
  unusable_key = -42,         // key length, type or expression the library cannot use
  bad_key = -43,              // key text of the wrong length for this index
  duplicate_key = -44,        // add key: the key exists in a unique index
  entry_missing = -45,        // remove key: no entry with this key and record number
  rebuild_interrupted = -46,  // NDX header still marked as being rebuilt: a rebuild did not finish
  too_many_files = -50,       // more open files than the library was initialised for
  not_open = -51,             // the handle was closed
  no_memory = -52,            // an allocation failed
};

constexpr int to_int(Status status) { return static_cast<int>(status); }

// A failure: negative statuses stick in the status word.
constexpr bool is_failure(Status status) { return to_int(status) < 0; }

// Short English description for reports ("index page damaged").
std::string_view describe(Status status);

}  // namespace tessary::dbase
