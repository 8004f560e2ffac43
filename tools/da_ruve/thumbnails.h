#pragma once

// The wallet thumbnails of a whole drawing database: every record's drawing
// drawn at its extents into a picture as wide as a drawing window's drawing
// area and of the wallet's proportions, shrunk into the wallet image as Save
// FVW does, and written as the record's .FV0 beside the drawing.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::da_ruve {

struct ThumbnailReport {
  std::size_t written = 0;
  std::size_t kept = 0;                  // an .FV0 was there already
  std::vector<std::string> missing;      // DOS path of each drawing not found
  std::vector<std::string> unreadable;   // "path: reason"
  std::vector<std::string> not_written;  // "path: reason"
};

// Writes the wallet image of one drawing, read from `drawing_file`, as the
// DOS file `dos_wallet`; false with `problem` set when it cannot be written.
bool write_wallet_of(const dwg::Drawing& drawing, const std::filesystem::path& drawing_file,
                     const std::string& dos_wallet, const platform::DosPaths& paths, drawing::FontLibrary& fonts,
                     std::string& problem);

// `name` is the database (path and base name); paths in the records are
// DOS paths through `paths`. `force` replaces existing thumbnails. False
// with `error` set when the database cannot be read.
bool write_thumbnails(const std::filesystem::path& name, const platform::DosPaths& paths, bool force,
                      bool show_progress, ThumbnailReport& report, std::string& error);

}  // namespace tessary::da_ruve
