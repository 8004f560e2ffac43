#include "search/result_table.h"

#include <gtest/gtest.h>

namespace tessary::search {
namespace {

// A table holding 100 hits: record i + 1 with score 200 - 2 * i (200 .. 2).
ResultTable full_table() {
  ResultTable table;
  for (int i = 0; i < ResultTable::kCapacity; ++i) {
    EXPECT_TRUE(table.insert_hit(static_cast<std::int16_t>(200 - 2 * i), i + 1));
  }
  return table;
}

TEST(ResultTableTest, EqualScoresKeepScanOrder) {
  ResultTable table;
  table.insert_hit(5, 10);
  table.insert_hit(7, 11);
  table.insert_hit(5, 12);
  table.insert_hit(7, 13);
  table.insert_hit(6, 14);
  const std::pair<int, int> expected[] = {{7, 11}, {7, 13}, {6, 14}, {5, 10}, {5, 12}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(table.entry(i).score, expected[i].first) << i;
    EXPECT_EQ(table.entry(i).record_number, expected[i].second) << i;
  }
  EXPECT_EQ(table.count_soft_hits(), 5);
}

TEST(ResultTableTest, TheHundredAndFirstHit) {
  {
    ResultTable table = full_table();
    EXPECT_FALSE(table.insert_hit(2, 500));  // equal to entry 99: dropped
    EXPECT_FALSE(table.insert_hit(1, 501));
    EXPECT_EQ(table.entry(99).record_number, 100);
  }
  {
    ResultTable table = full_table();
    EXPECT_TRUE(table.insert_hit(3, 502));  // beats entry 99, which falls off
    EXPECT_EQ(table.entry(98).record_number, 99);
    EXPECT_EQ(table.entry(99).record_number, 502);
    EXPECT_EQ(table.count_soft_hits(), 100);
  }
  {
    ResultTable table = full_table();
    EXPECT_TRUE(table.insert_hit(200, 503));  // after the equal entry 0
    EXPECT_EQ(table.entry(0).record_number, 1);
    EXPECT_EQ(table.entry(1).record_number, 503);
    EXPECT_EQ(table.entry(2).record_number, 2);
    EXPECT_EQ(table.entry(99).record_number, 99);
  }
}

TEST(ResultTableTest, HardSearchKeepsTheFirstHundred) {
  ResultTable table;
  for (int record = 1; record <= 250; ++record) {
    EXPECT_EQ(table.append_record(record), record <= 100) << record;
  }
  EXPECT_EQ(table.kept_count(), 100);
  EXPECT_EQ(table.entry(0).record_number, 1);
  EXPECT_EQ(table.entry(99).record_number, 100);
  table.clear();
  EXPECT_EQ(table.kept_count(), 0);
  EXPECT_EQ(table.entry(0).record_number, 0);
  EXPECT_EQ(table.count_soft_hits(), 0);
}

TEST(ResultTableTest, PagingShiftsByOne) {
  ResultTable table;
  for (int record = 1; record <= 100; ++record) table.append_record(record);
  table.push_back(101);
  EXPECT_EQ(table.entry(0).record_number, 2);
  EXPECT_EQ(table.entry(99).record_number, 101);
  table.push_front(1);
  EXPECT_EQ(table.entry(0).record_number, 1);
  EXPECT_EQ(table.entry(99).record_number, 100);
  EXPECT_EQ(table.kept_count(), 100);
}

}  // namespace
}  // namespace tessary::search
