// The station's configuration settings, held in one object for the run.
// The configuration reader fills it, Save Config writes it, and the windows,
// the store and the plotter read (and partly store back) their values.
#pragma once

#include <array>
#include <string>

namespace tessary::shell {

inline constexpr int kDrawingWindowCount = 3;
inline constexpr int kFieldLabelCount = 6;
inline constexpr int kFieldLabelWidth = 16;
inline constexpr int kPathPromptLength = 60;

// A window's place and size as the configuration file keeps them.
struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

struct ScreenPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};

// The AutoCAD icon's position; `kept` is only read and written back.
struct IconPlacement {
  int x = 0;
  int y = 0;
  int kept = 0;
  friend bool operator==(const IconPlacement&, const IconPlacement&) = default;
};

// Default labels of the six general fields (Assembly .. Revision Level),
// 16 characters each.
inline constexpr std::array<const char*, kFieldLabelCount> kDefaultFieldLabels = {
    "Assembly        ", "Designer Name   ", "Discipline      ",
    "Drawing Status  ", "Due Dates       ", "Revision Level  "};

struct Settings {
  // "A1".."A3": drawing windows 1..3 (index 0..2).
  std::array<WindowGeometry, kDrawingWindowCount> drawing_windows{
      WindowGeometry{300, 170, 300, 300}, WindowGeometry{280, 150, 300, 300},
      WindowGeometry{260, 130, 300, 300}};
  WindowGeometry fv_window{10, 300, 100, 100};    // "FV:"
  WindowGeometry fax_window{300, 300, 100, 100};  // "FX:"
  ScreenPosition record_window{10, 40};           // "RECW"
  IconPlacement acad_icon{600, 50, 1};            // "AI"

  std::string drawing_database;     // "DRWP" (also "TESY"): path + base name, no extension
  std::string handoff_file;         // "ASCR": padded station name + ".SCR" at each load
  std::string font_path;            // "TFPT"
  std::string plot_file_directory;  // "PLFP"
  std::string plot_setup_file;      // "PLCF"

  // "FLD1".."FLD6": labels of the general fields; FLD6 may be shorter than 16.
  std::array<std::string, kFieldLabelCount> field_labels{
      kDefaultFieldLabels[0], kDefaultFieldLabels[1], kDefaultFieldLabels[2],
      kDefaultFieldLabels[3], kDefaultFieldLabels[4], kDefaultFieldLabels[5]};

  int data_colour = 2;      // "DC": field values in the Record window
  int heading_colour = 0;   // "HC": field labels; no default, a load without it keeps it
  int alert_colour = 14;    // "AC": Alert box text, toolkit style 7
  int list_colour = 9;      // "LC": toolkit style 11
  int normal_colour = 14;   // "NC": toolkit style 1
  int frame_colour = 14;    // "FC": toolkit style 14
};

// Resets every setting that has a default (all but DRWP, TFPT, PLFP, PLCF and
// HC), as each configuration load does first; ASCR becomes
// `padded_station_name` + ".SCR".
void reset_to_defaults(Settings& settings, const std::string& padded_station_name);

}  // namespace tessary::shell
