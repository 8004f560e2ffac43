#include "view/display_module/dwg/dwg_reader.h"

#include "platform/little_endian.h"
#include "view/display_module/dwg/dwg_entity_reader.h"
#include "view/display_module/dwg/dwg_file_bytes.h"
#include "view/display_module/dwg/dwg_header.h"
#include "view/display_module/dwg/dwg_layout.h"
#include "view/display_module/dwg/dwg_warnings.h"
#include "view/display_module/dwg/dwg_tables.h"

namespace tessary::dwg {
namespace {

// Files larger than this are not drawings of the versions we read: their
// 24-bit section offsets cannot address more.
constexpr std::uintmax_t largest_drawing_bytes = 64u * 1024u * 1024u;

ReadResult failure(ReadError error, std::string reason) {
  ReadResult result;
  result.error = error;
  result.error_text = std::string(error == ReadError::cannot_open ? cannot_open_text : not_displayable_text);
  result.reason = std::move(reason);
  return result;
}

// The version string at the start of a file, shown as far as it is text.
std::string shown_version(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::size_t i = 0; i < std::min(bytes.size(), version_string_length); ++i) {
    const unsigned char c = bytes[i];
    if (c < 0x20 || c > 0x7E) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// The refusal of a file whose start holds no version we read.
ReadResult refused_version(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return failure(ReadError::not_displayable, "empty file");
  const std::string found = shown_version(bytes);
  // Every AutoCAD drawing starts with "AC" and four more characters.
  const bool starts_like_a_drawing = bytes.size() >= 2 ? found.starts_with("AC") : found == "A";
  if (!starts_like_a_drawing) return failure(ReadError::not_displayable, "not a drawing file (no version string)");
  if (bytes.size() < version_string_length) {
    return failure(ReadError::not_displayable, "truncated at byte " + std::to_string(bytes.size()));
  }
  if (found.size() < version_string_length) {
    return failure(ReadError::not_displayable, "not a drawing file (no version string)");
  }
  return failure(ReadError::not_displayable, "version " + found + " is not one of AC1002 to AC1009");
}

SectionRange clamp_section(std::size_t start, std::size_t size, std::size_t file_size, const char* name,
                           std::vector<std::string>& warnings) {
  SectionRange range;
  if (start > file_size) {
    add_warning(warnings, std::string(name) + " starts past the end of the file");
    return range;
  }
  range.start = start;
  range.end = start + size;
  if (range.end > file_size || range.end < start) {
    add_warning(warnings, std::string(name) + " runs past the end of the file");
    range.end = file_size;
  }
  return range;
}

}  // namespace

std::optional<Version> version_from_string(std::string_view text) {
  if (text == "AC1002") return Version::ac1002;
  if (text == "AC1003") return Version::ac1003;
  if (text == "AC1004") return Version::ac1004;
  if (text == "AC1006") return Version::ac1006;
  if (text == "AC1009") return Version::ac1009;
  return std::nullopt;
}

std::string_view version_string(Version version) {
  switch (version) {
    case Version::ac1002: return "AC1002";
    case Version::ac1003: return "AC1003";
    case Version::ac1004: return "AC1004";
    case Version::ac1006: return "AC1006";
    case Version::ac1009: return "AC1009";
  }
  return "AC1009";
}

ReadResult read_drawing(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
  const auto version = bytes.size() < version_string_length
                           ? std::nullopt
                           : version_from_string(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                                  version_string_length));
  if (!version) return refused_version(bytes);
  if (bytes.size() < file_header_size) {
    return failure(ReadError::not_displayable, "truncated at byte " + std::to_string(bytes.size()));
  }
  if (*version == Version::ac1009 && !options.allow_release_11) {
    return failure(ReadError::not_displayable, "version AC1009 (Release 11) is switched off");
  }

  ReadResult result;
  const FileHeader file_header = read_file_header(bytes, *version);
  if (file_header.entities_start > bytes.size()) {
    return failure(ReadError::not_displayable, "truncated at byte " + std::to_string(bytes.size()) +
                                                   " (the entities start at byte " +
                                                   std::to_string(file_header.entities_start) + ")");
  }
  if (file_header.entities_start < file_header_size) {
    return failure(ReadError::not_displayable, "damaged file header (the entities start at byte " +
                                                   std::to_string(file_header.entities_start) + ")");
  }

  Drawing drawing;
  drawing.header = read_header_variables(bytes, file_header);
  if (*version == Version::ac1009 && file_header.variables_end + 2 <= bytes.size()) {
    const auto covered = bytes.first(file_header.variables_end);
    const std::uint16_t stored = platform::u16_at(bytes, file_header.variables_end);
    if (dwg_crc(covered) != stored) add_warning(result.warnings, "header fails its checksum");
  }

  std::vector<std::uint32_t> block_addresses;
  read_tables(bytes, file_header, drawing, block_addresses, result.warnings);

  EntitySections sections;
  sections.entities.start = file_header.entities_start;
  sections.entities.end = std::max<std::size_t>(file_header.entities_start, std::min<std::size_t>(file_header.entities_end, bytes.size()));
  if (file_header.entities_end > bytes.size()) add_warning(result.warnings, "entity section runs past the end of the file");
  sections.blocks = clamp_section(file_header.blocks_start, file_header.blocks_size, bytes.size(), "block section", result.warnings);
  sections.extras = clamp_section(file_header.extras_start, file_header.extras_size, bytes.size(), "extra section", result.warnings);

  EntityRunReader runs(bytes, *version, sections, result.warnings, options.keep_insert_handles);
  runs.read_entity_section(drawing.entities);
  for (std::size_t i = 0; i < drawing.blocks.size(); ++i) {
    Block& block = drawing.blocks[i];
    if (block.flags & table_flag_deleted) continue;
    const auto offset = resolve_address(block_addresses[i], sections);
    if (!offset || !runs.read_block_definition(*offset, block))
      add_warning(result.warnings, "block " + block.name + " has no definition");
  }

  result.drawing = std::move(drawing);
  return result;
}

ReadResult read_drawing_file(const std::filesystem::path& path, const ReadOptions& options) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return failure(ReadError::cannot_open, "no such file");
  if (!std::filesystem::is_regular_file(path, error)) return failure(ReadError::cannot_open, "not a regular file");
  FileBytes bytes;
  switch (read_file_bytes(path, largest_drawing_bytes, bytes)) {
    case FileReadStatus::ok: break;
    case FileReadStatus::cannot_open: return failure(ReadError::cannot_open, "cannot be read");
    case FileReadStatus::too_large: return failure(ReadError::not_displayable, "larger than any drawing (64 MiB)");
  }
  return read_drawing(std::span<const std::uint8_t>(bytes.data.get(), bytes.size), options);
}

}  // namespace tessary::dwg
