// Reading the whole index order at once: damage anywhere on the way from the
// root is refused with a status, never read as an order.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/layouts/table_layouts.h"
#include "db/table_library/ndx_index.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

std::uint32_t word_at(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
  return value;
}

void put_word(std::string& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

TEST(IndexOrder, DamageOnTheWayFromTheRootIsRefused) {
  test_support::TempDirectory directory;
  const auto path = directory / "ORDER.NDX";
  {
    TableLibrary library;
    auto created = library.create_index(path, db::drawing_index_definition());
    ASSERT_EQ(created.status, Status::ok);
    for (int record = 1; record <= 600; ++record) {
      ASSERT_EQ(created.index->add_key(db::drawing_key("P" + std::to_string(record % 7), "D" + std::to_string(record * 37 % 600)), record),
                Status::ok);
    }
  }
  std::string bytes;
  {
    std::ifstream input(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(input), {});
  }
  const std::uint32_t root = word_at(bytes, 0);
  const std::size_t root_first_child = std::size_t{root} * 512 + 4;
  const std::uint32_t leaf = word_at(bytes, root_first_child);
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"root outside the file", 0, 0x7F000000},
      {"root names the header", 0, 0},
      {"child loops to the root", root_first_child, root},
      {"two children name one page", root_first_child + 24, leaf},
      {"a page with too many keys", std::size_t{leaf} * 512, 400},
  };
  for (const Case& test : cases) {
    std::string damaged = bytes;
    put_word(damaged, test.offset, test.value);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    TableLibrary library;
    auto opened = library.open_index(path);
    if (opened.status != Status::ok) continue;  // refused at open already
    std::vector<std::int32_t> order{1, 2};
    EXPECT_EQ(opened.index->read_order(order), Status::corrupt_index) << test.what;
    EXPECT_TRUE(order.empty()) << test.what;
  }
}

}  // namespace
}  // namespace tessary::dbase
