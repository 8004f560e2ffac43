#include "tools/da_ruve/record_search.h"

#include "search/search_fields.h"
#include "search/search_words.h"

namespace tessary::da_ruve {
namespace {

std::optional<int> parse_field(const std::string& text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string SearchRequest::search_text() const {
  std::string text = hard_text ? *hard_text : soft_text ? *soft_text : std::string();
  if (text.size() > search::kSearchTextLength) text.resize(search::kSearchTextLength);
  return text;
}

std::optional<SearchRequest> read_search_request(const Arguments& arguments, bool required, bool takes_all,
                                                 std::string& problem) {
  problem.clear();
  SearchRequest request;
  request.hard_text = arguments.value("--hard");
  request.soft_text = arguments.value("--soft");
  request.every_match = takes_all && arguments.flag("--all");
  const std::optional<std::string> field_word = arguments.value("--field");
  if (!required && !request.hard_text && !request.soft_text && !field_word) return std::nullopt;
  const std::optional<int> field = field_word ? parse_field(*field_word) : std::nullopt;
  if (request.hard_text.has_value() == request.soft_text.has_value()) {
    problem = "give either --hard TEXT or --soft WORDS";
  } else if (!field_word) {
    problem = "--field N expected";
  } else if (!field || *field >= search::kSearchFieldCount) {
    problem = "--field needs a number from 0 to 11";
  } else if (request.every_match && !request.hard_text) {
    problem = "--all goes with --hard";
  }
  if (!problem.empty()) return std::nullopt;
  request.field = *field;
  return request;
}

}  // namespace tessary::da_ruve
