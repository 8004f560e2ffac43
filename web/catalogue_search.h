// The searches as the catalogue runs them: the program's hard and soft
// search over the office's tables, so the matches and their order are the
// program's and da-ruve search's. A hard search's results are shown 100
// at a time and page as the results list pages them: Top, Up and Down by
// 50 matches, Bottom; a soft search keeps its 100 best hits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/field_labels.h"
#include "web/catalogue.h"

namespace tessary::web {

enum class SearchKind { hard, soft };

struct SearchQuery {
  SearchKind kind = SearchKind::hard;
  int field = 0;      // 0..11 but 3 (total time)
  std::string text;   // code page 437, cut to 40 characters
  int from = 0;       // hard: the first match shown (0-based)
};

inline constexpr int kResultsShown = 100;
inline constexpr int kResultsStep = 50;

// The query of a request's parameters (kind, field, q, from); nullopt with
// `problem` set for a missing or unusable one.
std::optional<SearchQuery> parse_search_query(const std::string* kind, const std::string* field,
                                              const std::string* text, const std::string* from,
                                              std::string& problem);

struct SearchResult {
  std::int32_t record = 0;
  int score = 0;            // soft only
  std::string entry_text;   // the results list's text (as da-ruve prints it)
  DrawingSummary drawing;
  std::string column_text;  // the results list's third field, whole
};

struct SearchAnswer {
  SearchQuery query;
  std::vector<SearchResult> results;
  std::int32_t match_count = 0;  // hard: every match; soft: the hits kept
  std::string summary;           // "Results of last search"
  int third_field = 2;           // the search field of the third column
};

// Runs the query; throws search::TableScanError when the tables fail.
SearchAnswer run_search(OfficeTables& tables, const SearchQuery& query, const db::FieldLabels& labels);

}  // namespace tessary::web
