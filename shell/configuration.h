// The station's configuration: Load Config, Save Config and the colours,
// over the settings record and the configuration file on disk.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "shell/alert_box.h"
#include "shell/configuration_format.h"
#include "shell/settings.h"
#include "shell/station.h"
#include "shell/ui_toolkit/toolkit.h"
#include "shell/window_slots.h"

namespace tessary::shell {

inline constexpr int kSaveNameLength = 40;

enum class SaveStatus { saved, kept_existing, cannot_create };

// Reads the configuration file `dos_name` into `settings` (reset first) and
// marks the views not open. False when the file cannot be read; the
// settings then hold their defaults.
bool read_configuration_file(const platform::DosPaths& paths, std::string_view dos_name,
                             const Station& station, Settings& settings,
                             WindowSlotTable& slots);

// Writes the configuration lines with DOS line ends; false when the file
// cannot be created.
bool write_configuration_file(const platform::DosPaths& paths, std::string_view dos_name,
                              const Settings& settings, const OpenWindowGeometry& open);

class Configuration {
 public:
  // Every argument must outlive the object. `file_name` is the name loaded at
  // start-up (TQ_CFG or station + ".CFG"), also Save Config's first offer.
  Configuration(tk::Toolkit& toolkit, const platform::DosPaths& paths, const Station& station,
                Settings& settings, WindowSlotTable& slots, AlertBox& alert,
                std::string file_name);
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;

  // Load configuration: reset, read the file (or report it missing and ask
  // for the drawing database), then apply the colours.
  void load(std::string_view dos_name);
  // File > Load Config: asks for the file name, then loads it.
  void load_from_prompt();
  // File > Save Config.
  SaveStatus save();
  // AC, LC, FC and NC become the colours of toolkit styles 7, 11, 14 and 1.
  void apply_colours();

  // Called at the end of every load; the Record window switches its Resize
  // item back on there.
  void set_after_load(std::function<void()> after_load) { after_load_ = std::move(after_load); }

  const std::string& load_name() const { return load_name_; }
  const std::string& save_name() const { return save_name_; }

 private:
  // Outer rectangles of the drawing and raster windows that have a handle.
  OpenWindowGeometry open_window_geometry() const;
  // Frees the toolkit windows of views that a load forgets.
  void close_forgotten_views();

  tk::Toolkit& toolkit_;
  const platform::DosPaths& paths_;
  const Station& station_;
  Settings& settings_;
  WindowSlotTable& slots_;
  AlertBox& alert_;
  std::string load_name_;
  std::string save_name_;
  std::function<void()> after_load_;
};

}  // namespace tessary::shell
