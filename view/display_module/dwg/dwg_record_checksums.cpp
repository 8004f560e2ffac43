#include "view/display_module/dwg/dwg_record_checksums.h"

#include <system_error>

#include "view/display_module/dwg/dwg_layout.h"

namespace tessary::dwg {

RecordChecksums::RecordChecksums(std::span<const std::uint8_t> section) : section_(section) {
  if (std::thread::hardware_concurrency() < 2) return;
  try {
    worker_ = std::thread([this] { walk(); });
  } catch (const std::system_error&) {
    // No thread: the caller checks every record itself.
  }
}

RecordChecksums::~RecordChecksums() {
  if (worker_.joinable()) worker_.join();
}

void RecordChecksums::walk() {
  constexpr std::size_t crc_size = 2;
  constexpr std::size_t publish_step = 16 * 1024;
  std::size_t position = 0;
  std::size_t published = 0;
  std::size_t count = 0;
  const std::size_t size = section_.size();
  // Same stopping rules as the reader's walk: a record shorter than its
  // header and checksum, or running past the section, ends it.
  while (size - position >= 4) {
    const std::size_t length = static_cast<std::size_t>(section_[position + 2] | (section_[position + 3] << 8));
    if (length < 4 + crc_size || length > size - position) break;
    const auto record = section_.subspan(position, length);
    const std::uint16_t stored = static_cast<std::uint16_t>(record[length - 2] | (record[length - 1] << 8));
    if (dwg_crc(record.first(length - crc_size)) != stored && count < failures_.size()) {
      failures_[count++] = position;
      failure_count_.store(count, std::memory_order_release);
    }
    position += length;
    // Progress is published every few kilobytes, not every record, so the
    // reader's cache line is not pulled away record by record.
    if (position - published >= publish_step) {
      checked_until_.store(position, std::memory_order_release);
      published = position;
    }
  }
  checked_until_.store(position, std::memory_order_release);
  done_.store(true, std::memory_order_release);
}

RecordChecksums::Answer RecordChecksums::record_at(std::size_t offset) {
  if (!running()) return Answer::unknown;
  if (offset >= seen_until_) {
    for (;;) {
      // `done_` first: once set, `checked_until_` is final.
      const bool done = done_.load(std::memory_order_acquire);
      seen_until_ = checked_until_.load(std::memory_order_acquire);
      if (offset < seen_until_) break;
      if (done) return Answer::unknown;
      std::this_thread::yield();
    }
    seen_failures_ = failure_count_.load(std::memory_order_acquire);
  }
  while (next_failure_ < seen_failures_ && failures_[next_failure_] < offset) ++next_failure_;
  if (next_failure_ < seen_failures_ && failures_[next_failure_] == offset) {
    ++next_failure_;
    return Answer::fails;
  }
  // Past the kept failures the answer is not known; the warnings are full
  // by then anyway, but the caller checks to be exact.
  if (next_failure_ == failures_.size()) return Answer::unknown;
  return Answer::sound;
}

}  // namespace tessary::dwg
