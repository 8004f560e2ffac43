// The Fast Raster View database: one small file per drawing (".FDB" beside
// it) with the descriptions of the drawing's 21 Fast View files.
//
//   offset 0           4 bytes   signed 32-bit number, written as 256, never used
//   offset 4 + 41 * n  41 bytes  description of view entry n (0..20): at most
//                                40 characters, a NUL, zeros after it
//
// 865 bytes, little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tessary::view {

inline constexpr int kViewEntryCount = 21;
inline constexpr std::size_t kDescriptionBytes = 41;
inline constexpr std::size_t kDescriptionLength = 40;
inline constexpr std::size_t kNumberBytes = 4;
inline constexpr std::size_t kDatabaseBytes = kNumberBytes + kViewEntryCount * kDescriptionBytes;
inline constexpr std::int32_t kDatabaseNumber = 256;

inline constexpr char kWalletDescription[] = "      ** Wallet Sized **";
inline constexpr char kUserDescription[] = "User definable.";

using Descriptions = std::array<std::string, kViewEntryCount>;

// Entry 0 the wallet image's, entries 1 to 20 "User definable.".
Descriptions default_descriptions();

// What a read of the file gave: the descriptions, and the entries 1 to 20
// for which the file held nothing (each was reported and set to its
// default). A short last entry is taken as far as it goes.
struct DatabaseRead {
  std::int32_t number = kDatabaseNumber;
  Descriptions descriptions = default_descriptions();
  std::vector<int> missing_entries;
};

// Reads the file's bytes, never past their end; a description without its
// NUL is cut at 40 characters.
DatabaseRead decode_database(std::span<const std::uint8_t> bytes);
// The 865 bytes of the file; descriptions longer than 40 characters are cut.
std::array<std::uint8_t, kDatabaseBytes> encode_database(const Descriptions& descriptions);

}  // namespace tessary::view
