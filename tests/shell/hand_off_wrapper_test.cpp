// The example CAD-side wrapper in docs/ against hand-off files made by our
// own writer: it must read the lines where the program puts them, and a
// hostile drawing name must never run anything.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
  std::string errors;    // the wrapper's standard error
};

std::filesystem::path dos_path_program() { return std::filesystem::path(TESSARY_BINARY_DIR) / "bin" / "dos-path"; }

// Runs the wrapper in ACAD mode with a stand-in for tessary that leaves
// `hand_off` as ST01.SCR (nothing when empty). Drive C is the folder c/ of
// the scratch directory, which holds c/PLANS/A100.DWG; the wrapper runs in
// c/work, as a station would.
// With `dos_path_beside`, TESSARY_DOS_PATH is unset, PATH holds no dos-path
// and the stand-in for tessary lies in a folder beside a dos-path, as an
// installation has them.
WrapperRun run_wrapper(const testing::ScratchDirectory& scratch, const std::string& hand_off,
                       bool dos_path_beside = false) {
  namespace fs = std::filesystem;
  const fs::path drive = scratch.path() / "c";
  fs::create_directories(drive / "PLANS");
  fs::create_directories(drive / "work");
  std::ofstream(drive / "PLANS" / "A100.DWG") << "drawing";
  const fs::path work = drive / "work";
  std::ofstream(work / "prepared.scr", std::ios::binary) << hand_off;
  std::ofstream(work / "stub.sh") << (hand_off.empty() ? "#!/bin/sh\nexit 0\n"
                                                       : "#!/bin/sh\ncp prepared.scr ST01.SCR\nexit 0\n");
  fs::permissions(work / "stub.sh", fs::perms::owner_all);
  std::string programs = "TESSARY_PROGRAM=./stub.sh TESSARY_DOS_PATH='" + dos_path_program().string() + "'";
  if (dos_path_beside) {
    const fs::path bin = scratch.path() / "bin";
    fs::create_directories(bin);
    fs::copy_file(work / "stub.sh", bin / "tessary");
    fs::create_symlink(dos_path_program(), bin / "dos-path");
    programs = "PATH=/usr/bin:/bin TESSARY_PROGRAM='" + (bin / "tessary").string() + "'";
  }
  const std::string command = "cd '" + work.string() + "' && PM_STATION_ID=st01 " + programs +
                              " TESSARY_DRIVES='C=" + drive.string() + "' sh '" + wrapper().string() +
                              "' ACAD commands.txt > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  WrapperRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const auto read = [&](const char* name) {
    std::ifstream file(work / name, std::ios::binary);
    return file ? std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()) : "<none>";
  };
  run.commands = read("commands.txt");
  run.errors = read("err.txt");
  return run;
}

class HandOffWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(dos_path_program())) GTEST_SKIP() << "dos-path is not built";
  }
  testing::ScratchDirectory scratch;
  std::string drive() const { return (scratch.path() / "c").string(); }
};

TEST_F(HandOffWrapperTest, TheScriptIsValidShell) {
  ASSERT_TRUE(std::filesystem::exists(wrapper())) << wrapper();
  const std::string command = "sh -n '" + wrapper().string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(HandOffWrapperTest, EachMethodLineGivesItsCommandsOnTheHostPath) {
  struct Case {
    const char* state;
    const char* dos_name;
    const char* method;
    const char* commands;  // %s: drive C's host directory
  };
  const Case cases[] = {
      {"OLD", "C:\\PLANS\\A100.DWG", "REPLACE SAVE", "_.QSAVE\n_.OPEN \"%s/PLANS/A100.DWG\"\n"},
      {"OLD", "C:\\plans\\a100.dwg", "REPLACE QUIT", "_.OPEN \"%s/PLANS/A100.DWG\"\n"},
      {"NEW", "C:\\PLANS\\A200.DWG", "REPLACEQUIT", "_.NEW \"%s/PLANS/A200.DWG\"\n"},
      {"OLD", "\\PLANS\\A100.DWG", "BLOCK", "_.INSERT \"%s/PLANS/A100.DWG\"\n"},
      {"OLD", "..\\PLANS\\A100.DWG", "XREF", "_.XREF _Attach \"%s/PLANS/A100.DWG\"\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.method);
    testing::ScratchDirectory own;
    const WrapperRun run = run_wrapper(own, hand_off_text(test.state, test.dos_name, test.method));
    EXPECT_EQ(run.status, 0) << run.errors;
    char expected[512];
    std::snprintf(expected, sizeof expected, test.commands, (own.path() / "c").string().c_str());
    EXPECT_EQ(run.commands, expected);
  }
}

TEST_F(HandOffWrapperTest, ANameThatLeavesTheDriveMapIsRefusedWithAMessage) {
  struct Case {
    const char* what;
    const char* state;
    const char* dos_name;
    const char* reason;
  };
  const Case cases[] = {
      {"dot-dots above the drive's root", "NEW", "..\\..\\..\\etc\\passwd", "climbs above the drive's root"},
      {"dot-dots from a record's path", "OLD", "C:\\PLANS\\..\\..\\etc\\A.DWG", "climbs above the drive's root"},
      {"a drive without a mapping", "OLD", "Q:\\A100.DWG", "drive does not exist"},
      {"a backslash and an e, printed as they are", "OLD", "Q:\\e\\A100.DWG", "Q:\\e\\A100.DWG: drive does not exist"},
      {"a host path, which lies on drive C", "OLD", "/etc/passwd", "file not found"},
      {"a directory that does not exist", "NEW", "C:\\NONE\\A.DWG", "directory not found"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    testing::ScratchDirectory own;
    const WrapperRun run = run_wrapper(own, hand_off_text(test.state, test.dos_name, "XREF"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.commands, "<none>");
    EXPECT_NE(run.errors.find("refused: the drawing file does not resolve through the drive map"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find(test.reason), std::string::npos) << run.errors;
  }
}

TEST_F(HandOffWrapperTest, HostileOrDamagedFilesRunNothing) {
  {
    // Shell syntax in a name stays text inside the quotes.
    const std::string name = "$(touch PWNED)`touch PWNED`.DWG";
    std::filesystem::create_directories(scratch.path() / "c");
    std::ofstream(scratch.path() / "c" / name) << "drawing";
    const WrapperRun run = run_wrapper(scratch, hand_off_text("OLD", "C:\\" + name, "BLOCK"));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.commands, "_.INSERT \"" + drive() + "/" + name + "\"\n");
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "c" / "work" / "PWNED"));
  }
  struct Case {
    const char* what;
    std::string hand_off;
  };
  const std::string good = hand_off_text("OLD", "C:\\A.DWG", "BLOCK");
  std::string control = good;
  control.replace(control.find("C:\\A.DWG"), 8, "C:\\A\x1B.DWG");  // not from our writer
  const Case refused[] = {
      {"a quote would end the CAD text",
       hand_off_text("OLD", "C:\\A\" (command \"SHELL\")\".DWG", "XREF")},
      {"a control character", control},
      {"25 lines", good.substr(0, good.rfind("L6\r\n"))},
      {"an unknown method", hand_off_text("OLD", "C:\\PLANS\\A100.DWG", "ERASE")},
  };
  for (const Case& test : refused) {
    SCOPED_TRACE(test.what);
    testing::ScratchDirectory own;
    const WrapperRun run = run_wrapper(own, test.hand_off);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.commands.find("SHELL"), std::string::npos);
  }
}

TEST_F(HandOffWrapperTest, FindsDosPathBesideTessarysProgram) {
  const WrapperRun run = run_wrapper(scratch, hand_off_text("OLD", "C:\\PLANS\\A100.DWG", "BLOCK"), true);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.commands, "_.INSERT \"" + drive() + "/PLANS/A100.DWG\"\n");
}

TEST_F(HandOffWrapperTest, QuitLeavesNothingToDo) {
  const WrapperRun run = run_wrapper(scratch, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.commands, "<none>");
}

}  // namespace
}  // namespace tessary::shell
