// The page templates: HTML files in web/templates/, built into the program.
// A template holds {{name}} where an escaped text goes and {{{name}}} where
// markup made by the program goes (rows made from a row template, the SVG
// picture); a name without a value gives nothing.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tessary::web {

using TemplateValues = std::map<std::string, std::string, std::less<>>;

// `text` with & < > " ' as entities, for HTML text and attribute values.
std::string escape_html(std::string_view text);

// Fills the template `text` with `values`.
std::string fill_template(std::string_view text, const TemplateValues& values);

// The file `name` of web/templates/ ("office.html", "style.css"), or
// nullptr when the program has no such file.
const std::string_view* template_file(std::string_view name);

// The named template filled in; an unknown name gives an empty text.
std::string render(std::string_view name, const TemplateValues& values);

}  // namespace tessary::web
