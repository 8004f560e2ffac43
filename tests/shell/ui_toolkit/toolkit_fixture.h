// A headless toolkit playing an in-memory script, for the toolkit's tests.
// Its exit throws ProgramEnded instead of ending the test program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/ui_toolkit/backend/headless_backend.h"
#include "shell/ui_toolkit/backend/script.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::tk::testing {

struct ProgramEnded {
  int code = 0;
};

inline std::unique_ptr<Toolkit> headless(const std::string& script, ToolkitSettings settings = {}) {
  ScriptParse parsed = parse_script(script, "test script");
  EXPECT_TRUE(parsed.errors.empty()) << (parsed.errors.empty() ? "" : parsed.errors.front());
  auto backend = std::make_unique<HeadlessBackend>(parsed.script ? std::move(*parsed.script) : Script{});
  auto toolkit = std::make_unique<Toolkit>(std::move(backend), std::move(settings));
  toolkit->transcript().keep_lines();
  toolkit->set_exit_handler([](int code) { throw ProgramEnded{code}; });
  return toolkit;
}

// The transcript's last line of a kind ("" when there is none).
inline std::string last_line(Toolkit& toolkit, const std::string& kind) {
  const std::vector<std::string>& lines = toolkit.transcript().lines();
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->rfind(kind + "\t", 0) == 0) return *line;
  }
  return "";
}

}  // namespace tessary::tk::testing
