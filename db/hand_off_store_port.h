// The drawing database as the AutoCAD hand-off reaches it: the record behind
// each source, the full drawing file name, the check-in and check-out, and
// the drawing named in the check-out file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/check_in.h"
#include "db/drawing_record.h"
#include "db/record_store.h"
#include "db/window_record_source.h"
#include "shell/hand_off_ports.h"
#include "shell/window_slots.h"

namespace tessary::db {

// The hand-off's view of `record` (valid while `record` lives).
shell::HandOffRecord hand_off_view(const DrawingRecord& record);

class StoreHandOffPort final : public shell::HandOffStorePort {
 public:
  // Both must outlive the port.
  StoreHandOffPort(RecordStore& store, CheckIn& check_in) : store_(store), check_in_(check_in) {}
  StoreHandOffPort(const StoreHandOffPort&) = delete;
  StoreHandOffPort& operator=(const StoreHandOffPort&) = delete;

  // Wired when the FV and drawing windows exist; until then only the
  // Record window has a record behind it. Each source is asked in turn;
  // each must outlive the port.
  void add_window_records(const WindowRecordSource& records) { window_records_.push_back(&records); }

  std::string current_drawing_name() override { return store_.current_record().drawing_name; }
  std::optional<shell::HandOffRecord> source_record(shell::SourceTitle source) override;
  std::string drawing_file_name(const shell::HandOffRecord& record) override;
  void check_in_and_check_out(const shell::HandOffRecord& record) override;
  std::optional<std::string> last_checkout_drawing() override;

 private:
  RecordStore& store_;
  CheckIn& check_in_;
  std::vector<const WindowRecordSource*> window_records_;
  // The record the hand-off reads, taken at source_record().
  DrawingRecord taken_;
};

}  // namespace tessary::db
