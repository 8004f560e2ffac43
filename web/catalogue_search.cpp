#include "web/catalogue_search.h"

#include <algorithm>
#include <charconv>

#include "search/entry_texts.h"
#include "search/search_fields.h"
#include "search/search_state.h"
#include "search/search_summary.h"
#include "search/search_words.h"
#include "search/table_cursor.h"
#include "search/unattended_search.h"
#include "web/display_text.h"

namespace tessary::web {
namespace {

std::optional<int> whole_number(const std::string& text, int largest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > largest) return std::nullopt;
  return value;
}

std::string field_of_record(const db::DrawingRecord& record, int search_field) {
  return trimmed(search::record_field_text(record, search_field));
}

}  // namespace

std::optional<SearchQuery> parse_search_query(const std::string* kind, const std::string* field,
                                              const std::string* text, const std::string* from,
                                              std::string& problem) {
  SearchQuery query;
  if (kind == nullptr || *kind == "hard") {
    query.kind = SearchKind::hard;
  } else if (*kind == "soft") {
    query.kind = SearchKind::soft;
  } else {
    problem = "kind must be hard or soft";
    return std::nullopt;
  }
  const std::optional<int> number = field ? whole_number(*field, search::kSearchFieldCount - 1) : 0;
  if (!number || !search::searchable(*number)) {
    problem = "field must be a searchable field number: 0 to 11 but 3";
    return std::nullopt;
  }
  query.field = *number;
  if (text == nullptr || text->empty()) {
    problem = "the search text is empty";
    return std::nullopt;
  }
  query.text = stored_text(*text).substr(0, search::kSearchTextLength);
  if (from != nullptr && !from->empty()) {
    const std::optional<int> first = whole_number(*from, 1 << 30);
    if (!first) {
      problem = "from must be a match number";
      return std::nullopt;
    }
    query.from = *first;
  }
  return query;
}

SearchAnswer run_search(OfficeTables& tables, const SearchQuery& query, const db::FieldLabels& labels) {
  SearchAnswer answer;
  answer.query = query;
  answer.third_field = search::third_column(query.field).search_field;
  search::SearchState state;
  state.search_text = query.text;
  search::TableCursor cursor(tables.drawings(), tables.index(), query.field);

  auto add_result = [&](std::int32_t record, int score, std::string entry_text) {
    SearchResult result;
    result.record = record;
    result.score = score;
    result.entry_text = std::move(entry_text);
    if (std::optional<db::DrawingRecord> drawing = read_drawing_record(tables, record)) {
      result.drawing = summary_of(*drawing);
      result.column_text = field_of_record(*drawing, answer.third_field);
    } else {
      result.drawing.record = record;
    }
    answer.results.push_back(std::move(result));
  };

  if (query.kind == SearchKind::hard) {
    std::vector<std::int32_t> every_match;
    search::hard_search_to_end(state, cursor, query.field, &every_match);
    answer.match_count = static_cast<std::int32_t>(every_match.size());
    const int last_start = std::max(0, answer.match_count - kResultsShown);
    answer.query.from = std::min(query.from, last_start);
    const int end = std::min(answer.match_count, answer.query.from + kResultsShown);
    for (int i = answer.query.from; i < end; ++i) {
      const std::int32_t record = every_match[static_cast<std::size_t>(i)];
      cursor.read_record(record);
      add_result(record, 0, search::entry_text(cursor, query.field));
    }
  } else {
    answer.query.from = 0;
    answer.match_count = search::soft_search_to_end(state, cursor, query.field);
    for (int i = 0; i < answer.match_count; ++i) {
      const search::ResultEntry& entry = state.results.entry(i);
      add_result(entry.record_number, entry.score, state.entry_texts[static_cast<std::size_t>(i)]);
    }
  }
  const std::string label = state.search_field >= 0 ? labels.label(static_cast<std::size_t>(state.search_field)) : "";
  answer.summary = search::search_summary_text(state, label);
  return answer;
}

}  // namespace tessary::web
