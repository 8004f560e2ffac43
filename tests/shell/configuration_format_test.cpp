#include "shell/configuration_format.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "shell/dos_text.h"

namespace tessary::shell {
namespace {

Settings defaults() {
  Settings settings;
  reset_to_defaults(settings, "ST01");
  return settings;
}

Settings read(std::string_view file_bytes, Settings settings = defaults()) {
  apply_configuration_text(settings, read_as_dos_text(file_bytes));
  return settings;
}

TEST(ConfigurationReader, EmptyFileGivesDefaultsAndKeepsHeadingColour) {
  Settings before = defaults();
  before.heading_colour = 7;
  before.drawing_database = "C:\\TESY\\DRAW";
  before.field_labels[0] = "Something       ";
  before.drawing_windows[0].x = 5;
  reset_to_defaults(before, "ST01");
  const Settings after = read("", before);
  EXPECT_EQ(after.heading_colour, 7);
  EXPECT_EQ(after.drawing_database, "C:\\TESY\\DRAW");
  EXPECT_EQ(after.field_labels[0], "Assembly        ");
  EXPECT_EQ(after.drawing_windows[0], (WindowGeometry{300, 170, 300, 300}));
  EXPECT_EQ(after.handoff_file, "ST01.SCR");
  EXPECT_EQ(after.alert_colour, 14);
  EXPECT_EQ(after.list_colour, 9);
  EXPECT_EQ(after.data_colour, 2);
}

TEST(ConfigurationReader, NumberKeysAndTheirRanges) {
  struct Case {
    const char* line;
    WindowGeometry a1, fv, fx;
    ScreenPosition record;
    IconPlacement icon;
  };
  const WindowGeometry a1{300, 170, 300, 300}, fv{10, 300, 100, 100}, fx{300, 300, 100, 100};
  const ScreenPosition record{10, 40};
  const IconPlacement icon{600, 50, 1};
  const Case cases[] = {
      {"A1: 0 0 -5 200\n", {300, 170, 300, 200}, fv, fx, record, icon},
      {"A1: 1 2 3 4\n", {1, 2, 3, 4}, fv, fx, record, icon},
      {"A1: 7 x 9 9\n", {7, 170, 300, 300}, fv, fx, record, icon},  // stops at "x"
      {"FV: 11 12 13 14\n", a1, {11, 12, 13, 14}, fx, record, icon},
      {"FX: 21 -1 0 24\n", a1, fv, {21, 300, 100, 24}, record, icon},
      {"RECW: 0 0\n", a1, fv, fx, {0, 0}, icon},
      {"RECW: -3 99\n", a1, fv, fx, {10, 99}, icon},
      {"AI: 0 0 0\n", a1, fv, fx, record, {0, 0, 0}},
      {"AI: 590 -1 7\n", a1, fv, fx, record, {590, 50, 7}},
      {"AI: 580\n", a1, fv, fx, record, {580, 50, 1}},
      {"# A1: 1 1 1 1\n", a1, fv, fx, record, icon},
  };
  for (const Case& c : cases) {
    const Settings s = read(c.line);
    EXPECT_EQ(s.drawing_windows[0], c.a1) << c.line;
    EXPECT_EQ(s.fv_window, c.fv) << c.line;
    EXPECT_EQ(s.fax_window, c.fx) << c.line;
    EXPECT_EQ(s.record_window, c.record) << c.line;
    EXPECT_EQ(s.acad_icon, c.icon) << c.line;
  }
}

TEST(ConfigurationReader, DrawingWindowsTwoAndThree) {
  const Settings s = read("A2: 1 2 3 4\r\nA3: 5 6 7 8\r\n");
  EXPECT_EQ(s.drawing_windows[1], (WindowGeometry{1, 2, 3, 4}));
  EXPECT_EQ(s.drawing_windows[2], (WindowGeometry{5, 6, 7, 8}));
}

TEST(ConfigurationReader, ColoursAreStoredWhateverTheirValue) {
  const Settings s = read("DC: 3\nHC: -4\nAC: 99\nLC: 0\nNC: 5\nFC: 6\n");
  EXPECT_EQ(s.data_colour, 3);
  EXPECT_EQ(s.heading_colour, -4);
  EXPECT_EQ(s.alert_colour, 99);
  EXPECT_EQ(s.list_colour, 0);
  EXPECT_EQ(s.normal_colour, 5);
  EXPECT_EQ(s.frame_colour, 6);
  EXPECT_EQ(read("AC: none\n").alert_colour, 14);
}

TEST(ConfigurationReader, FieldLabels) {
  struct Case {
    const char* bytes;
    int label;  // 0..5 for FLD1..FLD6
    const char* expected;
  };
  const Case cases[] = {
      {"FLD3: Part No\n", 2, "Part No         "},
      {"FLD6: Part No\n", 5, "Part No "},
      {"FLD1: Part No\n", 0, "Part No         "},
      {"FLD1: Part No\r\n", 0, "Part No         "},  // CR LF is one newline
      {"FLD6: Part No\r\n", 5, "Part No "},
      // At the end of a file without a newline only FLD1 and FLD2 lose a character.
      {"FLD1: Part No", 0, "Part N          "},
      {"FLD2: Part No", 1, "Part N          "},
      {"FLD3: Part No", 2, "Part No         "},
      {"FLD6: Part No", 5, "Part No"},
      // Nothing after the key.
      {"FLD6:\n", 5, ""},
      {"FLD6\n", 5, ""},
      {"FLD1:\n", 0, "                "},
      {"FLD5:\n", 4, "                "},
      // Control characters become blanks; at most 16 characters are taken.
      {"FLD4: Tab\there\n", 3, "Tab here        "},
      {"FLD2: ABCDEFGHIJKLMNOPQRSTU\n", 1, "ABCDEFGHIJKLMNOP"},
      {"FLD6: ABCDEFGHIJKLMNOPQRSTU\n", 5, "ABCDEFGHIJKLMNOP"},
      {"FLD6: ABCDEFGHIJKLMNO\n", 5, "ABCDEFGHIJKLMNO "},
      // Ctrl-Z ends the text.
      {"FLD3: Part No\x1A" "FLD3: Other\n", 2, "Part No         "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.bytes).field_labels[c.label], c.expected) << c.bytes;
  }
}

TEST(ConfigurationReader, PathWords) {
  struct Case {
    const char* line;
    std::string Settings::*setting;
    const char* expected;
  };
  const Case cases[] = {
      {"DRWP: C:\\TESY\\DRAW\n", &Settings::drawing_database, "C:\\TESY\\DRAW"},
      {"TESY: D:\\DB\\PLANS  more\n", &Settings::drawing_database, "D:\\DB\\PLANS"},
      {"DRWP:\n", &Settings::drawing_database, "KEEP"},
      {"DRWP:    \n", &Settings::drawing_database, "KEEP"},
      {"ASCR: C:\\ACAD\\TS.SCR\n", &Settings::handoff_file, "C:\\ACAD\\TS.SCR"},
      {"ASCR:\n", &Settings::handoff_file, "ST01.SCR"},
      {"TFPT: C:\\FONTS\n", &Settings::font_path, "C:\\FONTS"},
      {"PLFP: C:\\PLOTS\\\n", &Settings::plot_file_directory, "C:\\PLOTS\\"},
      {"PLCF: DEFAULT.PSC\n", &Settings::plot_setup_file, "DEFAULT.PSC"},
  };
  for (const Case& c : cases) {
    Settings before = defaults();
    before.drawing_database = "KEEP";
    EXPECT_EQ(read(c.line, before).*c.setting, c.expected) << c.line;
  }
}

TEST(ConfigurationReader, LongLinesAreReadInPiecesOf78) {
  // The 78 characters fill one read; the rest of the line is read as a line
  // of its own, so the key at its start is applied.
  std::string line = "# " + std::string(76, '-') + "DC: 5\n";
  EXPECT_EQ(read(line).data_colour, 5);
  std::string short_line = "# " + std::string(70, '-') + "DC: 5\n";
  EXPECT_EQ(read(short_line).data_colour, 2);
}

Settings sample_settings() {
  Settings s = defaults();
  s.drawing_database = "C:\\TESY\\DRAW";
  s.font_path = "C:\\FONTS";
  s.plot_file_directory = "C:\\PLOTS\\";
  s.plot_setup_file = "A4.PSC";
  s.field_labels[2] = "Part No         ";
  s.field_labels[5] = "Part No ";
  s.heading_colour = 4;
  return s;
}

TEST(ConfigurationWriter, ExactLinesAndOrder) {
  const std::string expected =
      "A1: 300 170 300 300\n"
      "A2: 280 150 300 300\n"
      "A3: 260 130 300 300\n"
      "FV: 10 300 100 100\n"
      "FX: 300 300 100 100\n"
      "RECW: 10 40\n"
      "AI: 600 50 1\n"
      "DRWP: C:\\TESY\\DRAW\n"
      "ASCR: ST01.SCR\n"
      "TFPT: C:\\FONTS\n"
      "PLFP: C:\\PLOTS\\\n"
      "PLCF: A4.PSC\n"
      "FLD1: Assembly        \n"
      "FLD2: Designer Name   \n"
      "FLD3: Part No         \n"
      "FLD4: Drawing Status  \n"
      "FLD5: Due Dates       \n"
      "FLD6: Part No \n"
      "DC: 2\n"
      "HC: 4\n"
      "AC: 14\n"
      "LC: 9\n"
      "NC: 14\n"
      "FC: 14\n";
  EXPECT_EQ(configuration_text(sample_settings()), expected);
}

TEST(ConfigurationWriter, OpenWindowsWriteTheirCurrentRectangle) {
  OpenWindowGeometry open;
  open.drawing_windows[1] = WindowGeometry{1, 2, 3, 4};
  open.fax_window = WindowGeometry{5, 6, 7, 8};
  const std::string text = configuration_text(sample_settings(), open);
  EXPECT_NE(text.find("A1: 300 170 300 300\nA2: 1 2 3 4\nA3: 260 130 300 300\n"),
            std::string::npos);
  EXPECT_NE(text.find("FV: 10 300 100 100\nFX: 5 6 7 8\n"), std::string::npos);
}

TEST(ConfigurationWriter, DosAndOwnFilesReadTheSame) {
  const Settings written = sample_settings();
  const std::string text = configuration_text(written);
  const std::string dos_bytes = write_as_dos_text(text);
  EXPECT_EQ(dos_bytes.find("A1: 300 170 300 300\r\nA2:"), 0u);
  Settings start = defaults();
  start.heading_colour = 0;
  const Settings from_dos = read(dos_bytes + "\x1A", start);
  const Settings from_unix = read(text, start);
  EXPECT_EQ(configuration_text(from_dos), configuration_text(from_unix));
  // Labels survive the round trip; FLD6 grows by the copied newline.
  EXPECT_EQ(from_dos.field_labels[2], "Part No         ");
  EXPECT_EQ(from_dos.field_labels[5], "Part No  ");
  EXPECT_EQ(from_dos.drawing_database, written.drawing_database);
  EXPECT_EQ(from_dos.heading_colour, 4);
}

TEST(DosText, LineEndsAndEndOfText) {
  EXPECT_EQ(read_as_dos_text("a\r\nb\r\n"), "a\nb\n");
  EXPECT_EQ(read_as_dos_text("a\rb\n"), "a\rb\n");  // a lone CR stays
  EXPECT_EQ(read_as_dos_text("a\r\n\x1A" "b\r\n"), "a\n");
  EXPECT_EQ(write_as_dos_text("a\nb\n"), "a\r\nb\r\n");
}

}  // namespace
}  // namespace tessary::shell

namespace tessary::shell {
namespace {

TEST(ConfigurationReader, DamagedFilesNeverBreakTheSettings) {
  std::mt19937 random(1234);
  const std::string keys[] = {"A1", "FV:", "RECW", "AI", "FLD1", "FLD6", "DRWP", "TESY", "HC"};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int pieces = static_cast<int>(random() % 12);
    for (int i = 0; i < pieces; ++i) {
      if (random() % 2) bytes += keys[random() % std::size(keys)];
      const int length = static_cast<int>(random() % 120);
      for (int j = 0; j < length; ++j) bytes += static_cast<char>(random() % 256);
    }
    const Settings s = read(bytes);
    for (int i = 0; i < kFieldLabelCount; ++i) {
      EXPECT_LE(s.field_labels[i].size(), static_cast<std::size_t>(kFieldLabelWidth));
      if (i < 5) EXPECT_EQ(s.field_labels[i].size(), static_cast<std::size_t>(kFieldLabelWidth));
    }
    for (const WindowGeometry& g : s.drawing_windows) {
      EXPECT_GT(g.x, 0);
      EXPECT_GT(g.height, 0);
    }
    EXPECT_GE(s.record_window.x, 0);
    EXPECT_GE(s.acad_icon.kept, 0);
    EXPECT_LE(s.drawing_database.size(), kConfigurationLineLength);
  }
}

}  // namespace
}  // namespace tessary::shell
