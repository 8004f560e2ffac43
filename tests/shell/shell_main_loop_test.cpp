// Start-up, the main loop's dispatch and click resolution, and Quit, on a
// headless toolkit with recording stand-ins for the windows above the shell.
#include <gtest/gtest.h>

#include "platform/expanded_memory.h"
#include "platform/plot_file_resident.h"
#include "shell/headless_fixture.h"
#include "shell/icon_file.h"
#include "shell/shell.h"

namespace tessary::shell {
namespace {

using testing::ProgramEnded;

struct Calls {
  std::string log;
  std::vector<gfx::TextRun> texts_at_initialise;
  std::uint64_t time_at_initialise_ms = 0;
  std::uint64_t time_at_record_ms = 0;
};

class FakeRecordWindow : public RecordWindowPort {
 public:
  FakeRecordWindow(tk::Toolkit& toolkit, Shell& shell, Calls& calls)
      : toolkit_(toolkit), shell_(shell), calls_(calls) {}
  bool create() override {
    calls_.log += "record create;";
    calls_.time_at_record_ms = toolkit_.backend().now_ms();
    if (fail) return false;
    const tk::WindowHandle handle = toolkit_.tk_window_create("Record", nullptr, 300, 200);
    const ScreenPosition at = shell_.settings().record_window;
    toolkit_.tk_window_show(handle, at.x, at.y);
    shell_.window_slots().record_window = handle;
    return true;
  }
  void run() override { calls_.log += "record run;"; }
  void show_values() override {}
  void mark_not_shown() override {}
  bool fail = false;

 private:
  tk::Toolkit& toolkit_;
  Shell& shell_;
  Calls& calls_;
};

class FakeViews : public DrawingWindowsPort, public RasterWindowsPort, public HandOffPort,
                  public TablesPort, public LastCheckoutPort {
 public:
  FakeViews(tk::Toolkit& toolkit, Calls& calls) : toolkit_(toolkit), calls_(calls) {}
  // The welcome box is still open while the views are initialised.
  void initialise() override {
    calls_.log += "initialise;";
    calls_.texts_at_initialise = toolkit_.surface().visible_text_runs();
    calls_.time_at_initialise_ms = toolkit_.backend().now_ms();
  }
  void run(int index) override { calls_.log += "drawing " + std::to_string(index) + ";"; }
  void run_fv_window() override { calls_.log += "fv;"; }
  void run_fax_window() override { calls_.log += "fax;"; }
  void run() override { calls_.log += "hand-off;"; }
  void close_tables() override { calls_.log += "close tables;"; }
  void reopen_drawing_database() override { calls_.log += "reopen;"; }
  std::optional<std::string> last_checkout_directory() override {
    calls_.log += "last checkout;";
    return std::string("C:\\PLANS\\");
  }

 private:
  tk::Toolkit& toolkit_;
  Calls& calls_;
};

constexpr char kQuit[] = "key Alt+E\nkey Q\n";

struct ShellRun {
  Calls calls;
  int exit_code = -1;
  std::vector<std::string> transcript;
  std::vector<platform::RecordingPlotFileResident::Masks> masks;
  bool handoff_file_left = false;
};

// Runs start-up and the main loop over `script`; the configuration puts the
// Record window at (20, 60) and the icon at (560, 40).
ShellRun run_shell(const std::string& script, StartMode mode = StartMode::dos,
                   bool record_fails = false, bool with_drawing_window = false) {
  testing::ScratchDirectory scratch;
  scratch.write("ST01.CFG", "RECW: 20 60\r\nAI: 560 40 1\r\nPLFP: C:\\PLOTS\\\r\n");
  scratch.write("ST01.SCR", "old hand-off\r\n");
  write_default_acad_icon(scratch.path() / "ACAD.ICN");
  const platform::DosPaths paths = testing::drive_c_paths(scratch.path());
  auto toolkit = testing::headless_toolkit(script);
  platform::RecordingPlotFileResident resident;
  platform::NoExpandedMemory expanded_memory;
  ShellRun result;
  Shell shell(*toolkit, paths, Station("ST01"), mode, "ST01.CFG", resident, expanded_memory);
  FakeRecordWindow record(*toolkit, shell, result.calls);
  record.fail = record_fails;
  FakeViews views(*toolkit, result.calls);
  ShellPorts ports;
  ports.record_window = &record;
  ports.drawing_windows = &views;
  ports.raster_windows = &views;
  ports.hand_off = &views;
  ports.tables = &views;
  ports.last_checkout = &views;
  shell.set_ports(ports);
  try {
    shell.start();
    if (with_drawing_window) {
      const tk::WindowHandle handle = toolkit->tk_window_create("Drawing", nullptr, 100, 100);
      toolkit->tk_window_show(handle, 400, 300);
      shell.window_slots().drawing_windows[1] = handle;
      shell.window_slots().drawing_slot_states[1] = 0;
    }
    shell.run_main_loop();
  } catch (const ProgramEnded& ended) {
    result.exit_code = ended.code;
  }
  result.transcript = toolkit->transcript().lines();
  result.masks = resident.masks();
  result.handoff_file_left = scratch.exists("ST01.SCR");
  return result;
}

bool has_line(const ShellRun& run, const std::string& start) {
  for (const std::string& line : run.transcript) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST(ShellStartup, StartsAndQuits) {
  const ShellRun run = run_shell(kQuit);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.calls.log,
            "initialise;record create;last checkout;close tables;");
  // The mask from PLFP at start-up, then the reset to the last check-out.
  ASSERT_EQ(run.masks.size(), 2u);
  EXPECT_EQ(run.masks[0].first_block, "C:\\PLOTS\\????????.PLT");
  EXPECT_EQ(run.masks[1].first_block, "C:\\PLANS\\????????.PLT");
  EXPECT_FALSE(run.handoff_file_left);
}

TEST(ShellStartup, WelcomeBoxShowsForHalfASecond) {
  const ShellRun run = run_shell(kQuit);
  bool title = false;
  bool welcome = false;
  for (const gfx::TextRun& text : run.calls.texts_at_initialise) {
    // The box stands at (50, 140), 540 x 270 pixels.
    const bool inside = text.origin.x >= 50 && text.origin.x < 590 && text.origin.y >= 140 &&
                        text.origin.y < 410;
    title = title || (inside && text.text == "Tessary  V1.1.0");
    welcome = welcome || (inside && text.text == "                Welcome to Tessary");
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(welcome);
  EXPECT_GE(run.calls.time_at_record_ms - run.calls.time_at_initialise_ms, 500u);
}

TEST(ShellStartup, IconSurvivesAWindowPassingOverIt) {
  testing::ScratchDirectory scratch;
  scratch.write("ST01.CFG", "AI: 560 40 1\r\n");
  write_default_acad_icon(scratch.path() / "ACAD.ICN");
  const platform::DosPaths paths = testing::drive_c_paths(scratch.path());
  auto toolkit = testing::headless_toolkit("");
  platform::NoPlotFileResident resident;
  platform::NoExpandedMemory expanded_memory;
  Shell shell(*toolkit, paths, Station("ST01"), StartMode::dos, "ST01.CFG", resident,
              expanded_memory);
  Calls calls;
  FakeRecordWindow record(*toolkit, shell, calls);
  ShellPorts ports;
  ports.record_window = &record;
  shell.set_ports(ports);
  shell.start();
  ASSERT_TRUE(shell.acad_icon().rect().has_value());
  const gfx::Rect icon = *shell.acad_icon().rect();
  EXPECT_EQ(icon, gfx::Rect::from_size(560, 40, 32, 32));
  auto icon_pixels = [&] {
    std::vector<std::uint8_t> pixels;
    for (int y = icon.top; y < icon.bottom; ++y) {
      for (int x = icon.left; x < icon.right; ++x) pixels.push_back(toolkit->surface().pixel(x, y));
    }
    return pixels;
  };
  const std::vector<std::uint8_t> before = icon_pixels();
  const Icon expected = default_acad_icon();
  EXPECT_EQ(before, expected.pixels);
  const tk::WindowHandle handle = toolkit->tk_window_create("Over", nullptr, 100, 100);
  toolkit->tk_window_show(handle, 540, 20);
  EXPECT_NE(icon_pixels(), before);
  toolkit->tk_window_show(handle, 100, 300);  // moved away
  EXPECT_EQ(icon_pixels(), before);
  toolkit->tk_window_destroy(handle);
  EXPECT_EQ(icon_pixels(), before);
}

TEST(ShellStartup, RecordWindowThatCannotOpenAborts) {
  const ShellRun run = run_shell("key Enter\n", StartMode::dos, /*record_fails=*/true);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(has_line(run, "message\tProgram Abort: \tTerminated because Record window could "
                            "not be displayed."));
  EXPECT_TRUE(run.handoff_file_left);  // an abort leaves the hand-off file
}

TEST(ShellMainLoop, ClicksOutsideTheMenus) {
  struct Case {
    std::string script;
    const char* expected_call;  // nullptr: none of the windows runs
  };
  const Case cases[] = {
      {"click 100 150\n", "record run;"},
      // Escape at the bar activates the window the pointer rests over.
      {"move 100 150\nkey Escape\n", "record run;"},
      {"click 570 50\n", "hand-off;"},
      {"click 420 320\n", "drawing 1;"},
      {"click 630 470\n", nullptr},
  };
  for (const Case& c : cases) {
    const ShellRun run = run_shell(c.script + kQuit, StartMode::dos, false, true);
    EXPECT_EQ(run.exit_code, 0) << c.script;
    const std::string between = run.calls.log.substr(
        0, run.calls.log.find("last checkout;"));
    const std::string expected =
        std::string("initialise;record create;") + (c.expected_call ? c.expected_call : "");
    EXPECT_EQ(between, expected) << c.script;
  }
}

TEST(ShellMainLoop, MenuItems) {
  struct Case {
    std::string script;
    StartMode mode;
    const char* expected_calls;      // between start-up and Quit
    const char* expected_line;       // a transcript line start, or nullptr
  };
  const Case cases[] = {
      {"key Alt+W\nkey R\n", StartMode::dos, "record run;", nullptr},
      {"key Alt+W\nkey F\nkey Enter\n", StartMode::dos, "",
       "message\tMessage:\tWindow not available."},
      {"key Alt+W\nkey 3\nkey Enter\n", StartMode::dos, "",
       "message\tMessage:\tWindow not available."},
      {"key Alt+E\nkey U\nkey Escape\n", StartMode::acad, "hand-off;", nullptr},
      {"key Alt+E\nkey U\nkey Escape\nkey Escape\n", StartMode::dos, "", nullptr},
      {"key Alt+F\nkey A\nkey Enter\n", StartMode::dos, "",
       "message\tTessary\t        Version 1.1.0\\n Station ST01   User -TS-"},
      {"key Alt+F\nkey M\nkey Enter\n", StartMode::dos, "", "message\tFrom File Menu\t"},
  };
  for (const Case& c : cases) {
    const ShellRun run = run_shell(c.script + kQuit, c.mode);
    EXPECT_EQ(run.exit_code, 0) << c.script;
    const std::string start = "initialise;record create;";
    const std::string log = run.calls.log;
    EXPECT_EQ(log.substr(start.size(), log.find("last checkout;") - start.size()),
              c.expected_calls)
        << c.script;
    if (c.expected_line) EXPECT_TRUE(has_line(run, c.expected_line)) << c.script;
  }
}

TEST(ShellMainLoop, MemoryStatusReport) {
  const ShellRun run = run_shell(std::string("key Alt+F\nkey M\nkey Enter\n") + kQuit);
  bool found = false;
  for (const std::string& line : run.transcript) {
    if (line.rfind("message\tFrom File Menu\t", 0) != 0) continue;
    found = true;
    EXPECT_NE(line.find("K bytes free of conventional.\\nExpanded memory not detected.\\n"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("K bytes free on swap disk C:"), std::string::npos) << line;
  }
  EXPECT_TRUE(found);
}

// A backend whose only input is the window's close button.
class CloseButtonBackend : public tk::Backend {
 public:
  std::optional<tk::Event> wait_event(int) override {
    if (sent_) return std::nullopt;
    sent_ = true;
    tk::Event event;
    event.kind = tk::EventKind::quit_request;
    return event;
  }
  bool input_exhausted() const override { return sent_; }
  void present(const gfx::ScreenSurface&) override {}
  std::uint64_t now_ms() override { return now_ms_; }
  void sleep_ms(int duration_ms) override { now_ms_ += static_cast<std::uint64_t>(duration_ms); }

 private:
  bool sent_ = false;
  std::uint64_t now_ms_ = 0;
};

TEST(ShellMainLoop, CloseButtonEndsLikeQuit) {
  testing::ScratchDirectory scratch;
  scratch.write("ST01.CFG", "RECW: 20 60\r\n");
  scratch.write("ST01.SCR", "old hand-off\r\n");
  const platform::DosPaths paths = testing::drive_c_paths(scratch.path());
  tk::Toolkit toolkit(std::make_unique<CloseButtonBackend>(), tk::ToolkitSettings{});
  toolkit.set_exit_handler([](int code) { throw ProgramEnded{code}; });
  platform::NoPlotFileResident resident;
  platform::NoExpandedMemory expanded_memory;
  Shell shell(toolkit, paths, Station("ST01"), StartMode::dos, "ST01.CFG", resident,
              expanded_memory);
  Calls calls;
  FakeRecordWindow record(toolkit, shell, calls);
  FakeViews views(toolkit, calls);
  ShellPorts ports;
  ports.record_window = &record;
  ports.tables = &views;
  shell.set_ports(ports);
  shell.start();
  int exit_code = -1;
  try {
    shell.run_main_loop();
  } catch (const ProgramEnded& ended) {
    exit_code = ended.code;
  }
  EXPECT_EQ(exit_code, 0);
  EXPECT_NE(calls.log.find("close tables;"), std::string::npos);
  EXPECT_FALSE(scratch.exists("ST01.SCR"));
}

}  // namespace
}  // namespace tessary::shell
