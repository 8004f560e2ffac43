// Texts between the office's files and the browser: record texts from code
// page 437 to UTF-8, search texts typed in the browser back to code page
// 437, and query-string escaping for links.
#pragma once

#include <string>
#include <string_view>

namespace tessary::web {

// The stored text (code page 437) as UTF-8, without the blanks at its
// right end; NUL bytes become blanks.
std::string display_text(std::string_view stored);

// UTF-8 `typed` as code page 437 bytes: characters the code page lacks
// become '?', and so does each byte that is not UTF-8.
std::string stored_text(std::string_view typed);

// `text` escaped for a URL's query value.
std::string query_escape(std::string_view text);

}  // namespace tessary::web
