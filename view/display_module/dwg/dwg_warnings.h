// The reader's list of damage it stepped over, kept short: a hostile file
// could otherwise fill memory with warnings.
#pragma once

#include <string>
#include <vector>

namespace tessary::dwg {

inline constexpr std::size_t warning_limit = 50;

inline void add_warning(std::vector<std::string>& warnings, std::string text) {
  if (warnings.size() < warning_limit) {
    warnings.push_back(std::move(text));
  } else if (warnings.size() == warning_limit) {
    warnings.push_back("further damage not listed");
  }
}

}  // namespace tessary::dwg
