#pragma once

// The archive intake: drawing records made from folders of DWG files, with
// fields from their title blocks. Every drawing is read first and the map
// checked against what the drawings carry; only then is anything written,
// through the drawing record store (each record appended with its index
// entry under the store's locks) and the project rows as Project Insert
// appends them. Drawing files are only read.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "tools/da_ruve/intake_map.h"

namespace tessary::da_ruve {

struct IntakeOptions {
  std::filesystem::path database;            // NAME: path and base name
  std::vector<std::filesystem::path> folders;
  std::optional<std::string> project;        // --project CODE; else each folder's name
  IntakeMap map;                             // no entries: names and paths only
  bool thumbnails = false;
  bool update = false;
  bool dry_run = false;
  bool show_progress = false;
};

struct IntakeRefusal {
  std::string file;    // host path
  std::string reason;
};

struct IntakeReport {
  std::size_t seen = 0;
  std::size_t added = 0;
  std::size_t updated = 0;
  std::vector<std::string> skipped;          // "PROJECT/NAME (file)": recorded already
  std::vector<IntakeRefusal> refused;
  std::vector<std::string> projects_created;
  std::vector<std::string> planned;          // --dry-run: what would be written
  std::vector<std::string> thumbnail_problems;
  std::size_t cut_values = 0;                // attribute values longer than their field
  bool unmapped = false;                     // some file lay under no mapped drive
  double seconds = 0.0;
};

// Runs the intake with the drive map `paths`. False with `error` set when
// nothing could be written: the database cannot be opened or only read, a
// map names a tag no drawing carries.
bool take_in(const IntakeOptions& options, const platform::DosPaths& paths, IntakeReport& report, std::string& error);

}  // namespace tessary::da_ruve
