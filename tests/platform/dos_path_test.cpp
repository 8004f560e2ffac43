#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include "support/temp_directory.h"

namespace tessary::platform {
namespace {

namespace fs = std::filesystem;

enum class Mode { existing, create };
enum class WorkingIn { drive_c, outside };  // where the host's current directory lies

struct PathCase {
  const char* dos_path;
  Mode mode;
  WorkingIn working_in;
  const char* expected_host;  // relative to the fixture root; nullptr when an error is expected
  PathError expected_error;
};

class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.write_file("c/Plans/a100.dwg");
    temp_.make_directory("c/DWG/MECH");
    temp_.make_directory("c/work");
    temp_.write_file("c/Case/AB.TXT");
    temp_.write_file("c/Case/ab.txt");
    temp_.write_file("d/X.TXT");
    temp_.make_directory("outside");
    map_.set('C', temp_.path() / "c");
    map_.set('d', temp_.path() / "d");
  }

  // Resolves one case and compares the host path or the error.
  void check(const PathCase& test_case) {
    SCOPED_TRACE(std::string("DOS path \"") + test_case.dos_path + "\"");
    const fs::path working = temp_.path() / (test_case.working_in == WorkingIn::drive_c ? "c/work" : "outside");
    const DosPaths paths(map_, working, 'C');
    const ResolvedPath result = test_case.mode == Mode::existing ? paths.resolve_existing(test_case.dos_path)
                                                                 : paths.resolve_for_create(test_case.dos_path);
    EXPECT_EQ(describe(result.error), describe(test_case.expected_error));
    if (test_case.expected_host != nullptr) {
      EXPECT_EQ(result.host, temp_.path() / test_case.expected_host);
    } else {
      EXPECT_TRUE(result.host.empty());
    }
  }

  test_support::TempDirectory temp_;
  DriveMap map_;
};

TEST_F(DosPathTest, ResolvesDosPathsThroughTheDriveMap) {
  using enum Mode;
  using enum WorkingIn;
  const PathCase cases[] = {
      // Drive map, case-insensitive components, both separators.
      {"C:\\PLANS\\A100.DWG", existing, drive_c, "c/Plans/a100.dwg", PathError::none},
      {"c:/plans/A100.dwg", existing, drive_c, "c/Plans/a100.dwg", PathError::none},
      {"C:\\PLANS/a100.DWG", existing, outside, "c/Plans/a100.dwg", PathError::none},
      {"D:\\x.txt", existing, drive_c, "d/X.TXT", PathError::none},
      {"C:\\", existing, drive_c, "c", PathError::none},
      {"C:\\\\DWG\\\\MECH\\\\", existing, drive_c, "c/DWG/MECH", PathError::none},
      // An exact match wins; else the first case-folded match in byte order.
      {"C:\\CASE\\ab.txt", existing, drive_c, "c/Case/ab.txt", PathError::none},
      {"C:\\CASE\\Ab.Txt", existing, drive_c, "c/Case/AB.TXT", PathError::none},
      // Rooted without a drive: the current drive.
      {"\\DWG\\MECH\\", existing, drive_c, "c/DWG/MECH", PathError::none},
      {"\\DWG\\MECH\\", existing, outside, "c/DWG/MECH", PathError::none},
      // Relative without a drive: the host's current directory.
      {"..\\PLANS\\A100.DWG", existing, drive_c, "c/Plans/a100.dwg", PathError::none},
      {".\\..\\dwg\\.\\mech", existing, drive_c, "c/DWG/MECH", PathError::none},
      {"A100.DWG", create, drive_c, "c/work/A100.DWG", PathError::none},
      {"New.Psc", create, outside, "outside/New.Psc", PathError::none},
      // Drive without a root: the drive's current directory.
      {"C:..\\DWG", existing, drive_c, "c/DWG", PathError::none},
      {"D:X.TXT", existing, drive_c, "d/X.TXT", PathError::none},
      // Creating: the parent must exist; an existing name keeps its case.
      {"C:\\PLANS\\NEW.DWG", create, drive_c, "c/Plans/NEW.DWG", PathError::none},
      {"C:\\PLANS\\A100.DWG", create, drive_c, "c/Plans/a100.dwg", PathError::none},
      {"C:\\NOPE\\NEW.DWG", create, drive_c, nullptr, PathError::parent_not_found},
      {"C:\\PLANS\\A100.DWG\\X", create, drive_c, nullptr, PathError::parent_not_found},
      // Missing files and drives.
      {"C:\\PLANS\\A101.DWG", existing, drive_c, nullptr, PathError::not_found},
      {"C:\\PLANS\\A100.DWG\\X", existing, drive_c, nullptr, PathError::not_found},
      {"E:\\PLANS\\A100.DWG", existing, drive_c, nullptr, PathError::no_such_drive},
      {"E:\\NEW.DWG", create, drive_c, nullptr, PathError::no_such_drive},
      {"1:\\X", existing, drive_c, nullptr, PathError::bad_drive},
      // Never above a drive's mapped directory.
      {"C:\\..\\d\\X.TXT", existing, drive_c, nullptr, PathError::climbs_above_root},
      {"C:\\PLANS\\..\\..\\d", create, drive_c, nullptr, PathError::climbs_above_root},
      {"\\..", existing, drive_c, nullptr, PathError::climbs_above_root},
      {"..\\..\\d\\X.TXT", existing, drive_c, nullptr, PathError::climbs_above_root},
      {"..\\c\\Plans", existing, outside, nullptr, PathError::climbs_above_root},
      {"", existing, drive_c, nullptr, PathError::empty_path},
  };
  for (const PathCase& test_case : cases) check(test_case);
}

TEST_F(DosPathTest, RefusesNulBytes) {
  const DosPaths paths(map_, temp_.path() / "c/work", 'C');
  const std::string text("C:\\PLANS\0\\A100.DWG", 18);
  EXPECT_EQ(paths.resolve_existing(text).error, PathError::nul_byte);
  EXPECT_EQ(paths.resolve_for_create(text).error, PathError::nul_byte);
}

TEST_F(DosPathTest, RootedPathWithoutAnyDriveIsAMissingDrive) {
  const DosPaths paths(DriveMap{}, temp_.path() / "outside");
  EXPECT_EQ(paths.current_drive(), 0);
  EXPECT_EQ(paths.resolve_existing("\\DWG").error, PathError::no_such_drive);
  EXPECT_EQ(paths.resolve_for_create("NEW.TXT").host, temp_.path() / "outside/NEW.TXT");
}

TEST_F(DosPathTest, CurrentDriveDefaultsToTheMappingHoldingTheWorkingDirectory) {
  DriveMap map = map_;
  map.set('E', temp_.path() / "c/work");
  EXPECT_EQ(DosPaths(map, temp_.path() / "c/work").current_drive(), 'E');
  EXPECT_EQ(DosPaths(map, temp_.path() / "c/DWG").current_drive(), 'C');
  EXPECT_EQ(DosPaths(map, temp_.path() / "outside").current_drive(), 'C');
  DriveMap only_d;
  only_d.set('D', temp_.path() / "d");
  EXPECT_EQ(DosPaths(only_d, temp_.path() / "outside").current_drive(), 'D');

  DosPaths paths(map_, temp_.path() / "outside", 'C');
  EXPECT_FALSE(paths.set_current_drive('Q'));
  EXPECT_TRUE(paths.set_current_drive('d'));
  EXPECT_EQ(paths.current_drive(), 'D');
  EXPECT_EQ(paths.resolve_existing("\\x.txt").host, temp_.path() / "d/X.TXT");
}

TEST_F(DosPathTest, HostPathsInDosForm) {
  DriveMap map = map_;
  map.set('E', temp_.path() / "c/DWG");
  const DosPaths paths(map, temp_.path() / "c/work", 'C');
  struct ReverseCase {
    const char* host;      // relative to the fixture root
    const char* expected;  // nullptr: under no mapped drive
  };
  const ReverseCase cases[] = {
      {"c/Plans/a100.dwg", "C:\\Plans\\a100.dwg"},
      {"c", "C:\\"},
      {"c/", "C:\\"},
      {"c/DWG/MECH/", "E:\\MECH"},      // the deepest mapping wins
      {"c/DWG", "E:\\"},
      {"c/work/../Plans", "C:\\Plans"},  // taken apart before it is mapped
      {"c/./Plans/.", "C:\\Plans"},
      {"d/X.TXT", "D:\\X.TXT"},
      {"c/New Folder/x", "C:\\New Folder\\x"},  // the host's names as they are
      {"outside", nullptr},
      {"c/../outside", nullptr},
      {"cc/x", nullptr},  // a sibling whose name starts like a mapped folder
  };
  for (const ReverseCase& test_case : cases) {
    SCOPED_TRACE(test_case.host);
    const std::optional<std::string> dos = paths.to_dos_path(temp_.path() / test_case.host);
    if (test_case.expected == nullptr) {
      EXPECT_EQ(dos, std::nullopt);
    } else {
      EXPECT_EQ(dos, test_case.expected);
    }
  }
  // What comes out resolves back to the same file.
  EXPECT_EQ(paths.resolve_existing(*paths.to_dos_path(temp_.path() / "d/X.TXT")).host, temp_.path() / "d/X.TXT");
  EXPECT_EQ(paths.resolve_existing(*paths.to_dos_path(temp_.path() / "c/DWG/MECH")).host, temp_.path() / "c/DWG/MECH");
}

TEST(DosNameTest, NamesDosCanHold) {
  const std::pair<const char*, DosNameFault> cases[] = {
      {"A100.DWG", DosNameFault::none},
      {"a100.dwg", DosNameFault::none},
      {"PLANS", DosNameFault::none},
      {"P&ID-1_~.{}", DosNameFault::none},
      {"12345678.123", DosNameFault::none},
      {"123456789.DWG", DosNameFault::too_long},
      {"A100.DWGX", DosNameFault::too_long},
      {"", DosNameFault::empty},
      {"A 100.DWG", DosNameFault::bad_character},
      {"A+B.DWG", DosNameFault::bad_character},
      {"A.B.DWG", DosNameFault::bad_character},
      {".DWG", DosNameFault::bad_character},
      {"..", DosNameFault::bad_character},
      {"PL\xC3\x96N.DWG", DosNameFault::bad_character},  // UTF-8 from the host
      {"A:B", DosNameFault::bad_character},
      {"A*.DWG", DosNameFault::bad_character},
      {"CON.DWG", DosNameFault::device_name},
      {"nul", DosNameFault::device_name},
      {"LPT1.DWG", DosNameFault::device_name},
      {"COM10.DWG", DosNameFault::none},
  };
  for (const auto& [name, fault] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dos_name_fault(name), fault) << describe(dos_name_fault(name));
  }
}

TEST(DriveMapTest, ParsesTheEnvironmentForm) {
  struct ParseCase {
    const char* text;
    const char* c_root;  // nullptr = no mapping
    const char* d_root;
  };
  const ParseCase cases[] = {
      {"C=/srv/cad/c;D=/mnt/d", "/srv/cad/c", "/mnt/d"},
      {"c=/srv/cad/c/", "/srv/cad/c", nullptr},
      {" C = /a ; d=/b ;", "/a", "/b"},
      {"C=;D=/b", nullptr, "/b"},
      {"CD=/x;D", nullptr, nullptr},
      {"C=/a;C=/b", "/b", nullptr},
      {"", nullptr, nullptr},
  };
  for (const ParseCase& test_case : cases) {
    SCOPED_TRACE(test_case.text);
    const DriveMap map = DriveMap::parse(test_case.text);
    for (const auto& [letter, expected] : {std::pair{'C', test_case.c_root}, std::pair{'D', test_case.d_root}}) {
      if (expected == nullptr) {
        EXPECT_FALSE(map.has(letter));
      } else {
        ASSERT_TRUE(map.has(letter));
        EXPECT_EQ(*map.root(letter), fs::path(expected));
      }
    }
  }
}

}  // namespace
}  // namespace tessary::platform
