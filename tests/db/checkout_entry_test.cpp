#include "db/checkout_entry.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessary::db {
namespace {

CheckoutEntry sample_entry() {
  CheckoutEntry entry;
  entry.project = "BRIDGE22";
  entry.drawing_name = "A100    ";
  entry.checkout_time = 0x12345678;
  entry.record_number = 513;
  return entry;
}

TEST(CheckoutEntry, EncodesTheTwentySixBytesInPlace) {
  const CheckoutBytes bytes = encode_checkout_entry(sample_entry());
  const std::vector<std::uint8_t> expected = {
      'B', 'R', 'I', 'D', 'G', 'E', '2', '2', 0,     // project + zero byte
      'A', '1', '0', '0', ' ', ' ', ' ', ' ', 0,     // drawing name + zero byte
      0x78, 0x56, 0x34, 0x12,                        // time, little-endian
      0x01, 0x02, 0x00, 0x00};                       // record 513
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
}

TEST(CheckoutEntry, ShortNamesArePaddedWithBlanks) {
  CheckoutEntry entry = sample_entry();
  entry.project = "DAM";
  const CheckoutBytes bytes = encode_checkout_entry(entry);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 9), std::string("DAM     \0", 9));
}

TEST(CheckoutEntry, NothingPendingIsAllBytesFF) {
  CheckoutEntry entry = sample_entry();
  entry.checkout_time.reset();
  const CheckoutBytes bytes = encode_checkout_entry(entry);
  for (std::size_t offset = 18; offset < 22; ++offset) EXPECT_EQ(bytes[offset], 0xFF);
  const auto decoded = decode_checkout_entry(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_FALSE(decoded->pending());
  EXPECT_EQ(decoded->record_number, 513);
}

TEST(CheckoutEntry, RoundTripsThroughAndPast2038) {
  struct Case {
    const char* what;
    std::int64_t time;
  };
  const Case cases[] = {
      {"1990", 631152000},
      {"last second of signed 32 bits", 2147483647},
      {"first second after 2038-01-19", 2147483648LL},
      {"2100", 4102444800LL},
  };
  for (const Case& c : cases) {
    CheckoutEntry entry = sample_entry();
    entry.checkout_time = c.time;
    const auto decoded = decode_checkout_entry(encode_checkout_entry(entry));
    ASSERT_TRUE(decoded) << c.what;
    EXPECT_EQ(decoded->checkout_time, c.time) << c.what;
  }
}

TEST(CheckoutEntry, ShortFileIsRefused) {
  const CheckoutBytes bytes = encode_checkout_entry(sample_entry());
  EXPECT_FALSE(decode_checkout_entry(std::span(bytes).first(25)));
  EXPECT_FALSE(decode_checkout_entry({}));
}

TEST(CheckoutEntry, DecodesNamesUpToTheirZeroByte) {
  CheckoutBytes bytes = encode_checkout_entry(sample_entry());
  bytes[3] = 0;  // a writer that ended the project name early
  const auto decoded = decode_checkout_entry(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->project, "BRI");
  EXPECT_EQ(decoded->drawing_name, "A100    ");
  EXPECT_EQ(decoded->checkout_time, 0x12345678);
}

TEST(CheckoutEntry, NegativeRecordNumberSurvives) {
  CheckoutEntry entry = sample_entry();
  entry.record_number = -1;
  const auto decoded = decode_checkout_entry(encode_checkout_entry(entry));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->record_number, -1);
}

}  // namespace
}  // namespace tessary::db
