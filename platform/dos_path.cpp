#include "platform/dos_path.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace tessary::platform {
namespace fs = std::filesystem;

namespace {

int drive_index(char letter) {
  const char upper = to_upper_ascii(letter);
  if (upper < 'A' || upper > 'Z') return -1;
  return upper - 'A';
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

fs::path normal_absolute(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  absolute = absolute.lexically_normal();
  // "/a/b/" normalises to "/a/b/"; drop the empty last element so that
  // comparisons and parent steps work on whole components.
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  return absolute;
}

// Number of components `inner` has below `outer`, or -1 when `inner` does not
// lie inside `outer` (both absolute and normal).
int depth_below(const fs::path& outer, const fs::path& inner) {
  auto outer_it = outer.begin();
  auto inner_it = inner.begin();
  for (; outer_it != outer.end(); ++outer_it, ++inner_it) {
    if (outer_it->empty()) continue;
    if (inner_it == inner.end() || *inner_it != *outer_it) return -1;
  }
  int depth = 0;
  for (; inner_it != inner.end(); ++inner_it) {
    if (!inner_it->empty()) ++depth;
  }
  return depth;
}

std::vector<std::string_view> split_components(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\\' || text[i] == '/') {
      if (i > start) parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The name under which `name` exists in `directory`: the name itself when it
// exists as given, else the first case-folded match in byte order.
std::optional<std::string> find_in_directory(const fs::path& directory, std::string_view name) {
  std::error_code error;
  const fs::path exact = directory / fs::path(std::string(name));
  if (fs::symlink_status(exact, error).type() != fs::file_type::not_found && !error) {
    return std::string(name);
  }
  std::optional<std::string> best;
  fs::directory_iterator it(directory, error);
  if (error) return std::nullopt;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    std::string candidate = it->path().filename().string();
    if (equal_ignoring_ascii_case(candidate, name) && (!best || candidate < *best)) {
      best = std::move(candidate);
    }
  }
  return best;
}

bool is_existing_directory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

std::string_view describe(PathError error) {
  switch (error) {
    case PathError::none: return "no error";
    case PathError::empty_path: return "empty path";
    case PathError::nul_byte: return "path holds a NUL byte";
    case PathError::bad_drive: return "not a drive letter";
    case PathError::no_such_drive: return "drive does not exist";
    case PathError::climbs_above_root: return "path climbs above the drive's root";
    case PathError::not_found: return "file not found";
    case PathError::parent_not_found: return "directory not found";
  }
  return "unknown path error";
}

char to_upper_ascii(char character) {
  return (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A') : character;
}

bool equal_ignoring_ascii_case(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (to_upper_ascii(left[i]) != to_upper_ascii(right[i])) return false;
  }
  return true;
}

// ---------------------------------------------------------------- DriveMap

DriveMap DriveMap::parse(std::string_view text) {
  DriveMap map;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = trim_blanks(text.substr(start, end - start));
    const std::size_t equals = entry.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view letter = trim_blanks(entry.substr(0, equals));
      const std::string_view directory = trim_blanks(entry.substr(equals + 1));
      if (letter.size() == 1 && !directory.empty()) map.set(letter[0], fs::path(std::string(directory)));
    }
    start = end + 1;
  }
  return map;
}

DriveMap DriveMap::from_environment() {
  const char* value = std::getenv(kDriveMapVariable);
  if (value != nullptr && *value != '\0') return parse(value);
  DriveMap map;
  std::error_code error;
  const fs::path here = fs::current_path(error);
  if (!error) map.set('C', here);
  return map;
}

void DriveMap::set(char letter, fs::path root) {
  const int index = drive_index(letter);
  if (index >= 0) roots_[index] = normal_absolute(root);
}

void DriveMap::remove(char letter) {
  const int index = drive_index(letter);
  if (index >= 0) roots_[index].reset();
}

const fs::path* DriveMap::root(char letter) const {
  const int index = drive_index(letter);
  if (index < 0 || !roots_[index]) return nullptr;
  return &*roots_[index];
}

// ---------------------------------------------------------------- DosPaths

DosPaths::DosPaths(DriveMap map, fs::path working_directory, char current_drive)
    : map_(std::move(map)),
      working_directory_(working_directory.empty() ? fs::path() : normal_absolute(working_directory)) {
  if (current_drive != 0 && map_.has(current_drive)) {
    current_drive_ = to_upper_ascii(current_drive);
    return;
  }
  const fs::path here = this->working_directory();
  int best_depth = -1;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const fs::path* root = map_.root(letter);
    if (root == nullptr || depth_below(*root, here) < 0) continue;
    const int root_depth = depth_below(fs::path("/"), *root);
    if (root_depth > best_depth) {
      best_depth = root_depth;
      current_drive_ = letter;
    }
  }
  if (current_drive_ != 0) return;
  if (map_.has('C')) {
    current_drive_ = 'C';
    return;
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (map_.has(letter)) {
      current_drive_ = letter;
      return;
    }
  }
}

DosPaths DosPaths::from_environment() { return DosPaths(DriveMap::from_environment()); }

bool DosPaths::set_current_drive(char letter) {
  if (!map_.has(letter)) return false;
  current_drive_ = to_upper_ascii(letter);
  return true;
}

fs::path DosPaths::working_directory() const {
  if (!working_directory_.empty()) return working_directory_;
  std::error_code error;
  const fs::path here = fs::current_path(error);
  return error ? fs::path("/") : normal_absolute(here);
}

ResolvedPath DosPaths::drive_root(char letter) const {
  if (drive_index(letter) < 0) return {{}, PathError::bad_drive};
  const fs::path* root = map_.root(letter);
  if (root == nullptr) return {{}, PathError::no_such_drive};
  return {*root, PathError::none};
}

std::optional<std::string> DosPaths::to_dos_path(const fs::path& host_path) const {
  const fs::path path = normal_absolute(host_path);
  char best_letter = 0;
  int best_root_depth = -1;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const fs::path* root = map_.root(letter);
    if (root == nullptr || depth_below(*root, path) < 0) continue;
    const int root_depth = depth_below(fs::path("/"), *root);
    if (root_depth > best_root_depth) {
      best_root_depth = root_depth;
      best_letter = letter;
    }
  }
  if (best_letter == 0) return std::nullopt;
  std::string dos{best_letter, ':', '\\'};
  const fs::path relative = path.lexically_relative(*map_.root(best_letter));
  bool first = true;
  for (const fs::path& component : relative) {
    if (component.empty() || component == ".") continue;
    if (!first) dos.push_back('\\');
    dos += component.string();
    first = false;
  }
  return dos;
}

ResolvedPath DosPaths::resolve_existing(std::string_view dos_path) const {
  return resolve(dos_path, Lookup::must_exist);
}

ResolvedPath DosPaths::resolve_for_create(std::string_view dos_path) const {
  return resolve(dos_path, Lookup::parent_must_exist);
}

ResolvedPath DosPaths::resolve(std::string_view text, Lookup lookup) const {
  if (text.empty()) return {{}, PathError::empty_path};
  if (text.find('\0') != std::string_view::npos) return {{}, PathError::nul_byte};

  // Where the walk starts (`current`) and the directory it may not climb
  // above (`floor`), with `depth` components of `current` below `floor`.
  fs::path current;
  fs::path floor;
  const bool has_drive = text.size() >= 2 && text[1] == ':';
  std::string_view rest = text;
  if (has_drive) {
    const ResolvedPath root = drive_root(text[0]);
    if (!root.ok()) return root;
    floor = root.host;
    rest = text.substr(2);
  } else if (current_drive_ != 0) {
    floor = *map_.root(current_drive_);
  }
  const bool rooted = !rest.empty() && (rest.front() == '\\' || rest.front() == '/');
  const fs::path here = working_directory();
  if (rooted) {
    if (floor.empty()) return {{}, PathError::no_such_drive};
    current = floor;
  } else if (has_drive) {
    current = depth_below(floor, here) >= 0 ? here : floor;
  } else {
    current = here;
    if (floor.empty() || depth_below(floor, here) < 0) floor = here;
  }
  int depth = depth_below(floor, current);

  const std::vector<std::string_view> parts = split_components(rest);
  const PathError missing =
      lookup == Lookup::must_exist ? PathError::not_found : PathError::parent_not_found;
  if (!is_existing_directory(current)) return {{}, missing};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part == ".") continue;
    if (part == "..") {
      if (depth == 0) return {{}, PathError::climbs_above_root};
      current = current.parent_path();
      --depth;
      continue;
    }
    const std::optional<std::string> found = find_in_directory(current, part);
    if (!found) {
      if (last && lookup == Lookup::parent_must_exist) {
        current /= fs::path(std::string(part));
        ++depth;
        continue;
      }
      return {{}, missing};
    }
    current /= fs::path(*found);
    ++depth;
    if (!last && !is_existing_directory(current)) return {{}, missing};
  }
  return {current, PathError::none};
}

// ---------------------------------------------------------------- DOS names

DosNameFault dos_name_fault(std::string_view name) {
  if (name.empty()) return DosNameFault::empty;
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty()) return DosNameFault::bad_character;  // ".X", "." and ".."
  constexpr std::string_view allowed_signs = "!#$%&'()-@^_`{}~";
  for (std::string_view part : {base, extension}) {
    for (char c : part) {
      const auto byte = static_cast<unsigned char>(c);
      const bool letter_or_digit = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                   (byte >= '0' && byte <= '9');
      if (!letter_or_digit && allowed_signs.find(c) == std::string_view::npos) return DosNameFault::bad_character;
    }
  }
  if (base.size() > 8 || extension.size() > 3) return DosNameFault::too_long;
  static constexpr std::string_view devices[] = {"CON",  "NUL",  "PRN",  "AUX",  "COM1", "COM2",
                                                 "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (std::string_view device : devices) {
    if (equal_ignoring_ascii_case(base, device)) return DosNameFault::device_name;
  }
  return DosNameFault::none;
}

std::string_view describe(DosNameFault fault) {
  switch (fault) {
    case DosNameFault::none: return "is a DOS name";
    case DosNameFault::empty: return "is empty";
    case DosNameFault::too_long: return "is longer than DOS's 8.3 names";
    case DosNameFault::bad_character: return "has characters DOS does not allow";
    case DosNameFault::device_name: return "is the name of a DOS device";
  }
  return "?";
}

}  // namespace tessary::platform
