#include "platform/file_search.h"

#include <algorithm>
#include <system_error>

#include "platform/dos_wildcard.h"

namespace tessary::platform {
namespace fs = std::filesystem;

FileSearch::FileSearch(const DosPaths& paths, std::string_view dos_pattern, FindKind kind) {
  if (dos_pattern.find('\0') != std::string_view::npos) {
    error_ = PathError::nul_byte;
    return;
  }
  // Split "C:\PSC\*.PSC" into "C:\PSC\" and "*.PSC"; "C:*.PSC" into "C:" and "*.PSC".
  std::size_t split = dos_pattern.find_last_of("\\/");
  if (split == std::string_view::npos && dos_pattern.size() >= 2 && dos_pattern[1] == ':') split = 1;
  std::string directory_text = split == std::string_view::npos ? "." : std::string(dos_pattern.substr(0, split + 1));
  const std::string_view pattern = split == std::string_view::npos ? dos_pattern : dos_pattern.substr(split + 1);
  if (pattern.empty()) {
    error_ = PathError::not_found;
    return;
  }
  const ResolvedPath directory = paths.resolve_existing(directory_text);
  if (!directory.ok()) {
    error_ = directory.error;
    return;
  }
  std::error_code error;
  if (!fs::is_directory(directory.host, error)) {
    error_ = PathError::not_found;
    return;
  }
  fs::directory_iterator it(directory.host, error);
  if (error) {
    error_ = PathError::not_found;
    return;
  }
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    FoundFile found;
    found.name = it->path().filename().string();
    if (!matches_dos_wildcard(pattern, found.name)) continue;
    std::error_code status_error;
    found.is_directory = it->is_directory(status_error);
    if (found.is_directory && kind == FindKind::files) continue;
    if (!found.is_directory && !it->is_regular_file(status_error)) continue;
    found.size_bytes = found.is_directory ? 0 : it->file_size(status_error);
    if (status_error) found.size_bytes = 0;
    found.host_path = it->path();
    entries_.push_back(std::move(found));
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const FoundFile& left, const FoundFile& right) { return left.name < right.name; });
}

std::optional<FoundFile> FileSearch::next() {
  if (next_index_ >= entries_.size()) return std::nullopt;
  return entries_[next_index_++];
}

}  // namespace tessary::platform
