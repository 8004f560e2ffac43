#include "shell/settings.h"

namespace tessary::shell {

void reset_to_defaults(Settings& settings, const std::string& padded_station_name) {
  const Settings defaults;
  settings.drawing_windows = defaults.drawing_windows;
  settings.fv_window = defaults.fv_window;
  settings.fax_window = defaults.fax_window;
  settings.record_window = defaults.record_window;
  settings.acad_icon = defaults.acad_icon;
  settings.handoff_file = padded_station_name + ".SCR";
  settings.field_labels = defaults.field_labels;
  settings.data_colour = defaults.data_colour;
  settings.alert_colour = defaults.alert_colour;
  settings.list_colour = defaults.list_colour;
  settings.normal_colour = defaults.normal_colour;
  settings.frame_colour = defaults.frame_colour;
  // DRWP, TFPT, PLFP, PLCF and HC keep what they held.
}

}  // namespace tessary::shell
