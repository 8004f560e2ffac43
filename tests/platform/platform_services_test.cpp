// Disk space, keyboard buffer, plot-file resident, clock and process memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/clock.h"
#include "platform/disk_space.h"
#include "platform/expanded_memory.h"
#include "platform/keyboard_buffer.h"
#include "platform/plot_file_resident.h"
#include "platform/process_memory.h"
#include "support/temp_directory.h"

namespace tessary::platform {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DiskSpaceTest, InvalidDrivesReportFFFFSectorsPerCluster) {
  test_support::TempDirectory temp;
  DriveMap map;
  map.set('C', temp.path());
  const DosPaths paths(map, temp.path(), 'C');
  for (const int drive_number : {4 /* D: unmapped */, 27, -1}) {
    SCOPED_TRACE(drive_number);
    const DiskFreeSpace space = disk_free_space(paths, drive_number);
    EXPECT_EQ(space.sectors_per_cluster, 0xFFFF);
    EXPECT_FALSE(space.valid());
  }
  EXPECT_FALSE(disk_free_space(DosPaths(DriveMap{}, temp.path()), 0).valid());
  EXPECT_TRUE(disk_free_space(paths, 3).valid());  // C:
  EXPECT_TRUE(disk_free_space(paths, 0).valid());  // the current drive
}

TEST(DiskSpaceTest, LargeDisksTakeTheShapeDosGivesThem) {
  struct ShapeCase {
    std::uint64_t available_bytes;
    std::uint64_t total_bytes;
    std::uint16_t sectors_per_cluster;
    std::uint16_t available_clusters;
    std::uint16_t total_clusters;
  };
  constexpr std::uint64_t kMiB = 1024 * 1024;
  const ShapeCase cases[] = {
      {10 * kMiB, 20 * kMiB, 1, 20480, 40960},
      {10 * kMiB, 100 * kMiB, 4, 5120, 51200},
      {1000 * 1024 * kMiB, 4000 * 1024 * kMiB, 64, 65535, 65535},
      {0, 4000 * 1024 * kMiB, 64, 0, 65535},
  };
  for (const ShapeCase& test_case : cases) {
    const DiskFreeSpace space = dos_free_space_shape(test_case.available_bytes, test_case.total_bytes);
    EXPECT_EQ(space.sectors_per_cluster, test_case.sectors_per_cluster);
    EXPECT_EQ(space.bytes_per_sector, 512);
    EXPECT_EQ(space.available_clusters, test_case.available_clusters);
    EXPECT_EQ(space.total_clusters, test_case.total_clusters);
    EXPECT_EQ(space.available_bytes, test_case.available_bytes);
    // The Memory Status product must fit a signed 32-bit long.
    const std::uint64_t product = std::uint64_t{space.available_clusters} * space.sectors_per_cluster *
                                  space.bytes_per_sector;
    EXPECT_LT(product, std::uint64_t{1} << 31);
  }
}

TEST(KeyboardBufferTest, HoldsFifteenKeystrokes) {
  KeyboardBuffer buffer;
  for (int i = 0; i < 15; ++i) {
    EXPECT_TRUE(buffer.push({0x1E, static_cast<char>('a' + i)})) << i;
  }
  EXPECT_TRUE(buffer.full());
  EXPECT_FALSE(buffer.push({0x1C, '\r'}));
  ASSERT_EQ(buffer.keystrokes().size(), 15u);
  EXPECT_EQ(buffer.characters(), "abcdefghijklmno");
  buffer.clear();
  EXPECT_TRUE(buffer.keystrokes().empty());
}

TEST(KeyboardBufferTest, HandsOverTheCharactersThroughTheEnvironmentFile) {
  test_support::TempDirectory temp;
  const fs::path file = temp.write_file("keys.out", "stale keystrokes");
  KeyboardBuffer buffer;
  unsetenv(kKeysOutVariable);
  EXPECT_EQ(buffer.hand_over_to_environment(), KeysHandOver::not_requested);

  setenv(kKeysOutVariable, file.c_str(), 1);
  EXPECT_EQ(buffer.hand_over_to_environment(), KeysHandOver::written);
  EXPECT_EQ(read_file(file), "");  // nothing typed: an earlier run's keys are gone

  for (const Keystroke keystroke : {Keystroke{0x03, '2'}, Keystroke{0x1C, '\r'}, Keystroke{0x2E, 'c'},
                                    Keystroke{0x27, ':'}, Keystroke{0x2B, '\\'}, Keystroke{0x1C, '\r'}}) {
    buffer.push(keystroke);
  }
  EXPECT_EQ(buffer.hand_over_to_environment(), KeysHandOver::written);
  EXPECT_EQ(read_file(file), "2\rc:\\\r");

  setenv(kKeysOutVariable, (temp.path() / "missing/keys.out").c_str(), 1);
  EXPECT_EQ(buffer.hand_over_to_environment(), KeysHandOver::failed);
  unsetenv(kKeysOutVariable);
}

TEST(PlotFileResidentTest, MasksAreUpperCasedDirectoryWildcardAndExtension) {
  EXPECT_EQ(plot_mask_text("c:\\plots\\", "plt"), "C:\\PLOTS\\????????.PLT");
  EXPECT_EQ(plot_mask_text("", "Hp"), "????????.HP");

  NoPlotFileResident none;
  EXPECT_FALSE(none.loaded());
  none.set_plot_mask("C:\\PLOTS\\");  // does nothing, and must not fail

  RecordingPlotFileResident resident("plt", "HPG");
  PlotFileResident& seam = resident;
  seam.set_plot_mask("c:\\dwg\\mech\\");
  ASSERT_EQ(resident.masks().size(), 1u);
  EXPECT_EQ(resident.masks()[0].first_block, "C:\\DWG\\MECH\\????????.PLT");
  EXPECT_EQ(resident.masks()[0].second_block, "C:\\DWG\\MECH\\????????.HPG");
}

TEST(ExpandedMemoryTest, ThisPlatformHasNoManagerAndTestsMayGiveAnyAnswer) {
  const NoExpandedMemory none;
  EXPECT_EQ(none.probe().state, ExpandedMemoryState::no_manager);
  const FixedExpandedMemory failing({ExpandedMemoryState::error, 0x80, 0});
  const ExpandedMemory& seam = failing;
  EXPECT_EQ(seam.probe().state, ExpandedMemoryState::error);
  EXPECT_EQ(seam.probe().error_code, 0x80);
}

TEST(ClockTest, FixedClockAndLocalDateTime) {
  FixedClock clock(86400 * 365);
  clock.advance(61);
  EXPECT_EQ(clock.seconds_since_1970(), 86400 * 365 + 61);

  const char* old_zone = std::getenv("TZ");
  const std::string saved = old_zone ? old_zone : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  const LocalDateTime local = local_date_time(951782400 + 3600 * 13 + 60 * 5 + 9);  // 2000-02-29 13:05:09
  EXPECT_EQ(local.year, 2000);
  EXPECT_EQ(local.month, 2);
  EXPECT_EQ(local.day, 29);
  EXPECT_EQ(local.day_of_week, 2);  // Tuesday
  EXPECT_EQ(local.hour, 13);
  EXPECT_EQ(local.minute, 5);
  EXPECT_EQ(local.second, 9);
  if (old_zone) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();

  EXPECT_GT(SystemClock().seconds_since_1970(), 1'600'000'000);
}

TEST(ProcessMemoryTest, TakesTheSmallerOfHostAndAddressSpaceLimit) {
  const std::string meminfo = "MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n";
  EXPECT_EQ(mem_available_bytes(meminfo), 8000000ull * 1024);
  EXPECT_EQ(mem_available_bytes("MemTotal: 5 kB\n"), std::nullopt);
  EXPECT_EQ(obtainable_memory_bytes(meminfo, std::nullopt, 0), 8000000ull * 1024);
  EXPECT_EQ(obtainable_memory_bytes(meminfo, 1000000, 400000), 600000u);
  EXPECT_EQ(obtainable_memory_bytes(meminfo, 1000, 4000), 0u);
  EXPECT_EQ(obtainable_memory_bytes("", 5000, 1000), 4000u);
  EXPECT_EQ(obtainable_memory_bytes("", std::nullopt, 0), 0u);
  EXPECT_GT(obtainable_memory_bytes(), 0u);
}

}  // namespace
}  // namespace tessary::platform
