// The transcript: one line per event the user saw or answered, in order, a
// kind word and tab-separated fields (the format is in docs/script.md).
// Inside fields a newline is written as \n, a tab as \t, a backslash as \\.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::tk {

class Transcript {
 public:
  Transcript() = default;
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  // Starts writing to `path` (truncating it). False, with `error` set, when
  // it cannot be created.
  bool open(const std::filesystem::path& path, std::string& error);
  // Also keeps every line in memory (for tests).
  void keep_lines() { keep_lines_ = true; }
  const std::vector<std::string>& lines() const { return lines_; }

  // Writes one line; each line is flushed at once, so a program that ends
  // abruptly leaves a complete transcript.
  void write(std::string_view kind, const std::vector<std::string>& fields);

  static std::string escape(std::string_view field);

 private:
  std::ofstream file_;
  bool keep_lines_ = false;
  std::vector<std::string> lines_;
};

}  // namespace tessary::tk
