#include "search/scan_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "search/entry_texts.h"
#include "search/result_paging.h"
#include "search/search_fields.h"
#include "search/search_summary.h"
#include "search/search_words.h"
#include "search_fake_cursor.h"

namespace tessary::search {
namespace {

using testing::FakeCursor;
using testing::FakeRecord;
using testing::numbered_records;
using testing::RecordingProgress;

TEST(ProgressLoopTest, AdvancesEveryRunningCountOverTwentyRecords) {
  struct Case {
    int records;
    int advances;
    int last_percent;
  };
  // Below 20 records every record advances; from there one advance per
  // count / 20 records (integer division), held at 100.
  const Case cases[] = {{1, 1, 5}, {3, 3, 15}, {19, 19, 95}, {20, 19, 95}, {45, 22, 100}, {1000, 19, 95}};
  for (const Case& test : cases) {
    FakeCursor cursor(numbered_records(test.records));
    RecordingProgress progress;
    int worked = 0;
    cursor.scan_first();
    EXPECT_EQ(run_progress_loop(cursor, progress, [&] { ++worked; }), ScanEnd::completed);
    EXPECT_EQ(worked, test.records) << test.records;
    EXPECT_EQ(static_cast<int>(progress.percents.size()), test.advances) << test.records;
    EXPECT_EQ(progress.percents.back(), test.last_percent) << test.records;
    EXPECT_EQ(progress.events.front(), "open");
    EXPECT_EQ(progress.events.back(), "close");
    // No input waits, so the scan never pauses.
    EXPECT_EQ(std::count(progress.events.begin(), progress.events.end(), "pause 250"), 0);
  }
}

TEST(ProgressLoopTest, PendingInputAsksAndYesEndsTheScan) {
  struct Case {
    std::vector<bool> answers;
    int worked;
  };
  // 100 records: advances after records 6, 11, 16, ...; input waits at the
  // second and third advance.
  const Case cases[] = {{{true}, 11}, {{false, true}, 16}, {{false, false}, 100}};
  for (const Case& test : cases) {
    FakeCursor cursor(numbered_records(100));
    RecordingProgress progress;
    progress.press_at = {2, 3};
    progress.answers = test.answers;
    int worked = 0;
    cursor.scan_first();
    const ScanEnd end = run_progress_loop(cursor, progress, [&] { ++worked; });
    EXPECT_EQ(end, worked == 100 ? ScanEnd::completed : ScanEnd::aborted);
    EXPECT_EQ(worked, test.worked);
    // The question follows taking the pending input; the pause follows
    // each question and nothing else.
    const auto ask = std::find(progress.events.begin(), progress.events.end(), "ask");
    ASSERT_NE(ask, progress.events.end());
    EXPECT_EQ(*(ask - 1), "take");
    EXPECT_EQ(*(ask + 1), "pause 250");
    EXPECT_EQ(std::count(progress.events.begin(), progress.events.end(), "pause 250"),
              std::count(progress.events.begin(), progress.events.end(), "ask"));
  }
}

TEST(HardScanTest, CountsEveryMatchKeepsTheFirstHundredInIndexOrder) {
  // Matches interleaved with other drawings; more than a 16-bit count holds.
  std::vector<FakeRecord> records;
  for (int i = 0; i < 40000; ++i) {
    records.push_back({2 * i + 2, "AB" + std::to_string(i), false});
    records.push_back({2 * i + 1, "XAB" + std::to_string(i), false});
  }
  FakeCursor cursor(records);
  SilentProgress progress;
  SearchState state;
  state.search_text = "ab";
  std::vector<std::int32_t> every;
  hard_scan(state, cursor, 0, progress, &every);
  EXPECT_EQ(state.last_kind, SearchKind::hard);
  EXPECT_EQ(state.search_field, 0);
  EXPECT_EQ(state.hard_match_count, 40000);
  EXPECT_EQ(state.results.kept_count(), 100);
  EXPECT_EQ(state.first_match, 2);
  EXPECT_EQ(state.results.entry(99).record_number, 200);
  EXPECT_EQ(state.last_match, 80000);
  EXPECT_EQ(every.size(), 40000u);
  EXPECT_EQ(search_summary_text(state, "DWG File"), "Hard Search on DWG File 0\n40000 matched.");
}

TEST(HardScanTest, ADeletedRowLeavesThePreviousRecordCurrent) {
  // The index names a deleted row after AB1: the scan looks at AB1 again.
  FakeCursor cursor({{1, "AB1", false}, {2, "AB2", true}, {3, "XY3", false}});
  SilentProgress progress;
  SearchState state;
  state.search_text = "AB";
  std::vector<std::int32_t> every;
  hard_scan(state, cursor, 0, progress, &every);
  EXPECT_EQ(every, (std::vector<std::int32_t>{1, 1}));
}

TEST(SoftScanTest, KeepsTheHitsInScoreOrderAndEmptiesTheEarlierTable) {
  FakeCursor cursor({{1, "VALVES  ", false}, {2, "PUMP    ", false}, {3, "VALVE   ", false}, {4, "VALV    ", false}});
  SilentProgress progress;
  SearchState state;
  for (int i = 0; i < ResultTable::kCapacity; ++i) state.results.insert_hit(50, 900 + i);
  soft_scan(state, cursor, 0, build_search_words("valve"), progress);
  ASSERT_EQ(state.results.kept_count(), 3);
  // VALVE whole in VALVES and VALVE (7 each, scan order), VALV against VALVE 4 -> 5.
  EXPECT_EQ(state.results.entry(0).record_number, 1);
  EXPECT_EQ(state.results.entry(0).score, 7);
  EXPECT_EQ(state.results.entry(1).record_number, 3);
  EXPECT_EQ(state.results.entry(2).record_number, 4);
  EXPECT_EQ(state.results.entry(2).score, 5);
  EXPECT_EQ(state.results.entry(3).record_number, 0);
}

TEST(EntryTextTest, ThirdColumnByTheSearchField) {
  FakeCursor cursor({{1, "AB1", false}});
  cursor.scan_first();
  EXPECT_EQ(entry_text(cursor, 0), "AB1      | P1       | Lookup AB1");
  EXPECT_EQ(entry_text(cursor, kUnsetField), "AB1      | P1       | Lookup AB1");
  // Fields the fake does not hold read empty: only the two columns stay.
  EXPECT_EQ(entry_text(cursor, kDescriptionField), "AB1      | P1       | ");
}

TEST(EntryTextTest, BuildsKeptEntriesAndMarksTheRestNotAvailable) {
  FakeCursor cursor(numbered_records(3));
  SearchState state;
  state.results.append_record(3);
  state.results.append_record(1);
  state.search_field = 0;
  build_entry_texts(state, cursor);
  EXPECT_EQ(state.entry_texts[0], "AB000003 | P1       | Lookup AB000003");
  EXPECT_EQ(state.entry_texts[1], "AB000001 | P1       | Lookup AB000001");
  EXPECT_EQ(state.entry_texts[2], "N/A");
  EXPECT_EQ(state.entry_texts[99], "N/A");
}

class CountingNotice final : public WorkingNotice {
 public:
  void show() override { events.push_back("show"); }
  void hide() override { events.push_back("hide"); }
  std::vector<std::string> events;
};

class PagingTest : public ::testing::Test {
 protected:
  // 130 matches AB000001..130 with 60 other drawings between matches 80 and 81.
  PagingTest() : cursor(records()) {
    state.search_text = "AB";
    hard_scan(state, cursor, 0, progress);
  }
  static std::vector<FakeRecord> records() {
    std::vector<FakeRecord> all = numbered_records(130);
    std::vector<FakeRecord> others = numbered_records(60, "XY", 500);
    all.insert(all.begin() + 80, others.begin(), others.end());
    return all;
  }
  std::vector<std::int32_t> page() const {
    std::vector<std::int32_t> numbers;
    for (const ResultEntry& entry : state.results.entries()) numbers.push_back(entry.record_number);
    return numbers;
  }
  static std::vector<std::int32_t> span(int first, int last) {
    std::vector<std::int32_t> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
  }

  FakeCursor cursor;
  SilentProgress progress;
  SearchState state;
  CountingNotice notice;
  int first_visible = 7;
  int highlighted = 7;
};

TEST_F(PagingTest, DownThenUpThenBottomThenTop) {
  page_results(state, cursor, PageButton::down, notice, first_visible, highlighted);
  EXPECT_EQ(page(), span(31, 130));
  EXPECT_EQ(highlighted, 50);
  // The next Down finds entry 99 the last match: nothing changes.
  first_visible = highlighted = 3;
  page_results(state, cursor, PageButton::down, notice, first_visible, highlighted);
  EXPECT_EQ(page(), span(31, 130));
  EXPECT_EQ(highlighted, 3);

  page_results(state, cursor, PageButton::up, notice, first_visible, highlighted);
  EXPECT_EQ(page(), span(1, 100));
  EXPECT_EQ(highlighted, 0);
  EXPECT_EQ(state.entry_texts[0], "AB000001 | P1       | Lookup AB000001");

  page_results(state, cursor, PageButton::bottom, notice, first_visible, highlighted);
  EXPECT_EQ(page(), span(31, 130));
  EXPECT_EQ(highlighted, 99);
  page_results(state, cursor, PageButton::top, notice, first_visible, highlighted);
  EXPECT_EQ(page(), span(1, 100));
  EXPECT_EQ(highlighted, 0);
}

TEST_F(PagingTest, WorkingNoticeTogglesEveryNinetyNineRecords) {
  // Bottom walks back from match 130 over 160 records: on after 99, off at the end.
  page_results(state, cursor, PageButton::bottom, notice, first_visible, highlighted);
  EXPECT_EQ(notice.events, (std::vector<std::string>{"show", "hide"}));
  notice.events.clear();
  // Up from match 31 visits 30 records: no notice.
  page_results(state, cursor, PageButton::up, notice, first_visible, highlighted);
  EXPECT_TRUE(notice.events.empty());
}

}  // namespace
}  // namespace tessary::search
