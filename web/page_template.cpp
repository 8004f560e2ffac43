#include "web/page_template.h"

#include "view/display_module/drawing/svg_device.h"
#include "web/template_files.h"

namespace tessary::web {

std::string escape_html(std::string_view text) { return drawing::escape_markup(text); }

std::string fill_template(std::string_view text, const TemplateValues& values) {
  std::string out;
  out.reserve(text.size() * 2);
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find("{{", at);
    if (open == std::string_view::npos) break;
    const bool raw = text.substr(open, 3) == "{{{";
    const std::size_t name_start = open + (raw ? 3 : 2);
    const std::size_t close = text.find(raw ? "}}}" : "}}", name_start);
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    const auto value = values.find(text.substr(name_start, close - name_start));
    if (value != values.end()) out += raw ? value->second : escape_html(value->second);
    at = close + (raw ? 3 : 2);
  }
  out.append(text.substr(at));
  return out;
}

const std::string_view* template_file(std::string_view name) {
  const auto& files = built_in_template_files();
  const auto found = files.find(name);
  return found == files.end() ? nullptr : &found->second;
}

std::string render(std::string_view name, const TemplateValues& values) {
  const std::string_view* text = template_file(name);
  return text == nullptr ? std::string() : fill_template(*text, values);
}

}  // namespace tessary::web
