#include "search/hard_match.h"

namespace tessary::search {
namespace {

char fold(char character) {
  return (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A') : character;
}

}  // namespace

bool hard_prefix_match(std::string_view field_text, std::string_view search_text) {
  if (field_text.size() < search_text.size()) return false;
  for (std::size_t i = 0; i < search_text.size(); ++i) {
    if (fold(field_text[i]) != fold(search_text[i])) return false;
  }
  return true;
}

}  // namespace tessary::search
