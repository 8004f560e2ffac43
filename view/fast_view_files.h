// Fast View files on disk (DOS paths, mapped to host files when opened):
// write a screen rectangle, check a file before showing it, draw it. The
// Record window's thumbnail, the Fast Raster viewer and Save FVW use them.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "platform/dos_path.h"
#include "shell/ui_toolkit/toolkit.h"
#include "view/fast_view_image.h"

namespace tessary::view {

// The file name of view entry `entry` (0..20): ".FV" and "0".."9" for 0 to
// 9, "A".."K" for 10 to 20.
std::string fast_view_extension(int entry);

// Replaces (or creates) `host_path` with `bytes`, written to a new file
// beside it and renamed over it when complete, so that a station reading it
// meanwhile sees the old file or the new one, never part of either: 0, or 1
// when the new file cannot be created or written (the old one stays).
int write_file_bytes(const std::filesystem::path& host_path, std::span<const std::uint8_t> bytes);

// True when `host_path` is a regular file whose headers pass the check for
// `screen` and whose rows all decode (a torn or damaged file does not).
bool is_whole_fast_view_file(const std::filesystem::path& host_path, const gfx::DeviceFacts& screen);

class FastViewFiles {
 public:
  // Both must outlive this object.
  FastViewFiles(tk::Toolkit& toolkit, const platform::DosPaths& paths) : toolkit_(toolkit), paths_(paths) {}

  // What the graphics kit reports about the screen.
  gfx::DeviceFacts screen() const { return gfx::device_facts(toolkit_.surface()); }

  // Status bits (0: can be shown here) and the header's width and height.
  FastViewCheck check(std::string_view dos_path) const;
  // Draws the file's image with its top-left pixel at `corner`, clipped to
  // the surface's clip rectangle: 0, or -1 when the file cannot be opened,
  // its headers cannot be read or are not a Fast View image's, or memory
  // runs out ("Cannot allocate memory for image."). Damaged data ends the
  // drawing at the damaged row with -1.
  int draw(gfx::Point corner, std::string_view dos_path);
  // Writes `area` of the screen (half open) to the file, its header giving
  // `recorded_corner` as the top-left: 0; 1 when it cannot be created or
  // written; -1 when memory runs out ("Can not allocate line buffer").
  int write(const gfx::Rect& area, std::string_view dos_path, gfx::Point recorded_corner);

 private:
  tk::Toolkit& toolkit_;
  const platform::DosPaths& paths_;
};

}  // namespace tessary::view
