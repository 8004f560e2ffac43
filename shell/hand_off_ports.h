// What the AutoCAD hand-off needs from the drawing database above the shell:
// the record behind a source, the drawing's full file name, the check-in and
// check-out, and the drawing named by the check-out file. The database
// implements the port; the application wires it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/window_slots.h"

namespace tessary::shell {

inline constexpr int kGeneralFieldCount = 6;

// The drawing record behind the chosen source as the hand-off reads it: a
// view of the record's own texts as it holds them in memory (blank-padded
// to their field widths), valid until the port is asked for another record.
struct HandOffRecord {
  std::string_view drawing_name;
  std::string_view project;
  std::string_view lookup_name;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  std::string_view description;
  std::array<std::string_view, kGeneralFieldCount> general_fields;
  std::string_view notes;
  std::string_view path;
  std::int32_t record_number = 0;

  bool operator==(const HandOffRecord&) const = default;
};

class HandOffStorePort {
 public:
  virtual ~HandOffStorePort() = default;
  // The drawing name of the current record, as held (8 characters).
  virtual std::string current_drawing_name() = 0;
  // The record behind `source`: the current record for the Record window,
  // the window record of the FV window or a drawing window otherwise, as
  // the port took it at this call. std::nullopt when that window keeps no
  // record.
  virtual std::optional<HandOffRecord> source_record(SourceTitle source) = 0;
  // Makes the record's project the current project and builds the drawing's
  // full file name (DOS form, ending in ".DWG").
  virtual std::string drawing_file_name(const HandOffRecord& record) = 0;
  // Checks in a pending check-out without asking (its time goes to its own
  // record, the note is asked), then checks this record's drawing out.
  virtual void check_in_and_check_out(const HandOffRecord& record) = 0;
  // The drawing name in the check-out file, checked in since or not: the
  // drawing AutoCAD has open. std::nullopt when the file is missing or short.
  virtual std::optional<std::string> last_checkout_drawing() = 0;
};

}  // namespace tessary::shell
