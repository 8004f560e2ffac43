#include "db/field_labels.h"

namespace tessary::db {

namespace {
constexpr std::array<std::string_view, kFieldLabelCount> kDefaultLabels = {
    "DWG File",         "Project ",         "Lookup Name     ", "Total Time      ",
    "Description     ", "Assembly        ", "Designer Name   ", "Discipline      ",
    "Drawing Status  ", "Due Dates       ", "Revision Level  ", "Drawing Notes   ",
    "Drawing Path    ",
};
const std::string kNoLabel;
}  // namespace

void FieldLabels::reset() {
  for (std::size_t index = 0; index < kFieldLabelCount; ++index) {
    labels_[index] = std::string(kDefaultLabels[index]);
  }
}

const std::string& FieldLabels::label(std::size_t index) const {
  return index < kFieldLabelCount ? labels_[index] : kNoLabel;
}

void FieldLabels::set_label(std::size_t index, std::string_view text) {
  if (index >= kFieldLabelCount) return;
  labels_[index] = std::string(text.substr(0, kFieldLabelWidth));
}

void FieldLabels::set_general_label(int field, std::string_view text) {
  if (field < 1 || field > 6) return;
  set_label(static_cast<std::size_t>(FieldLabel::general_first) + static_cast<std::size_t>(field - 1),
            text);
}

FieldLabels FieldLabels::from_settings(const shell::Settings& settings) {
  FieldLabels labels;
  for (std::size_t field = 0; field < settings.field_labels.size(); ++field) {
    labels.set_general_label(static_cast<int>(field) + 1, settings.field_labels[field]);
  }
  return labels;
}

std::string_view FieldLabels::default_label(std::size_t index) {
  return index < kFieldLabelCount ? kDefaultLabels[index] : std::string_view{};
}

}  // namespace tessary::db
