#include "db/hand_off_store_port.h"

#include "shell/drawing_path.h"

namespace tessary::db {

shell::HandOffRecord to_hand_off_record(const DrawingRecord& record) {
  shell::HandOffRecord copy;
  copy.drawing_name = record.drawing_name;
  copy.project = record.project;
  copy.lookup_name = record.lookup_name;
  copy.hours = record.hours;
  copy.minutes = record.minutes;
  copy.seconds = record.seconds;
  copy.description = record.description;
  for (std::size_t index = 0; index < kGeneralFieldCount; ++index) {
    copy.general_fields[index] = record.general_fields[index];
  }
  copy.notes = record.notes;
  copy.path = record.path;
  copy.record_number = record.record_number;
  return copy;
}

std::optional<shell::HandOffRecord> StoreHandOffPort::source_record(shell::SourceTitle source) {
  DrawingRecord copy;
  if (source == shell::SourceTitle::record) {
    copy_record(copy, store_.current_record());
    return to_hand_off_record(copy);
  }
  if (window_records_ == nullptr) return std::nullopt;
  const DrawingRecord* window_record = window_records_->window_record(source);
  if (window_record == nullptr) return std::nullopt;
  copy_record(copy, *window_record);
  return to_hand_off_record(copy);
}

std::string StoreHandOffPort::drawing_file_name(const shell::HandOffRecord& record) {
  // An "@Project" path field names the directories of the drawing's own
  // project, which the lookup makes current.
  store_.look_up_project(record.project);
  return shell::build_drawing_path(record.path, record.drawing_name, ".DWG",
                                   store_.projects().current.directory());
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
