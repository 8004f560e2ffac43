// The example CAD-side wrapper in docs/ against hand-off files made by our
// own writer: it must read the lines where the program puts them, and a
// hostile drawing name must never run anything.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/hand_off_file.h"
#include "shell/headless_fixture.h"

namespace tessary::shell {
namespace {

std::filesystem::path wrapper() {
  return std::filesystem::path(TESSARY_SOURCE_DIR) / "docs" / "tessary-cad-wrapper.sh";
}

std::string hand_off_text(const char* state, const std::string& full_name, const char* method) {
  HandOffRecord record;
  record.drawing_name = "A100    ";
  record.project = "PLANT   ";
  const std::array<std::string, kFieldLabelCount> labels = {"L1", "L2", "L3", "L4", "L5", "L6"};
  return record_lines(record, "ST01") +
         drawing_file_lines(
             std::string(state) == "OLD" ? DrawingFileState::existing : DrawingFileState::missing,
             full_name) +
         closing_lines(method, "a comment", labels);
}

struct WrapperRun {
  int status = -1;
  std::string commands;  // the CAD script written
};

// Runs the wrapper in ACAD mode with a stand-in for tessary that leaves
// `hand_off` as ST01.SCR (nothing when empty).
WrapperRun run_wrapper(const testing::ScratchDirectory& scratch, const std::string& hand_off) {
  scratch.write("prepared.scr", hand_off);
  scratch.write("stub.sh", hand_off.empty() ? "#!/bin/sh\nexit 0\n"
                                            : "#!/bin/sh\ncp prepared.scr ST01.SCR\nexit 0\n");
  std::filesystem::permissions(scratch.path() / "stub.sh", std::filesystem::perms::owner_all);
  const std::string command = "cd '" + scratch.path().string() +
                              "' && PM_STATION_ID=st01 TESSARY_PROGRAM=./stub.sh sh '" +
                              wrapper().string() + "' ACAD commands.txt > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  WrapperRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.commands = scratch.exists("commands.txt") ? scratch.read("commands.txt") : "<none>";
  return run;
}

TEST(HandOffWrapperTest, TheScriptIsValidShell) {
  ASSERT_TRUE(std::filesystem::exists(wrapper())) << wrapper();
  const std::string command = "sh -n '" + wrapper().string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(HandOffWrapperTest, EachMethodLineGivesItsCommands) {
  struct Case {
    const char* state;
    const char* method;
    const char* commands;
  };
  const Case cases[] = {
      {"OLD", "REPLACE SAVE", "_.QSAVE\n_.OPEN \"C:\\PLANS\\A100.DWG\"\n"},
      {"OLD", "REPLACE QUIT", "_.OPEN \"C:\\PLANS\\A100.DWG\"\n"},
      {"NEW", "REPLACEQUIT", "_.NEW \"C:\\PLANS\\A100.DWG\"\n"},
      {"OLD", "BLOCK", "_.INSERT \"C:\\PLANS\\A100.DWG\"\n"},
      {"OLD", "XREF", "_.XREF _Attach \"C:\\PLANS\\A100.DWG\"\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.method);
    testing::ScratchDirectory scratch;
    const WrapperRun run =
        run_wrapper(scratch, hand_off_text(test.state, "C:\\PLANS\\A100.DWG", test.method));
    EXPECT_EQ(run.status, 0) << scratch.read("err.txt");
    EXPECT_EQ(run.commands, test.commands);
  }
}

TEST(HandOffWrapperTest, HostileOrDamagedFilesRunNothing) {
  {
    // Shell syntax in a name stays text inside the quotes.
    testing::ScratchDirectory scratch;
    const WrapperRun run =
        run_wrapper(scratch, hand_off_text("OLD", "C:\\$(touch PWNED)`touch PWNED`.DWG", "BLOCK"));
    EXPECT_EQ(run.status, 0) << scratch.read("err.txt");
    EXPECT_EQ(run.commands, "_.INSERT \"C:\\$(touch PWNED)`touch PWNED`.DWG\"\n");
    EXPECT_FALSE(scratch.exists("PWNED"));
  }
  struct Case {
    const char* what;
    std::string hand_off;
  };
  const std::string good = hand_off_text("OLD", "C:\\A.DWG", "BLOCK");
  const Case refused[] = {
      {"a quote would end the CAD text",
       hand_off_text("OLD", "C:\\A\" (command \"SHELL\")\".DWG", "XREF")},
      {"a control character", hand_off_text("OLD", std::string("C:\\A\x1B.DWG"), "XREF")},
      {"25 lines", good.substr(0, good.rfind("L6\r\n"))},
      {"an unknown method", hand_off_text("OLD", "C:\\A.DWG", "ERASE")},
  };
  for (const Case& test : refused) {
    SCOPED_TRACE(test.what);
    testing::ScratchDirectory scratch;
    const WrapperRun run = run_wrapper(scratch, test.hand_off);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.commands.find("SHELL"), std::string::npos);
  }
}

TEST(HandOffWrapperTest, QuitLeavesNothingToDo) {
  testing::ScratchDirectory scratch;
  const WrapperRun run = run_wrapper(scratch, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.commands, "<none>");
}

}  // namespace
}  // namespace tessary::shell
