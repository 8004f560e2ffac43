// Checks the checksums of an AC1009 entity section on a second thread while
// the records are decoded, so that checking them costs no reading time.
//
// The helper walks the section record by record from its start, the way
// the reader does while no JUMP has taken it elsewhere, and notes which
// records fail. The reader asks about each record it reaches on that walk,
// in order; it only waits when it has overtaken the helper.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <thread>

#include "view/display_module/dwg/dwg_warnings.h"

namespace tessary::dwg {

// Sections smaller than this are checked inline: a thread costs more.
inline constexpr std::size_t checksum_thread_least_bytes = 256u * 1024u;

class RecordChecksums {
 public:
  // Starts checking the records of `section` (a whole entity section; each
  // record's last two bytes are its checksum). Whether a thread could be
  // started shows in `running()`.
  explicit RecordChecksums(std::span<const std::uint8_t> section);
  ~RecordChecksums();
  RecordChecksums(const RecordChecksums&) = delete;
  RecordChecksums& operator=(const RecordChecksums&) = delete;

  bool running() const { return worker_.joinable(); }

  enum class Answer : std::uint8_t { sound, fails, unknown };
  // Whether the record at `offset` (from the section start) on the walk
  // fails its checksum. Offsets must be asked in increasing order;
  // `unknown` when the helper's walk never reached the record (then the
  // caller checks it itself).
  Answer record_at(std::size_t offset);

 private:
  void walk();

  static constexpr std::size_t finished = SIZE_MAX;

  std::span<const std::uint8_t> section_;
  // Offsets of the first failing records, in walk order. Only as many as
  // warnings can be listed are kept: each one becomes a warning.
  std::array<std::size_t, warning_limit + 1> failures_{};
  // The helper's progress, on its own cache line: every record starting
  // before `checked_until_` has been checked, and the first
  // `failure_count_` failures are in place.
  alignas(64) std::atomic<std::size_t> checked_until_{0};
  std::atomic<std::size_t> failure_count_{0};
  std::atomic<bool> done_{false};
  // The reader's side: the progress it last saw, so that it only looks at
  // the helper's line when it catches up.
  alignas(64) std::size_t seen_until_ = 0;
  std::size_t seen_failures_ = 0;
  std::size_t next_failure_ = 0;
  std::thread worker_;
};

}  // namespace tessary::dwg
