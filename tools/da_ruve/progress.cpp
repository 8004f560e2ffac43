#include "tools/da_ruve/progress.h"

#include <cstdio>
#include <unistd.h>

namespace tessary::da_ruve {

Progress::Progress(std::string label, std::int64_t total)
    : label_(std::move(label)), total_(total), shown_(::isatty(STDERR_FILENO) == 1),
      last_draw_(std::chrono::steady_clock::now()) {}

Progress::~Progress() {
  if (drew_) {
    draw(total_);
    std::fputc('\n', stderr);
  }
}

void Progress::update(std::int64_t done) {
  if (!shown_) return;
  auto now = std::chrono::steady_clock::now();
  if (now - last_draw_ < std::chrono::milliseconds(200)) return;
  last_draw_ = now;
  draw(done);
}

void Progress::draw(std::int64_t done) {
  int percent = total_ > 0 ? static_cast<int>(done * 100 / total_) : 100;
  std::fprintf(stderr, "\r%s: %lld of %lld (%d%%)%s%s\x1b[K", label_.c_str(), static_cast<long long>(done),
               static_cast<long long>(total_), percent, detail_.empty() ? "" : ", ", detail_.c_str());
  std::fflush(stderr);
  drew_ = true;
}

}  // namespace tessary::da_ruve
