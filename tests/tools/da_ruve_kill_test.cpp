// da-ruve killed with kill -9 at random moments, as a power cut or an
// impatient user would: a reindex leaves an index that is whole or refused
// (never one that lists part of the table), and an import leaves a table
// that check names and reindex mends.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"
#include "view/fast_view_files.h"

namespace tessary::da_ruve {
namespace {

namespace fs = std::filesystem;
using dbase::Status;

class DaRuveKills : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::path(TESSARY_BINARY_DIR) / "bin" / "da-ruve";
    ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
  }

  // Starts da-ruve with `arguments` in the scratch directory, its output
  // thrown away.
  pid_t start(const std::vector<std::string>& arguments) {
    std::fflush(nullptr);  // nothing buffered here is written twice
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(scratch_.path().c_str()) != 0) ::_exit(127);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      std::vector<char*> argv{const_cast<char*>(program_.c_str())};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(program_.c_str(), argv.data());
      ::_exit(127);
    }
    return pid;
  }

  // The exit status of a run to its end.
  int run(const std::vector<std::string>& arguments) {
    const pid_t pid = start(arguments);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs `arguments` and kills it with SIGKILL after `delay` (or lets it
  // finish first).
  void kill_after(const std::vector<std::string>& arguments, std::chrono::microseconds delay) {
    const pid_t pid = start(arguments);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }

  void write_drawings_csv(const std::string& name, int rows, int first = 0) {
    std::ofstream csv(scratch_ / name, std::ios::binary);
    csv << "PROJECT,DWGNAME,LOOKUP\n";
    for (int row = first; row < first + rows; ++row) {
      char line[64];
      std::snprintf(line, sizeof line, "P%04d,D%06d,drawing %d\n", row % 500, row, row);
      csv << line;
    }
  }

  // The index's entries as a station opening it would walk them; -1 when
  // the index is refused at open.
  int index_entries() {
    dbase::TableLibrary library;
    dbase::OpenedIndex index = library.open_index(scratch_ / "OFFICE.NDX");
    if (index.status != Status::ok) return -1;
    Status status = index.index->first_entry();
    if (status == Status::index_empty) return 0;
    if (dbase::is_failure(status)) return -2;
    int entries = 1;
    while ((status = index.index->next_entry()) == Status::ok) ++entries;
    return dbase::is_failure(status) ? -2 : entries;
  }

  dbase::Status index_open_status() {
    dbase::TableLibrary library;
    return library.open_index(scratch_ / "OFFICE.NDX").status;
  }

  fs::path program_;
  test_support::TempDirectory scratch_{"tessary-da-ruve-kill"};
};

// Each reindex starts from an index of the table's first half (as one a
// station's crash left short would be), so the tree it writes differs from
// the one on disk.
TEST_F(DaRuveKills, AReindexKilledAnywhereLeavesAWholeIndexOrOneThatIsRefused) {
  constexpr int kHalf = 10'000;
  constexpr int kRows = 20'036;
  write_drawings_csv("first.csv", kHalf);
  write_drawings_csv("second.csv", kRows - kHalf, kHalf);
  ASSERT_EQ(run({"create", "OFFICE"}), 0);
  ASSERT_EQ(run({"import", "OFFICE", "first.csv"}), 0);
  const fs::path index = scratch_ / "OFFICE.NDX";
  std::string short_index;
  {
    std::ifstream file(index, std::ios::binary);
    short_index.assign(std::istreambuf_iterator<char>(file), {});
  }
  ASSERT_EQ(run({"import", "OFFICE", "second.csv"}), 0);
  auto put_short_index = [&] { std::ofstream(index, std::ios::binary | std::ios::trunc) << short_index; };
  put_short_index();
  ASSERT_EQ(index_entries(), kHalf);

  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(run({"reindex", "OFFICE"}), 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  ASSERT_EQ(index_entries(), kRows);

  std::mt19937 random(24);
  // The index is written in the last part of the run, after the table is
  // read: most kills fall there.
  std::uniform_int_distribution<long> moment(took.count() / 2, took.count() + 1000);
  int whole = 0;
  int untouched = 0;
  int refused = 0;
  int damaged = 0;
  for (int kill = 0; kill < 31; ++kill) {
    put_short_index();
    kill_after({"reindex", "OFFICE"}, std::chrono::microseconds(moment(random)));
    const int entries = index_entries();
    if (entries == kRows) {
      ++whole;
    } else if (entries == kHalf) {
      ++untouched;
    } else if (entries == -1 && index_open_status() == Status::rebuild_interrupted) {
      ++refused;
      ASSERT_EQ(run({"reindex", "OFFICE"}), 0);
      ASSERT_EQ(index_entries(), kRows);
    } else {
      ++damaged;
      ADD_FAILURE() << "kill " << kill << ": the index lists " << entries << " entries, opens with "
                    << dbase::describe(index_open_status());
    }
  }
  std::printf("31 kills of reindex: %d whole, %d before it began, %d refused as half rebuilt, %d damaged\n", whole,
              untouched, refused, damaged);
  EXPECT_EQ(damaged, 0);
  ASSERT_EQ(run({"reindex", "OFFICE"}), 0);
  EXPECT_EQ(run({"check", "OFFICE", "--quiet"}), 0);
}

// The state a kill between writing a row and counting it leaves: a whole
// row and the end byte after the counted rows. Check names it, reindex cuts
// it, and the next insert lands where it belongs.
TEST_F(DaRuveKills, AnUncountedRowIsAFaultThatReindexCuts) {
  write_drawings_csv("drawings.csv", 3);
  ASSERT_EQ(run({"create", "OFFICE"}), 0);
  ASSERT_EQ(run({"import", "OFFICE", "drawings.csv"}), 0);
  const fs::path table = scratch_ / "OFFICE.DDB";
  const std::uintmax_t sound_size = fs::file_size(table);
  {
    std::fstream file(table, std::ios::binary | std::ios::in | std::ios::out);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string all = bytes.str();
    const std::size_t record_length = 479;
    // A copy of the last row over the end byte, and a new end byte.
    file.seekp(static_cast<std::streamoff>(sound_size - 1));
    file << all.substr(sound_size - 1 - record_length, record_length) << '\x1a';
  }
  ASSERT_EQ(::system(("cd '" + scratch_.path().string() + "' && '" + program_.string() +
                      "' check OFFICE > check.txt").c_str()) >> 8, 1);
  std::ifstream check(scratch_ / "check.txt");
  const std::string report((std::istreambuf_iterator<char>(check)), {});
  EXPECT_NE(report.find("479 bytes after the 3 counted rows and their end byte"), std::string::npos) << report;

  ASSERT_EQ(run({"reindex", "OFFICE"}), 0);
  EXPECT_EQ(fs::file_size(table), sound_size);
  EXPECT_EQ(run({"check", "OFFICE"}), 0);
  write_drawings_csv("more.csv", 1, 3);
  ASSERT_EQ(run({"import", "OFFICE", "more.csv"}), 0);
  EXPECT_EQ(fs::file_size(table), sound_size + 479);
  EXPECT_EQ(run({"check", "OFFICE"}), 0);
  EXPECT_EQ(index_entries(), 4);
}

// An import killed at random moments: whatever it left, check either passes
// or names what is wrong, and one reindex makes the database sound.
TEST_F(DaRuveKills, AnImportKilledAnywhereIsMadeSoundByOneReindex) {
  write_drawings_csv("drawings.csv", 3000);
  ASSERT_EQ(run({"create", "OFFICE"}), 0);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(run({"import", "OFFICE", "drawings.csv"}), 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  std::mt19937 random(6);
  std::uniform_int_distribution<long> moment(0, took.count());
  int unsound = 0;
  for (int kill = 0; kill < 8; ++kill) {
    write_drawings_csv("more.csv", 3000, 3000 * (kill + 1));
    kill_after({"import", "OFFICE", "more.csv"}, std::chrono::microseconds(moment(random)));
    const int checked = run({"check", "OFFICE", "--quiet"});
    EXPECT_TRUE(checked == 0 || checked == 1) << checked;
    if (checked != 0) ++unsound;
    ASSERT_EQ(run({"reindex", "OFFICE"}), 0);
    EXPECT_EQ(run({"check", "OFFICE", "--quiet"}), 0) << "after kill " << kill;
  }
  std::printf("8 kills of import: %d left a database check faulted, every one sound after reindex\n", unsound);
}

// Thumbnails made again and again, killed at random moments: every wallet
// file is the old whole one or the new whole one, never torn, and what a
// killed run may leave beside a wallet (its new file, named but not yet
// renamed) goes with the next write of that wallet.
TEST_F(DaRuveKills, ThumbnailsKilledAnywhereLeaveEveryWalletWhole) {
  const fs::path office = scratch_ / "office";
  ASSERT_EQ(run({"demo", office.string()}), 0);
  ::setenv("TESSARY_DRIVES", ("C=" + office.string()).c_str(), 1);
  const std::string database = (office / "TESSARY").string();
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(run({"thumbnails", database, "--force"}), 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  std::mt19937 random(23);
  std::uniform_int_distribution<long> moment(0, took.count());
  int torn = 0;
  int wallets = 0;
  int strays = 0;
  for (int kill = 0; kill < 12; ++kill) {
    kill_after({"thumbnails", database, "--force"}, std::chrono::microseconds(moment(random)));
    for (const auto& entry : fs::recursive_directory_iterator(office)) {
      const std::string name = entry.path().filename().string();
      if (name.size() < 4 || name.substr(name.size() - 4) != ".FV0") continue;
      ++wallets;
      if (!view::is_whole_fast_view_file(entry.path(), gfx::DeviceFacts{})) ++torn;
    }
  }
  ASSERT_EQ(run({"thumbnails", database, "--force"}), 0);
  for (const auto& entry : fs::recursive_directory_iterator(office)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".new") {
      ++strays;
      ADD_FAILURE() << "left behind: " << entry.path();
    }
  }
  ::unsetenv("TESSARY_DRIVES");
  std::printf("12 kills of thumbnails: %d wallets looked at, %d torn, %d files left after the next whole run\n",
              wallets, torn, strays);
  EXPECT_GT(wallets, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(strays, 0);
}

}  // namespace
}  // namespace tessary::da_ruve
