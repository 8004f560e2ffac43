// The match measure computed alignment by alignment, in the order the
// alignments are visited: the oracle for the bit-set implementation.
#pragma once

#include <algorithm>
#include <string>

namespace tessary::search::testing {

inline int measure_one_alignment_at_a_time(const std::string& word, const std::string& text) {
  const bool word_is_shorter = word.size() <= text.size();
  const std::string& s = word_is_shorter ? word : text;
  const std::string& g = word_is_shorter ? text : word;
  const int n = static_cast<int>(s.size());
  const int m = static_cast<int>(g.size());
  if (n == 0) return 0;
  if (n == 1) return g.find(s[0]) != std::string::npos ? 1 : 0;

  int best = 0;
  int carry = 0;
  // Returns true when the measure is decided (S found whole).
  auto window = [&](int s_start, int g_start, int length) {
    int run = 0;
    int longest = 0;
    for (int p = 0; p < length;) {
      if (s[s_start + p] == g[g_start + p]) {
        longest = std::max(longest, ++run);
        ++p;
      } else {
        run = 0;
        ++p;
        if (length - p < 2) break;
      }
    }
    if (longest > 0 && longest == n) return true;
    if (longest > 0) {
      const int total = carry + longest;
      int candidate;
      if (total < n) {
        carry = total;
        candidate = total;
      } else {
        carry = longest;
        candidate = n - 1;
      }
      best = std::max(best, candidate);
    }
    if (carry > 0) --carry;
    return false;
  };
  for (int k = n - 2; k >= 0; --k) {
    if (window(k, 0, n - k)) return n;
  }
  for (int j = 1; j <= m - 1; ++j) {
    if (window(0, j, std::min(n, m - j))) return n;
  }
  return best;
}

}  // namespace tessary::search::testing
