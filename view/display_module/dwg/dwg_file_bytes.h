// Reading a whole drawing file into memory: one buffer sized from the open
// file (and refused past a size limit), filled by one read. The bytes are
// copied, not mapped, so that another station truncating the file while it
// is read cannot take the memory away under the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace tessary::dwg {

struct FileBytes {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;
};

enum class FileReadStatus : std::uint8_t {
  ok,
  cannot_open,  // missing, not a regular file, unreadable, or cut short while read
  too_large,    // more than `largest_bytes`
};

FileReadStatus read_file_bytes(const std::filesystem::path& path, std::size_t largest_bytes, FileBytes& bytes);

}  // namespace tessary::dwg
