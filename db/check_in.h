// Check-out, check-in and the time log. A drawing handed to AutoCAD for
// editing is checked out: the check-out file names it and the time it left.
// The next start (or repositioning) offers to check it in, which adds the
// time spent to the record, lets the user amend the notes, stores the record
// and appends a row to the time log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/checkout_entry.h"
#include "db/elapsed_time.h"
#include "db/record_store.h"
#include "db/store_ports.h"
#include "platform/clock.h"
#include "shell/alert_box.h"

namespace tessary::db {

class CheckIn final : public StartRecordSource {
 public:
  // Every reference must outlive this object; `display` may be null.
  CheckIn(RecordStore& store, shell::AlertBox& alert, CheckInNoteDialog& note_dialog,
          const platform::Clock& clock, RecordDisplay* display = nullptr);

  void set_display(RecordDisplay* display) { display_ = display; }

  // Writes the check-out file for this drawing with the current time and
  // returns that time, or -1 when the file cannot be created.
  std::int64_t check_out(std::string_view project, std::string_view drawing_name,
                         std::int32_t record_number);

  // Checks in a pending check-out, asking the user first when `ask`. Returns
  // the record number to position on, or -1 (no check-out file, or its record
  // is marked deleted, no longer in the table, or holds another drawing).
  std::int32_t check_in(bool ask);

  // The drawing last handed over: fills the buffers and returns its record
  // number, or -1 when the file is missing or short.
  std::int32_t last_check_out(std::string& drawing_name, std::string& project);

  // Open and position asks here (with the question).
  std::int32_t start_record() override { return check_in(true); }

 private:
  std::string checkout_file_name() const;
  // The notes typed in the note dialog, or nothing when it was cancelled.
  std::optional<std::string> run_note_dialog();
  void append_time_log(const CheckoutEntry& entry, std::int64_t end_time, const ElapsedTime& elapsed);

  RecordStore& store_;
  shell::AlertBox& alert_;
  CheckInNoteDialog& note_dialog_;
  const platform::Clock& clock_;
  RecordDisplay* display_ = nullptr;
};

}  // namespace tessary::db
