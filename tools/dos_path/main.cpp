// dos-path: prints the host path of a DOS path resolved through the drive
// map (TESSARY_DRIVES) and the current directory exactly as Tessary resolves
// it, or refuses it.
//
//   dos-path --existing DOS-PATH   the file or directory must exist
//   dos-path --create DOS-PATH     a file about to be created: the
//                                  directories on the way must exist
//
// Exit status: 0 with the host path on standard output; 1 when the path is
// refused (a drive without a mapping, ".." above a drive's root, a missing
// file or directory, ...), with the reason on standard error; 2 for bad
// arguments.
#include <cstdio>
#include <string_view>

#include "platform/dos_path.h"

int main(int argc, char** argv) {
  using namespace tessary::platform;
  const std::string_view mode = argc == 3 ? argv[1] : "";
  if (mode != "--existing" && mode != "--create") {
    std::fprintf(stderr, "usage: dos-path --existing|--create DOS-PATH\n");
    return 2;
  }
  const std::string_view dos_path = argv[2];
  const DosPaths paths = DosPaths::from_environment();
  const ResolvedPath resolved =
      mode == "--existing" ? paths.resolve_existing(dos_path) : paths.resolve_for_create(dos_path);
  if (!resolved.ok()) {
    const std::string_view reason = describe(resolved.error);
    std::fprintf(stderr, "%s: %.*s\n", argv[2], static_cast<int>(reason.size()), reason.data());
    return 1;
  }
  std::printf("%s\n", resolved.host.c_str());
  return 0;
}
