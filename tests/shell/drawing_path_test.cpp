#include "shell/drawing_path.h"

#include <gtest/gtest.h>

namespace tessary::shell {
namespace {

ProjectDirectory project(std::string drive, std::array<std::string, 6> directories) {
  return ProjectDirectory{std::move(drive), std::move(directories)};
}

TEST(BuildDrawingPath, Cases) {
  const ProjectDirectory dwg_mech = project(" ", {"DWG     ", "MECH    ", "", "        ", "", ""});
  const ProjectDirectory on_d = project("D", {"PROJ", "", "SUB", "", "", "LAST    "});
  const ProjectDirectory none = project("", {"", "", "", "", "", ""});
  struct Case {
    const char* path_field;
    const char* name;
    const char* extension;
    const ProjectDirectory* current;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\PLANS", "A100", ".DWG", &none, "C:\\PLANS\\A100.DWG"},
      {"C:\\PLANS\\", "A100", ".DWG", &none, "C:\\PLANS\\A100.DWG"},
      {"C:\\PLANS   ", "A100    ", ".DWG", &none, "C:\\PLANS\\A100.DWG"},
      {"C:\\PLANS", "A100", "", &none, "C:\\PLANS\\A100"},
      {"C:\\PLANS", "", "", &none, "C:\\PLANS\\"},
      {"C:\\PL ANS", "A100", ".FV0", &none, "C:\\PL\\A100.FV0"},
      {"", "A100", ".DWG", &none, "\\A100.DWG"},
      {"@PROJECT", "", "", &dwg_mech, "\\DWG\\MECH\\"},
      {"@Project", "B7", ".DWG", &dwg_mech, "\\DWG\\MECH\\B7.DWG"},
      {"@project trailing", "B7  ", ".FDB", &dwg_mech, "\\DWG\\MECH\\B7.FDB"},
      {"@Project", "X", ".DWG", &on_d, "D:\\PROJ\\SUB\\LAST\\X.DWG"},
      {"@Project", "X", ".DWG", &none, "\\X.DWG"},
      {"@Proj", "X", ".DWG", &on_d, "@Proj\\X.DWG"},
      // Control characters and bytes from 128 up end a name too.
      {"C:\\PLANS\t", "A1\x01" "00", ".DWG", &none, "C:\\PLANS\\A1.DWG"},
      {"C:\\PL\x82NS", "A100", ".DWG", &none, "C:\\PL\\A100.DWG"},
      {"C:\\PLANS", "A\xE9" "100", ".DWG", &none, "C:\\PLANS\\A.DWG"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(build_drawing_path(c.path_field, c.name, c.extension, *c.current), c.expected)
        << c.path_field << " + " << c.name;
  }
}

TEST(JoinPath, Cases) {
  struct Case {
    const char* first;
    const char* second;
    const char* name;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\PLOTS", "JOB1", "A100", ".PLT", "C:\\PLOTS\\JOB1\\A100.PLT"},
      {"C:\\PLOTS\\", "JOB1\\", "A100", ".PLT", "C:\\PLOTS\\JOB1\\A100.PLT"},
      {"C:\\PLOTS  ", "JOB 1", "A100    ", ".PLT", "C:\\PLOTS\\JOB\\A100.PLT"},
      {"C:\\PLOTS", "", "A100", ".PLT", "C:\\PLOTS\\A100.PLT"},
      {"C:\\PL\xA0OTS", "J\nOB", "A\x7F" "1", "", "C:\\PL\\J\\A\x7F" "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(join_path(c.first, c.second, c.name, c.extension), c.expected) << c.first;
  }
}

TEST(PathNameEnd, SignedByteRule) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool expected = byte <= 32 || byte >= 128;
    EXPECT_EQ(ends_path_name(static_cast<char>(byte)), expected) << byte;
  }
}

}  // namespace
}  // namespace tessary::shell
