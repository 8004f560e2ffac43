#include <cstdio>

#include "tools/da_ruve/commands.h"

namespace tessary::da_ruve {

bool wants_help(const Words& words) {
  for (const std::string& word : words) {
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

int usage_error(std::string_view command, std::string_view text) {
  std::fprintf(stderr, "da-ruve %.*s: %.*s (try da-ruve %.*s --help)\n", static_cast<int>(command.size()),
               command.data(), static_cast<int>(text.size()), text.data(), static_cast<int>(command.size()),
               command.data());
  return exit_usage;
}

}  // namespace tessary::da_ruve
