#include "shell/ui_toolkit/graphics/scaled_copy.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace tessary::gfx {
namespace {

// The source pixels [first, end) that target pixel `index` of `target_size`
// covers, in part or whole, offset from the source's start.
struct Span {
  int first = 0;
  int end = 1;
};

Span covered(int index, int source_size, int target_size) {
  const std::int64_t start = static_cast<std::int64_t>(index) * source_size;
  const std::int64_t stop = static_cast<std::int64_t>(index + 1) * source_size;
  Span span;
  span.first = static_cast<int>(start / target_size);
  span.end = static_cast<int>((stop + target_size - 1) / target_size);
  if (span.end <= span.first) span.end = span.first + 1;
  return span;
}

// Counts the colours of the drawn pixels of one block.
class ColourVote {
 public:
  void add(std::uint8_t colour) {
    if (counts_[colour]++ == 0) seen_[seen_count_++] = colour;
  }
  // The colour most pixels had, the first seen among equals; `none` when no
  // pixel was added. Clears the counts for the next block.
  std::uint8_t take_winner(std::uint8_t none) {
    std::uint8_t winner = none;
    int most = 0;
    for (int i = 0; i < seen_count_; ++i) {
      const std::uint8_t colour = seen_[static_cast<std::size_t>(i)];
      if (counts_[colour] > most) {
        most = counts_[colour];
        winner = colour;
      }
      counts_[colour] = 0;
    }
    seen_count_ = 0;
    return winner;
  }

 private:
  std::array<int, 256> counts_{};
  std::array<std::uint8_t, 256> seen_{};
  int seen_count_ = 0;
};

}  // namespace

void scaled_copy(const ScreenSurface& source, const Rect& from, ScreenSurface& target,
                 const Rect& to) {
  if (from.empty() || to.empty()) return;
  const Rect area = to.intersect(target.clip());
  if (area.empty()) return;

  std::vector<Span> columns(static_cast<std::size_t>(area.width()));
  for (int x = area.left; x < area.right; ++x) {
    columns[static_cast<std::size_t>(x - area.left)] = covered(x - to.left, from.width(), to.width());
  }
  const auto background = static_cast<std::uint8_t>(source.background_colour());
  // The source rectangle as rows of its own, 0 outside the surface; also
  // read completely before anything is written, so a copy within one
  // surface cannot read pixels it has already written.
  const int from_width = from.width();
  std::vector<std::uint8_t> copied(static_cast<std::size_t>(from_width) * from.height(), 0);
  const Rect readable = from.intersect(source.bounds());
  for (int y = readable.top; y < readable.bottom; ++y) {
    const std::uint8_t* row = source.pixels().data() + static_cast<std::size_t>(y) * source.width();
    std::copy(row + readable.left, row + readable.right,
              copied.begin() + static_cast<std::ptrdiff_t>(y - from.top) * from_width + (readable.left - from.left));
  }
  ColourVote vote;
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(area.width()) * area.height());
  for (int y = area.top; y < area.bottom; ++y) {
    const Span rows = covered(y - to.top, from.height(), to.height());
    std::uint8_t* const out = scaled.data() + static_cast<std::size_t>(y - area.top) * area.width();
    for (int i = 0; i < area.width(); ++i) {
      const Span& span = columns[static_cast<std::size_t>(i)];
      for (int sy = rows.first; sy < rows.end; ++sy) {
        const std::uint8_t* row = copied.data() + static_cast<std::size_t>(sy) * from_width;
        for (int sx = span.first; sx < span.end; ++sx) {
          if (row[sx] != background) vote.add(row[sx]);
        }
      }
      out[i] = vote.take_winner(background);
    }
  }
  target.restore_rect(area, scaled);
}

}  // namespace tessary::gfx
