// Display switches, starting the toolkit, the swap file and the exit.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "shell/ui_toolkit/backend/sdl_backend.h"
#include "shell/ui_toolkit/graphics/palette.h"
#include "shell/ui_toolkit/toolkit_start.h"
#include "toolkit_fixture.h"

namespace tessary::tk {
namespace {

using testing::ProgramEnded;

TEST(DisplaySwitchesTest, SwitchesAndProgramWords) {
  struct Case {
    std::vector<std::string> words;
    bool headless;
    int width;
    int height;
    int zoom;
    std::vector<std::string> program_words;
    bool fails;
  };
  const Case cases[] = {
      {{}, false, 640, 480, 1, {}, false},
      {{"MAIN", "-headless"}, true, 640, 480, 1, {"MAIN"}, false},
      {{"/HEADLESS", "acad", "extra"}, true, 640, 480, 1, {"acad", "extra"}, false},
      {{"-script=a.txt"}, true, 640, 480, 1, {}, false},
      {{"-mode=800x600", "-zoom=2"}, false, 800, 600, 2, {}, false},
      {{"/Mode=1024X768"}, false, 1024, 768, 1, {}, false},
      {{"-", "DOS"}, false, 640, 480, 1, {"-", "DOS"}, false},
      {{"-colour"}, false, 640, 480, 1, {}, true},
      {{"-mode=800"}, false, 640, 480, 1, {}, true},
      {{"-mode=10x10"}, false, 640, 480, 1, {}, true},
      {{"-zoom=0"}, false, 640, 480, 1, {}, true},
      {{"-zoom=two"}, false, 640, 480, 1, {}, true},
      {{"-script="}, true, 640, 480, 1, {}, true},
  };
  for (const Case& test : cases) {
    const SwitchParse parse = parse_display_switches(test.words);
    const std::string shown = test.words.empty() ? "(none)" : test.words.front();
    EXPECT_EQ(!parse.error.empty(), test.fails) << shown << ": " << parse.error;
    if (test.fails) continue;
    EXPECT_EQ(parse.options.headless, test.headless) << shown;
    EXPECT_EQ(parse.options.width_px, test.width) << shown;
    EXPECT_EQ(parse.options.height_px, test.height) << shown;
    EXPECT_EQ(parse.options.zoom, test.zoom) << shown;
    EXPECT_EQ(parse.program_words, test.program_words) << shown;
  }
  EXPECT_EQ(parse_display_switches(std::vector<std::string>{"-colour"}).error,
            "Unknown display switch \"-colour\". Known: -headless, -script=FILE, -transcript=FILE, "
            "-mode=WxH, -zoom=N.");
}

class StartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One directory per test, so that tests run in parallel do not meet.
    directory_ = std::filesystem::path(TESSARY_BINARY_DIR) / "toolkit-start-test" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    setenv("TS_SWAP", directory_.c_str(), 1);
  }
  void TearDown() override { unsetenv("TS_SWAP"); }

  std::filesystem::path file(const std::string& name, const std::string& text) {
    std::ofstream(directory_ / name) << text;
    return directory_ / name;
  }
  std::filesystem::path directory_;
};

TEST_F(StartTest, HeadlessStartSwapFileTranscriptAndExit) {
  const std::filesystem::path script = file("start.script", "key Enter\n");
  const std::filesystem::path transcript = directory_ / "start.transcript";
  const std::vector<std::string> words{"MAIN", "-script=" + script.string(), "-transcript=" + transcript.string()};
  StartResult started = start_toolkit(words, "ST1");
  ASSERT_TRUE(started.toolkit) << started.message;
  EXPECT_EQ(started.program_words, std::vector<std::string>{"MAIN"});
  EXPECT_TRUE(std::filesystem::exists(directory_ / "ST1.TQ$"));
  Toolkit& toolkit = *started.toolkit;
  toolkit.set_exit_handler([](int code) { throw ProgramEnded{code}; });
  toolkit.tk_message(kCentred, kCentred, "Message:", "Window not available.");
  try {
    toolkit.tk_exit("Thank you for using Tessary.", 0);
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.code, 0);
  }
  EXPECT_FALSE(std::filesystem::exists(directory_ / "ST1.TQ$"));
  std::ifstream lines(transcript);
  std::string first;
  std::string second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(first, "message\tMessage:\tWindow not available.");
  EXPECT_EQ(second, "exit\t0\tThank you for using Tessary.");
}

TEST_F(StartTest, SwapDirectoryIsADosPathThroughTheDriveMap) {
  std::filesystem::create_directories(directory_ / "Swap");
  setenv("TESSARY_DRIVES", ("D=" + directory_.string()).c_str(), 1);
  struct Case {
    std::string ts_swap;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"D:\\SWAP", directory_ / "Swap" / "ST3.TQ$"},  // case-insensitive, as DOS found it
      {"d:\\swap\\", directory_ / "Swap" / "ST3.TQ$"},
      {directory_.string(), directory_ / "ST3.TQ$"},  // a host path stays as it is
  };
  for (const Case& c : cases) {
    setenv("TS_SWAP", c.ts_swap.c_str(), 1);
    EXPECT_EQ(std::filesystem::weakly_canonical(swap_file_path("ST3")),
              std::filesystem::weakly_canonical(c.expected))
        << c.ts_swap;
  }
  unsetenv("TESSARY_DRIVES");
}

TEST_F(StartTest, FailuresGiveTheirMessageAndCode) {
  const std::filesystem::path bad = file("bad.script", "key Enter\nclick here\n");
  StartResult bad_script = start_toolkit(std::vector<std::string>{"-script=" + bad.string()}, "ST2");
  EXPECT_FALSE(bad_script.toolkit);
  EXPECT_EQ(bad_script.exit_code, kExitBadSwitch);
  EXPECT_EQ(bad_script.message, bad.string() + " line 2: expected \"click X Y\"");

  StartResult missing = start_toolkit(std::vector<std::string>{"-script=" + (directory_ / "none").string()}, "ST2");
  EXPECT_EQ(missing.exit_code, kExitBadSwitch);

  StartResult transcript = start_toolkit(
      std::vector<std::string>{"-headless", "-transcript=" + (directory_ / "no" / "dir" / "t.txt").string()}, "ST2");
  EXPECT_FALSE(transcript.toolkit);
  EXPECT_EQ(transcript.exit_code, kExitBadSwitch);
  EXPECT_NE(transcript.message.find("t.txt"), std::string::npos);

  StartResult unknown = start_toolkit(std::vector<std::string>{"-vga"}, "ST2");
  EXPECT_EQ(unknown.exit_code, kExitBadSwitch);
  EXPECT_NE(unknown.message.find("-vga"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(directory_ / "ST2.TQ$"));
}

TEST_F(StartTest, NoDisplayGivesTheFatalMessageAndCodeEight) {
  // A video driver SDL does not have: no usable display.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  StartResult started = start_toolkit(std::vector<std::string>{}, "ST3");
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(started.toolkit);
  EXPECT_EQ(started.exit_code, kExitNoDisplay);
  EXPECT_EQ(started.message.substr(0, started.message.find('\n')), kNoDeviceMessage);
}

TEST_F(StartTest, SdlOffscreenWindowRunsTheToolkit) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  StartResult started = start_toolkit(std::vector<std::string>{"-zoom=2"}, "ST4");
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(started.toolkit) << started.message;
  Toolkit& toolkit = *started.toolkit;
  Menu bar({{"File ", 'F'}});
  toolkit.tk_main_window_create(" Tessary ", &bar);
  toolkit.tk_notice_open(kCentred, kCentred, "Working");
  toolkit.tk_wait_ms(1);
  // The window shows the surface at twice its size: the menu bar's light
  // grey at surface pixel (300, 30), the notice's dark grey at its centre.
  auto* window = dynamic_cast<SdlBackend*>(&toolkit.backend());
  ASSERT_NE(window, nullptr);
  const std::vector<std::uint32_t> pixels = window->read_window_pixels();
  ASSERT_EQ(pixels.size(), 1280u * 960u);
  auto rgb = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 2) * 1280 + x * 2] & 0xFFFFFFu; };
  auto expected = [](int colour) {
    const gfx::Rgb& rgb = gfx::kPalette[static_cast<std::size_t>(colour)];
    return (static_cast<std::uint32_t>(rgb.red) << 16) | (static_cast<std::uint32_t>(rgb.green) << 8) | rgb.blue;
  };
  EXPECT_EQ(rgb(300, 30), expected(toolkit.painter().theme().face));
  EXPECT_EQ(rgb(320, 232), expected(toolkit.painter().theme().dialog_body));
  toolkit.tk_notice_close();
  EXPECT_EQ(toolkit.transcript().lines().size(), 0u);  // no transcript asked for
}

}  // namespace
}  // namespace tessary::tk
