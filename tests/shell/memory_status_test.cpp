#include "shell/memory_status.h"

#include <gtest/gtest.h>

namespace tessary::shell {
namespace {

TEST(MemoryStatus, ExpandedMemoryLines) {
  using platform::ExpandedMemoryState;
  const std::pair<platform::ExpandedMemoryProbe, const char*> cases[] = {
      {{ExpandedMemoryState::no_manager, 0, 99}, "Expanded memory not detected."},
      {{ExpandedMemoryState::error, 0x80, 99}, "Expanded memory error 128."},
      {{ExpandedMemoryState::available, 0, 64}, "1024K bytes free of expanded."},
      {{ExpandedMemoryState::available, 0, 0}, "0K bytes free of expanded."},
  };
  for (const auto& [answer, line] : cases) {
    EXPECT_EQ(expanded_memory_line(platform::FixedExpandedMemory(answer)), line);
  }
  EXPECT_EQ(expanded_memory_line(platform::NoExpandedMemory()), "Expanded memory not detected.");
}

platform::DiskFreeSpace drive_space(int drive_number) {
  // Drive C (3) and the default drive (0) exist; D (4) gives odd figures.
  if (drive_number == 0 || drive_number == 3) {
    return platform::DiskFreeSpace{8, 1000, 512, 2000, 4096000};
  }
  if (drive_number == 4) return platform::DiskFreeSpace{64, 65535, 512, 65535, 0};
  return platform::DiskFreeSpace{};
}

TEST(MemoryStatus, SwapDiskLines) {
  struct Case {
    std::optional<std::string> ts_swap;
    const char* expected;
  };
  const Case cases[] = {
      {std::nullopt, "4000K bytes free on swap disk C:"},
      {"\\TEMP", "4000K bytes free on swap disk C:"},
      {"TEMP", "4000K bytes free on swap disk C:"},
      {"c:\\temp", "4000K bytes free on swap disk C:"},
      {"D:", "2097120K bytes free on swap disk D:"},
      {"q:\\swap", "Swap disk Q: space cannot be determined."},
      {"1:\\SWAP", "Swap disk is invalid. TS_SWAP=1:\\SWAP"},
      {"#:", "Swap disk is invalid. TS_SWAP=#:"},
      {"", "4000K bytes free on swap disk C:"},
  };
  for (const Case& c : cases) {
    SwapDiskSources sources{c.ts_swap, 'C', drive_space};
    EXPECT_EQ(swap_disk_line(sources), c.expected) << c.ts_swap.value_or("(unset)");
  }
}

TEST(MemoryStatus, ThreeLineReport) {
  EXPECT_EQ(memory_status_text(640 * 1024 + 1023, "Expanded memory not detected.",
                               "4000K bytes free on swap disk C:"),
            "640K bytes free of conventional.\nExpanded memory not detected.\n"
            "4000K bytes free on swap disk C:");
}

}  // namespace
}  // namespace tessary::shell
