// A headless toolkit over a script, with a scratch directory mapped as drive
// C, for tests of the shell's dialogs and loops.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos_path.h"
#include "shell/ui_toolkit/backend/headless_backend.h"
#include "shell/ui_toolkit/backend/script.h"
#include "shell/ui_toolkit/toolkit.h"
#include "support/temp_directory.h"

namespace tessary::shell::testing {

// What the toolkit's exit does in a test: it throws this instead.
struct ProgramEnded {
  int code = 0;
};

// A scratch directory with small helpers to write and read its files.
class ScratchDirectory {
 public:
  const std::filesystem::path& path() const { return directory_.path(); }
  void write(const std::string& name, const std::string& bytes) const { directory_.write_file(name, bytes); }
  std::string read(const std::string& name) const {
    std::ifstream file(path() / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path() / name); }

 private:
  test_support::TempDirectory directory_{"tessary-shell"};
};

inline platform::DosPaths drive_c_paths(const std::filesystem::path& directory) {
  platform::DriveMap map;
  map.set('C', directory);
  return platform::DosPaths(map, directory, 'C');
}

// A toolkit playing `script`; its exit throws ProgramEnded.
inline std::unique_ptr<tk::Toolkit> headless_toolkit(const std::string& script) {
  tk::ScriptParse parsed = tk::parse_script(script, "test script");
  EXPECT_TRUE(parsed.script.has_value());
  auto backend = std::make_unique<tk::HeadlessBackend>(std::move(*parsed.script));
  auto toolkit = std::make_unique<tk::Toolkit>(std::move(backend), tk::ToolkitSettings{});
  toolkit->transcript().keep_lines();
  toolkit->set_exit_handler([](int code) { throw ProgramEnded{code}; });
  return toolkit;
}

inline bool has_line_starting(const tk::Toolkit& toolkit, const std::string& start) {
  for (const std::string& line : const_cast<tk::Toolkit&>(toolkit).transcript().lines()) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

}  // namespace tessary::shell::testing
