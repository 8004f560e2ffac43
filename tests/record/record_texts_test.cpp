#include "record/record_texts.h"

#include <gtest/gtest.h>

namespace tessary::record {
namespace {

db::DrawingRecord known_record() {
  db::DrawingRecord record;
  record.drawing_name = "A100    ";
  record.project = "BRIDGE22";
  record.lookup_name = db::pad_to_width("Deck plan", 30);
  record.hours = 12;
  record.minutes = 7;
  record.seconds = 5;
  record.description = db::pad_to_width("Main deck, spans 1 to 3", 100);
  record.general_fields = {"DECK", "J. Smith", "Civil", "Issued", "1990-05-01", "C"};
  record.notes = "";
  record.path = "C:\\PLANS";
  return record;
}

TEST(RecordTexts, LabelsStandAtTheirLinesWithColons) {
  const std::vector<PlacedText> texts = label_texts(db::FieldLabels{});
  const std::vector<PlacedText> expected = {
      {3, 0, TextColour::label, "Lookup Name     :"},
      {4, 0, TextColour::label, "Total Time      :"},
      {5, 0, TextColour::label, "Assembly        :"},
      {6, 0, TextColour::label, "Designer Name   :"},
      {7, 0, TextColour::label, "Discipline      :"},
      {8, 0, TextColour::label, "Drawing Status  :"},
      {9, 0, TextColour::label, "Due Dates       :"},
      {10, 0, TextColour::label, "Revision Level  :"},
      {11, 0, TextColour::label, "Description     :"},
      {13, 0, TextColour::label, "Drawing Notes   :"},
      {15, 0, TextColour::label, "Drawing Path    :"},
  };
  EXPECT_EQ(texts, expected);
}

TEST(RecordTexts, ShortConfiguredLabelIsPaddedBeforeTheColon) {
  db::FieldLabels labels;
  labels.set_general_label(6, "Rev");
  EXPECT_EQ(label_texts(labels)[7].text, "Rev            :");
}

TEST(RecordTexts, ValuesOfAKnownRecord) {
  const std::vector<PlacedText> texts = value_texts(known_record(), db::FieldLabels{});
  const std::vector<PlacedText> expected = {
      {2, 0, TextColour::label, "DWG File : "},
      {2, kContinue, TextColour::value, " A100    "},
      {2, 25, TextColour::label, "Project  : "},
      {2, kContinue, TextColour::value, " BRIDGE22"},
      {3, 17, TextColour::value, " " + db::pad_to_width("Deck plan", 30)},
      {4, 17, TextColour::value, "     12:07:05 "},
      {5, 17, TextColour::value, " DECK"},
      {6, 17, TextColour::value, " J. Smith"},
      {7, 17, TextColour::value, " Civil"},
      {8, 17, TextColour::value, " Issued"},
      {9, 17, TextColour::value, " 1990-05-01"},
      {10, 17, TextColour::value, " C"},
      {11, 17, TextColour::value, " " + db::pad_to_width("Main deck, spans 1 to 3", 50)},
      {12, 17, TextColour::value, " " + std::string(50, ' ')},
      {13, 17, TextColour::value, " -----"},
      {14, 17, TextColour::value, " -----"},
      {15, 17, TextColour::value, " C:\\PLANS"},
  };
  EXPECT_EQ(texts, expected);
}

TEST(RecordTexts, HalvesOfTheTwoLineTexts) {
  struct Case {
    std::string text;
    std::string first, second;
  };
  const Case cases[] = {
      {"", "-----", "-----"},
      {std::string(40, 'd'), std::string(40, 'd'), "-----"},
      {std::string(50, 'd'), std::string(50, 'd'), ""},
      {std::string(50, 'a') + "bcd", std::string(50, 'a'), "bcd"},
      {std::string(50, ' ') + "second", std::string(50, ' '), "second"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_half(c.text), c.first) << c.text;
    EXPECT_EQ(second_half(c.text), c.second) << c.text;
  }
}

}  // namespace
}  // namespace tessary::record
