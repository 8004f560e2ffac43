// da-ruve search: the program's hard and soft search without a screen, with
// the results as the results list would hold them.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "db/field_labels.h"
#include "search/entry_texts.h"
#include "search/search_fields.h"
#include "search/search_state.h"
#include "search/search_summary.h"
#include "search/search_words.h"
#include "search/table_cursor.h"
#include "search/unattended_search.h"
#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/drawing_database.h"

namespace tessary::da_ruve {

int run_search(const Words& words);

namespace {

constexpr const char* help =
    "usage: da-ruve search NAME --hard TEXT --field N [--all]\n"
    "       da-ruve search NAME --soft \"WORDS\" --field N\n"
    "Searches the drawing database NAME as Tessary's Search menu does, visiting\n"
    "the drawings in index order (project, then drawing name).\n"
    "  --hard TEXT   drawings whose field begins with TEXT, letters in any case;\n"
    "                the first 100 matches, or every match with --all\n"
    "  --soft WORDS  the 100 drawings whose field best matches the words\n"
    "  --field N     0 drawing name, 1 project, 2 lookup name, 4 description,\n"
    "                5 to 10 general fields 1 to 6, 11 drawing notes\n"
    "The search text is cut to 40 characters. One line per result, in the\n"
    "results list's order: the record number, a tab, (soft only) the score and\n"
    "a tab, then the list's entry text. The search summary follows on standard\n"
    "error.\n";

struct SearchRequest {
  std::string name;
  std::optional<std::string> hard_text;
  std::optional<std::string> soft_text;
  int field = -1;
  bool every_match = false;
};

std::optional<int> parse_field(const std::string& text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Nullopt after the help or a usage error has been printed; `status` is
// then the exit status.
std::optional<SearchRequest> parse_request(const Words& words, int& status) {
  Arguments arguments;
  const Syntax syntax = Syntax("search", help).flag("--all").option("--hard").option("--soft").option("--field");
  if (std::optional<int> done = read_arguments(syntax, words, arguments)) {
    status = *done;
    return std::nullopt;
  }
  SearchRequest request;
  request.name = arguments.names[0];
  request.hard_text = arguments.value("--hard");
  request.soft_text = arguments.value("--soft");
  request.every_match = arguments.flag("--all");
  const std::optional<std::string> field_word = arguments.value("--field");
  const std::optional<int> field = field_word ? parse_field(*field_word) : std::nullopt;
  const char* problem = nullptr;
  if (request.hard_text.has_value() == request.soft_text.has_value()) {
    problem = "give either --hard TEXT or --soft WORDS";
  } else if (!field_word) {
    problem = "--field N expected";
  } else if (!field || *field >= search::kSearchFieldCount) {
    problem = "--field needs a number from 0 to 11";
  } else if (request.every_match && !request.hard_text) {
    problem = "--all goes with --hard";
  }
  if (problem != nullptr) {
    status = usage_error("search", problem);
    return std::nullopt;
  }
  request.field = *field;
  return request;
}

// The results go out first, so that the summary stands after them where
// both streams meet (a terminal, `2>&1`).
void print_summary(const search::SearchState& state) {
  std::fflush(stdout);
  const db::FieldLabels labels;
  const std::string label = state.search_field >= 0 && state.search_field < search::kSearchFieldCount
                                ? labels.label(static_cast<std::size_t>(state.search_field))
                                : std::string();
  std::fprintf(stderr, "%s\n", search::search_summary_text(state, label).c_str());
}

int run_hard(search::SearchState& state, search::TableCursor& cursor, const SearchRequest& request) {
  std::vector<std::int32_t> every_match;
  if (search::hard_search_to_end(state, cursor, request.field, request.every_match ? &every_match : nullptr) == 0) {
    std::fputs("No records matched.\n", stderr);
  } else if (request.every_match) {
    for (const std::int32_t record : every_match) {
      cursor.read_record(record);
      std::printf("%d\t%s\n", record, search::entry_text(cursor, state.search_field).c_str());
    }
  } else {
    for (int i = 0; i < state.results.kept_count(); ++i) {
      std::printf("%d\t%s\n", state.results.entry(i).record_number,
                  state.entry_texts[static_cast<std::size_t>(i)].c_str());
    }
  }
  print_summary(state);
  return exit_ok;
}

int run_soft(search::SearchState& state, search::TableCursor& cursor, const SearchRequest& request) {
  if (search::soft_search_to_end(state, cursor, request.field) == 0) {
    std::fputs("No soft search matches found.\n", stderr);
  } else {
    for (int i = 0; i < state.results.kept_count(); ++i) {
      const search::ResultEntry& entry = state.results.entry(i);
      std::printf("%d\t%d\t%s\n", entry.record_number, entry.score,
                  state.entry_texts[static_cast<std::size_t>(i)].c_str());
    }
  }
  print_summary(state);
  return exit_ok;
}

}  // namespace

int run_search(const Words& words) {
  int status = exit_usage;
  const std::optional<SearchRequest> request = parse_request(words, status);
  if (!request) return status;
  if (request->field == search::kTotalTimeField) {
    std::fputs("da-ruve search: Not implemented yet!\n", stderr);
    return exit_usage;
  }
  search::SearchState state;
  state.search_text = request->hard_text ? *request->hard_text : *request->soft_text;
  if (state.search_text.size() > search::kSearchTextLength) state.search_text.resize(search::kSearchTextLength);
  if (state.search_text.empty()) return usage_error("search", "the search text is empty");

  auto database = open_database("search", request->name);
  if (!database) return exit_usage;
  try {
    search::TableCursor cursor(database->drawings(), database->index(), request->field);
    return request->hard_text ? run_hard(state, cursor, *request) : run_soft(state, cursor, *request);
  } catch (const search::TableScanError& failure) {
    std::fflush(stdout);
    return report_failure("search", request->name + ": " + failure.what());
  }
}

}  // namespace tessary::da_ruve
