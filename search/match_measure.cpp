#include "search/match_measure.h"

#include <algorithm>
#include <cstring>

namespace tessary::search {
namespace {

using Word = std::uint64_t;
constexpr int kBitsPerWord = 64;
// A string of up to 255 characters: its character positions in 4 words.
constexpr int kPositionWords = 4;
// The alignments of S (n <= 255) against G (m <= 255): m + n - 1 bits.
constexpr int kAlignmentWords = 8;

using PositionBits = std::array<Word, kPositionWords>;
using AlignmentBits = std::array<Word, kAlignmentWords>;

// For each byte value, the positions where it occurs in a string.
struct CharacterPositions {
  std::array<PositionBits, 256> of{};

  void set(std::string_view text) {
    for (std::size_t j = 0; j < text.size(); ++j) {
      of[static_cast<unsigned char>(text[j])][j / kBitsPerWord] |= Word{1} << (j % kBitsPerWord);
    }
  }
  void reset(std::string_view text) {
    for (const char character : text) of[static_cast<unsigned char>(character)] = PositionBits{};
  }
};

template <int W>
bool any(const AlignmentBits& bits) {
  Word combined = 0;
  for (int w = 0; w < W; ++w) combined |= bits[w];
  return combined != 0;
}

bool test_bit(const AlignmentBits& bits, int bit) {
  return (bits[bit / kBitsPerWord] >> (bit % kBitsPerWord)) & 1;
}

void clear_bit(AlignmentBits& bits, int bit) { bits[bit / kBitsPerWord] &= ~(Word{1} << (bit % kBitsPerWord)); }

// `positions` moved up by `shift` bits into W words.
template <int W>
void shift_into(const PositionBits& positions, int shift, AlignmentBits& out) {
  const int whole = shift / kBitsPerWord;
  const int part = shift % kBitsPerWord;
  for (int w = 0; w < W; ++w) {
    const int from = w - whole;
    Word value = 0;
    if (from >= 0 && from < kPositionWords) value = positions[from] << part;
    if (part != 0 && from - 1 >= 0 && from - 1 < kPositionWords) value |= positions[from - 1] >> (kBitsPerWord - part);
    out[w] = value;
  }
}

}  // namespace

struct MatchMeasure::Scratch {
  std::array<char, kLongestScoredText> text{};
  std::size_t text_length = 0;
  CharacterPositions text_positions;
  CharacterPositions word_positions;
  // equal[i]: bit b set when S[i] equals G[i + b - (n - 1)], i.e. the pair
  // (i, i + b - n + 1) of alignment b is equal. Alignment b = 1 .. m + n - 2
  // is the b-th alignment visited.
  std::array<AlignmentBits, kLongestScoredText> equal{};
  // runs[i] at level k: bit b set when alignment b has k equal pairs from S[i] on.
  std::array<AlignmentBits, kLongestScoredText> runs{};
  // The longest run of alignment b, for alignments with a run of 2 or more.
  std::array<std::uint8_t, 2 * kLongestScoredText> run_length{};

  int measure(std::string_view shorter, std::string_view longer, const CharacterPositions& longer_positions);

  template <int W>
  int measure_aligned(std::string_view shorter, int longer_length, const CharacterPositions& longer_positions);
};

template <int W>
int MatchMeasure::Scratch::measure_aligned(std::string_view shorter, int m, const CharacterPositions& positions) {
  const int n = static_cast<int>(shorter.size());
  for (int i = 0; i < n; ++i) {
    shift_into<W>(positions.of[static_cast<unsigned char>(shorter[i])], n - 1 - i, equal[i]);
  }
  clear_bit(equal[n - 1], 0);  // S[n-1] against G[0] is no alignment of the order

  // Runs of 2, 3, ... equal pairs; a run as long as S means S occurs whole.
  AlignmentBits two_or_more{};
  AlignmentBits level{};
  for (int i = 0; i + 1 < n; ++i) {
    for (int w = 0; w < W; ++w) {
      runs[i][w] = equal[i][w] & equal[i + 1][w];
      level[w] |= runs[i][w];
    }
  }
  two_or_more = level;
  for (int k = 2; any<W>(level); ++k) {
    if (k == n) return n;
    for (int w = 0; w < W; ++w) {
      for (Word bits = level[w]; bits != 0; bits &= bits - 1) {
        run_length[w * kBitsPerWord + __builtin_ctzll(bits)] = static_cast<std::uint8_t>(k);
      }
    }
    level = AlignmentBits{};
    for (int i = 0; i + k < n; ++i) {
      for (int w = 0; w < W; ++w) {
        runs[i][w] &= equal[i + k][w];
        level[w] |= runs[i][w];
      }
    }
  }

  // Alignments with a run of at least 1. The last pair of alignment b lies
  // at S[m + n - 2 - b] for the alignments that end before S does, and at
  // S[n - 1] for the others; a lone equal pair there is not seen (a run of 2
  // ending there is already in two_or_more).
  AlignmentBits one_or_more = two_or_more;
  for (int i = 0; i + 1 < n; ++i) {
    AlignmentBits pairs = equal[i];
    if (i >= 1) clear_bit(pairs, m + n - 2 - i);
    for (int w = 0; w < W; ++w) one_or_more[w] |= pairs[w];
  }

  // Visit the alignments with a run in order; each alignment in between
  // (run 0) takes 1 off the carry.
  int best = 0;
  int carry = 0;
  int previous = 0;
  for (int w = 0; w < W; ++w) {
    for (Word bits = one_or_more[w]; bits != 0; bits &= bits - 1) {
      const int alignment = w * kBitsPerWord + __builtin_ctzll(bits);
      carry = std::max(0, carry - (alignment - previous - 1));
      const int run = test_bit(two_or_more, alignment) ? run_length[alignment] : 1;
      const int total = carry + run;
      int candidate = 0;
      if (total < n) {
        carry = total;
        candidate = total;
      } else {
        carry = run;
        candidate = n - 1;
      }
      best = std::max(best, candidate);
      if (best == n - 1) return best;  // only S occurring whole measures more
      if (carry > 0) --carry;
      previous = alignment;
    }
  }
  return best;
}

int MatchMeasure::Scratch::measure(std::string_view shorter, std::string_view longer,
                                   const CharacterPositions& longer_positions) {
  const int n = static_cast<int>(shorter.size());
  const int m = static_cast<int>(longer.size());
  if (n == 0) return 0;
  if (n == 1) return std::memchr(longer.data(), shorter[0], longer.size()) != nullptr ? 1 : 0;
  const int alignment_words = (m + n - 1 + kBitsPerWord - 1) / kBitsPerWord;
  switch (alignment_words) {
    case 1: return measure_aligned<1>(shorter, m, longer_positions);
    case 2: return measure_aligned<2>(shorter, m, longer_positions);
    case 3: return measure_aligned<3>(shorter, m, longer_positions);
    case 4: return measure_aligned<4>(shorter, m, longer_positions);
    case 5: return measure_aligned<5>(shorter, m, longer_positions);
    case 6: return measure_aligned<6>(shorter, m, longer_positions);
    case 7: return measure_aligned<7>(shorter, m, longer_positions);
    default: return measure_aligned<8>(shorter, m, longer_positions);
  }
}

MatchMeasure::MatchMeasure() : scratch_(std::make_unique<Scratch>()) {}
MatchMeasure::~MatchMeasure() = default;

void MatchMeasure::prepare_text(std::string_view text) {
  Scratch& s = *scratch_;
  s.text_positions.reset(std::string_view(s.text.data(), s.text_length));
  s.text_length = std::min(text.size(), kLongestScoredText);
  for (std::size_t i = 0; i < s.text_length; ++i) {
    const char character = text[i];
    s.text[i] = (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A') : character;
  }
  s.text_positions.set(std::string_view(s.text.data(), s.text_length));
}

int MatchMeasure::measure_prepared(std::string_view word) {
  Scratch& s = *scratch_;
  word = word.substr(0, std::min(word.size(), kLongestScoredText));
  const std::string_view text(s.text.data(), s.text_length);
  if (word.size() <= text.size()) return s.measure(word, text, s.text_positions);
  s.word_positions.set(word);
  const int result = s.measure(text, word, s.word_positions);
  s.word_positions.reset(word);
  return result;
}

int MatchMeasure::measure(std::string_view word, std::string_view text) {
  prepare_text(text);
  return measure_prepared(word);
}

int match_measure(std::string_view word, std::string_view text) {
  MatchMeasure measure;
  return measure.measure(word, text);
}

}  // namespace tessary::search
