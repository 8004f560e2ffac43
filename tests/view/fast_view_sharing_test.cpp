// Two stations on one drawing's Fast View files and Fast Raster View
// database, as two real processes: a reader polling while the other station
// rewrites never sees an empty, partial or mixed file, and two stations
// describing different entries at once both keep theirs.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/user_files.h"
#include "support/temp_directory.h"
#include "view/fast_raster_database_file.h"
#include "view/fast_view_files.h"

namespace tessary::view {
namespace {

namespace fs = std::filesystem;

// Runs `work` in a child process; returns its pid.
template <typename Work>
pid_t in_child(Work&& work) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    work();
    ::_exit(0);
  }
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  return platform::read_regular_file(path).value_or(std::vector<std::uint8_t>{});
}

TEST(FastViewSharing, AReaderDuringRewritesSeesTheOldFileOrTheNewNeverPartOfOne) {
  test_support::TempDirectory office("tessary-fv-share");
  const fs::path file = office.path() / "BR-001.FV3";
  // Two captures of different sizes and bytes, as two saves would write.
  const std::vector<std::uint8_t> first(30'000, 0x11);
  const std::vector<std::uint8_t> second(12'000, 0x22);
  ASSERT_EQ(write_file_bytes(file, first), 0);
  // Two stations saving the same view at once, each its own capture.
  const pid_t writer = in_child([&] {
    for (int save = 0; save < 500; ++save) {
      if (write_file_bytes(file, second) != 0) ::_exit(1);
    }
  });
  const pid_t other = in_child([&] {
    for (int save = 0; save < 500; ++save) {
      if (write_file_bytes(file, first) != 0) ::_exit(1);
    }
  });
  int reads = 0;
  int torn = 0;
  while (::waitpid(writer, nullptr, WNOHANG) == 0) {
    const std::vector<std::uint8_t> seen = file_bytes(file);
    ++reads;
    if (seen != first && seen != second) ++torn;
  }
  EXPECT_EQ(wait_for(other), 0);
  std::printf("%d reads during 1000 rewrites by two stations: %d empty, partial or mixed\n", reads, torn);
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(office.path()), fs::directory_iterator()), 1);
}

TEST(FastViewSharing, TwoStationsDescribingAtOnceBothKeepTheirEntries) {
  test_support::TempDirectory office("tessary-fdb-share");
  const fs::path database = office.path() / "BR-001.FDB";
  for (int run = 0; run < 7; ++run) {
    fs::remove(database);
    // Station A describes entries 1 to 10, station B 11 to 20, each saving
    // many times over, while a third reads the file throughout.
    auto station = [&](int first, char tag) {
      return in_child([&, first, tag] {
        for (int round = 0; round < 40; ++round) {
          for (int entry = first; entry < first + 10; ++entry) {
            const std::string text = std::string(1, tag) + std::to_string(entry) + "/" + std::to_string(round);
            if (!save_description(database, entry, text)) ::_exit(1);
          }
        }
      });
    };
    const pid_t a = station(1, 'A');
    const pid_t b = station(11, 'B');
    int odd_reads = 0;
    while (::waitpid(a, nullptr, WNOHANG) == 0) {
      const std::optional<DatabaseFileRead> read = read_database_file(database);
      if (read && !read->content.missing_entries.empty()) ++odd_reads;
    }
    EXPECT_EQ(wait_for(b), 0);
    EXPECT_EQ(odd_reads, 0) << "run " << run;
    const std::optional<DatabaseFileRead> read = read_database_file(database);
    ASSERT_TRUE(read.has_value());
    int lost = 0;
    for (int entry = 1; entry < kViewEntryCount; ++entry) {
      const std::string expected = std::string(1, entry <= 10 ? 'A' : 'B') + std::to_string(entry) + "/39";
      if (read->content.descriptions[static_cast<std::size_t>(entry)] != expected) ++lost;
    }
    EXPECT_EQ(lost, 0) << "run " << run;
    EXPECT_EQ(fs::file_size(database), kDatabaseBytes);
  }
}

// What a hostile or unlucky office holds under the names: a link to a file
// outside is not written through, a pipe is refused at once (never waited
// on) and neither is replaced.
TEST(FastViewSharing, LinksAndPipesUnderTheNamesAreRefused) {
  test_support::TempDirectory office("tessary-fdb-planted");
  test_support::TempDirectory outside("tessary-outside");
  const fs::path victim = outside.path() / "victim";
  std::ofstream(victim) << "keep me";
  fs::create_symlink(victim, office.path() / "LINK.FDB");
  ASSERT_EQ(::mkfifo((office.path() / "PIPE.FDB").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((office.path() / "PIPE.FV0").c_str(), 0600), 0);

  EXPECT_FALSE(save_description(office.path() / "LINK.FDB", 3, "mine").has_value());
  // An empty file (another station's save has created it, not yet written
  // it) reads as the defaults, with no entry missing.
  std::ofstream(office.path() / "EMPTY.FDB").close();
  const std::optional<DatabaseFileRead> empty = read_database_file(office.path() / "EMPTY.FDB");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->content.missing_entries.empty());
  EXPECT_EQ(empty->content.descriptions, default_descriptions());
  EXPECT_FALSE(save_description(office.path() / "PIPE.FDB", 3, "mine").has_value());
  EXPECT_FALSE(read_database_file(office.path() / "PIPE.FDB").has_value());
  EXPECT_FALSE(platform::read_regular_file(office.path() / "PIPE.FV0").has_value());
  EXPECT_FALSE(is_whole_fast_view_file(office.path() / "PIPE.FV0", {}));
  EXPECT_NE(write_file_bytes(office.path() / "PIPE.FV0", std::vector<std::uint8_t>(10, 1)), 0);
  std::ifstream kept(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
  EXPECT_TRUE(fs::is_fifo(office.path() / "PIPE.FV0"));
}

}  // namespace
}  // namespace tessary::view
