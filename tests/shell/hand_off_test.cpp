// The hand-off on a headless toolkit with a stand-in drawing database: the
// preselected source, window records of drawing and FV windows, the MAIN
// keystrokes, and the refusals that must leave everything as it was.
#include "shell/hand_off.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/plot_file_resident.h"
#include "shell/alert_dialog.h"
#include "shell/headless_fixture.h"

namespace tessary::shell {
namespace {

using testing::ProgramEnded;

// `name` must outlive the record (a literal).
HandOffRecord record_named(std::string_view name) {
  HandOffRecord record;
  record.drawing_name = name;
  record.project = "PLANT   ";
  record.path = "C:\\PLANS";
  record.record_number = 7;
  return record;
}

class FakeStore final : public HandOffStorePort, public TablesPort, public LastCheckoutPort {
 public:
  std::string current_drawing_name() override { return "A100    "; }
  std::optional<HandOffRecord> source_record(SourceTitle source) override {
    const auto found = records.find(source);
    if (found == records.end()) return std::nullopt;
    return found->second;
  }
  std::string drawing_file_name(const HandOffRecord& record) override {
    const std::string name(record.drawing_name);
    log += "file name " + name + ";";
    return "C:\\P\\" + name.substr(0, name.find(' ')) + ".DWG";
  }
  void check_in_and_check_out(const HandOffRecord& record) override {
    log += "check in, check out " + std::string(record.drawing_name) + ";";
  }
  std::optional<std::string> last_checkout_drawing() override { return last_drawing; }
  void close_tables() override { log += "close tables;"; }
  void reopen_drawing_database() override {}
  std::optional<std::string> last_checkout_directory() override { return std::string("C:\\OLD\\"); }

  std::map<SourceTitle, HandOffRecord> records{{SourceTitle::record, record_named("A100    ")}};
  std::optional<std::string> last_drawing;
  std::string log;
};

// Which window stands on top when the hand-off starts.
enum class TopWindow { none, record, fv, drawing2, other };

struct Rig {
  explicit Rig(const std::string& script) : toolkit(testing::headless_toolkit(script)) {
    plot_reset.set_last_checkout(&store);
    settings.handoff_file = "ST01.SCR";
  }

  void show(TopWindow top) {
    auto open = [this](tk::WindowHandle& slot) {
      slot = toolkit->tk_window_create("Window", nullptr, 100, 80);
      toolkit->tk_window_show(slot, 50, 50);
    };
    tk::WindowHandle other = kNoWindow;
    // Every window is open; the chosen one is shown last.
    const std::vector<std::pair<TopWindow, tk::WindowHandle*>> windows = {
        {TopWindow::record, &slots.record_window},
        {TopWindow::fv, &slots.fv_window},
        {TopWindow::drawing2, &slots.drawing_windows[1]},
        {TopWindow::other, &other}};
    for (const auto& [which, slot] : windows) {
      if (which != top) open(*slot);
    }
    for (const auto& [which, slot] : windows) {
      if (which == top) open(*slot);
    }
    toolkit->tk_window_select(tk::kMainWindow);
  }

  // The hand-off's exit code, or -1 when it returned to the main loop.
  int run(StartMode mode) {
    HandOff hand_off(HandOffParts{*toolkit, paths, settings, slots, station, mode, alert,
                                  plot_reset, store, store, keyboard});
    try {
      hand_off.run();
    } catch (const ProgramEnded& ended) {
      return ended.code;
    }
    return -1;
  }

  std::vector<std::string> events(const std::string& kind) {
    std::vector<std::string> lines;
    for (const std::string& line : toolkit->transcript().lines()) {
      if (line.rfind(kind + "\t", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  testing::ScratchDirectory scratch;
  platform::DosPaths paths = testing::drive_c_paths(scratch.path());
  std::unique_ptr<tk::Toolkit> toolkit;
  Settings settings;
  WindowSlotTable slots;
  Station station{"ST01"};
  AlertDialog alert{*toolkit};
  platform::RecordingPlotFileResident resident;
  PlotResidentReset plot_reset{resident};
  FakeStore store;
  platform::KeyboardBuffer keyboard;
};

TEST(HandOffTest, PreselectsTheEntryOfTheTopmostWindow) {
  struct Case {
    TopWindow top;
    const char* selected;
  };
  for (const Case& test :
       {Case{TopWindow::none, "0"}, Case{TopWindow::record, "4"}, Case{TopWindow::fv, "0"},
        Case{TopWindow::drawing2, "2"}, Case{TopWindow::other, "0"}}) {
    SCOPED_TRACE(static_cast<int>(test.top));
    Rig rig("key Escape\n");
    if (test.top != TopWindow::none) rig.show(test.top);
    EXPECT_EQ(rig.run(StartMode::main), -1);
    const auto lists = rig.events("list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].substr(0, lists[0].find("\t FVW")),
              std::string("list\tStart AutoCAD with...\t") + test.selected +
                  "\t8");  // Escape: the second button
    // The REC title is set each time the list is offered.
    EXPECT_EQ(rig.slots.source_title(SourceTitle::record), " REC A100    ");
    EXPECT_FALSE(rig.scratch.exists("ST01.SCR"));
    EXPECT_EQ(rig.store.log, "");
  }
}

TEST(HandOffTest, ADrawingWindowHandsOffItsOwnRecord) {
  struct Case {
    const char* key;
    const char* method_line;
    bool checks_out;
  };
  for (const Case& test :
       {Case{"R", "REPLACEQUIT", true}, Case{"B", "BLOCK", false}, Case{"X", "XREF", false}}) {
    SCOPED_TRACE(test.method_line);
    Rig rig(std::string("key Enter\nkey ") + test.key + "\ntype Note\nkey Enter\n");
    rig.show(TopWindow::drawing2);
    rig.slots.source_titles[2] = " DWG B200    ";
    rig.store.records[SourceTitle::drawing2] = record_named("B200    ");
    rig.store.last_drawing = "*INVALID";
    EXPECT_EQ(rig.run(StartMode::acad), 0);
    const std::string file = rig.scratch.read("ST01.SCR");
    EXPECT_EQ(file.substr(0, 10), "B200    \r\n");
    EXPECT_NE(file.find("\r\nNEW\r\nC:\\P\\B200.DWG\r\n" + std::string(test.method_line) +
                        "\r\nNote\r\nAssembly        \r\n"),
              std::string::npos)
        << file;
    EXPECT_EQ(rig.store.log, std::string("file name B200    ;") +
                                 (test.checks_out ? "check in, check out B200    ;" : "") +
                                 "close tables;");
    EXPECT_EQ(rig.resident.masks().size(), 1u);  // the plot-file resident was reset
    EXPECT_TRUE(rig.keyboard.characters().empty());
  }
}

TEST(HandOffTest, MainModeTypesTheTaskByWhetherTheDrawingExists) {
  struct Case {
    bool exists;
    const char* word;
    const char* keys;
  };
  for (const Case& test :
       {Case{true, "OLD", "2\rc:\\p\\a100\r"}, Case{false, "NEW", "1\rc:\\p\\a100\r"}}) {
    SCOPED_TRACE(test.word);
    Rig rig("key Enter\nkey Enter\n");
    rig.show(TopWindow::record);
    if (test.exists) {
      std::filesystem::create_directories(rig.scratch.path() / "p");
      rig.scratch.write("p/a100.dwg", "");
    }
    EXPECT_EQ(rig.run(StartMode::main), 0);
    EXPECT_NE(
        rig.scratch.read("ST01.SCR")
            .find(std::string("\r\n") + test.word + "\r\nC:\\P\\A100.DWG\r\nREPLACE QUIT\r\n"),
        std::string::npos);
    EXPECT_TRUE(rig.events("method").empty());
    EXPECT_EQ(rig.keyboard.characters(), test.keys);
    EXPECT_EQ(rig.store.log, "file name A100    ;check in, check out A100    ;close tables;");
  }
}

TEST(HandOffTest, ATitleWithoutARecordBehindItIsRefused) {
  // The FV title names a drawing, but the window keeps no record.
  Rig rig("key Home\nkey Enter\nkey Enter\n");
  rig.slots.source_title(SourceTitle::fv) = " FVW C300    ";
  EXPECT_EQ(rig.run(StartMode::acad), -1);
  EXPECT_EQ(rig.events("message"),
            std::vector<std::string>{"message\tWarning:\tNo record exists for this item."});
  EXPECT_FALSE(rig.scratch.exists("ST01.SCR"));
  EXPECT_EQ(rig.store.log, "");
}

TEST(HandOffTest, AHandOffFileThatCannotBeCreatedIsReportedAndChangesNothing) {
  Rig rig("key Enter\nkey Enter\n");
  rig.show(TopWindow::record);
  rig.settings.handoff_file = "C:\\MISSING\\ST01.SCR";
  EXPECT_EQ(rig.run(StartMode::main), -1);
  EXPECT_EQ(
      rig.events("message"),
      std::vector<std::string>{
          "message\tWarning:\tCould not write the hand-off file\\nC:\\\\MISSING\\\\ST01.SCR"});
  EXPECT_TRUE(rig.events("prompt").empty());
  EXPECT_EQ(rig.store.log, "");
  EXPECT_TRUE(rig.keyboard.characters().empty());
}

TEST(HandOffTest, DosModeRefusesBeforeAnything) {
  Rig rig("key Enter\n");
  EXPECT_EQ(rig.run(StartMode::dos), -1);
  EXPECT_EQ(rig.events("message"),
            std::vector<std::string>{"message\tWarning:\tProgram started from DOS so "
                                     "this\\nfunction is not available."});
  EXPECT_TRUE(rig.events("list").empty());
  EXPECT_EQ(rig.slots.source_title(SourceTitle::record), kInitialSourceTitles[4]);
}

}  // namespace
}  // namespace tessary::shell
