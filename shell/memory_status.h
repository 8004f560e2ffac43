// The Memory Status report: three lines on conventional memory, expanded
// memory and the swap disk, each with its own text for every unusual case.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/disk_space.h"
#include "platform/expanded_memory.h"

namespace tessary::shell {

// The LIM expanded memory answer (manager found by its "EMMXXXX0" device
// name, function 42h for the unallocated pages) as one line:
// "Expanded memory not detected.", "Expanded memory error %d." or
// "%ldK bytes free of expanded.".
std::string expanded_memory_line(const platform::ExpandedMemory& expanded_memory);

// Where the swap disk's free space comes from: function 36h for a drive
// number (0 the current drive, 1..26 A..Z).
struct SwapDiskSources {
  std::optional<std::string> ts_swap;  // the TS_SWAP value, if set
  char current_drive = 'C';            // capital letter shown for the default drive
  std::function<platform::DiskFreeSpace(int drive_number)> free_space;
};

// "Swap disk is invalid. TS_SWAP=%s", "Swap disk %c: space cannot be
// determined." or "%ldK bytes free on swap disk %c:".
std::string swap_disk_line(const SwapDiskSources& sources);

// The whole report: "%ldK bytes free of conventional.\n%s\n%s".
std::string memory_status_text(std::uint64_t conventional_free_bytes,
                               const std::string& expanded_line,
                               const std::string& swap_line);

}  // namespace tessary::shell
