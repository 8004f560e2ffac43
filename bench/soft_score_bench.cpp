// Scoring speed of the soft search and the hard search's field test over
// 1,000,000 generated records: descriptions of 30 to 100 characters of
// engineering words, stored blank-padded to 100 as the table holds them, and
// 8-character drawing names.
//
// With TESSARY_BENCH_EXPORT=FILE the descriptions are also written to FILE,
// one record a line without the padding, so other tools can be timed on the
// same data (fzf --filter, grep -c, rg -c).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "search/hard_match.h"
#include "search/result_table.h"
#include "search/soft_score.h"

namespace {

constexpr std::size_t kRecords = 1'000'000;
constexpr std::size_t kDescriptionWidth = 100;
constexpr std::size_t kNameWidth = 8;

struct GeneratedTable {
  std::string descriptions;  // kRecords fields of kDescriptionWidth
  std::string names;         // kRecords fields of kNameWidth
};

const GeneratedTable& generated_table() {
  static const GeneratedTable table = [] {
    static const char* const kWords[] = {
        "PUMP", "HOUSING", "VALVE", "GATE", "CHECK", "FLANGE", "PIPE", "ELBOW", "TEE", "REDUCER",
        "CONVEYOR", "BELT", "PULLEY", "SHAFT", "BEARING", "GEARBOX", "MOTOR", "COUPLING", "BASE", "PLATE",
        "FRAME", "STRUCTURAL", "STEEL", "BEAM", "COLUMN", "BRACING", "STAIR", "LADDER", "HANDRAIL", "GRATING",
        "PLATFORM", "FOUNDATION", "ANCHOR", "BOLT", "DETAIL", "SECTION", "ELEVATION", "PLAN", "LAYOUT", "GENERAL",
        "ARRANGEMENT", "NORTH", "SOUTH", "EAST", "WEST", "TANK", "VESSEL", "NOZZLE", "SUPPORT", "HOPPER",
        "CHUTE", "SCREEN", "CRUSHER", "MILL", "CYCLONE", "THICKENER", "FILTER", "DUCT", "FAN", "STACK",
        "CABLE", "TRAY", "LIGHTING", "PANEL", "SWITCHGEAR", "TRANSFORMER", "INSTRUMENT", "LOOP", "P&ID", "REV",
        "AREA", "LEVEL", "MAIN", "AUXILIARY", "SPARE", "TYPICAL", "ASSEMBLY", "WELD", "COVER", "GUARD"};
    constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
    std::mt19937 random(1987);
    std::uniform_int_distribution<std::size_t> pick_word(0, kWordCount - 1);
    std::uniform_int_distribution<std::size_t> pick_length(30, 100);
    GeneratedTable generated;
    generated.descriptions.reserve(kRecords * kDescriptionWidth);
    generated.names.reserve(kRecords * kNameWidth);
    std::string text;
    for (std::size_t record = 0; record < kRecords; ++record) {
      const std::size_t length = pick_length(random);
      text.clear();
      while (text.size() < length) {
        if (!text.empty()) text.push_back(' ');
        text.append(kWords[pick_word(random)]);
        if (random() % 5 == 0) text.append(" ").append(std::to_string(random() % 1000));
      }
      text.resize(length);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      text.resize(kDescriptionWidth, ' ');
      generated.descriptions.append(text);
      char name[kNameWidth + 1];
      std::snprintf(name, sizeof(name), "%c%c%06u", 'A' + static_cast<int>(random() % 26),
                    'A' + static_cast<int>(random() % 26), static_cast<unsigned>(random() % 1000000));
      generated.names.append(name, kNameWidth);
    }
    if (const char* file = std::getenv("TESSARY_BENCH_EXPORT")) {
      std::ofstream out(file, std::ios::binary);
      for (std::size_t record = 0; record < kRecords; ++record) {
        std::string_view line(generated.descriptions.data() + record * kDescriptionWidth, kDescriptionWidth);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        out << line << '\n';
      }
      std::ofstream names(std::string(file) + ".names", std::ios::binary);
      for (std::size_t record = 0; record < kRecords; ++record) {
        names << std::string_view(generated.names.data() + record * kNameWidth, kNameWidth) << '\n';
      }
    }
    return generated;
  }();
  return table;
}

void BM_SoftSearchThreeWords(benchmark::State& state) {
  const GeneratedTable& table = generated_table();
  for (auto _ : state) {
    tessary::search::SoftScorer scorer(tessary::search::build_search_words("pump housng valve"));
    tessary::search::ResultTable results;
    for (std::size_t record = 0; record < kRecords; ++record) {
      const std::string_view text(table.descriptions.data() + record * kDescriptionWidth, kDescriptionWidth);
      tessary::search::insert_soft_hit(scorer.score(text), static_cast<std::int32_t>(record + 1), results);
    }
    benchmark::DoNotOptimize(results.entry(0));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}
BENCHMARK(BM_SoftSearchThreeWords)->Unit(benchmark::kMillisecond);

void BM_HardSearchDrawingName(benchmark::State& state) {
  const GeneratedTable& table = generated_table();
  for (auto _ : state) {
    tessary::search::ResultTable results;
    long matches = 0;
    for (std::size_t record = 0; record < kRecords; ++record) {
      if (tessary::search::hard_prefix_match(std::string_view(table.names.data() + record * kNameWidth, kNameWidth),
                                             "ab1")) {
        results.append_record(static_cast<std::int32_t>(record + 1));
        ++matches;
      }
    }
    benchmark::DoNotOptimize(matches);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}
BENCHMARK(BM_HardSearchDrawingName)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
