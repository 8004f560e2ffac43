// File > Memory Status: the three-line report in a centred box.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "platform/expanded_memory.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::shell {

// The report for this run. The conventional-memory figure is the memory the
// process can still obtain (platform/process_memory.h: the host's available
// memory, bounded by the address-space limit), the nearest thing to DOS's
// free memory above the heap. The swap disk follows TS_SWAP; the default
// drive is the current drive, or the current directory's file system when
// no drive is mapped.
std::string memory_status_report(const platform::DosPaths& paths,
                                 const platform::ExpandedMemory& expanded_memory);

void show_memory_status(tk::Toolkit& toolkit, std::string_view title,
                        const platform::DosPaths& paths,
                        const platform::ExpandedMemory& expanded_memory);

}  // namespace tessary::shell
