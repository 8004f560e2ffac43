// DOS paths on the host.
//
// Records and settings keep paths in DOS form ("C:\PLANS\A100.DWG",
// "\DWG\MECH\", "A100.DWG", "..\X"). A drive map gives each drive letter a
// host directory; `DosPaths` turns a DOS path into a host path at the moment a
// file is opened:
//   - "C:" picks the drive's mapped directory; a letter without a mapping is
//     "a drive that does not exist" (PathError::no_such_drive);
//   - a rooted path without a drive ("\DWG\MECH\") lies on the current drive;
//   - a relative path without a drive ("A100.DWG", "..\X") lies in the host's
//     current directory, as the system's setup and hand-off files do;
//   - "C:NAME" (drive, no root) lies in the drive's current directory: the
//     host's current directory when that lies inside the drive's mapping,
//     otherwise the drive's root;
//   - backslashes and slashes both separate components;
//   - each existing component is looked up without regard to (ASCII) case, so
//     files copied from DOS in upper or lower case are found; an exact match
//     wins over a case-folded one, and among several case-folded matches the
//     first in byte order is taken;
//   - a component that does not exist keeps the name as given, so new files
//     are created with the name as given;
//   - ".." never climbs above the drive's mapped directory (for a drive-less
//     relative path: above the current drive's root when the host's current
//     directory lies inside it, otherwise above the current directory), and a
//     path holding a NUL byte is refused.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessary::platform {

// The environment variable holding the drive map: "C=/srv/cad/c;D=/mnt/d".
inline constexpr const char* kDriveMapVariable = "TESSARY_DRIVES";

enum class PathError {
  none,
  empty_path,         // nothing to resolve
  nul_byte,           // the text holds a NUL byte
  bad_drive,          // "1:\X" and the like: not a letter before the colon
  no_such_drive,      // the letter has no mapping
  climbs_above_root,  // ".." would leave the drive's mapped directory
  not_found,          // resolve_existing: the file or a directory on the way is missing
  parent_not_found,   // resolve_for_create: a directory on the way is missing
};

// A short English description of the error, for logs and test failures.
std::string_view describe(PathError error);

// Drive letters A to Z, each with a host directory or none.
class DriveMap {
 public:
  // Parses "C=/srv/cad/c;D=/mnt/d". Letters may be given in either case;
  // entries without "=" or with an empty directory are skipped; a later entry
  // for a letter replaces an earlier one. Blanks around entries are ignored.
  static DriveMap parse(std::string_view text);

  // The map from TESSARY_DRIVES. When the variable is unset or empty, drive C
  // is mapped to the host's current directory at the time of the call, so a
  // station works in its own folder without any setting.
  static DriveMap from_environment();

  // `letter` is 'A'..'Z' or 'a'..'z'; other characters are ignored.
  void set(char letter, std::filesystem::path root);
  void remove(char letter);

  // The mapped directory of `letter`, or nullptr for no mapping (or not a letter).
  const std::filesystem::path* root(char letter) const;
  bool has(char letter) const { return root(letter) != nullptr; }

 private:
  std::array<std::optional<std::filesystem::path>, 26> roots_{};
};

struct ResolvedPath {
  std::filesystem::path host;       // empty unless error == none
  PathError error = PathError::none;
  bool ok() const { return error == PathError::none; }
};

// The drive state of one run: the drive map, the current drive and the
// directory that drive-less relative paths start from.
class DosPaths {
 public:
  // `working_directory` empty means the process's current directory at the
  // time of each call. `current_drive` 0 (or a letter without a mapping)
  // picks the default: the drive whose
  // mapped directory holds the working directory (the deepest one), else C if
  // mapped, else the first mapped letter, else none.
  explicit DosPaths(DriveMap map, std::filesystem::path working_directory = {},
                    char current_drive = 0);

  // From TESSARY_DRIVES, with the process's current directory.
  static DosPaths from_environment();

  const DriveMap& drive_map() const { return map_; }

  // The current drive as a capital letter, or 0 when no drive is mapped.
  char current_drive() const { return current_drive_; }
  // Makes `letter` current; false (and no change) when it has no mapping.
  bool set_current_drive(char letter);

  // The host path of a file or directory that must exist.
  ResolvedPath resolve_existing(std::string_view dos_path) const;
  // The host path for a file about to be created (or replaced): every
  // directory on the way must exist; the last component keeps the case it has
  // on disk when it exists, and the name as given otherwise.
  ResolvedPath resolve_for_create(std::string_view dos_path) const;

  // The host directory of a drive's root ("C:\"), checked for a mapping only.
  ResolvedPath drive_root(char letter) const;

  // The DOS form of a host path: the drive whose mapped directory holds it
  // (the deepest one) and the rest with backslashes, names in their host
  // case ("C:\Plans\a100.dwg"; a drive's own directory gives "C:\").
  // nullopt when no mapped directory holds the path.
  std::optional<std::string> to_dos_path(const std::filesystem::path& host_path) const;

 private:
  enum class Lookup { must_exist, parent_must_exist };
  ResolvedPath resolve(std::string_view dos_path, Lookup lookup) const;
  std::filesystem::path working_directory() const;

  DriveMap map_;
  std::filesystem::path working_directory_;
  char current_drive_ = 0;
};

// What keeps a host file or folder name from being one component of a DOS
// path: a base of 1 to 8 and an extension of at most 3 characters, made of
// letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~, that does not name a
// DOS device (CON, NUL, PRN, AUX, COM1..4, LPT1..3, CLOCK$). Bytes outside
// ASCII are refused: a host name is UTF-8, which DOS would show otherwise.
enum class DosNameFault { none, empty, too_long, bad_character, device_name };
DosNameFault dos_name_fault(std::string_view name);
// "has characters DOS does not allow", to follow a name.
std::string_view describe(DosNameFault fault);

// Upper-cases 'a'..'z' only: DOS names are compared without regard to ASCII
// case; other bytes (code page 437) are left alone.
char to_upper_ascii(char character);
bool equal_ignoring_ascii_case(std::string_view left, std::string_view right);

}  // namespace tessary::platform
