#include "platform/disk_space.h"

#include <algorithm>
#include <system_error>

namespace tessary::platform {
namespace {

constexpr std::uint64_t kBytesPerSector = 512;
constexpr std::uint64_t kMostSectorsPerCluster = 64;
constexpr std::uint64_t kMostClusters = 65535;

}  // namespace

DiskFreeSpace dos_free_space_shape(std::uint64_t available_bytes, std::uint64_t total_bytes) {
  std::uint64_t sectors_per_cluster = 1;
  while (sectors_per_cluster < kMostSectorsPerCluster &&
         total_bytes / (sectors_per_cluster * kBytesPerSector) > kMostClusters) {
    sectors_per_cluster *= 2;
  }
  const std::uint64_t cluster_bytes = sectors_per_cluster * kBytesPerSector;
  DiskFreeSpace space;
  space.sectors_per_cluster = static_cast<std::uint16_t>(sectors_per_cluster);
  space.bytes_per_sector = static_cast<std::uint16_t>(kBytesPerSector);
  space.total_clusters = static_cast<std::uint16_t>(std::min(total_bytes / cluster_bytes, kMostClusters));
  space.available_clusters = static_cast<std::uint16_t>(std::min(available_bytes / cluster_bytes, kMostClusters));
  space.available_bytes = available_bytes;
  return space;
}

DiskFreeSpace disk_free_space_of(const std::filesystem::path& host_directory) {
  std::error_code error;
  const std::filesystem::space_info info = std::filesystem::space(host_directory, error);
  if (error) return DiskFreeSpace{};
  return dos_free_space_shape(info.available, info.capacity);
}

DiskFreeSpace disk_free_space(const DosPaths& paths, int drive_number) {
  if (drive_number < 0 || drive_number > 26) return DiskFreeSpace{};
  const char letter = drive_number == 0 ? paths.current_drive() : static_cast<char>('A' + drive_number - 1);
  if (letter == 0) return DiskFreeSpace{};
  const ResolvedPath root = paths.drive_root(letter);
  if (!root.ok()) return DiskFreeSpace{};
  return disk_free_space_of(root.host);
}

}  // namespace tessary::platform
