#include "search/parallel_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace tessary::search {
namespace {

TEST(InParallel, EveryItemIsWorkedOnceWhateverTheSplit) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, kLeastItemsPerThread - 1,
                                  3 * kLeastItemsPerThread + 7, std::size_t{100'000}}) {
    std::vector<std::atomic<int>> visits(count);
    in_parallel(count, [&](std::size_t first, std::size_t end) {
      for (std::size_t item = first; item < end; ++item) visits[item].fetch_add(1);
    });
    for (std::size_t item = 0; item < count; ++item) ASSERT_EQ(visits[item].load(), 1) << count << " " << item;
  }
}

// Splits running at once share the cores: the helpers of one are cores the
// others do not use, and come back when it ends.
TEST(InParallel, SplitsRunningAtOnceTakeOnlyTheFreeCores) {
  const unsigned cores = core_count();
  {
    const WorkThreadShare first(cores);
    EXPECT_EQ(first.helpers(), cores - 1);  // the caller's own thread is one core
    const WorkThreadShare second(cores);
    EXPECT_EQ(second.helpers(), 0u);
    EXPECT_EQ(busy_work_threads().load(), cores + 1);
  }
  EXPECT_EQ(busy_work_threads().load(), 0u);
  const WorkThreadShare alone(2);
  EXPECT_EQ(alone.helpers(), std::min(2u, cores - 1));
}

}  // namespace
}  // namespace tessary::search
