// What the searches and the results list need from the drawing records: a
// walk over every record in index order (project, then drawing name) with
// one current record, reads of single records, and the searched field of
// every row read ahead, so that a search works out its test or score for
// all rows at once before it walks. TableCursor is the one in use.
#pragma once

#include <cstdint>
#include <string_view>

namespace tessary::search {

class RecordCursor {
 public:
  virtual ~RecordCursor() = default;

  // Makes the first record in index order current.
  virtual void scan_first() = 0;
  // One step in index order. False when the step hit the end (start): the
  // last (first) record then stays current.
  virtual bool scan_next() = 0;
  virtual bool scan_previous() = 0;
  // Makes the record current; false (nothing changes) for a row marked
  // deleted.
  virtual bool read_record(std::int32_t record_number) = 0;

  virtual std::int32_t current_record_number() const = 0;
  // The table's rows at open, plus inserts, minus deletes.
  virtual std::int32_t running_record_count() const = 0;
  // The current record's stored, blank-padded text of a searchable field
  // (see search_fields.h); empty for any other number. Valid until the next
  // move.
  virtual std::string_view field_text(int search_field) const = 0;

  // After scan_first: rows 1..row_count() are the records a scan can make
  // current, and row_text(r) is row r's stored text of the field the
  // cursor was made for (marked-deleted rows included).
  virtual std::int32_t row_count() const = 0;
  virtual std::string_view row_text(std::int32_t record_number) const = 0;
};

}  // namespace tessary::search
