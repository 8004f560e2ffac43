#include "search/entry_texts.h"

#include "search/search_fields.h"

namespace tessary::search {
namespace {

constexpr char kNotAvailable[] = "N/A";

// A field as the list's text formatting takes it: up to a terminator.
std::string_view text_part(std::string_view field) {
  const std::size_t end = field.find('\0');
  return end == std::string_view::npos ? field : field.substr(0, end);
}

void append_padded(std::string& text, std::string_view field, std::size_t width) {
  text += field;
  if (field.size() < width) text.append(width - field.size(), ' ');
}

}  // namespace

std::string entry_text(const RecordCursor& cursor, int search_field) {
  std::string text;
  append_padded(text, text_part(cursor.field_text(0)), 8);
  text += " | ";
  append_padded(text, text_part(cursor.field_text(1)), 8);
  text += " | ";
  const ThirdColumn column = third_column(search_field);
  text += text_part(cursor.field_text(column.search_field)).substr(0, column.length);
  if (text.size() > static_cast<std::size_t>(kEntryTextLength)) text.resize(kEntryTextLength);
  return text;
}

void build_entry_texts(SearchState& state, RecordCursor& cursor) {
  for (int i = 0; i < ResultTable::kCapacity; ++i) {
    std::string& text = state.entry_texts[static_cast<std::size_t>(i)];
    if (i < state.results.kept_count()) {
      cursor.read_record(state.results.entry(i).record_number);
      text = entry_text(cursor, state.search_field);
    } else {
      text = kNotAvailable;
    }
  }
}

}  // namespace tessary::search
