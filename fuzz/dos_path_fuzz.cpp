// DOS paths from records and settings are outside input: whatever the text,
// resolving it must not crash, and a resolved path must lie inside a mapped
// drive's directory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/dos_path.h"

namespace {

namespace fs = std::filesystem;

struct Tree {
  fs::path root;
  tessary::platform::DosPaths paths{tessary::platform::DriveMap{}};

  Tree() {
    root = fs::temp_directory_path() / "tessary-dos-path-fuzz";
    fs::create_directories(root / "c/Plans/Sub");
    fs::create_directories(root / "c/work");
    fs::create_directories(root / "d/DWG");
    fs::create_directories(root / "outside");
    tessary::platform::DriveMap map;
    map.set('C', root / "c");
    map.set('D', root / "d");
    paths = tessary::platform::DosPaths(map, root / "c/work", 'C');
  }
};

bool inside(const fs::path& directory, const fs::path& path) {
  const fs::path relative = path.lexically_normal().lexically_relative(directory);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Tree tree;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const tessary::platform::ResolvedPath resolved =
      (data[0] & 1) ? tree.paths.resolve_for_create(text) : tree.paths.resolve_existing(text);
  if (resolved.ok() && !inside(tree.root / "c", resolved.host) && !inside(tree.root / "d", resolved.host)) {
    std::abort();
  }
  return 0;
}
