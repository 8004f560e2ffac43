// The record numbers of an NDX index in index order, read from the file in
// one piece and walked in memory (children in order, then the rightmost
// child), for scans that visit every entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tessary::search {

// Nullopt when the file cannot be read or a page is unsound (a page outside
// the file, a bad count, a tree deeper than any sound index, a page reached
// twice); the caller then steps through the index with the table library.
std::optional<std::vector<std::int32_t>> read_index_order(const std::filesystem::path& index_file);

}  // namespace tessary::search
