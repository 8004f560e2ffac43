#include "tools/dwg_info/shape_names.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/little_endian.h"

namespace tessary::dwg_info {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Layout: the signature "AutoCAD-86 shapes 1.x\r\n\x1A", u16 first number,
// u16 last number, u16 count, count x {u16 number, u16 size}, then each
// shape's bytes in index order, starting with its NUL-terminated name.
std::map<std::uint16_t, std::string> shape_names(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view signature = "AutoCAD-86 shapes 1.";
  std::map<std::uint16_t, std::string> names;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t header_end = text.find('\x1A');
  if (!text.starts_with(signature) || header_end == std::string_view::npos || header_end + 7 > bytes.size())
    return names;
  const std::size_t count = platform::u16_at(bytes, header_end + 5);
  std::size_t body = header_end + 7 + count * 4;
  if (body > bytes.size()) return {};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = header_end + 7 + i * 4;
    const std::uint16_t number = platform::u16_at(bytes, entry);
    const std::size_t size = platform::u16_at(bytes, entry + 2);
    if (body + size > bytes.size()) break;
    const std::string_view record = text.substr(body, size);
    const std::size_t end = record.find('\0');
    if (end != std::string_view::npos && end > 0) names[number] = std::string(record.substr(0, end));
    body += size;
  }
  return names;
}

const std::map<std::uint16_t, std::string>& ShapeFileNames::names_of(const std::string& file_name) {
  const auto known = files_.find(file_name);
  if (known != files_.end()) return known->second;
  std::map<std::uint16_t, std::string>& names = files_[file_name];
  for (const std::filesystem::path& directory : directories_) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
      if (lower(entry.path().filename().string()) != file_name) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      names = shape_names(bytes);
      if (!names.empty()) return names;
    }
  }
  return names;
}

std::optional<std::string> ShapeFileNames::name(std::string_view shape_file, std::uint16_t number) {
  std::string file_name = lower(shape_file);
  if (!file_name.ends_with(".shx")) file_name += ".shx";
  const auto& names = names_of(file_name);
  const auto found = names.find(number);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

}  // namespace tessary::dwg_info
