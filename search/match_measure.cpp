#include "search/match_measure.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  // The upper-cased text, with room for the last 16-byte block.
  alignas(16) std::array<char, kLongestScoredText + 17> text{};
  std::size_t text_length = 0;
  // The characters whose positions prepare_text() notes; when
  // `tracked_list` is empty, every character is noted.
  std::array<bool, 256> tracked{};
  std::string tracked_list;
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

  int measure(std::string_view shorter, std::string_view longer, const CharacterPositions& longer_positions,
              int needed);

  template <int W>
  int measure_aligned(std::string_view shorter, int longer_length, const CharacterPositions& longer_positions,
                      int needed);
};

template <int W>
int MatchMeasure::Scratch::measure_aligned(std::string_view shorter, int m, const CharacterPositions& positions,
                                           int needed) {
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
  // The carry grows only through runs of 2 or more, by r - 1 at most for a
  // run r, and an alignment adds its run to it: so no candidate exceeds 1 +
  // the sum of (r - 1) over all runs of 2 or more, which is the number of
  // alignments in the levels from 2 on.
  int bound = 1;
  for (int k = 2; any<W>(level); ++k) {
    if (k == n) return n;
    for (int w = 0; w < W; ++w) {
      bound += __builtin_popcountll(level[w]);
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
  bound = std::min(bound, n - 1);
  if (bound < needed) return bound;
  AlignmentBits one_or_more = two_or_more;
  for (int i = 0; i + 1 < n; ++i) {
    // Leave out the pair of S[i] on alignment m + n - 2 - i, whose last pair it is.
    const int last_here = i >= 1 ? m + n - 2 - i : -1;
    for (int w = 0; w < W; ++w) {
      Word pairs = equal[i][w];
      if (last_here / kBitsPerWord == w && last_here >= 0) pairs &= ~(Word{1} << (last_here % kBitsPerWord));
      one_or_more[w] |= pairs;
    }
  }
  // Without runs of 2 the carry never rises above 0: every run of 1 gives 1.
  if (bound == 1) return any<W>(one_or_more) ? 1 : 0;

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
      if (best == bound) return best;
      if (carry > 0) --carry;
      previous = alignment;
    }
  }
  return best;
}

int MatchMeasure::Scratch::measure(std::string_view shorter, std::string_view longer,
                                   const CharacterPositions& longer_positions, int needed) {
  const int n = static_cast<int>(shorter.size());
  const int m = static_cast<int>(longer.size());
  if (n == 0) return 0;
  if (n == 1) return std::memchr(longer.data(), shorter[0], longer.size()) != nullptr ? 1 : 0;
  const int alignment_words = (m + n - 1 + kBitsPerWord - 1) / kBitsPerWord;
  switch (alignment_words) {
    case 1: return measure_aligned<1>(shorter, m, longer_positions, needed);
    case 2: return measure_aligned<2>(shorter, m, longer_positions, needed);
    case 3: return measure_aligned<3>(shorter, m, longer_positions, needed);
    case 4: return measure_aligned<4>(shorter, m, longer_positions, needed);
    case 5: return measure_aligned<5>(shorter, m, longer_positions, needed);
    case 6: return measure_aligned<6>(shorter, m, longer_positions, needed);
    case 7: return measure_aligned<7>(shorter, m, longer_positions, needed);
    default: return measure_aligned<8>(shorter, m, longer_positions, needed);
  }
}


#if defined(__SSE2__)
namespace {

// prepare_text() for a few tracked characters, 16 bytes at a time: the text
// is upper-cased block by block, and each tracked character's positions come
// from one comparison per block.
void prepare_tracked_text(MatchMeasure::Scratch& s, std::string_view text) {
  constexpr std::size_t kBlock = 16;
  s.text_length = std::min(text.size(), kLongestScoredText);
  const std::size_t blocks = (s.text_length + kBlock - 1) / kBlock;
  std::memcpy(s.text.data(), text.data(), s.text_length);
  std::memset(s.text.data() + s.text_length, 0, blocks * kBlock - s.text_length);
  const __m128i before_a = _mm_set1_epi8('a' - 1);
  const __m128i after_z = _mm_set1_epi8('z' + 1);
  const __m128i case_bit = _mm_set1_epi8(0x20);
  for (std::size_t b = 0; b < blocks; ++b) {
    auto* block = reinterpret_cast<__m128i*>(s.text.data() + b * kBlock);
    const __m128i bytes = _mm_load_si128(block);
    // Bytes from 80h on compare as negative, so only a-z are lower case here.
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(bytes, before_a), _mm_cmpgt_epi8(after_z, bytes));
    _mm_store_si128(block, _mm_sub_epi8(bytes, _mm_and_si128(lower, case_bit)));
  }
  const std::size_t tail = s.text_length % kBlock;
  const Word last_block_bits = tail == 0 ? 0xFFFF : (Word{1} << tail) - 1;
  for (const char character : s.tracked_list) {
    const __m128i wanted = _mm_set1_epi8(character);
    PositionBits& positions = s.text_positions.of[static_cast<unsigned char>(character)];
    positions = PositionBits{};
    for (std::size_t b = 0; b < blocks; ++b) {
      const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(s.text.data() + b * kBlock));
      Word found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
      if (b + 1 == blocks) found &= last_block_bits;
      positions[b / 4] |= found << (kBlock * (b % 4));
    }
  }
}

}  // namespace
#endif

MatchMeasure::MatchMeasure() : scratch_(std::make_unique<Scratch>()) { scratch_->tracked.fill(true); }
MatchMeasure::~MatchMeasure() = default;

void MatchMeasure::track_only(std::string_view characters) {
  Scratch& s = *scratch_;
  s.text_positions = CharacterPositions{};
  s.text_length = 0;
  s.tracked_list.clear();
  s.tracked.fill(characters.empty());
  for (const char character : characters) {
    const auto index = static_cast<unsigned char>(character);
    if (s.tracked[index]) continue;
    s.tracked[index] = true;
    s.tracked_list.push_back(character);
  }
}

void MatchMeasure::prepare_text(std::string_view text) {
  Scratch& s = *scratch_;
#if defined(__SSE2__)
  if (!s.tracked_list.empty()) {
    prepare_tracked_text(s, text);
    return;
  }
#endif
  if (s.tracked_list.empty()) {
    s.text_positions.reset(std::string_view(s.text.data(), s.text_length));
  } else {
    s.text_positions.reset(s.tracked_list);
  }
  s.text_length = std::min(text.size(), kLongestScoredText);
  for (std::size_t j = 0; j < s.text_length; ++j) {
    char character = text[j];
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
    s.text[j] = character;
    const auto index = static_cast<unsigned char>(character);
    if (s.tracked[index]) s.text_positions.of[index][j / kBitsPerWord] |= Word{1} << (j % kBitsPerWord);
  }
}

int MatchMeasure::measure_prepared(std::string_view word) { return measure_prepared(word, 0); }

int MatchMeasure::measure_prepared(std::string_view word, int needed) {
  Scratch& s = *scratch_;
  // Only tracked characters have their positions noted in the text.
  assert(std::all_of(word.begin(), word.end(),
                     [&s](char character) { return s.tracked[static_cast<unsigned char>(character)]; }));
  word = word.substr(0, std::min(word.size(), kLongestScoredText));
  const std::string_view text(s.text.data(), s.text_length);
  if (word.size() <= text.size()) return s.measure(word, text, s.text_positions, needed);
  s.word_positions.set(word);
  const int result = s.measure(text, word, s.word_positions, needed);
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
