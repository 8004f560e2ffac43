#include "db/hand_off_store_port.h"

namespace tessary::db {

shell::HandOffRecord hand_off_view(const DrawingRecord& record) {
  shell::HandOffRecord view;
  view.drawing_name = record.drawing_name;
  view.project = record.project;
  view.lookup_name = record.lookup_name;
  view.hours = record.hours;
  view.minutes = record.minutes;
  view.seconds = record.seconds;
  view.description = record.description;
  for (std::size_t index = 0; index < kGeneralFieldCount; ++index) {
    view.general_fields[index] = record.general_fields[index];
  }
  view.notes = record.notes;
  view.path = record.path;
  view.record_number = record.record_number;
  return view;
}

std::optional<shell::HandOffRecord> StoreHandOffPort::source_record(shell::SourceTitle source) {
  const DrawingRecord* record = nullptr;
  if (source == shell::SourceTitle::record) {
    record = &store_.current_record();
  } else {
    for (const WindowRecordSource* windows : window_records_) {
      record = windows->window_record(source);
      if (record != nullptr) break;
    }
  }
  if (record == nullptr) return std::nullopt;
  // A copy of its own: the check-in the hand-off runs may move the store's
  // current record.
  copy_record(taken_, *record);
  return hand_off_view(taken_);
}

std::string StoreHandOffPort::drawing_file_name(const shell::HandOffRecord& record) {
  // An "@Project" path field names the directories of the drawing's own
  // project, which the lookup makes current.
  store_.look_up_project(record.project);
  return store_.drawing_file_name(record.path, record.drawing_name, ".DWG");
}

void StoreHandOffPort::check_in_and_check_out(const shell::HandOffRecord& record) {
  check_in_.check_in(false);
  check_in_.check_out(record.project, record.drawing_name, record.record_number);
}

std::optional<std::string> StoreHandOffPort::last_checkout_drawing() {
  std::string drawing_name;
  std::string project;
  if (check_in_.last_check_out(drawing_name, project) == -1) return std::nullopt;
  return drawing_name;
}

}  // namespace tessary::db
