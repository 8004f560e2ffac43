// The Fast Raster View database's 865 bytes and the reading of short or
// damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "view/fast_raster_database.h"

namespace tessary::view {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FastRasterDatabase, DefaultsAndTheWrittenFile) {
  Descriptions descriptions = default_descriptions();
  EXPECT_EQ(descriptions[0], "      ** Wallet Sized **");
  for (int entry = 1; entry < kViewEntryCount; ++entry) EXPECT_EQ(descriptions[entry], "User definable.");

  descriptions[5] = "Section A-A";
  descriptions[20] = std::string(45, 'x');  // cut at 40
  const auto bytes = encode_database(descriptions);
  ASSERT_EQ(bytes.size(), 865u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 1, 0, 0}));
  const std::size_t fifth = 4 + 41 * 5;
  EXPECT_EQ(std::string(bytes.begin() + fifth, bytes.begin() + fifth + 11), "Section A-A");
  for (std::size_t at = fifth + 11; at < fifth + 41; ++at) ASSERT_EQ(bytes[at], 0) << at;
  EXPECT_EQ(bytes[4 + 41 * 20 + 39], 'x');
  EXPECT_EQ(bytes[4 + 41 * 20 + 40], 0);

  const DatabaseRead read = decode_database(bytes);
  EXPECT_TRUE(read.missing_entries.empty());
  EXPECT_EQ(read.number, 256);
  EXPECT_EQ(read.descriptions[5], "Section A-A");
  EXPECT_EQ(read.descriptions[20], std::string(40, 'x'));
  EXPECT_EQ(read.descriptions[1], "User definable.");
}

TEST(FastRasterDatabase, AShortFileKeepsWhatItHoldsAndNamesTheMissingEntries) {
  Descriptions descriptions = default_descriptions();
  for (int entry = 0; entry < kViewEntryCount; ++entry) descriptions[entry] = "view " + std::to_string(entry);
  const auto full = encode_database(descriptions);
  const Bytes five(full.begin(), full.begin() + 4 + 41 * 5);
  const DatabaseRead read = decode_database(five);
  for (int entry = 0; entry < 5; ++entry) EXPECT_EQ(read.descriptions[entry], "view " + std::to_string(entry));
  for (int entry = 5; entry < kViewEntryCount; ++entry) EXPECT_EQ(read.descriptions[entry], "User definable.");
  std::vector<int> expected;
  for (int entry = 5; entry < kViewEntryCount; ++entry) expected.push_back(entry);
  EXPECT_EQ(read.missing_entries, expected);

  // A last entry cut short is taken as far as it goes.
  const Bytes partial(full.begin(), full.begin() + 4 + 41 + 3);
  const DatabaseRead cut = decode_database(partial);
  EXPECT_EQ(cut.descriptions[1], "vie");
  EXPECT_EQ(cut.missing_entries.front(), 2);
}

TEST(FastRasterDatabase, EmptyAndHostileFiles) {
  const DatabaseRead empty = decode_database({});
  EXPECT_EQ(empty.number, 256);
  EXPECT_EQ(empty.descriptions, default_descriptions());
  EXPECT_EQ(empty.missing_entries.size(), 20u);

  // No NUL anywhere: each description is cut at 40 characters and the
  // next entry starts at its own offset.
  Bytes filled(865, 'A');
  filled[4 + 41] = 'B';
  const DatabaseRead read = decode_database(filled);
  EXPECT_EQ(read.descriptions[0], std::string(40, 'A'));
  EXPECT_EQ(read.descriptions[1], "B" + std::string(39, 'A'));
  EXPECT_TRUE(read.missing_entries.empty());

  const DatabaseRead two = decode_database(Bytes{1, 2});
  EXPECT_EQ(two.number, 256);
  EXPECT_EQ(two.missing_entries.size(), 20u);
}

}  // namespace
}  // namespace tessary::view
