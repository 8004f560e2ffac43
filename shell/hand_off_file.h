// The hand-off file that the AutoCAD-side macro reads: 26 text lines with DOS
// line ends (CR LF), created anew at the "ASCR" path on each attempt.
//
//   1 drawing name, 2 project, 3 lookup name,
//   4 hours "%05d", 5 minutes "%02d", 6 seconds "%02d",
//   7 description, 8..13 the six general fields, 14 notes,
//   15 padded station name, 16 user marker "-TS-",
//   17 "OLD" when the drawing file exists, "NEW" when not,
//   18 full drawing file name, 19 method line,
//   20 the user's comment (at most 60 characters, may be empty),
//   21..26 the six field labels FLD1..FLD6.
//
// Record texts are written as the record holds them (full width, trailing
// blanks kept).
#pragma once

#include <array>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "shell/hand_off_ports.h"
#include "shell/settings.h"

namespace tessary::shell {

inline constexpr int kHandOffLineCount = 26;
inline constexpr int kCommentLength = 60;

enum class DrawingFileState { existing, missing };

// "OLD" for a drawing file that exists, "NEW" for one that does not.
std::string_view drawing_file_word(DrawingFileState state);

// One line: the text up to a zero byte, then CR LF. Every control byte
// inside the text (below 32, and 127) becomes a blank: CR or LF would shift
// the lines the macro counts and Ctrl-Z ends the file for a DOS text reader.
// Bytes from 128 up are code page 437 letters and stay.
std::string hand_off_line(std::string_view text);

// Lines 1 to 16.
std::string record_lines(const HandOffRecord& record, std::string_view padded_station_name);
// Lines 17 and 18.
std::string drawing_file_lines(DrawingFileState state, std::string_view full_file_name);
// Lines 19 to 26.
std::string closing_lines(std::string_view method_line, std::string_view comment,
                          const std::array<std::string, kFieldLabelCount>& field_labels);

// The file while it is written: created (emptied when it exists) by create,
// closed by close or by the destructor, so a cancelled hand-off leaves the
// lines written so far.
class HandOffFile {
 public:
  HandOffFile() = default;
  HandOffFile(const HandOffFile&) = delete;
  HandOffFile& operator=(const HandOffFile&) = delete;

  // `dos_name` is the ASCR path, mapped through the drive map. False when
  // the file cannot be created.
  bool create(const platform::DosPaths& paths, std::string_view dos_name);
  void write(std::string_view text);
  // False when any write or the close failed.
  bool close();

 private:
  std::ofstream file_;
};

}  // namespace tessary::shell
