#include "record/record_texts.h"

#include <cstdio>

namespace tessary::record {

namespace {
constexpr std::size_t kHalfWidth = 50;
constexpr char kEmptyHalf[] = "-----";

std::string formatted(const char* format, const std::string& text) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, text.c_str());
  return buffer;
}

const std::string& label(const db::FieldLabels& labels, db::FieldLabel which) {
  return labels.label(which);
}
}  // namespace

std::string first_half(const std::string& text) {
  const std::string piece = text.substr(0, std::min(text.size(), kHalfWidth));
  return piece.empty() ? kEmptyHalf : piece;
}

std::string second_half(const std::string& text) {
  if (text.size() < kHalfWidth) return kEmptyHalf;
  return text.substr(kHalfWidth, kHalfWidth);
}

std::vector<PlacedText> label_texts(const db::FieldLabels& labels) {
  std::vector<PlacedText> texts;
  auto add = [&](int line, const char* format, const std::string& text) {
    texts.push_back({line, 0, TextColour::label, formatted(format, text)});
  };
  add(3, "%-15s:", label(labels, db::FieldLabel::lookup_name));
  add(4, "%-15s:", label(labels, db::FieldLabel::total_time));
  for (int field = 0; field < 6; ++field) {
    add(5 + field, "%-15s:",
        labels.label(static_cast<std::size_t>(db::FieldLabel::general_first) + field));
  }
  add(11, "%-16s:", label(labels, db::FieldLabel::description));
  add(13, "%-15s:", label(labels, db::FieldLabel::notes));
  add(15, "%-15s:", label(labels, db::FieldLabel::path));
  return texts;
}

std::vector<PlacedText> value_texts(const db::DrawingRecord& record, const db::FieldLabels& labels) {
  std::vector<PlacedText> texts;
  texts.push_back({2, 0, TextColour::label, formatted("%s : ", label(labels, db::FieldLabel::drawing_name))});
  texts.push_back({2, kContinue, TextColour::value, formatted(" %s", record.drawing_name)});
  texts.push_back({2, kProjectColumn, TextColour::label, formatted("%s : ", label(labels, db::FieldLabel::project))});
  texts.push_back({2, kContinue, TextColour::value, formatted(" %s", record.project)});

  auto value = [&](int line, const std::string& text) {
    texts.push_back({line, kValueColumn, TextColour::value, formatted(" %s", text)});
  };
  value(3, record.lookup_name);
  char time[48];
  std::snprintf(time, sizeof time, " %6d:%02d:%02d ", record.hours, record.minutes, record.seconds);
  texts.push_back({4, kValueColumn, TextColour::value, time});
  for (int field = 0; field < 6; ++field) value(5 + field, record.general_fields[field]);
  value(11, first_half(record.description));
  value(12, second_half(record.description));
  value(13, first_half(record.notes));
  value(14, second_half(record.notes));
  value(15, record.path);
  return texts;
}

}  // namespace tessary::record
