// A scratch directory for plot tests: pen files, plot files and page setup
// files are made inside it and removed with it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "view/display_module/drawing/hpgl_device.h"

namespace tessary::plot::testing {

class Scratch {
 public:
  Scratch() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("tessary-plot-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  std::string read(const std::string& name) const {
    std::ifstream file(path_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  // The eight pen files "ST01<n>.pl$" in the directory.
  drawing::PenFilePaths pen_files() const {
    drawing::PenFilePaths files;
    for (int pen = 0; pen < drawing::kPenCount; ++pen) {
      files[static_cast<std::size_t>(pen)] = path_ / ("ST01" + std::to_string(pen) + ".pl$");
    }
    return files;
  }
  // Names in the directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::filesystem::path path_;
};

// What every plot file starts with: the device-control prefix.
inline const std::string kPrefix = "\x1b.(;\x1b.I81;;17:\x1b.N;19:";

}  // namespace tessary::plot::testing
