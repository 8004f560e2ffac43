// The fonts of the run: each AutoCAD font name is loaded once. Text styles
// are drawn with a Hershey font by default (the simplex Roman for "txt" and
// the standard style); with "use true fonts" the style's own .SHX file from
// the font directory is used when it is there. A missing or damaged font
// falls back to Hershey, and Hershey's absence leaves text undrawn.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "view/display_module/drawing/shx_font.h"
#include "view/display_module/drawing/stroke_font.h"

namespace tessary::drawing {

class FontLibrary {
 public:
  // Finds the host file of `file_name` (e.g. "ROMANS.SHX") in the font
  // directory `directory` (as the settings keep it), or nullopt.
  using FileFinder = std::function<std::optional<std::filesystem::path>(
      std::string_view directory, std::string_view file_name)>;

  // Without a finder, the directory is taken as a host directory and the
  // name is looked up in it without regard to case.
  explicit FontLibrary(std::filesystem::path hershey_directory = kDefaultHersheyDirectory,
                       FileFinder finder = {});
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  static constexpr const char* kDefaultHersheyDirectory = "/usr/share/hershey-fonts";

  // The Hershey stand-in for an AutoCAD font name; nullptr when the Hershey
  // fonts are not installed.
  const StrokeFont* hershey(std::string_view autocad_font_name);
  // The .SHX file `font_name` from `directory`; nullptr when it is missing
  // or damaged.
  const ShxFont* shx(std::string_view directory, std::string_view font_name);

  // The font for a text style's font name: the .SHX when wanted and found,
  // else Hershey.
  const StrokeFont* text_font(std::string_view font_name, bool use_true_fonts,
                              std::string_view directory);

 private:
  const StrokeFont* hershey_file(const std::string& file);

  std::filesystem::path hershey_directory_;
  FileFinder finder_;
  std::map<std::string, std::unique_ptr<StrokeFont>> hershey_;  // by Hershey file name
  std::map<std::string, std::unique_ptr<ShxFont>> shx_;         // by directory | name
};

// A finder for font paths kept in DOS form ("C:\ACAD\FONTS"): the path is
// mapped through the drive map; a path that is not DOS form is taken as a
// host directory. `paths` must outlive the finder.
FontLibrary::FileFinder dos_font_finder(const platform::DosPaths& paths);

// Case-insensitive lookup of `file_name` in the host directory `directory`.
std::optional<std::filesystem::path> find_file_ignoring_case(const std::filesystem::path& directory,
                                                             std::string_view file_name);

}  // namespace tessary::drawing
