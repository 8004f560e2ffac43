// Reading AutoCAD drawings of versions AC1002 to AC1009 into the model.
//
// The reader trusts no byte of the file: every count, offset and length is
// checked against the file size, and damage is reported as a value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

// The display module's own error texts, shown in a box titled "ERROR".
inline constexpr std::string_view error_box_title = "ERROR";
inline constexpr std::string_view cannot_open_text = "Cannot Open File";
inline constexpr std::string_view not_displayable_text = "Not A Displayable File Type";

enum class ReadError : std::uint8_t {
  none,
  cannot_open,     // the file does not exist or cannot be read
  not_displayable, // another version, not a drawing, or damaged beyond use
};

struct ReadOptions {
  bool allow_release_11 = true;  // off: AC1009 files are refused
  // On: the handles of the INSERTs are kept (EntityList::insert_handles),
  // for attribute extraction.
  bool keep_insert_handles = false;
};

struct ReadResult {
  std::optional<Drawing> drawing;
  ReadError error = ReadError::none;
  std::string error_text;             // the box text when `drawing` is empty
  // Why it is empty, for a command line: "empty file", "truncated at byte
  // 40", "version AC1001 is not one of AC1002 to AC1009", "not a drawing
  // file (no version string)" and the like.
  std::string reason;
  std::vector<std::string> warnings;  // damage the reader stepped over
  bool ok() const { return drawing.has_value(); }
};

// Reads a drawing from memory.
ReadResult read_drawing(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

// Reads the drawing file at `path`.
ReadResult read_drawing_file(const std::filesystem::path& path, const ReadOptions& options = {});

// The version of a six-byte version string, if it is one we read.
std::optional<Version> version_from_string(std::string_view text);
std::string_view version_string(Version version);

}  // namespace tessary::dwg
