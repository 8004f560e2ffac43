#include "view/fast_view_files.h"

#include <array>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/user_files.h"
#include "shell/message_texts.h"

namespace tessary::view {
namespace {

using File = platform::UniqueFile;

// Buffered bytes of an open file.
class FileBytes final : public ByteSource {
 public:
  explicit FileBytes(std::FILE* file) : file_(file) {}
  int next() override {
    if (position_ == filled_) {
      filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
      position_ = 0;
      if (filled_ == 0) return -1;
    }
    return buffer_[position_++];
  }

 private:
  std::FILE* file_;
  std::array<std::uint8_t, 4096> buffer_{};
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
};

File open_for_reading(const platform::DosPaths& paths, std::string_view dos_path) {
  const platform::ResolvedPath resolved = paths.resolve_existing(dos_path);
  if (!resolved.ok()) return nullptr;
  return platform::open_regular_file(resolved.host);
}

std::string_view error_title() { return shell::message_lookup(shell::MessageText::error_title); }

}  // namespace

std::string fast_view_extension(int entry) {
  const char character = static_cast<char>(entry < 10 ? entry + 48 : entry + 55);
  return std::string(".FV") + character;
}

int write_file_bytes(const std::filesystem::path& host_path, std::span<const std::uint8_t> bytes) {
  return platform::replace_file(host_path, bytes) ? 0 : 1;
}

bool is_whole_fast_view_file(const std::filesystem::path& host_path, const gfx::DeviceFacts& screen) {
  const File file = platform::open_regular_file(host_path);
  if (!file) return false;
  std::array<std::uint8_t, kFastViewHeadersBytes> start{};
  const std::size_t read = std::fread(start.data(), 1, start.size(), file.get());
  const FastViewCheck check = check_fast_view(std::span(start).first(read), screen);
  if (check.status != 0) return false;
  // Every row decoded, onto a surface of the screen's size (the rows
  // beyond it are decoded and clipped).
  const ImageHeader header = decode_image_header(std::span(start).subspan(kFastViewHeaderBytes).first<kImageHeaderBytes>());
  gfx::ScreenSurface surface(screen.horizontal_resolution_px, screen.vertical_resolution_px);
  FileBytes data(file.get());
  return draw_fast_view(header, data, surface, {0, 0}) == DrawStatus::drawn;
}

FastViewCheck FastViewFiles::check(std::string_view dos_path) const {
  const File file = open_for_reading(paths_, dos_path);
  if (!file) return {};
  std::array<std::uint8_t, kFastViewHeadersBytes> start{};
  const std::size_t read = std::fread(start.data(), 1, start.size(), file.get());
  return check_fast_view(std::span(start).first(read), screen());
}

int FastViewFiles::draw(gfx::Point corner, std::string_view dos_path) {
  const File file = open_for_reading(paths_, dos_path);
  if (!file) return -1;
  std::array<std::uint8_t, kFastViewHeadersBytes> start{};
  if (std::fread(start.data(), 1, start.size(), file.get()) != start.size() || !has_signature(start)) {
    return -1;
  }
  const ImageHeader header = decode_image_header(std::span(start).subspan(kFastViewHeaderBytes).first<kImageHeaderBytes>());
  FileBytes data(file.get());
  try {
    return draw_fast_view(header, data, toolkit_.surface(), corner) == DrawStatus::drawn ? 0 : -1;
  } catch (const std::bad_alloc&) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, error_title(), "Cannot allocate memory for image.");
    return -1;
  }
}

int FastViewFiles::write(const gfx::Rect& area, std::string_view dos_path, gfx::Point recorded_corner) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = encode_fast_view(toolkit_.surface(), area, recorded_corner, screen());
  } catch (const std::bad_alloc&) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, error_title(), "Can not allocate line buffer");
    return -1;
  }
  const platform::ResolvedPath resolved = paths_.resolve_for_create(dos_path);
  if (!resolved.ok()) return 1;
  return write_file_bytes(resolved.host, bytes);
}

}  // namespace tessary::view
