// A fresh directory under the system's temporary folder, removed with its
// contents when the fixture object goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace tessary::platform::testing {

class TempDirectory {
 public:
  TempDirectory() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("tessary-platform-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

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

}  // namespace tessary::platform::testing
