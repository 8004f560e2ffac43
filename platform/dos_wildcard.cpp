#include "platform/dos_wildcard.h"

#include "platform/dos_path.h"

namespace tessary::platform {
namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 3;

// Copies one part of a pattern into `positions` from `first` for `length`
// positions; '*' fills the rest of the part with '?'.
void spread_pattern_part(std::string_view part, char* positions, std::size_t length) {
  for (std::size_t i = 0; i < part.size() && i < length; ++i) {
    if (part[i] == '*') {
      for (std::size_t j = i; j < length; ++j) positions[j] = '?';
      return;
    }
    positions[i] = to_upper_ascii(part[i]);
  }
}

}  // namespace

std::optional<EightDotThree> to_eight_dot_three(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > kNameLength || extension.size() > kExtensionLength) return std::nullopt;
  if (extension.find('.') != std::string_view::npos) return std::nullopt;
  EightDotThree positions;
  positions.fill(' ');
  for (std::size_t i = 0; i < base.size(); ++i) positions[i] = to_upper_ascii(base[i]);
  for (std::size_t i = 0; i < extension.size(); ++i) positions[kNameLength + i] = to_upper_ascii(extension[i]);
  return positions;
}

EightDotThree to_wildcard_positions(std::string_view pattern) {
  EightDotThree positions;
  positions.fill(' ');
  const std::size_t dot = pattern.find('.');
  spread_pattern_part(pattern.substr(0, dot), positions.data(), kNameLength);
  if (dot != std::string_view::npos) {
    spread_pattern_part(pattern.substr(dot + 1), positions.data() + kNameLength, kExtensionLength);
  }
  return positions;
}

bool matches_dos_wildcard(std::string_view pattern, std::string_view name) {
  const std::optional<EightDotThree> target = to_eight_dot_three(name);
  if (!target) return false;
  const EightDotThree wanted = to_wildcard_positions(pattern);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] != '?' && wanted[i] != (*target)[i]) return false;
  }
  return true;
}

bool has_wildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

}  // namespace tessary::platform
