// The NDX file: pages byte for byte as dBASE III+ lays them out, and damaged
// files that must give a status instead of a crash or an endless walk.

#include <sys/resource.h>

#include <csignal>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/table_library/file_bytes.h"
#include "db/table_library/ndx_check.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

using testing::Bytes;

Bytes header_page(std::uint32_t root, std::uint32_t pages) {
  Bytes page;
  testing::append_u32(page, root);
  testing::append_u32(page, pages);
  testing::append_u32(page, 0);
  testing::append_u16(page, 16);  // key length
  testing::append_u16(page, 21);  // keys per page
  testing::append_u16(page, 0);   // character keys
  testing::append_u32(page, 24);  // entry size
  page.push_back(0);
  page.push_back(0);              // duplicates allowed
  testing::append_text(page, "PROJECT+DWGNAME");
  page.resize(512, 0);
  return page;
}

struct LeafEntry {
  std::string key;
  std::uint32_t record_number;
};

Bytes leaf_page(const std::vector<LeafEntry>& entries) {
  Bytes page;
  testing::append_u32(page, static_cast<std::uint32_t>(entries.size()));
  for (const LeafEntry& entry : entries) {
    testing::append_u32(page, 0);
    testing::append_u32(page, entry.record_number);
    testing::append_text(page, entry.key);
  }
  page.resize(512, 0);
  return page;
}

Bytes interior_page(const std::vector<std::pair<std::uint32_t, std::string>>& entries, std::uint32_t rightmost) {
  Bytes page;
  testing::append_u32(page, static_cast<std::uint32_t>(entries.size()));
  for (const auto& [child, key] : entries) {
    testing::append_u32(page, child);
    testing::append_u32(page, 0);
    testing::append_text(page, key);
  }
  testing::append_u32(page, rightmost);
  page.resize(512, 0);
  return page;
}

Bytes join(std::initializer_list<Bytes> pages) {
  Bytes file;
  for (const Bytes& page : pages) file.insert(file.end(), page.begin(), page.end());
  return file;
}

std::string name_key(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "N%02d", number);
  return db::drawing_key("P", name);
}

TEST(IndexFile, NewIndexAndFirstEntriesAreByteExact) {
  test_support::TempDirectory directory;
  TableLibrary library;
  auto [status, index] = library.create_index(directory / "B.NDX", db::drawing_index_definition());
  ASSERT_EQ(status, Status::ok);
  EXPECT_EQ(testing::read_file(directory / "B.NDX"), join({header_page(1, 2), leaf_page({})}));
  ASSERT_EQ(index->add_key(db::drawing_key("DEPOT9", "E-6685"), 3), Status::ok);
  ASSERT_EQ(index->add_key(db::drawing_key("BRIDGE22", "A-9318"), 9), Status::ok);
  EXPECT_EQ(testing::read_file(directory / "B.NDX"),
            join({header_page(1, 2),
                  leaf_page({{"BRIDGE22A-9318  ", 9}, {"DEPOT9  E-6685  ", 3}})}));
}

TEST(IndexFile, RootSplitIsByteExact) {
  test_support::TempDirectory directory;
  TableLibrary library;
  auto [status, index] = library.create_index(directory / "B.NDX", db::drawing_index_definition());
  for (int i = 0; i < 22; ++i) ASSERT_EQ(index->add_key(name_key(i), static_cast<std::int32_t>(i + 1)), Status::ok);
  std::vector<LeafEntry> left;
  std::vector<LeafEntry> right;
  for (int i = 0; i < 22; ++i) (i < 11 ? left : right).push_back({name_key(i), static_cast<std::uint32_t>(i + 1)});
  EXPECT_EQ(testing::read_file(directory / "B.NDX"),
            join({header_page(3, 4), leaf_page(left), leaf_page(right), interior_page({{1, name_key(10)}}, 2)}));
}

TEST(IndexFile, AddingInsideAForeignLeafWritesItAsDbaseLaysItOut) {
  // Another tool may leave stale bytes after a leaf's entries and in the
  // padding of each entry; a page we change is written clean.
  struct Layout {
    const char* name;
    std::uint8_t key_length;
    std::uint8_t keys_per_page;
    std::uint8_t entry_size;
  };
  const Layout layouts[] = {{"16-byte keys", 16, 21, 24}, {"10-byte keys, 2 bytes of padding", 10, 25, 20}};
  auto leaf = [](const Layout& layout, const std::vector<LeafEntry>& entries, std::uint8_t stale) {
    Bytes page;
    testing::append_u32(page, static_cast<std::uint32_t>(entries.size()));
    for (const LeafEntry& entry : entries) {
      testing::append_u32(page, 0);
      testing::append_u32(page, entry.record_number);
      testing::append_text(page, entry.key.substr(0, layout.key_length));
      page.resize(page.size() + layout.entry_size - 8 - layout.key_length, stale);
    }
    page.resize(512, stale);
    return page;
  };
  auto key = [](int number) { return db::drawing_key("P" + std::to_string(number), "N"); };
  test_support::TempDirectory directory;
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    Bytes header = header_page(1, 2);
    header[12] = layout.key_length;
    header[14] = layout.keys_per_page;
    header[18] = layout.entry_size;
    testing::write_file(directory / "F.NDX",
                        join({header, leaf(layout, {{key(1), 1}, {key(3), 3}}, 0xEE)}));
    TableLibrary library;
    auto [status, index] = library.open_index(directory / "F.NDX");
    ASSERT_EQ(status, Status::ok);
    ASSERT_EQ(index->add_key(key(2).substr(0, layout.key_length), 2), Status::ok);
    ASSERT_EQ(index->add_key(key(0).substr(0, layout.key_length), 4), Status::ok);
    EXPECT_EQ(testing::read_file(directory / "F.NDX"),
              join({header, leaf(layout, {{key(0), 4}, {key(1), 1}, {key(2), 2}, {key(3), 3}}, 0)}));
    EXPECT_TRUE(check_index_file(directory / "F.NDX").passed());
  }
}

TEST(IndexFile, ReadsAnIndexWithTwentyKeysPerPage) {
  // 64-bit builds of another library write 20 keys per page: take the header's.
  test_support::TempDirectory directory;
  Bytes header = header_page(1, 2);
  header[14] = 20;
  testing::write_file(directory / "T.NDX", join({header, leaf_page({})}));
  TableLibrary library;
  auto [status, index] = library.open_index(directory / "T.NDX");
  ASSERT_EQ(status, Status::ok);
  EXPECT_EQ(index->keys_per_page(), 20);
  for (int i = 0; i < 21; ++i) ASSERT_EQ(index->add_key(name_key(i), static_cast<std::int32_t>(i + 1)), Status::ok);
  IndexCheckReport report = check_index_file(directory / "T.NDX");
  EXPECT_TRUE(report.passed());
  EXPECT_EQ(report.depth, 2);  // 21 keys no longer fit one page of 20
}

TEST(IndexFile, UnusableHeadersGiveAStatus) {
  struct Damage {
    const char* name;
    std::size_t offset;
    std::uint8_t value;
    Status status;
  };
  const Damage damages[] = {
      {"key length 0", 12, 0, Status::unusable_key},
      {"key length 101", 12, 101, Status::unusable_key},
      {"entry size disagrees", 18, 28, Status::unusable_key},
      {"keys per page 0", 14, 0, Status::unusable_key},
      {"keys per page beyond a page", 14, 22, Status::unusable_key},
      {"key type 2", 16, 2, Status::unusable_key},
      {"no key expression", 24, 0, Status::unusable_key},
      {"root page 0 (a rebuild that did not finish)", 0, 0, Status::rebuild_interrupted},
      {"root beyond the pages", 0, 2, Status::corrupt_index},
      {"more pages than the file", 4, 3, Status::corrupt_index},
  };
  test_support::TempDirectory directory;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    Bytes file = join({header_page(1, 2), leaf_page({})});
    file[damage.offset] = damage.value;
    testing::write_file(directory / "D.NDX", file);
    TableLibrary library;
    EXPECT_EQ(library.open_index(directory / "D.NDX").status, damage.status);
    EXPECT_FALSE(check_index_file(directory / "D.NDX").passed());
  }
  TableLibrary library;
  testing::write_file(directory / "E.NDX", {});
  EXPECT_EQ(library.open_index(directory / "E.NDX").status, Status::corrupt_index);
}

// A rebuild stopped half-way (here a file size limit ends its writes after
// the first 256 KB of pages) leaves an index that no reader accepts, rather
// than the old header over part of the new tree; the next rebuild mends it.
TEST(IndexFile, ARebuildStoppedHalfWayLeavesAnIndexNoReaderAccepts) {
  test_support::TempDirectory directory;
  constexpr int kKeys = 20'000;
  std::string keys;
  std::vector<std::int32_t> records;
  for (int i = 0; i < kKeys; ++i) {
    keys += name_key(kKeys - i);
    records.push_back(i + 1);
  }
  {
    TableLibrary library;
    auto [status, index] = library.create_index(directory / "R.NDX", db::drawing_index_definition());
    ASSERT_EQ(status, Status::ok);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(index->add_key(name_key(i), i + 1), Status::ok);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 300 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Status rebuilt = index->rebuild(keys, records);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(rebuilt, Status::write_failed);
  }
  TableLibrary library;
  EXPECT_EQ(library.open_index(directory / "R.NDX").status, Status::rebuild_interrupted);
  const IndexCheckReport report = check_index_file(directory / "R.NDX");
  EXPECT_FALSE(report.passed());
  library.reset_status();
  auto [status, index] = library.create_index(directory / "R.NDX", db::drawing_index_definition());
  ASSERT_EQ(status, Status::ok);
  ASSERT_EQ(index->rebuild(keys, records), Status::ok);
  library.close_all();
  TableLibrary reader;
  EXPECT_EQ(reader.open_index(directory / "R.NDX").status, Status::ok);
  EXPECT_TRUE(check_index_file(directory / "R.NDX").passed());
}

TEST(IndexFile, DamagedPagesGiveCorruptIndexNotAnEndlessWalk) {
  const std::string key = name_key(1);
  struct Damage {
    const char* name;
    Bytes file;
  };
  Bytes over_full = leaf_page({{key, 1}});
  over_full[0] = 30;
  Bytes mixed_leaf = leaf_page({{key, 1}, {name_key(2), 2}});
  mixed_leaf[4 + 24] = 1;  // second entry of a leaf with a child pointer
  const Damage damages[] = {
      {"more keys than a page holds", join({header_page(1, 2), over_full})},
      {"leaf entry with a child", join({header_page(1, 2), mixed_leaf})},
      {"interior page pointing at itself", join({header_page(1, 2), interior_page({{1, key}}, 1)})},
      {"two interior pages in a cycle",
       join({header_page(1, 3), interior_page({{2, key}}, 2), interior_page({{1, key}}, 1)})},
      {"child beyond the pages", join({header_page(1, 2), interior_page({{7, key}}, 7)})},
      {"leaves at two depths",
       join({header_page(1, 4), interior_page({{2, key}}, 3), leaf_page({{key, 1}}),
             interior_page({}, 2)})},
  };
  test_support::TempDirectory directory;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    testing::write_file(directory / "D.NDX", damage.file);
    EXPECT_FALSE(check_index_file(directory / "D.NDX").passed());
    TableLibrary library;
    auto [status, index] = library.open_index(directory / "D.NDX");
    // The root page is checked at open; damage below it shows in the walk.
    if (status == Status::corrupt_index) continue;
    ASSERT_EQ(status, Status::ok);  // the header is sound; the pages are not
    Status first = index->first_entry();
    Status found = Status::ok;
    if (!is_failure(first)) {
      for (int step = 0; step < 100 && found == Status::ok; ++step) found = index->next_entry();
    }
    EXPECT_TRUE(is_failure(first) || is_failure(found)) << describe(first) << " / " << describe(found);
    library.reset_status();
    EXPECT_TRUE(is_failure(index->find_key(key, 1, FindMode::exact)) ||
                is_failure(index->add_key(name_key(3), 3)));
  }
}

TEST(IndexFile, SharedPagesCannotMakeAWalkEndless) {
  // Every child of the root is the same leaf: a walk would meet its entries
  // again and again; the step limit stops it.
  std::vector<std::pair<std::uint32_t, std::string>> children(21, {2, name_key(20)});
  std::vector<LeafEntry> entries;
  for (int i = 0; i < 21; ++i) entries.push_back({name_key(i), static_cast<std::uint32_t>(i + 1)});
  test_support::TempDirectory directory;
  testing::write_file(directory / "S.NDX", join({header_page(1, 3), interior_page(children, 2), leaf_page(entries)}));
  EXPECT_FALSE(check_index_file(directory / "S.NDX").passed());
  TableLibrary library;
  auto [status, index] = library.open_index(directory / "S.NDX");
  ASSERT_EQ(status, Status::ok);
  Status step = index->first_entry();
  int steps = 0;
  while (step == Status::ok || step == Status::boundary) {
    step = index->next_entry();
    if (step == Status::boundary) break;
    ASSERT_LT(++steps, 100000);
  }
  EXPECT_LE(steps, 3 * 21 + 3);  // pages × keys per page, and the refused step
}

}  // namespace
}  // namespace tessary::dbase
