// The files of web/templates/, built into the program by the build
// (cmake/EmbedFiles.cmake writes their definition), so that the server
// needs nothing beside itself.
#pragma once

#include <map>
#include <string_view>

namespace tessary::web {

const std::map<std::string_view, std::string_view, std::less<>>& built_in_template_files();

}  // namespace tessary::web
