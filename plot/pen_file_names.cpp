#include "plot/pen_file_names.h"

namespace tessary::plot {

std::string pen_file_name(std::string_view station_name, int pen) {
  return std::string(station_name) + std::to_string(pen - 1) + ".pl$";
}

drawing::PenFilePaths pen_file_paths(const platform::DosPaths& paths, std::string_view station_name) {
  drawing::PenFilePaths files;
  for (int pen = 1; pen <= drawing::kPenCount; ++pen) {
    const std::string name = pen_file_name(station_name, pen);
    const platform::ResolvedPath resolved = paths.resolve_for_create(name);
    files[static_cast<std::size_t>(pen - 1)] = resolved.ok() ? resolved.host : std::filesystem::path();
  }
  return files;
}

}  // namespace tessary::plot
