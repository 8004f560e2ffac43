#include "shell/memory_status.h"

#include <cstdio>
#include <string_view>

namespace tessary::shell {

std::string expanded_memory_line(const platform::ExpandedMemory& expanded_memory) {
  const platform::ExpandedMemoryProbe answer = expanded_memory.probe();
  char line[64];
  switch (answer.state) {
    case platform::ExpandedMemoryState::no_manager:
      return "Expanded memory not detected.";
    case platform::ExpandedMemoryState::error:
      std::snprintf(line, sizeof line, "Expanded memory error %d.", answer.error_code);
      return line;
    case platform::ExpandedMemoryState::available:
      break;
  }
  std::snprintf(line, sizeof line, "%ldK bytes free of expanded.", answer.free_pages * 16);
  return line;
}

std::string swap_disk_line(const SwapDiskSources& sources) {
  int drive_number = 0;
  char letter = sources.current_drive;
  const std::string& value = sources.ts_swap ? *sources.ts_swap : std::string();
  if (sources.ts_swap && value.size() >= 2 && value[1] == ':') {
    const char named = value[0];
    if (named >= 'A' && named <= 'Z') {
      drive_number = named - 'A' + 1;
    } else if (named >= 'a' && named <= 'z') {
      drive_number = named - 'a' + 1;
    } else {
      return "Swap disk is invalid. TS_SWAP=" + value;
    }
    letter = static_cast<char>('A' + drive_number - 1);
  }
  const platform::DiskFreeSpace space =
      sources.free_space ? sources.free_space(drive_number) : platform::DiskFreeSpace{};
  char line[96];
  if (!space.valid()) {
    std::snprintf(line, sizeof line, "Swap disk %c: space cannot be determined.", letter);
    return line;
  }
  // 32-bit product as DOS programs compute it; the DOS figures keep it below
  // 2 GiB, and an unsigned product never shows a negative size.
  const std::uint32_t bytes = static_cast<std::uint32_t>(space.available_clusters) *
                              space.sectors_per_cluster * space.bytes_per_sector;
  std::snprintf(line, sizeof line, "%luK bytes free on swap disk %c:",
                static_cast<unsigned long>(bytes / 1024), letter);
  return line;
}

std::string memory_status_text(std::uint64_t conventional_free_bytes,
                               const std::string& expanded_line,
                               const std::string& swap_line) {
  char first[64];
  std::snprintf(first, sizeof first, "%lluK bytes free of conventional.",
                static_cast<unsigned long long>(conventional_free_bytes / 1024));
  return std::string(first) + "\n" + expanded_line + "\n" + swap_line;
}

}  // namespace tessary::shell
