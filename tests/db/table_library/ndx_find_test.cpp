// Finding and stepping: the statuses callers tell apart, at the ends of the
// index, among equal keys and in an empty index.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = library_.create_index(directory_ / "F.NDX", db::drawing_index_definition());
    ASSERT_EQ(created.status, Status::ok);
    index_ = std::move(created.index);
  }

  void fill() {
    // In index order: (BRIDGE A100, 1) (DEPOT B200, 2) (DEPOT B200, 5) (TUNNEL C300, 3)
    ASSERT_EQ(index_->add_key(db::drawing_key("DEPOT", "B200"), 5), Status::ok);
    ASSERT_EQ(index_->add_key(db::drawing_key("TUNNEL", "C300"), 3), Status::ok);
    ASSERT_EQ(index_->add_key(db::drawing_key("BRIDGE", "A100"), 1), Status::ok);
    ASSERT_EQ(index_->add_key(db::drawing_key("DEPOT", "B200"), 2), Status::ok);
  }

  test_support::TempDirectory directory_;
  TableLibrary library_;
  std::unique_ptr<Index> index_;
};

TEST_F(FindTest, EmptyIndexAnswersIndexEmptyEverywhere) {
  EXPECT_EQ(index_->first_entry(), Status::index_empty);
  EXPECT_EQ(index_->last_entry(), Status::index_empty);
  EXPECT_EQ(index_->next_entry(), Status::index_empty);
  EXPECT_EQ(index_->previous_entry(), Status::index_empty);
  EXPECT_EQ(index_->find_key("DEPOT   ", 0, FindMode::prefix), Status::index_empty);
  EXPECT_EQ(index_->find_key(db::drawing_key("DEPOT", "B200"), 2, FindMode::exact), Status::index_empty);
  EXPECT_EQ(library_.status(), Status::ok);  // none of these is a failure
}

struct FindCase {
  const char* name;
  std::string key;
  std::int32_t record_number;
  FindMode mode;
  Status status;
  std::string found_key;
  std::int32_t found_record;
};

TEST_F(FindTest, FindStatusesAndResultingPosition) {
  fill();
  const std::string bridge = db::drawing_key("BRIDGE", "A100");
  const std::string depot = db::drawing_key("DEPOT", "B200");
  const std::string tunnel = db::drawing_key("TUNNEL", "C300");
  const FindCase cases[] = {
      {"exact hit", depot, 5, FindMode::exact, Status::ok, depot, 5},
      {"exact hit, lower duplicate", depot, 2, FindMode::exact, Status::ok, depot, 2},
      {"exact key, record between duplicates", depot, 4, FindMode::exact, Status::not_found, depot, 2},
      {"exact key, record after duplicates", depot, 9, FindMode::exact, Status::not_found, depot, 5},
      {"exact short key is blank-padded", "TUNNEL  C300", 3, FindMode::exact, Status::ok, tunnel, 3},
      {"exact before everything", bridge, 0, FindMode::exact, Status::boundary, bridge, 1},
      {"exact after everything", "ZZZ", 1, FindMode::exact, Status::not_found, tunnel, 3},
      {"prefix finds the first of equal keys", "DEPOT   ", 0, FindMode::prefix, Status::ok, depot, 2},
      {"prefix of a project", "TUN", 0, FindMode::prefix, Status::ok, tunnel, 3},
      {"prefix between keys: entry before", "CANAL   ", 0, FindMode::prefix, Status::not_found, bridge, 1},
      {"prefix before the first key", "AAA", 0, FindMode::prefix, Status::boundary, bridge, 1},
      {"prefix after the last key", "ZZZ", 0, FindMode::prefix, Status::not_found, tunnel, 3},
      {"empty prefix matches the first entry", "", 0, FindMode::prefix, Status::ok, bridge, 1},
  };
  for (const FindCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(index_->find_key(test.key, test.record_number, test.mode), test.status);
    EXPECT_EQ(index_->key(), test.found_key);
    EXPECT_EQ(index_->record_number(), test.found_record);
  }
  EXPECT_EQ(library_.status(), Status::ok);
}

TEST_F(FindTest, StepsStopAtTheEndsWithBoundary) {
  fill();
  EXPECT_EQ(index_->first_entry(), Status::boundary);  // the normal result of first
  EXPECT_EQ(index_->record_number(), 1);
  EXPECT_EQ(index_->previous_entry(), Status::boundary);
  EXPECT_EQ(index_->record_number(), 1);
  EXPECT_EQ(index_->next_entry(), Status::ok);
  EXPECT_EQ(index_->record_number(), 2);
  EXPECT_EQ(index_->next_entry(), Status::ok);
  EXPECT_EQ(index_->record_number(), 5);
  EXPECT_EQ(index_->next_entry(), Status::ok);
  EXPECT_EQ(index_->record_number(), 3);
  EXPECT_EQ(index_->next_entry(), Status::boundary);
  EXPECT_EQ(index_->record_number(), 3);
  EXPECT_EQ(index_->next_entry(), Status::boundary);
  EXPECT_EQ(index_->record_number(), 3);
  EXPECT_EQ(index_->previous_entry(), Status::ok);
  EXPECT_EQ(index_->record_number(), 5);
}

TEST_F(FindTest, AfterRemovingTheCurrentEntryStepsGoToItsNeighbours) {
  fill();
  const std::string depot = db::drawing_key("DEPOT", "B200");
  ASSERT_EQ(index_->find_key(depot, 2, FindMode::exact), Status::ok);
  ASSERT_EQ(index_->remove_key(depot, 2), Status::ok);
  EXPECT_EQ(index_->next_entry(), Status::ok);
  EXPECT_EQ(index_->record_number(), 5);
  ASSERT_EQ(index_->remove_key(depot, 5), Status::ok);
  EXPECT_EQ(index_->previous_entry(), Status::ok);
  EXPECT_EQ(index_->record_number(), 1);
  // The store's delete: a prefix search for the removed key lands before it.
  EXPECT_EQ(index_->find_key(depot, 0, FindMode::prefix), Status::not_found);
  EXPECT_EQ(index_->record_number(), 1);
  EXPECT_EQ(index_->next_entry(), Status::ok);
  EXPECT_EQ(index_->record_number(), 3);
}

TEST_F(FindTest, AddPositionsOnTheNewEntry) {
  fill();
  ASSERT_EQ(index_->add_key(db::drawing_key("DEPOT", "B200"), 4), Status::ok);
  EXPECT_EQ(index_->record_number(), 4);
  EXPECT_EQ(index_->next_entry(), Status::ok);
  EXPECT_EQ(index_->record_number(), 5);
  EXPECT_EQ(index_->previous_entry(), Status::ok);
  EXPECT_EQ(index_->previous_entry(), Status::ok);
  EXPECT_EQ(index_->record_number(), 2);
}

TEST_F(FindTest, FailuresStickUntilTheStatusWordIsReset) {
  fill();
  EXPECT_EQ(index_->remove_key(db::drawing_key("NOPE", "X"), 7), Status::entry_missing);
  EXPECT_EQ(library_.status(), Status::entry_missing);
  EXPECT_EQ(index_->first_entry(), Status::entry_missing);
  EXPECT_EQ(index_->add_key(db::drawing_key("NEW", "ONE"), 9), Status::entry_missing);
  library_.reset_status();
  EXPECT_EQ(index_->first_entry(), Status::boundary);
  EXPECT_EQ(index_->find_key(std::string(17, 'A'), 0, FindMode::prefix), Status::bad_key);
  EXPECT_EQ(library_.status(), Status::bad_key);
}

TEST(UniqueIndex, RefusesASecondEntryWithTheSameKey) {
  test_support::TempDirectory directory;
  TableLibrary library;
  IndexDefinition index_definition = db::drawing_index_definition();
  index_definition.uniqueness = Uniqueness::unique;
  auto [status, index] = library.create_index(directory / "U.NDX", index_definition);
  ASSERT_EQ(status, Status::ok);
  ASSERT_EQ(index->add_key(db::drawing_key("P", "A"), 1), Status::ok);
  EXPECT_EQ(index->add_key(db::drawing_key("P", "A"), 2), Status::duplicate_key);
}

TEST(NumericIndex, KeysCompareAsNumbers) {
  test_support::TempDirectory directory;
  TableLibrary library;
  auto [status, index] =
      library.create_index(directory / "N.NDX", IndexDefinition{"QTY", 8, KeyType::numeric, Uniqueness::duplicates_allowed});
  ASSERT_EQ(status, Status::ok);
  auto key = [](double value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
  };
  ASSERT_EQ(index->add_key(key(12), 1), Status::ok);
  ASSERT_EQ(index->add_key(key(-3), 2), Status::ok);
  ASSERT_EQ(index->add_key(key(7), 3), Status::ok);
  ASSERT_EQ(index->first_entry(), Status::boundary);
  EXPECT_EQ(index->record_number(), 2);
  ASSERT_EQ(index->next_entry(), Status::ok);
  EXPECT_EQ(index->record_number(), 3);
  EXPECT_EQ(index->find_key(key(10), 0, FindMode::prefix), Status::not_found);
  EXPECT_EQ(index->record_number(), 3);
}

}  // namespace
}  // namespace tessary::dbase
