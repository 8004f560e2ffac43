// The program's RecordCursor: the drawing record store itself, so that every
// visited record becomes the store's current record.
#pragma once

#include "db/record_store.h"
#include "search/record_cursor.h"

namespace tessary::search {

class StoreCursor final : public RecordCursor {
 public:
  // `store` must be open and outlive the cursor.
  explicit StoreCursor(db::RecordStore& store) : store_(store) {}

  void scan_first() override { store_.scan_first(); }
  bool scan_next() override { return store_.scan_next() != -1; }
  bool scan_previous() override { return store_.scan_previous() != -1; }
  bool read_record(std::int32_t record_number) override { return store_.read_record(record_number) == 0; }
  std::int32_t current_record_number() const override { return store_.current_record_number(); }
  std::int32_t running_record_count() const override { return store_.record_count(); }
  std::string_view field_text(int search_field) const override;

 private:
  db::RecordStore& store_;
};

}  // namespace tessary::search
