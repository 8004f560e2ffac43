#pragma once

// A one-line progress display on standard error for long commands; shown
// only when standard error is a terminal, so scripts see clean output.

#include <chrono>
#include <cstdint>
#include <string>

namespace tessary::da_ruve {

class Progress {
 public:
  Progress(std::string label, std::int64_t total);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void update(std::int64_t done);
  // Counts shown after the share done ("12 added, 3 skipped"), from the
  // next update on.
  void set_detail(std::string detail) { detail_ = std::move(detail); }

 private:
  void draw(std::int64_t done);

  std::string label_;
  std::string detail_;
  std::int64_t total_ = 0;
  bool shown_ = false;
  bool drew_ = false;
  std::chrono::steady_clock::time_point last_draw_;
};

}  // namespace tessary::da_ruve
