#include "shell/memory_status_box.h"

#include <cstdlib>
#include <filesystem>

#include "platform/disk_space.h"
#include "platform/process_memory.h"
#include "shell/memory_status.h"
#include "shell/station.h"

namespace tessary::shell {

std::string memory_status_report(const platform::DosPaths& paths,
                                 const platform::ExpandedMemory& expanded_memory) {
  SwapDiskSources swap;
  if (const char* value = std::getenv(kSwapVariable)) swap.ts_swap = std::string(value);
  swap.current_drive = paths.current_drive() != 0 ? paths.current_drive() : 'C';
  swap.free_space = [&paths](int drive_number) {
    if (drive_number == 0 && paths.current_drive() == 0) {
      std::error_code error;
      return platform::disk_free_space_of(std::filesystem::current_path(error));
    }
    return platform::disk_free_space(paths, drive_number);
  };
  return memory_status_text(platform::obtainable_memory_bytes(),
                            expanded_memory_line(expanded_memory), swap_disk_line(swap));
}

void show_memory_status(tk::Toolkit& toolkit, std::string_view title,
                        const platform::DosPaths& paths,
                        const platform::ExpandedMemory& expanded_memory) {
  toolkit.tk_message(tk::kCentred, tk::kCentred, title,
                     memory_status_report(paths, expanded_memory));
}

}  // namespace tessary::shell
