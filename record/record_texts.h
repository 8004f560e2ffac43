// What the Record window writes where: the field labels and the current
// record's values, by line (line k lies at content top + k x line pitch) and
// column (characters right of the left margin). Kept apart from the drawing
// so that the texts can be checked exactly.
#pragma once

#include <string>
#include <vector>

#include "db/drawing_record.h"
#include "db/field_labels.h"

namespace tessary::record {

enum class TextColour { label, value };

inline constexpr int kContinue = -1;     // column: go on where the last text ended
inline constexpr int kValueColumn = 17;  // characters right of the margin
inline constexpr int kProjectColumn = 25;

struct PlacedText {
  int line = 0;
  int column = 0;  // or kContinue
  TextColour colour = TextColour::label;
  std::string text;
  bool operator==(const PlacedText&) const = default;
};

// Lines 3 to 15: the labels of Lookup Name .. Drawing Path.
std::vector<PlacedText> label_texts(const db::FieldLabels& labels);

// Line 2 (drawing and project with their labels) and the values of lines 3
// to 15.
std::vector<PlacedText> value_texts(const db::DrawingRecord& record, const db::FieldLabels& labels);

// Characters 1 to 50 of a two-line text, or "-----" when that piece is empty;
// characters 51 to 100, or "-----" when the text is shorter than 50.
std::string first_half(const std::string& text);
std::string second_half(const std::string& text);

}  // namespace tessary::record
