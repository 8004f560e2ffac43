#include "shell/about_box.h"

namespace tessary::shell {

std::string about_text(const Station& station) {
  return std::string("        Version ") + kVersion + "\n Station " + station.padded_name() +
         "   User " + kUserMarker;
}

void show_about_box(tk::Toolkit& toolkit, const Station& station) {
  constexpr int kAboutX = 40;
  constexpr int kAboutY = 40;
  toolkit.tk_message(kAboutX, kAboutY, "Tessary", about_text(station));
}

}  // namespace tessary::shell
