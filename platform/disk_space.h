// Free space of a drive in the shape of DOS function 36h.
//
// DOS reports 16-bit figures: sectors per cluster, available clusters, bytes
// per sector and total clusters; an invalid drive gives sectors per cluster
// FFFFh. A host disk of any size is reported as DOS reports a large disk:
// 512-byte sectors, the smallest cluster (1 to 64 sectors) that keeps the
// total under 65536 clusters, and counts capped at 65535 clusters, so that
// clusters x sectors x bytes stays below 2 GiB and fits a 32-bit long.
// `available_bytes` keeps the true figure for callers that want it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/dos_path.h"

namespace tessary::platform {

inline constexpr std::uint16_t kInvalidDriveSectors = 0xFFFF;

struct DiskFreeSpace {
  std::uint16_t sectors_per_cluster = kInvalidDriveSectors;
  std::uint16_t available_clusters = 0;
  std::uint16_t bytes_per_sector = 0;
  std::uint16_t total_clusters = 0;
  std::uint64_t available_bytes = 0;
  bool valid() const { return sectors_per_cluster != kInvalidDriveSectors; }
};

// Function 36h: `drive_number` 0 is the current drive, 1 is A, ..., 26 is Z.
// A number out of range, a drive without a mapping or a mapped directory the
// host cannot measure gives an invalid result.
DiskFreeSpace disk_free_space(const DosPaths& paths, int drive_number);

// The free space of the file system holding `host_directory`.
DiskFreeSpace disk_free_space_of(const std::filesystem::path& host_directory);

// The DOS figures for a disk of `total_bytes` with `available_bytes` free.
DiskFreeSpace dos_free_space_shape(std::uint64_t available_bytes, std::uint64_t total_bytes);

}  // namespace tessary::platform
