// The display module's settings record: what the Display Preferences dialog
// shows and sets. Changes take effect at the next draw.
#pragma once

#include <string>

namespace tessary::drawing {

struct DisplaySettings {
  // Draw text with the style's own .SHX font from font_path when it is there.
  bool use_true_fonts = false;
  // Draw attributes marked invisible too.
  bool invisible_attributes = false;
  // Fill wide polylines, traces and solids; outline them when off.
  bool fill_solids = false;
  // Draw the linetypes' dash patterns; everything continuous when off.
  bool show_linetypes = false;
  // Open Release 11/12 drawings (AC1009).
  bool allow_release_11 = true;
  // Directory of the .SHX fonts (DOS or host form), kept under "TFPT".
  std::string font_path;
};

}  // namespace tessary::drawing
