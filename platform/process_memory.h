// The memory the process can still obtain: the stand-in for the free
// conventional memory of Memory Status.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessary::platform {

// The smaller of two limits: the memory the host can still hand out without
// swapping (MemAvailable of /proc/meminfo) and the room left under the
// process's address-space limit (RLIMIT_AS less the address space in use).
// A limit the host does not report is left out; with neither, 0.
std::uint64_t obtainable_memory_bytes();

// The figure from given inputs: `meminfo_text` as /proc/meminfo reads,
// `address_space_limit_bytes` nullopt for no limit.
std::uint64_t obtainable_memory_bytes(std::string_view meminfo_text,
                                      std::optional<std::uint64_t> address_space_limit_bytes,
                                      std::uint64_t address_space_in_use_bytes);

// MemAvailable of a /proc/meminfo text, in bytes; nullopt when absent.
std::optional<std::uint64_t> mem_available_bytes(std::string_view meminfo_text);

}  // namespace tessary::platform
