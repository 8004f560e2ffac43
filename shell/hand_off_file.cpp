#include "shell/hand_off_file.h"

#include <cstdio>

#include "shell/station.h"

namespace tessary::shell {
namespace {

constexpr char kDosLineEnd[] = "\r\n";

std::string number_line(const char* format, int value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return hand_off_line(text);
}

}  // namespace

std::string_view drawing_file_word(DrawingFileState state) {
  return state == DrawingFileState::existing ? "OLD" : "NEW";
}

std::string hand_off_line(std::string_view text) {
  std::string line(text.substr(0, text.find('\0')));
  for (char& character : line) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte < 32 || byte == 127) character = ' ';
  }
  return line + kDosLineEnd;
}

std::string record_lines(const HandOffRecord& record, std::string_view padded_station_name) {
  std::string lines = hand_off_line(record.drawing_name) + hand_off_line(record.project) +
                      hand_off_line(record.lookup_name) + number_line("%05d", record.hours) +
                      number_line("%02d", record.minutes) + number_line("%02d", record.seconds) +
                      hand_off_line(record.description);
  for (const std::string_view field : record.general_fields) lines += hand_off_line(field);
  lines += hand_off_line(record.notes);
  lines += hand_off_line(padded_station_name);
  lines += hand_off_line(kUserMarker);
  return lines;
}

std::string drawing_file_lines(DrawingFileState state, std::string_view full_file_name) {
  return hand_off_line(drawing_file_word(state)) + hand_off_line(full_file_name);
}

std::string closing_lines(std::string_view method_line, std::string_view comment,
                          const std::array<std::string, kFieldLabelCount>& field_labels) {
  std::string lines = hand_off_line(method_line) + hand_off_line(comment.substr(0, kCommentLength));
  for (const std::string& label : field_labels) lines += hand_off_line(label);
  return lines;
}

bool HandOffFile::create(const platform::DosPaths& paths, std::string_view dos_name) {
  const platform::ResolvedPath resolved = paths.resolve_for_create(dos_name);
  if (!resolved.ok()) return false;
  file_.open(resolved.host, std::ios::binary | std::ios::trunc);
  return file_.is_open();
}

void HandOffFile::write(std::string_view text) {
  if (file_.is_open()) file_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool HandOffFile::close() {
  if (!file_.is_open()) return false;
  file_.close();
  return !file_.fail();
}

}  // namespace tessary::shell
