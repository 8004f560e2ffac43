// A fresh directory of its own under the system's temporary folder, made
// with a unique name (tests run in parallel, several in one process too) and
// removed with everything in it when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tessary::test_support {

class TempDirectory {
 public:
  // `prefix` names what the directory is for, to tell leftovers apart.
  explicit TempDirectory(const std::string& prefix = "tessary") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Creates `relative` (and its directories) holding `contents`.
  std::filesystem::path write_file(const std::string& relative, const std::string& contents = "x") const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file;
  }
  std::filesystem::path make_directory(const std::string& relative) const {
    const std::filesystem::path directory = path_ / relative;
    std::filesystem::create_directories(directory);
    return directory;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tessary::test_support
