// The shell's dialogs on a headless toolkit: Alert, Save/Load Config,
// Files/Paths and the program abort.
#include <gtest/gtest.h>

#include "platform/plot_file_resident.h"
#include "shell/alert_dialog.h"
#include "shell/configuration.h"
#include "shell/files_paths.h"
#include "shell/shell_abort.h"
#include "shell/dos_text.h"
#include "shell/headless_fixture.h"

namespace tessary::shell {
namespace {

using testing::ProgramEnded;
using testing::ScratchDirectory;

TEST(AlertDialog, Answers) {
  const std::pair<const char*, AlertAnswer> cases[] = {
      {"key y\n", AlertAnswer::yes},
      {"key N\n", AlertAnswer::no},
      {"key Escape\n", AlertAnswer::cancelled},
  };
  for (const auto& [script, answer] : cases) {
    auto toolkit = testing::headless_toolkit(script);
    AlertDialog alert(*toolkit);
    EXPECT_EQ(alert.ask("ST01.CFG", "already exists. Overwrite ?"), answer) << script;
  }
}

struct ConfigurationFixture {
  explicit ConfigurationFixture(const std::string& script, std::string file_name = "ST01.CFG")
      : toolkit(testing::headless_toolkit(script)),
        paths(testing::drive_c_paths(scratch.path())),
        alert(*toolkit),
        configuration(*toolkit, paths, station, settings, slots, alert, std::move(file_name)) {
    reset_to_defaults(settings, station.padded_name());
  }
  ScratchDirectory scratch;
  std::unique_ptr<tk::Toolkit> toolkit;
  platform::DosPaths paths;
  Station station{"ST01"};
  Settings settings;
  WindowSlotTable slots;
  AlertDialog alert;
  Configuration configuration;
};

TEST(SaveConfig, OverwriteAnswers) {
  // Only " No " keeps the existing file; Escape overwrites it.
  const std::pair<const char*, SaveStatus> cases[] = {
      {"key Enter\nkey Escape\n", SaveStatus::saved},
      {"key Enter\nkey Y\n", SaveStatus::saved},
      {"key Enter\nkey N\n", SaveStatus::kept_existing},
  };
  for (const auto& [script, status] : cases) {
    ConfigurationFixture fixture(script);
    fixture.scratch.write("ST01.CFG", "old\r\n");
    fixture.settings.drawing_database = "C:\\TESY\\DRAW";
    EXPECT_EQ(fixture.configuration.save(), status) << script;
    const std::string bytes = fixture.scratch.read("ST01.CFG");
    if (status == SaveStatus::saved) {
      EXPECT_EQ(bytes, write_as_dos_text(configuration_text(fixture.settings)));
      EXPECT_NE(bytes.find("DRWP: C:\\TESY\\DRAW\r\n"), std::string::npos);
    } else {
      EXPECT_EQ(bytes, "old\r\n");
    }
  }
}

TEST(SaveConfig, NewFileAsksNothing) {
  ConfigurationFixture fixture("key Enter\n");
  EXPECT_EQ(fixture.configuration.save(), SaveStatus::saved);
  EXPECT_TRUE(fixture.scratch.exists("ST01.CFG"));
}

TEST(SaveConfig, OpenWindowsWriteTheirRectangles) {
  ConfigurationFixture fixture("key Enter\n");
  const tk::WindowHandle handle = fixture.toolkit->tk_window_create("Drawing", nullptr, 200, 150);
  fixture.toolkit->tk_window_show(handle, 40, 60);
  fixture.slots.drawing_windows[1] = handle;
  const gfx::Rect outer = fixture.toolkit->tk_window_rect(handle, tk::WindowPart::outer);
  ASSERT_EQ(fixture.configuration.save(), SaveStatus::saved);
  const std::string expected = "A2: " + std::to_string(outer.left) + " " +
                               std::to_string(outer.top) + " " + std::to_string(outer.width()) +
                               " " + std::to_string(outer.height()) + "\r\n";
  EXPECT_NE(fixture.scratch.read("ST01.CFG").find(expected), std::string::npos);
}

TEST(SaveConfig, UncreatableFileIsReported) {
  ConfigurationFixture fixture("key Enter\nkey Enter\n", "\\NO\\SUCH\\X.CFG");
  EXPECT_EQ(fixture.configuration.save(), SaveStatus::cannot_create);
  EXPECT_TRUE(testing::has_line_starting(*fixture.toolkit,
                                         "message\tError:\tCould not create configuration file."));
}

TEST(LoadConfig, MissingFileAsksForTheDatabase) {
  ConfigurationFixture fixture("key Enter\ntype C:\\DB\\PLANS\nkey Enter\n");
  fixture.settings.alert_colour = 3;
  fixture.configuration.load("NONE.CFG");
  EXPECT_TRUE(testing::has_line_starting(
      *fixture.toolkit, "message\tError:\tCannot find configuration file NONE.CFG"));
  EXPECT_EQ(fixture.settings.drawing_database, "C:\\DB\\PLANS");
  EXPECT_EQ(fixture.settings.alert_colour, 14);  // defaults, applied
  EXPECT_EQ(fixture.toolkit->painter().theme().style_colour(tk::Style::dialog_text), 14);
}

// Every load, found or missing, tells the Record window (which switches its
// Resize item back on).
TEST(LoadConfig, EveryLoadEndsWithTheAfterLoadStep) {
  ConfigurationFixture fixture("key Enter\nkey Enter\n");
  fixture.scratch.write("ST01.CFG", "DC: 3\r\n");
  int loads = 0;
  fixture.configuration.set_after_load([&loads] { ++loads; });
  fixture.configuration.load("ST01.CFG");
  EXPECT_EQ(loads, 1);
  fixture.configuration.load("NONE.CFG");
  EXPECT_EQ(loads, 2);
}

TEST(LoadConfig, DirectoryIsNoConfigurationFile) {
  ConfigurationFixture fixture("key Enter\nkey Enter\n");
  std::filesystem::create_directory(fixture.scratch.path() / "CFGDIR");
  fixture.configuration.load("CFGDIR");
  EXPECT_TRUE(testing::has_line_starting(
      *fixture.toolkit, "message\tError:\tCannot find configuration file CFGDIR"));
}

TEST(LoadConfig, ColoursReachTheToolkitStyles) {
  ConfigurationFixture fixture("");
  fixture.scratch.write("ST01.CFG", "AC: 4\r\nLC: 5\r\nNC: 6\r\nFC: 12\r\nA1: 1 2 3 4\r\n");
  fixture.slots.drawing_windows[0] = tk::WindowHandle{3};
  fixture.slots.drawing_slot_states[0] = 0;
  fixture.configuration.load("st01.cfg");  // found without regard to case
  const tk::Theme& theme = fixture.toolkit->painter().theme();
  EXPECT_EQ(theme.style_colour(tk::Style::dialog_text), 4);
  EXPECT_EQ(theme.style_colour(tk::Style::selection), 5);
  EXPECT_EQ(theme.style_colour(tk::Style::normal_text), 6);
  EXPECT_EQ(theme.style_colour(tk::Style::title_text), 12);
  EXPECT_EQ(fixture.settings.drawing_windows[0], (WindowGeometry{1, 2, 3, 4}));
  EXPECT_EQ(fixture.slots.drawing_windows[0], kNoWindow);
  EXPECT_EQ(fixture.slots.drawing_slot_states[0], kEmptySlot);
}

class RecordingTables : public TablesPort {
 public:
  void close_tables() override { calls += "close;"; }
  void reopen_drawing_database() override { calls += "reopen;"; }
  std::string calls;
};

class RecordingRecordWindow : public RecordWindowPort {
 public:
  explicit RecordingRecordWindow(std::string& calls) : calls_(calls) {}
  bool create() override { return true; }
  void run() override { calls_ += "run;"; }
  void show_values() override { calls_ += "show;"; }
  void mark_not_shown() override { calls_ += "not shown;"; }

 private:
  std::string& calls_;
};

TEST(FilesPaths, EachItemEditsItsSetting) {
  struct Case {
    const char* script;
    std::string Settings::*setting;
    const char* expected;
    const char* calls;
  };
  const Case cases[] = {
      {"key Enter\ntype D:\\DB\\DRAW\nkey Enter\n", &Settings::drawing_database, "D:\\DB\\DRAW",
       "close;reopen;not shown;show;"},
      {"key Down\nkey Enter\ntype X.SCR\nkey Enter\n", &Settings::handoff_file, "ST01.SCRX.SCR",
       ""},
      {"key Down\nkey Down\nkey Enter\ntype A4.PSC\nkey Enter\n", &Settings::plot_setup_file,
       "A4.PSC", ""},
      {"key Down\nkey Down\nkey Down\nkey Enter\ntype C:\\PLOTS\\\nkey Escape\n",
       &Settings::plot_file_directory, "C:\\PLOTS\\", ""},
      // Cancelling the list changes nothing.
      {"key Escape\n", &Settings::drawing_database, "", ""},
  };
  for (const Case& c : cases) {
    auto toolkit = testing::headless_toolkit(c.script);
    Settings settings;
    settings.handoff_file = "ST01.SCR";
    RecordingTables tables;
    RecordingRecordWindow record(tables.calls);
    run_files_paths(*toolkit, settings, &tables, &record);
    EXPECT_EQ(settings.*c.setting, c.expected) << c.script;
    EXPECT_EQ(tables.calls, c.calls) << c.script;
  }
}

class FixedLastCheckout : public LastCheckoutPort {
 public:
  std::optional<std::string> last_checkout_directory() override { return directory; }
  std::optional<std::string> directory;
};

TEST(ProgramAbort, StepsAndExitCodes) {
  const std::pair<int, int> cases[] = {{0, -1}, {1, 1}, {3, 3}};
  for (const auto& [code, exit_code] : cases) {
    auto toolkit = testing::headless_toolkit("key Enter\n");
    platform::RecordingPlotFileResident resident;
    PlotResidentReset reset(resident);
    FixedLastCheckout last_checkout;
    last_checkout.directory = "C:\\PLANS\\";
    reset.set_last_checkout(&last_checkout);
    RecordingTables tables;
    ShellProgramAbort abort(*toolkit, reset);
    abort.set_tables(&tables);
    try {
      abort.abort_program(code, "Not enough memory available.");
      ADD_FAILURE() << "the abort returned";
    } catch (const ProgramEnded& ended) {
      EXPECT_EQ(ended.code, exit_code);
    }
    EXPECT_TRUE(testing::has_line_starting(
        *toolkit, "message\tProgram Abort: \tNot enough memory available."));
    ASSERT_EQ(resident.masks().size(), 1u);
    EXPECT_EQ(resident.masks()[0].first_block, "C:\\PLANS\\????????.PLT");
    EXPECT_EQ(tables.calls, "close;");
  }
}

}  // namespace
}  // namespace tessary::shell
