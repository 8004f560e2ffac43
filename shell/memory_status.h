// The Memory Status report: three lines on conventional memory, expanded
// memory and the swap disk, each with its own text for every unusual case.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/disk_space.h"

namespace tessary::shell {

inline constexpr char kExpandedMemoryDevice[] = "EMMXXXX0";

// What the LIM expanded memory convention offers a program: the 8 bytes at
// offset 10 of the segment that interrupt 67h points into, and function 42h
// (number of unallocated pages), which answers with AH (status) and BX.
class ExpandedMemoryProbe {
 public:
  virtual ~ExpandedMemoryProbe() = default;
  virtual std::array<char, 8> device_name() const = 0;
  struct UnallocatedPages {
    int status = 0;             // AH
    std::uint16_t pages = 0;    // BX, pages of 16 kilobytes
  };
  virtual UnallocatedPages unallocated_pages() const = 0;
};

// "Expanded memory not detected.", "Expanded memory error %d." or
// "%ldK bytes free of expanded.".
std::string expanded_memory_line(const ExpandedMemoryProbe& probe);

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
