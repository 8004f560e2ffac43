#include "view/display_module/drawing/font_library.h"

#include <cctype>

#include "view/display_module/drawing/hershey_font.h"

namespace tessary::drawing {
namespace {

std::string lower(std::string_view text) {
  std::string result;
  for (char c : text) result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return result;
}

}  // namespace

std::optional<std::filesystem::path> find_file_ignoring_case(const std::filesystem::path& directory,
                                                             std::string_view file_name) {
  if (file_name.empty() || file_name.find('/') != std::string_view::npos ||
      file_name.find('\\') != std::string_view::npos || file_name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::error_code error;
  const std::filesystem::path exact = directory / std::string(file_name);
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  const std::string wanted = lower(file_name);
  std::optional<std::filesystem::path> found;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    if (lower(it->path().filename().string()) == wanted && it->is_regular_file(error)) {
      if (!found || it->path() < *found) found = it->path();
    }
  }
  return found;
}

FontLibrary::FileFinder dos_font_finder(const platform::DosPaths& paths) {
  return [&paths](std::string_view directory, std::string_view file_name) -> std::optional<std::filesystem::path> {
    if (file_name.empty() || file_name.find_first_of("/\\:") != std::string_view::npos) return std::nullopt;
    const bool dos_form = directory.find('\\') != std::string_view::npos ||
                          (directory.size() >= 2 && directory[1] == ':');
    if (dos_form) {
      std::string dos(directory);
      if (!dos.empty() && dos.back() != '\\' && dos.back() != ':') dos += '\\';
      dos += file_name;
      const platform::ResolvedPath resolved = paths.resolve_existing(dos);
      if (resolved.ok()) return resolved.host;
      return std::nullopt;
    }
    return find_file_ignoring_case(std::filesystem::path(std::string(directory)), file_name);
  };
}

FontLibrary::FontLibrary(std::filesystem::path hershey_directory, FileFinder finder)
    : hershey_directory_(std::move(hershey_directory)), finder_(std::move(finder)) {
  if (!finder_) {
    finder_ = [](std::string_view directory, std::string_view file_name) {
      return find_file_ignoring_case(std::filesystem::path(std::string(directory)), file_name);
    };
  }
}

const StrokeFont* FontLibrary::hershey_file(const std::string& file) {
  auto found = hershey_.find(file);
  if (found == hershey_.end()) {
    std::unique_ptr<StrokeFont> font;
    if (std::optional<StrokeFont> loaded = load_hershey_font(hershey_directory_ / (file + ".jhf"))) {
      font = std::make_unique<StrokeFont>(std::move(*loaded));
    }
    found = hershey_.emplace(file, std::move(font)).first;
  }
  return found->second.get();
}

const StrokeFont* FontLibrary::hershey(std::string_view autocad_font_name) {
  const std::string file = hershey_font_for(autocad_font_name);
  const StrokeFont* font = hershey_file(file);
  // A missing special font is replaced by the simplex Roman.
  if (font == nullptr && file != "rowmans") font = hershey_file("rowmans");
  return font;
}

const ShxFont* FontLibrary::shx(std::string_view directory, std::string_view font_name) {
  if (font_name.empty()) return nullptr;
  std::string key = std::string(directory) + "|" + lower(font_name);
  auto found = shx_.find(key);
  if (found == shx_.end()) {
    std::unique_ptr<ShxFont> font;
    std::string file(font_name);
    if (lower(file).size() < 4 || lower(file).substr(lower(file).size() - 4) != ".shx") file += ".shx";
    if (std::optional<std::filesystem::path> path = finder_(directory, file)) {
      auto loaded = load_shx(*path);
      if (auto* shx_font = std::get_if<ShxFont>(&loaded)) font = std::make_unique<ShxFont>(std::move(*shx_font));
    }
    found = shx_.emplace(std::move(key), std::move(font)).first;
  }
  return found->second.get();
}

const StrokeFont* FontLibrary::text_font(std::string_view font_name, bool use_true_fonts,
                                         std::string_view directory) {
  if (use_true_fonts) {
    if (const ShxFont* font = shx(directory, font_name)) {
      if (font->font.glyph_count() > 0) return &font->font;
    }
  }
  return hershey(font_name);
}

}  // namespace tessary::drawing
