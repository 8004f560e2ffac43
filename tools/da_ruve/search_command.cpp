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
#include "tools/da_ruve/record_search.h"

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

// Nullopt after the help or a usage error has been printed; `status` is
// then the exit status.
std::optional<SearchRequest> parse_request(const Words& words, int& status, std::string& name) {
  Arguments arguments;
  const Syntax syntax = Syntax("search", help).flag("--all").option("--hard").option("--soft").option("--field");
  if (std::optional<int> done = read_arguments(syntax, words, arguments)) {
    status = *done;
    return std::nullopt;
  }
  name = arguments.names[0];
  std::string problem;
  std::optional<SearchRequest> request = read_search_request(arguments, true, true, problem);
  if (!request) status = usage_error("search", problem);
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
  std::string name;
  const std::optional<SearchRequest> request = parse_request(words, status, name);
  if (!request) return status;
  if (request->field == search::kTotalTimeField) {
    std::fputs("da-ruve search: Not implemented yet!\n", stderr);
    return exit_usage;
  }
  search::SearchState state;
  state.search_text = request->search_text();
  if (state.search_text.empty()) return usage_error("search", "the search text is empty");

  auto database = open_database("search", name);
  if (!database) return exit_usage;
  try {
    search::TableCursor cursor(database->drawings(), database->index(), request->field);
    return request->hard_text ? run_hard(state, cursor, *request) : run_soft(state, cursor, *request);
  } catch (const search::TableScanError& failure) {
    std::fflush(stdout);
    return report_failure("search", name + ": " + failure.what());
  }
}

}  // namespace tessary::da_ruve
