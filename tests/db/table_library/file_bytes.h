/*
 * Moves whole files between disk and a byte vector, and builds such vectors piece by piece. The
 * append functions add at the end, so the order of calls is the order of bytes in the file.
 * Numbers go in low byte first, as DBF headers store them.
 */
#pragma once

// Small helpers to read, write and damage fixture files byte by byte.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tessary::dbase::testing {

using Bytes = std::vector<std::uint8_t>;

// A file that can't be opened gives an empty vector, the same as an empty file.
inline Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held before.
inline void write_file(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void append_text(Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

inline void append_u32(Bytes& bytes, std::uint32_t value) {
  // Lowest byte first: 97 becomes 0x61 and three zeros.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void append_u16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void append_zeros(Bytes& bytes, std::size_t count) { bytes.insert(bytes.end(), count, 0); }

}  // namespace tessary::dbase::testing
