#include "shell/ui_toolkit/transcript.h"

namespace tessary::tk {

bool Transcript::open(const std::filesystem::path& path, std::string& error) {
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) {
    error = "Cannot create the transcript file " + path.string() + ".";
    return false;
  }
  return true;
}

std::string Transcript::escape(std::string_view field) {
  std::string escaped;
  escaped.reserve(field.size());
  for (const char character : field) {
    switch (character) {
      case '\n': escaped += "\\n"; break;
      case '\t': escaped += "\\t"; break;
      case '\r': escaped += "\\r"; break;
      case '\\': escaped += "\\\\"; break;
      default: escaped += character; break;
    }
  }
  return escaped;
}

void Transcript::write(std::string_view kind, const std::vector<std::string>& fields) {
  if (!file_.is_open() && !keep_lines_) return;
  std::string line(kind);
  for (const std::string& field : fields) {
    line += '\t';
    line += escape(field);
  }
  if (keep_lines_) lines_.push_back(line);
  if (file_.is_open()) {
    file_ << line << '\n';
    file_.flush();
  }
}

}  // namespace tessary::tk
