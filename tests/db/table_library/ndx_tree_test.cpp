// The index as a B-tree: random inserts and removals checked against an
// in-memory model and against the structural rules any dBASE reader relies on.

#include <algorithm>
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

}  // namespace
}  // namespace tessary::dbase
