// The index as a B-tree: random inserts and removals checked against an
// in-memory model and against the structural rules any dBASE reader relies on.

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "db/table_library/ndx_check.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

using Entry = std::pair<std::string, std::int32_t>;
using Model = std::set<Entry>;

std::string random_key(std::mt19937& random, int distinct_projects, int distinct_names) {
  std::uniform_int_distribution<int> project(0, distinct_projects - 1);
  std::uniform_int_distribution<int> name(0, distinct_names - 1);
  return db::drawing_key("P" + std::to_string(project(random)), "D" + std::to_string(name(random)));
}

void expect_matches_model(Index& index, const Model& model, const std::filesystem::path& path) {
  IndexCheckReport report = check_index_file(path);
  ASSERT_TRUE(report.passed()) << (report.faults.empty() ? "unreadable" : report.faults.front());
  std::vector<Entry> walked;
  for (const IndexEntryRecord& entry : report.entries) {
    walked.emplace_back(entry.key, static_cast<std::int32_t>(entry.record_number));
  }
  ASSERT_EQ(walked, std::vector<Entry>(model.begin(), model.end()));

  // The same order read at once, and through the cursor, forward and back.
  std::vector<std::int32_t> order;
  ASSERT_EQ(index.read_order(order), Status::ok);
  std::vector<std::int32_t> walked_records;
  for (const Entry& entry : walked) walked_records.push_back(entry.second);
  ASSERT_EQ(order, walked_records);
  std::vector<Entry> stepped;
  Status status = index.first_entry();
  if (model.empty()) {
    ASSERT_EQ(status, Status::index_empty);
    return;
  }
  ASSERT_EQ(status, Status::boundary);
  do {
    stepped.emplace_back(std::string(index.key()), index.record_number());
  } while ((status = index.next_entry()) == Status::ok);
  ASSERT_EQ(status, Status::boundary);
  ASSERT_EQ(stepped, walked);
  std::vector<Entry> backwards;
  status = index.last_entry();
  do {
    backwards.emplace_back(std::string(index.key()), index.record_number());
  } while ((status = index.previous_entry()) == Status::ok);
  ASSERT_EQ(status, Status::boundary);
  std::reverse(backwards.begin(), backwards.end());
  ASSERT_EQ(backwards, walked);

  // Every entry is found exactly; a prefix find of its key lands on the
  // first of the equal keys, even when they spread over several leaves.
  for (std::size_t i = 0; i < walked.size(); i += 7) {
    const Entry& entry = walked[i];
    ASSERT_EQ(index.find_key(entry.first, entry.second, FindMode::exact), Status::ok);
    ASSERT_EQ(index.record_number(), entry.second);
    ASSERT_EQ(index.find_key(entry.first, 0, FindMode::prefix), Status::ok);
    ASSERT_EQ(index.record_number(), model.lower_bound(Entry{entry.first, 0})->second);
  }
}

struct TreeCase {
  unsigned seed;
  int inserts;
  int projects;   // few projects and names give many duplicate keys
  int names;
  int removals;
};

class RandomTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(RandomTree, InsertsAndRemovalsKeepTheTreeWellFormed) {
  const TreeCase& test = GetParam();
  test_support::TempDirectory directory;
  TableLibrary library;
  auto [status, index] = library.create_index(directory / "T.NDX", db::drawing_index_definition());
  ASSERT_EQ(status, Status::ok);
  std::mt19937 random(test.seed);
  Model model;
  int check_every = std::max(1, test.inserts / 5);
  for (int record = 1; record <= test.inserts; ++record) {
    std::string key = random_key(random, test.projects, test.names);
    ASSERT_EQ(index->add_key(key, record), Status::ok);
    model.emplace(key, record);
    if (record % check_every == 0) expect_matches_model(*index, model, directory / "T.NDX");
  }
  expect_matches_model(*index, model, directory / "T.NDX");
  for (int removal = 0; removal < test.removals && !model.empty(); ++removal) {
    auto victim = model.begin();
    std::advance(victim, std::uniform_int_distribution<std::size_t>(0, model.size() - 1)(random));
    ASSERT_EQ(index->remove_key(victim->first, victim->second), Status::ok);
    model.erase(victim);
    if (removal % check_every == 0) expect_matches_model(*index, model, directory / "T.NDX");
  }
  expect_matches_model(*index, model, directory / "T.NDX");
  // Refill what was removed: pages emptied before are never reused.
  for (int record = test.inserts + 1; record <= test.inserts + test.removals / 2; ++record) {
    std::string key = random_key(random, test.projects, test.names);
    ASSERT_EQ(index->add_key(key, record), Status::ok);
    model.emplace(key, record);
  }
  expect_matches_model(*index, model, directory / "T.NDX");
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomTree,
    ::testing::Values(TreeCase{1, 30, 5, 10, 10}, TreeCase{2, 500, 40, 400, 250},
                      TreeCase{3, 3000, 300, 3000, 1500}, TreeCase{4, 3000, 2, 3, 2900},
                      TreeCase{5, 6000, 100, 1000, 6000}, TreeCase{11, 5000, 20, 5000, 0},
                      TreeCase{12, 2000, 1, 1, 1000}),
    [](const ::testing::TestParamInfo<TreeCase>& info) {
      return "seed" + std::to_string(info.param.seed) + "_" + std::to_string(info.param.inserts) + "inserts_" +
             std::to_string(info.param.removals) + "removals";
    });

TEST(Tree, AscendingAndDescendingInsertsStayWellFormed) {
  for (bool ascending : {true, false}) {
    test_support::TempDirectory directory;
    TableLibrary library;
    auto [status, index] = library.create_index(directory / "A.NDX", db::drawing_index_definition());
    ASSERT_EQ(status, Status::ok);
    Model model;
    for (int i = 0; i < 2000; ++i) {
      int value = ascending ? i : 2000 - i;
      char name[16];
      std::snprintf(name, sizeof name, "D%05d", value);
      std::string key = db::drawing_key("PROJ", name);
      ASSERT_EQ(index->add_key(key, i + 1), Status::ok);
      model.emplace(key, i + 1);
    }
    expect_matches_model(*index, model, directory / "A.NDX");
    // Remove everything: the root ends as an empty leaf again.
    for (const Entry& entry : model) ASSERT_EQ(index->remove_key(entry.first, entry.second), Status::ok);
    expect_matches_model(*index, Model{}, directory / "A.NDX");
    EXPECT_EQ(index->find_key("PROJ", 0, FindMode::prefix), Status::index_empty);
  }
}

TEST(Tree, FirstSplitGivesTwoLeavesOfElevenUnderANewRoot) {
  test_support::TempDirectory directory;
  TableLibrary library;
  auto [status, index] = library.create_index(directory / "S.NDX", db::drawing_index_definition());
  ASSERT_EQ(status, Status::ok);
  for (int i = 0; i < 22; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "N%02d", i);
    ASSERT_EQ(index->add_key(db::drawing_key("P", name), i + 1), Status::ok);
  }
  IndexCheckReport report = check_index_file(directory / "S.NDX");
  ASSERT_TRUE(report.passed());
  EXPECT_EQ(report.header.root, 3u);
  EXPECT_EQ(report.header.page_count, 4u);
  EXPECT_EQ(report.depth, 2);
  EXPECT_EQ(std::filesystem::file_size(directory / "S.NDX"), 4u * 512u);
}


// The leaves' key counts, page by page: a rebuilt index writes its leaves
// first, from page 1 on.
std::vector<int> leaf_counts(const std::filesystem::path& path, int leaves) {
  std::ifstream file(path, std::ios::binary);
  std::vector<int> counts;
  for (int page = 1; page <= leaves; ++page) {
    unsigned char count[2] = {};
    file.seekg(page * 512);
    file.read(reinterpret_cast<char*>(count), 2);
    counts.push_back(count[0] | count[1] << 8);
  }
  return counts;
}

TEST(Tree, RebuildWritesFullPagesBottomUp) {
  // 21 keys a leaf and 22 children an interior page: sizes around the edges
  // of one leaf, one interior page and a level whose last page would hold
  // a single child.
  for (int entries : {0, 1, 20, 21, 22, 21 * 22, 21 * 22 + 1, 21 * 23, 21 * 22 * 22 + 5, 3000}) {
    SCOPED_TRACE(entries);
    test_support::TempDirectory directory;
    const auto path = directory / "R.NDX";
    TableLibrary library;
    auto [status, index] = library.create_index(path, db::drawing_index_definition());
    ASSERT_EQ(status, Status::ok);
    ASSERT_EQ(index->add_key(db::drawing_key("OLD", "ENTRY"), 99999), Status::ok);  // replaced by the rebuild
    std::mt19937 random(static_cast<unsigned>(entries));
    Model model;
    std::string keys;
    std::vector<std::int32_t> records;
    for (int i = 0; i < entries; ++i) {
      const std::string key = random_key(random, 7, entries == 3000 ? 20 : 100000);  // 3000: many equal keys
      keys += key;
      records.push_back(entries - i);  // rows in no particular order
      model.emplace(key, entries - i);
    }
    ASSERT_EQ(index->rebuild(keys, records), Status::ok);
    expect_matches_model(*index, model, path);
    const int leaves = std::max(1, (entries + 20) / 21);
    std::vector<int> counts = leaf_counts(path, leaves);
    for (int leaf = 0; leaf + 1 < leaves; ++leaf) EXPECT_EQ(counts[static_cast<std::size_t>(leaf)], 21) << leaf;
    EXPECT_EQ(counts.back(), entries - (leaves - 1) * 21);
    // Later changes work on the rebuilt tree as on any other.
    for (int record = 1; record <= 30; ++record) {
      const std::string key = random_key(random, 7, 50);
      ASSERT_EQ(index->add_key(key, 100000 + record), Status::ok);
      model.emplace(key, 100000 + record);
    }
    ASSERT_EQ(index->remove_key(model.begin()->first, model.begin()->second), Status::ok);
    model.erase(model.begin());
    expect_matches_model(*index, model, path);
  }
}

TEST(Tree, RebuildKeepsTheFirstOfEqualKeysInAUniqueIndexAndOrdersNumbers) {
  test_support::TempDirectory directory;
  TableLibrary library;
  IndexDefinition unique = db::drawing_index_definition();
  unique.uniqueness = Uniqueness::unique;
  auto created = library.create_index(directory / "U.NDX", unique);
  ASSERT_EQ(created.status, Status::ok);
  const std::string a = db::drawing_key("P", "A");
  const std::string b = db::drawing_key("P", "B");
  ASSERT_EQ(created.index->rebuild(b + a + b + a, std::vector<std::int32_t>{4, 9, 2, 3}), Status::ok);
  std::vector<std::int32_t> order;
  ASSERT_EQ(created.index->read_order(order), Status::ok);
  EXPECT_EQ(order, (std::vector<std::int32_t>{3, 2}));

  auto numbers = library.create_index(directory / "N.NDX",
                                      IndexDefinition{"QTY", 8, KeyType::numeric, Uniqueness::duplicates_allowed});
  ASSERT_EQ(numbers.status, Status::ok);
  const double values[] = {12, -7, 0.0, 2.5, -0.0, -1e300, 3};
  std::string keys;
  for (double value : values) keys.append(reinterpret_cast<const char*>(&value), sizeof value);
  ASSERT_EQ(numbers.index->rebuild(keys, std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}), Status::ok);
  ASSERT_EQ(numbers.index->read_order(order), Status::ok);
  EXPECT_EQ(order, (std::vector<std::int32_t>{6, 2, 3, 5, 4, 7, 1}));  // -0 and 0 equal: by record number

  EXPECT_EQ(numbers.index->rebuild("short", std::vector<std::int32_t>{1}), Status::bad_key);
  library.reset_status();
  EXPECT_EQ(numbers.index->rebuild(std::string(8, '\0'), std::vector<std::int32_t>{0}), Status::bad_record_number);
}

}  // namespace
}  // namespace tessary::dbase
