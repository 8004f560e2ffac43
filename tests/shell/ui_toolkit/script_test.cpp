// The headless script: parsing, errors with their line numbers, key names,
// virtual time, and the end of the script while input is awaited.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace tessary::tk {
namespace {

using testing::headless;
using testing::ProgramEnded;

TEST(ScriptTest, KeyNames) {
  struct Case {
    const char* name;
    Key key;
    char character;
  };
  const Case cases[] = {
      {"a", Key::character, 'a'},        {"A", Key::character, 'A'},     {"#", Key::character, '#'},
      {"Space", Key::character, ' '},    {"enter", Key::enter, 0},       {"Escape", Key::escape, 0},
      {"Shift+Tab", Key::shift_tab, 0},  {"Backspace", Key::backspace, 0}, {"Delete", Key::delete_key, 0},
      {"PgUp", Key::page_up, 0},         {"PgDn", Key::page_down, 0},    {"F1", Key::f1, 0},
      {"f10", Key::f10, 0},              {"Alt+x", Key::alt_letter, 'X'}, {"Ctrl+Y", Key::ctrl_letter, 'Y'},
      {"Alt+1", Key::alt_letter, '1'},
  };
  for (const Case& test : cases) {
    const std::optional<Event> event = parse_key_name(test.name);
    ASSERT_TRUE(event) << test.name;
    EXPECT_EQ(event->key, test.key) << test.name;
    EXPECT_EQ(event->character, test.character) << test.name;
  }
  for (const char* bad : {"", "F11", "Alt+", "Alt+!", "Ctrl+XY", "Enterr"}) {
    EXPECT_FALSE(parse_key_name(bad)) << bad;
  }
}

TEST(ScriptTest, BadLinesAreReportedWithTheirNumbers) {
  const ScriptParse parse = parse_script(
      "# a comment\n"
      "key Enter\n"
      "jump 3 4\n"
      "\n"
      "click 10\n"
      "key Hyper\n"
      "wait -5\n"
      "drag 1 2 3 x\n"
      "shot\n",
      "bad.script");
  EXPECT_FALSE(parse.script);
  const std::vector<std::string> expected{
      "bad.script line 3: unknown command \"jump\"",
      "bad.script line 5: expected \"click X Y\"",
      "bad.script line 6: unknown key \"Hyper\"",
      "bad.script line 7: wait needs a time of 0 or more",
      "bad.script line 8: expected \"drag X1 Y1 X2 Y2\"",
      "bad.script line 9: shot needs a file name",
  };
  EXPECT_EQ(parse.errors, expected);
}

TEST(ScriptTest, HostileLinesGiveErrorsNotCrashes) {
  const std::string binary("key \0\xff\n\xfe\xfd click\n", 16);
  const ScriptParse numbers = parse_script("click 99999999999 1\nwait 1e3\n" + binary, "hostile");
  EXPECT_FALSE(numbers.script);
  EXPECT_EQ(numbers.errors.size(), 4u);
  EXPECT_EQ(numbers.errors[0], "hostile line 1: expected \"click X Y\"");
  EXPECT_EQ(numbers.errors[3], "hostile line 4: unknown command \"??\"");
  // Clicks off the screen are played; the toolkit ignores them.
  auto toolkit = headless("click -50 -50\nclick 5000 5000\nkey Escape\n");
  Menu bar({{"File ", 'F'}});
  toolkit->tk_menu_layout(bar, MenuKind::bar);
  toolkit->tk_main_window_create(" Tessary ", &bar);
  EXPECT_EQ(toolkit->tk_run_menu(bar).code, kMenuNone);
}

TEST(ScriptTest, TranscriptFieldsAreEscaped) {
  EXPECT_EQ(Transcript::escape("a\tb\nc\\d\r"), "a\\tb\\nc\\\\d\\r");
}

TEST(ScriptTest, CommandsBecomeEvents) {
  ScriptParse parse = parse_script("type a b\r\nrclick 5 6\nmove 7 8\n", "events");
  ASSERT_TRUE(parse.script);
  HeadlessBackend backend(std::move(*parse.script));
  std::vector<Event> events;
  while (std::optional<Event> event = backend.wait_event(0)) events.push_back(*event);
  ASSERT_EQ(events.size(), 7u);
  EXPECT_TRUE(events[0].is_character('a'));
  EXPECT_TRUE(events[1].is_character(' '));
  EXPECT_TRUE(events[2].is_character('b'));
  EXPECT_EQ(events[3].kind, EventKind::mouse_move);
  EXPECT_EQ(events[4].kind, EventKind::mouse_down);
  EXPECT_EQ(events[4].button, MouseButton::right);
  EXPECT_EQ(events[4].position, (gfx::Point{5, 6}));
  EXPECT_EQ(events[5].kind, EventKind::mouse_up);
  EXPECT_EQ(events[6].position, (gfx::Point{7, 8}));
  EXPECT_FALSE(backend.input_exhausted());
  EXPECT_FALSE(backend.wait_event(kWaitForever));
  EXPECT_TRUE(backend.input_exhausted());
}

TEST(ScriptTest, TimeIsVirtual) {
  ScriptParse parse = parse_script("wait 60000\nkey a\n", "time");
  ASSERT_TRUE(parse.script);
  HeadlessBackend backend(std::move(*parse.script));
  // The wait is running: nothing yet. A look that does not wait stands for
  // work between looks and takes a millisecond.
  EXPECT_FALSE(backend.wait_event(0));
  EXPECT_EQ(backend.now_ms(), 1u);
  EXPECT_FALSE(backend.wait_event(999));
  EXPECT_EQ(backend.now_ms(), 1000u);
  backend.sleep_ms(500);
  EXPECT_EQ(backend.now_ms(), 1500u);
  const std::optional<Event> key = backend.wait_event(kWaitForever);
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->is_character('a'));
  EXPECT_EQ(backend.now_ms(), 60000u);
}

TEST(ScriptTest, UsedUpScriptEndsTheProgramWithCodeSeven) {
  auto toolkit = headless("key a\n");
  std::string text;
  try {
    toolkit->tk_prompt(kCentred, kCentred, "Name", text, 8);
    FAIL() << "the prompt returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.code, kExitScriptExhausted);
  }
  EXPECT_EQ(toolkit->transcript().lines().back(),
            "exit\t7\tThe script is used up while the program waits for input.");
}

TEST(ScriptTest, ShotAndTextCommandsWriteTheScreen) {
  const std::filesystem::path directory = std::filesystem::path(TESSARY_BINARY_DIR) / "script-test";
  std::filesystem::create_directories(directory);
  const std::filesystem::path listing = directory / "texts.txt";
  const std::filesystem::path shot = directory / "screen.png";
  std::filesystem::remove(shot);
  auto toolkit = headless("text " + listing.string() + "\nshot " + shot.string() + "\nkey Enter\n");
  toolkit->tk_message(100, 100, "Information:", "Saved.");
  std::ifstream file(listing);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(file, line)) lines.push_back(line);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "113\t133\t14\tSaved."), lines.end());
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace tessary::tk
