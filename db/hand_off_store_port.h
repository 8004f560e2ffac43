// The drawing database as the AutoCAD hand-off reaches it: the record behind
// each source, the full drawing file name, the check-in and check-out, and
// the drawing named in the check-out file.
#pragma once

#include <optional>
#include <string>

#include "db/check_in.h"
#include "db/drawing_record.h"
#include "db/record_store.h"
#include "shell/hand_off_ports.h"
#include "shell/window_slots.h"

namespace tessary::db {

// The window records of the FV window and the drawing windows, kept by the
// windows that show them: each window's own copy of the record it was
// opened from. A drawing window that has been closed still answers with the
// record its slot last held.
class WindowRecordSource {
 public:
  virtual ~WindowRecordSource() = default;
  // The record behind source `source` (fv, drawing1..drawing3), or nullptr
  // when that window keeps none.
  virtual const DrawingRecord* window_record(shell::SourceTitle source) const = 0;
};

// The hand-off's record as the shell writes it.
shell::HandOffRecord to_hand_off_record(const DrawingRecord& record);

class StoreHandOffPort final : public shell::HandOffStorePort {
 public:
  // Both must outlive the port.
  StoreHandOffPort(RecordStore& store, CheckIn& check_in) : store_(store), check_in_(check_in) {}
  StoreHandOffPort(const StoreHandOffPort&) = delete;
  StoreHandOffPort& operator=(const StoreHandOffPort&) = delete;

  // Wired when the FV and drawing windows exist; until then only the
  // Record window has a record behind it. `records` may be null.
  void set_window_records(const WindowRecordSource* records) { window_records_ = records; }

  std::string current_drawing_name() override { return store_.current_record().drawing_name; }
  std::optional<shell::HandOffRecord> source_record(shell::SourceTitle source) override;
  std::string drawing_file_name(const shell::HandOffRecord& record) override;
  void check_in_and_check_out(const shell::HandOffRecord& record) override;
  std::optional<std::string> last_checkout_drawing() override;

 private:
  RecordStore& store_;
  CheckIn& check_in_;
  const WindowRecordSource* window_records_ = nullptr;
};

}  // namespace tessary::db
