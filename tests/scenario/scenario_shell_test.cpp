// The shell end to end: the real program, headless, in a scratch directory.
#include <algorithm>

#include <gtest/gtest.h>

#include "scenario/drawing_database_fixture.h"
#include "scenario/scenario_harness.h"

namespace tessary::scenario {
namespace {

// Appended to a script that has finished its own steps: Alt+E opens the Exit menu and Q ends the
// program. Each step carries its own newline, so a script placed before it must end with one too.
constexpr char kQuit[] = "key Alt+E\nkey Q\n";

// Gives every test a working station in a fresh scratch directory: SetUp supplies the name ST01,
// its configuration and a one-drawing database. A test then changes the environment or files,
// calls run with a script of keys, and reads the exit code, stdout, transcript and files left
// behind. Changes must come before run, because the program does its start-up checks inside that
// call. GoogleTest builds a new fixture object per test, so no test sees another's Scenario.
class ShellScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp returns at once and keeps the test body from running, so nothing below needs
    // the program to exist.
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    scenario.set_env("PM_STATION_ID", "ST01");
    // The scratch directory is the station's drive C, so C:\DRAW here and directory() / "DRAW"
    // below name the same database. RECW 10 40 leaves the main menu bar uncovered, which the tests
    // that list the bar's texts rely on.
    scenario.write_file("ST01.CFG", "RECW: 10 40\r\nDRWP: C:\\DRAW\r\n");
    // A fatal failure here also keeps the test body from running, so no scenario starts against a
    // half-written database.
    ASSERT_TRUE(write_drawing_database(scenario.directory() / "DRAW",
                                       {{"A100", "PLANT", "PUMP HOUSE", "Pump house plan"}},
                                       {{"PLANT", "C", {"PLANS"}}}));
  }

  // For transcript lines whose tail is not fixed or not of interest, such as the detail after "DB
  // error "; has_transcript_line serves where the full line is known.
  bool has_prefix(const ScenarioResult& result, const std::string& start) const {
    for (const std::string& line : result.transcript) {
      // With position 0, rfind can match only at the start of the line, so a later occurrence of
      // the text does not count.
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  }

  Scenario scenario;
};

// The script still quits, so a program that wrongly started would end with 0 instead of 1. The
// empty transcript shows that the refusal goes to stdout alone, before any box is put up.
TEST_F(ShellScenario, NoStationIdRefusesToStart) {
  scenario.unset_env("PM_STATION_ID");
  const ScenarioResult result = scenario.run(kQuit);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.stdout_text, "PM_STATION_ID not set\n");
  EXPECT_TRUE(result.transcript.empty());
}

TEST_F(ShellScenario, AnEmptyStationIdIsNotSet) {
  // DOS cannot hold an empty variable; an empty name would let any number
  // of copies run, since the in-use file would be ".TQ$" for all of them.
  scenario.set_env("PM_STATION_ID", "");
  const ScenarioResult result = scenario.run(kQuit);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.stdout_text, "PM_STATION_ID not set\n");
  EXPECT_TRUE(result.transcript.empty());
  EXPECT_FALSE(scenario.exists(".TQ$"));
}

// An empty file is enough: the station counts as in use because ST01.TQ$ exists, whatever it
// holds.
TEST_F(ShellScenario, StationInUseRefusesToStart) {
  scenario.write_file("ST01.TQ$", "");
  const ScenarioResult result = scenario.run(kQuit);
  EXPECT_EQ(result.exit_code, 1);
  const std::string expected_start =
      "Station ST01 appears to be in use.  If this is not correct then delete the file\n"
      "ST01.TQ$ in the directory ";
  // The message is checked in two parts, since the sentence is fixed but the directory after it
  // differs with every run.
  EXPECT_EQ(result.stdout_text.substr(0, expected_start.size()), expected_start);
  // The directory named is the one that holds the file: the current one.
  EXPECT_EQ(result.stdout_text.substr(expected_start.size()),
            std::filesystem::canonical(scenario.directory()).string() + " and try again.\n");
  EXPECT_TRUE(scenario.exists("ST01.TQ$"));  // the refusal leaves it alone
}

TEST_F(ShellScenario, QuitEndsCleanly) {
  // Planted before the run so that its absence afterwards proves the program removed it.
  scenario.write_file("ST01.SCR", "REPLACE\r\n");
  const ScenarioResult result = scenario.run(kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  EXPECT_NE(result.stdout_text.find("Thank you for using Tessary."), std::string::npos);
  EXPECT_FALSE(scenario.exists("ST01.TQ$"));  // the swap file goes at a normal end
  EXPECT_FALSE(scenario.exists("ST01.SCR"));  // so does the hand-off file
}

TEST_F(ShellScenario, AbortEndsWithItsCodeAndKeepsTheHandOffFile) {
  // A drawing database that cannot be opened stops the program through the
  // abort (the database error stop passes code 0, which ends with 255).
  scenario.write_file("ST01.CFG", "DRWP: C:\\NONE\r\n");
  scenario.write_file("ST01.SCR", "REPLACE\r\n");
  // Enter closes the abort message. No kQuit follows, because the program ends by itself after
  // that.
  const ScenarioResult result = scenario.run("key Enter\n");
  EXPECT_EQ(result.exit_code, 255) << result.output();
  EXPECT_TRUE(has_prefix(result, "message\tProgram Abort: \tDB error ")) << result.output();
  EXPECT_NE(result.stdout_text.find("DB error "), std::string::npos);
  EXPECT_TRUE(scenario.exists("ST01.SCR"));    // an abort leaves the hand-off file
  EXPECT_FALSE(scenario.exists("ST01.TQ$"));   // the toolkit's end still removes its swap file
}

// The in-use check looks in the current directory, while TS_SWAP moves the swap file elsewhere. A
// file of the same name there does not stop the start, and it is gone after a normal end.
TEST_F(ShellScenario, SwapFileElsewhereIsNotSeenAsInUse) {
  std::filesystem::create_directory(scenario.directory() / "swap");
  scenario.write_file("swap/ST01.TQ$", "");
  scenario.set_env("TS_SWAP", (scenario.directory() / "swap").string());
  const ScenarioResult result = scenario.run(kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  EXPECT_FALSE(scenario.exists("swap/ST01.TQ$"));
}

TEST_F(ShellScenario, UseDrawingIsSelectableOutsideDosMode) {
  // One command line and whether the Exit menu's "Use drawing..." can then be chosen: no argument,
  // DOS and word leave it greyed, MAIN and acad make it selectable.
  struct Case {
    std::vector<std::string> arguments;
    bool selectable;
  };
  const Case cases[] = {
      {{}, false}, {{"DOS"}, false}, {{"word"}, false},
      {{"MAIN"}, true}, {{"acad"}, true},
  };
  for (const Case& c : cases) {
    // The listing must be taken while the Exit menu is open. The Escapes then back out of it, so
    // that kQuit can open the menu afresh.
    const ScenarioResult result =
        scenario.run("key Alt+E\ntext menu.txt\nkey Escape\nkey Escape\n" + std::string(kQuit),
                     c.arguments);
    EXPECT_EQ(result.exit_code, 0) << result.output();
    const std::vector<ScreenText> texts = scenario.screen_texts("menu.txt");
    constexpr int kGreyedColour = 8;  // the toolkit's colour for items that cannot be chosen
    // -1 stands for "item not found". Without the ASSERT below, it would differ from the greyed
    // colour and pass as selectable.
    int use_colour = -1;
    for (const ScreenText& text : texts) {
      if (text.text == " Use drawing... ") use_colour = text.colour;
    }
    ASSERT_NE(use_colour, -1) << "the Exit menu was not listed";
    // Colour 8 makes the left side false, which agrees with selectable == false; another colour
    // makes it true.
    EXPECT_EQ(use_colour != kGreyedColour, c.selectable)
        << (c.arguments.empty() ? "(none)" : c.arguments[0]);
  }
}

TEST_F(ShellScenario, MainWindowAndWelcomeBox) {
  const ScenarioResult result =
      scenario.run(std::string("text main.txt\nshot main.png\nkey Alt+W\nshot window-menu.png\n"
                               "text window-menu.txt\nkey Escape\nkey Escape\n") +
                   kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  // This listing is the script's first step, so the welcome box must already be gone when the
  // script begins.
  const std::vector<ScreenText> main = scenario.screen_texts("main.txt");
  EXPECT_TRUE(Scenario::contains_text(main, " Tessary "));
  EXPECT_TRUE(Scenario::contains_text(main, "File "));
  EXPECT_TRUE(Scenario::contains_text(main, "Window "));
  EXPECT_TRUE(Scenario::contains_text(main, "Exit "));
  EXPECT_FALSE(Scenario::contains_text(main, "Welcome to Tessary"));  // closed after 500 ms
  const std::vector<ScreenText> menu = scenario.screen_texts("window-menu.txt");
  // The labels include their padding: each is 16 characters wide, with a leading space.
  for (const char* item : {" Main Menu      ", " Record Display ", " Fast Raster    ",
                           " Not Available 1", " Not Available 2", " Not Available 3"}) {
    EXPECT_TRUE(Scenario::contains_text(menu, item)) << item;
  }
}

TEST_F(ShellScenario, AboutBox) {
  const ScenarioResult result =
      scenario.run(std::string("key Alt+F\nkey A\ntext about.txt\nkey Enter\n") + kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  // The transcript separates its fields with tabs and writes a newline inside a text as backslash
  // and n, hence the doubled backslash here.
  EXPECT_TRUE(result.has_transcript_line(
      "message\tTessary\t        Version 1.1.0\\n Station ST01   User -TS-"))
      << result.output();
  // The box stands at (40, 40): its lines start just inside that corner.
  bool placed = false;
  // If no listed text holds the version, placed stays false and the test fails, so a box that was
  // never drawn cannot pass.
  for (const ScreenText& text : scenario.screen_texts("about.txt")) {
    if (text.text.find("Version 1.1.0") == std::string::npos) continue;
    placed = text.x > 40 && text.x < 80 && text.y > 40 && text.y < 100;
  }
  EXPECT_TRUE(placed);
}

TEST_F(ShellScenario, ClosedBoxGivesTheScreenTextsBelowItBack) {
  // The About box covers the top of the Record window; once it is closed the
  // listing shows the record's texts again and nothing of the box.
  const ScenarioResult result = scenario.run(
      std::string("text before.txt\nkey Alt+F\nkey A\nkey Enter\ntext after.txt\n") + kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  // Flattens each text to "x y colour text", so the comparison below covers position and colour as
  // well as wording.
  const auto listed = [](const std::vector<ScreenText>& texts) {
    std::vector<std::string> lines;
    for (const ScreenText& text : texts) {
      lines.push_back(std::to_string(text.x) + " " + std::to_string(text.y) + " " +
                      std::to_string(text.colour) + " " + text.text);
    }
    return lines;
  };
  const std::vector<std::string> before = listed(scenario.screen_texts("before.txt"));
  // Guards the equality below: two empty listings would be equal too, so the record must be seen
  // in the first one.
  EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                          [](const std::string& line) { return line.find(" A100") != std::string::npos; }));
  // Vectors compare element by element, so the texts must also come back in the same order.
  EXPECT_EQ(listed(scenario.screen_texts("after.txt")), before);
}

// The name is shown in capitals and padded to four characters. "AB" gains two spaces, so five
// stand before "User" where ST01 has three, and the default hand-off file becomes "AB  .SCR".
TEST_F(ShellScenario, ShortStationNameIsPadded) {
  scenario.set_env("PM_STATION_ID", "ab");
  scenario.write_file("ab.CFG", "RECW: 10 40\r\nDRWP: C:\\DRAW\r\n");
  scenario.write_file("AB  .SCR", "REPLACE\r\n");  // the default hand-off file
  const ScenarioResult result = scenario.run(std::string("key Alt+F\nkey A\nkey Enter\n") + kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line(
      "message\tTessary\t        Version 1.1.0\\n Station AB     User -TS-"));
  EXPECT_FALSE(scenario.exists("AB  .SCR"));
}

TEST_F(ShellScenario, LoadConfigThenSaveConfig) {
  scenario.write_file("OTHER.CFG", "AC: 4\r\nFLD2: Checked by\r\n");
  std::string erase_name;
  // The prompt opens with ST01.CFG already in it, and typing adds to that text. Its eight
  // characters take eight Backspaces; the transcript line checked below shows OTHER.CFG alone.
  for (int i = 0; i < 8; ++i) erase_name += "key Backspace\n";
  // The second half saves: Enter accepts the offered name and Y agrees to overwrite the existing
  // ST01.CFG.
  const ScenarioResult result = scenario.run(
      "key Alt+F\nkey L\n" + erase_name +
      "type OTHER.CFG\nkey Enter\nkey Alt+F\nkey S\nkey Enter\nkey Y\n" + kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line(
      "prompt\tEnter full file/path to configuration file\tOTHER.CFG\tenter"))
      << result.output();
  // Save Config still offers the name loaded at start-up.
  EXPECT_TRUE(result.has_transcript_line("prompt\tConfiguration save File Name\tST01.CFG\tenter"));
  // An unreadable file becomes an empty string, so the searches below fail with a message instead
  // of throwing.
  const std::string saved = scenario.read_file("ST01.CFG").value_or("");
  EXPECT_NE(saved.find("AC: 4\r\n"), std::string::npos) << saved;
  // FLD2 is written padded to 16 characters: the ten of "Checked by" and six spaces.
  EXPECT_NE(saved.find("FLD2: Checked by      \r\n"), std::string::npos) << saved;
  // OTHER.CFG has no DRWP line, so the path read at start-up must survive the load.
  EXPECT_NE(saved.find("DRWP: C:\\DRAW\r\n"), std::string::npos) << saved;  // DRWP has no default
}

TEST_F(ShellScenario, MemoryStatus) {
  const ScenarioResult result = scenario.run(std::string("key Alt+F\nkey M\nkey Enter\n") + kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  const auto messages = result.events("message");
  bool found = false;
  for (const auto& fields : messages) {
    // fields[1] is the box title and fields[2] its text; the size test comes first so that neither
    // index runs past a shorter event.
    if (fields.size() < 3 || fields[1] != "From File Menu") continue;
    found = true;
    // Only the wording around the figures is compared, because the amounts of free memory and disk
    // space are not fixed.
    EXPECT_NE(fields[2].find("K bytes free of conventional.\\nExpanded memory not detected.\\n"),
              std::string::npos)
        << fields[2];
    EXPECT_NE(fields[2].find("K bytes free on swap disk C:"), std::string::npos) << fields[2];
  }
  // Without this, a run in which the box never appeared would pass, as the checks in the loop
  // would not be reached.
  EXPECT_TRUE(found) << result.output();
}

TEST_F(ShellScenario, MemoryStatusWithInvalidSwapDisk) {
  scenario.set_env("TS_SWAP", "1:\\SWAP");
  const ScenarioResult result = scenario.run(std::string("key Alt+F\nkey M\nkey Enter\n") + kQuit);
  bool found = false;
  for (const auto& fields : result.events("message")) {
    if (fields.size() >= 3 && fields[1] == "From File Menu") {
      found = true;
      // The transcript doubles backslashes: the value 1:\SWAP is recorded as 1:\\SWAP, which takes
      // four backslashes in this literal.
      EXPECT_NE(fields[2].find("\\nSwap disk is invalid. TS_SWAP=1:\\\\SWAP"), std::string::npos)
          << fields[2];
    }
  }
  EXPECT_TRUE(found) << result.output();
}

// F picks Fast Raster and 2 picks Not Available 2; each must bring up the same message, so the
// count is exactly two.
TEST_F(ShellScenario, WindowNotAvailable) {
  const ScenarioResult result =
      scenario.run(std::string("key Alt+W\nkey F\nkey Enter\nkey Alt+W\nkey 2\nkey Enter\n") +
                   kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  int count = 0;
  for (const std::string& line : result.transcript) {
    if (line == "message\tMessage:\tWindow not available.") ++count;
  }
  EXPECT_EQ(count, 2);
}

TEST_F(ShellScenario, RecordWindowOverTheMainMenuBarStaysOnTop) {
  // RECW 0 0 puts the Record window over the main menu bar: the main loop's
  // bar waits beneath it, before and after it was used from the keyboard.
  scenario.write_file("ST01.CFG", "RECW: 0 0\r\nDRWP: C:\\DRAW\r\n");
  // The pointer is parked near the bottom right corner of the 640 x 480 screen before the first
  // listing. Its place matters, because Escape at the main menu bar activates the window under the
  // pointer.
  const ScenarioResult result = scenario.run(
      std::string("move 630 470\ntext before.txt\nkey Alt+F\nkey Escape\nkey Escape\ntext after.txt\n") + kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  for (const char* listing : {"before.txt", "after.txt"}) {
    const std::vector<ScreenText> texts = scenario.screen_texts(listing);
    // Compares whole texts, so a longer text that merely contains "File " is not taken for the
    // menu bar.
    const auto shown = [&](std::string_view text) {
      return std::any_of(texts.begin(), texts.end(), [&](const ScreenText& t) { return t.text == text; });
    };
    EXPECT_TRUE(shown("Record")) << listing;
    EXPECT_FALSE(shown("File ")) << listing;
    EXPECT_FALSE(shown("Window ")) << listing;
  }
}

TEST_F(ShellScenario, SaveConfigWritesTheCanonicalFile) {
  // A file as a DOS station might have it: comments, odd spacing, no final
  // newline, a Ctrl-Z at the end.
  std::filesystem::create_directory(scenario.directory() / "TESY");
  ASSERT_TRUE(write_drawing_database(scenario.directory() / "TESY" / "DRAW",
                                     {{"B200", "PLANT", "", ""}}, {{"PLANT", "", {}}}));
  // The input exercises the reader: the path comes under the key TESY but is saved as DRWP, A1
  // with its -5 is saved as 300 170 300 200, and the unterminated last line "Sheet" plus Ctrl-Z is
  // saved as "Shee".
  scenario.write_file("ST01.CFG",
                      "# station one\r\nA1: 0 0 -5 200\r\nRECW: 0 0\r\nTESY: C:\\TESY\\DRAW\r\n"
                      "FLD3: Part No\r\nFLD6: Part No\r\nHC: 4\r\nAC: 12\r\nFLD1: Sheet\x1A");
  // Escape answers the overwrite question here, and the file is still written; the next test shows
  // that N is the answer that keeps it.
  const ScenarioResult result =
      scenario.run(std::string("key Alt+F\nkey S\nkey Enter\nkey Escape\n") + kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("alert\tST01.CFG\talready exists. Overwrite ?\tescape"))
      << result.output();
  // Every key is written in a fixed order, including those the input left out, and empty paths
  // keep their key. FLD1 to FLD5 are padded to 16 characters but FLD6 to 8, so the same "Part No"
  // gets nine spaces in FLD3 and one in FLD6.
  const std::string expected =
      "A1: 300 170 300 200\r\n"
      "A2: 280 150 300 300\r\n"
      "A3: 260 130 300 300\r\n"
      "FV: 10 300 100 100\r\n"
      "FX: 300 300 100 100\r\n"
      "RECW: 0 0\r\n"
      "AI: 600 50 1\r\n"
      "DRWP: C:\\TESY\\DRAW\r\n"
      "ASCR: ST01.SCR\r\n"
      "TFPT: \r\n"
      "PLFP: \r\n"
      "PLCF: \r\n"
      "FLD1: Shee            \r\n"
      "FLD2: Designer Name   \r\n"
      "FLD3: Part No         \r\n"
      "FLD4: Drawing Status  \r\n"
      "FLD5: Due Dates       \r\n"
      "FLD6: Part No \r\n"
      "DC: 2\r\n"
      "HC: 4\r\n"
      "AC: 12\r\n"
      "LC: 9\r\n"
      "NC: 14\r\n"
      "FC: 14\r\n";
  EXPECT_EQ(scenario.read_file("ST01.CFG").value_or(""), expected);
}

TEST_F(ShellScenario, SaveConfigAnsweredNoKeepsTheFile) {
  // SetUp has written this file, so the optional holds a value.
  const std::string before = *scenario.read_file("ST01.CFG");
  const ScenarioResult result =
      scenario.run(std::string("key Alt+F\nkey S\nkey Enter\nkey N\n") + kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  // Compares the optional itself, so a deleted file counts as a difference.
  EXPECT_EQ(scenario.read_file("ST01.CFG"), before);
}

TEST_F(ShellScenario, ConfigurationNamedByTqCfg) {
  // The path ends in a backslash directly before the line end; it must be read and written back
  // without being taken for an escape.
  scenario.write_file("OTHER.CFG", "PLFP: C:\\PLOTS\\\r\nDRWP: C:\\DRAW\r\n");
  scenario.set_env("TQ_CFG", "OTHER.CFG");
  // Enter accepts the offered save name. The result is read from OTHER.CFG, so the name from
  // TQ_CFG must be the one offered.
  const ScenarioResult result =
      scenario.run(std::string("key Alt+F\nkey S\nkey Enter\nkey Y\n") + kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  const std::string saved = scenario.read_file("OTHER.CFG").value_or("");
  EXPECT_NE(saved.find("PLFP: C:\\PLOTS\\\r\n"), std::string::npos) << saved;
}

TEST_F(ShellScenario, MissingConfigurationAsksForTheDatabase) {
  std::filesystem::remove(scenario.directory() / "ST01.CFG");
  std::filesystem::create_directory(scenario.directory() / "DB");
  ASSERT_TRUE(write_drawing_database(scenario.directory() / "DB" / "PLANS",
                                     {{"C300", "PLANT", "", ""}}, {{"PLANT", "", {}}}));
  // The first Enter closes the error message, then the path is typed at the prompt. The save needs
  // no Y, since there is no ST01.CFG to overwrite.
  const ScenarioResult result = scenario.run(
      std::string("key Enter\ntype C:\\DB\\PLANS\nkey Enter\nkey Alt+F\nkey S\nkey Enter\n") +
      kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tError:\tCannot find configuration file ST01.CFG"))
      << result.output();
  EXPECT_TRUE(has_prefix(result, "prompt\tEnter full file/path to TESY DRW file\tC:\\\\DB\\\\PLANS"))
      << result.output();
  const std::string saved = scenario.read_file("ST01.CFG").value_or("");
  EXPECT_NE(saved.find("DRWP: C:\\DB\\PLANS\r\n"), std::string::npos) << saved;
}

TEST_F(ShellScenario, FilesPathsChangesTheHandOffFile) {
  // Down and Enter choose the second entry, the script path. X is added to the offered text, so
  // ST01.SCR becomes ST01.SCRX.
  const ScenarioResult result = scenario.run(
      std::string("key Alt+F\nkey P\nkey Down\nkey Enter\ntype X\nkey Enter\n"
                  "key Alt+F\nkey S\nkey Enter\nkey Y\n") +
      kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(has_prefix(result, "list\tSelect Path/File to change : ")) << result.output();
  EXPECT_TRUE(has_prefix(result, "prompt\tEnter path for AutoCAD Script\tST01.SCRX"))
      << result.output();
  const std::string saved = scenario.read_file("ST01.CFG").value_or("");
  EXPECT_NE(saved.find("ASCR: ST01.SCRX\r\n"), std::string::npos) << saved;
}

TEST_F(ShellScenario, FilesPathsReopensTheDatabaseAndShowsItsRecord) {
  // The other database starts at the same record number (1): its values must
  // still be drawn.
  ASSERT_TRUE(write_drawing_database(scenario.directory() / "OTHER",
                                     {{"B200", "WORKS", "BOILER ROOM", "Boiler room"}},
                                     {{"WORKS", "C", {"PLANS"}}}));
  // Ctrl+Y empties the prompt before typing; otherwise C:\OTHER would be added to the path already
  // there.
  const ScenarioResult result = scenario.run(
      std::string("text before.txt\nkey Alt+F\nkey P\nkey Enter\nkey Ctrl+Y\ntype C:\\OTHER\n"
                  "key Enter\nmove 630 470\ntext after.txt\n") +
      kQuit);
  EXPECT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(has_prefix(result, "prompt\tEnter full file/path to drawing database\tC:\\\\OTHER\tenter"))
      << result.output();
  // Shows that the first database's record was on screen, which gives the absence of A100 in the
  // later listing its meaning.
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("before.txt"), " A100"));
  const std::vector<ScreenText> after = scenario.screen_texts("after.txt");
  EXPECT_TRUE(Scenario::contains_text(after, " B200"));
  EXPECT_TRUE(Scenario::contains_text(after, " BOILER ROOM"));
  EXPECT_FALSE(Scenario::contains_text(after, " A100"));
}

}  // namespace
}  // namespace tessary::scenario
