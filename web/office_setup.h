// What the catalogue serves, fixed at start-up: the drawing database, the
// station's configuration (its field labels and font path) and the drive
// map the drawing paths go through.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "db/field_labels.h"
#include "platform/dos_path.h"
#include "shell/settings.h"
#include "view/display_module/drawing/display_settings.h"

namespace tessary::web {

struct OfficeSetup {
  std::filesystem::path database;  // the drawing database NAME (host path, no extension)
  platform::DosPaths paths{platform::DriveMap{}};
  shell::Settings settings;
  db::FieldLabels labels;
  drawing::DisplaySettings display;
  std::string configuration_file;  // the file the labels came from; empty for the defaults
};

// The setup for database `name`. The configuration is `config_file` (a
// host path) when given, else the station's as the program finds it (TQ_CFG,
// or PM_STATION_ID + ".CFG"), else the defaults. False with `error` set when
// a configuration file that was asked for cannot be read.
bool load_office_setup(const std::filesystem::path& name, const std::optional<std::filesystem::path>& config_file,
                       OfficeSetup& setup, std::string& error);

}  // namespace tessary::web
