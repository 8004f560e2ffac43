#include "web/drawing_files.h"

#include <fstream>
#include <set>

#include "shell/drawing_path.h"

namespace tessary::web {
namespace {

bool lies_under(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the trailing separator of "/srv/c/"
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

std::string platform_upper(std::string text) {
  for (char& c : text) c = platform::to_upper_ascii(c);
  return text;
}

}  // namespace

DrawingFiles::DrawingFiles(const platform::DosPaths& paths) : paths_(paths) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::filesystem::path* root = paths.drive_map().root(letter);
    if (root == nullptr) continue;
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(*root, error);
    if (!error) drive_roots_.push_back(canonical);
  }
}

std::string DrawingFiles::dos_path(const db::DrawingRecord& record, const std::optional<db::ProjectRecord>& project,
                                   std::string_view extension) const {
  const shell::ProjectDirectory directory = project ? project->directory() : shell::ProjectDirectory{};
  return shell::build_drawing_path(record.path, record.drawing_name, extension, directory);
}

bool DrawingFiles::inside_mapped_drives(const std::filesystem::path& host) const {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::canonical(host, error);
  if (error) return false;
  for (const std::filesystem::path& root : drive_roots_) {
    if (lies_under(canonical, root)) return true;
  }
  return false;
}

std::optional<std::filesystem::path> DrawingFiles::host_file(const db::DrawingRecord& record,
                                                             const std::optional<db::ProjectRecord>& project,
                                                             std::string_view extension) const {
  const std::string dos = dos_path(record, project, extension);
  // A record's name or path may hold anything: only a path the drive map
  // resolves, to a regular file inside a mapped drive, is ever opened.
  const platform::ResolvedPath resolved = paths_.resolve_existing(dos);
  if (!resolved.ok()) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(resolved.host, error)) return std::nullopt;
  if (!inside_mapped_drives(resolved.host)) return std::nullopt;
  return resolved.host;
}

std::vector<std::string> DrawingFiles::existing_extensions(const db::DrawingRecord& record,
                                                          const std::optional<db::ProjectRecord>& project,
                                                          const std::vector<std::string>& extensions) const {
  std::vector<std::string> existing;
  const std::string sample = dos_path(record, project, extensions.empty() ? "" : extensions[0]);
  const std::size_t cut = sample.find_last_of("\\/:");
  const std::string directory = cut == std::string::npos ? std::string() : sample.substr(0, cut + 1);
  const std::string stem = platform_upper(sample.substr(cut == std::string::npos ? 0 : cut + 1));
  const std::string base = stem.substr(0, stem.size() - (extensions.empty() ? 0 : extensions[0].size()));
  const platform::ResolvedPath folder = paths_.resolve_existing(directory.empty() ? "." : directory);
  if (!folder.ok()) return existing;
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder.host, error)) {
    names.insert(platform_upper(entry.path().filename().string()));
  }
  for (const std::string& extension : extensions) {
    if (names.count(base + platform_upper(extension)) == 0) continue;
    if (host_file(record, project, extension)) existing.push_back(extension);
  }
  return existing;
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                         std::size_t limit_bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (bytes.size() + got > limit_bytes) return std::nullopt;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace tessary::web
