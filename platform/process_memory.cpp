#include "platform/process_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace tessary::platform {
namespace {

std::string read_whole_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first number of /proc/self/statm is the address space in use, in pages.
std::uint64_t address_space_in_use_bytes() {
  const std::string statm = read_whole_file("/proc/self/statm");
  std::uint64_t pages = 0;
  std::from_chars(statm.data(), statm.data() + statm.size(), pages);
  const long page_size = sysconf(_SC_PAGESIZE);
  return pages * static_cast<std::uint64_t>(page_size > 0 ? page_size : 4096);
}

}  // namespace

std::optional<std::uint64_t> mem_available_bytes(std::string_view meminfo_text) {
  constexpr std::string_view kKey = "MemAvailable:";
  std::size_t start = 0;
  while (start < meminfo_text.size()) {
    std::size_t end = meminfo_text.find('\n', start);
    if (end == std::string_view::npos) end = meminfo_text.size();
    std::string_view line = meminfo_text.substr(start, end - start);
    if (line.substr(0, kKey.size()) == kKey) {
      line.remove_prefix(kKey.size());
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      std::uint64_t kilobytes = 0;
      const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
      if (error != std::errc() || rest == line.data()) return std::nullopt;
      return kilobytes * 1024;
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::uint64_t obtainable_memory_bytes(std::string_view meminfo_text,
                                      std::optional<std::uint64_t> address_space_limit_bytes,
                                      std::uint64_t address_space_in_use_bytes) {
  std::optional<std::uint64_t> figure = mem_available_bytes(meminfo_text);
  if (address_space_limit_bytes) {
    const std::uint64_t room = *address_space_limit_bytes > address_space_in_use_bytes
                                   ? *address_space_limit_bytes - address_space_in_use_bytes
                                   : 0;
    figure = figure ? std::min(*figure, room) : room;
  }
  return figure.value_or(0);
}

std::uint64_t obtainable_memory_bytes() {
  std::optional<std::uint64_t> limit;
  rlimit address_space{};
  if (getrlimit(RLIMIT_AS, &address_space) == 0 && address_space.rlim_cur != RLIM_INFINITY) {
    limit = static_cast<std::uint64_t>(address_space.rlim_cur);
  }
  return obtainable_memory_bytes(read_whole_file("/proc/meminfo"), limit, address_space_in_use_bytes());
}

}  // namespace tessary::platform
