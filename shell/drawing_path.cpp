#include "shell/drawing_path.h"

#include <cctype>

namespace tessary::shell {
namespace {

constexpr std::string_view kProjectMarker = "@Project";

bool starts_with_project_marker(std::string_view path_field) {
  if (path_field.size() < kProjectMarker.size()) return false;
  for (std::size_t i = 0; i < kProjectMarker.size(); ++i) {
    const auto a = static_cast<unsigned char>(path_field[i]);
    const auto b = static_cast<unsigned char>(kProjectMarker[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

// The first `width` characters of a field (up to a terminator), trailing
// blanks removed.
std::string_view trimmed_field(std::string_view field, std::size_t width) {
  field = field.substr(0, width);
  if (auto zero = field.find('\0'); zero != std::string_view::npos) field = field.substr(0, zero);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

void append_with_backslash(std::string& out, std::string_view part) {
  out += cut_at_blank(part);
  if (out.empty() || out.back() != '\\') out += '\\';
}

}  // namespace

std::string_view cut_at_blank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ends_path_name(text[i])) return text.substr(0, i);
  }
  return text;
}

std::string build_drawing_path(std::string_view path_field, std::string_view name,
                               std::string_view extension,
                               const ProjectDirectory& current_project) {
  std::string out;
  if (starts_with_project_marker(path_field)) {
    const std::string_view drive = trimmed_field(current_project.drive, 2);
    if (!drive.empty()) {
      out += drive;
      out += ':';
    }
    out += '\\';
    for (const std::string& directory : current_project.directories) {
      const std::string_view level = trimmed_field(directory, 8);
      if (level.empty()) continue;
      out += level;
      out += '\\';
    }
  } else {
    append_with_backslash(out, path_field);
  }
  out += name;
  out.resize(cut_at_blank(out).size());
  out += extension;
  return out;
}

std::string join_path(std::string_view first_part, std::string_view second_part,
                      std::string_view name, std::string_view extension) {
  std::string out;
  append_with_backslash(out, first_part);
  append_with_backslash(out, second_part);
  out += cut_at_blank(name);
  out += extension;
  return out;
}

}  // namespace tessary::shell
