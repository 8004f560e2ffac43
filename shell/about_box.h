// File > About: the version, the station and the user marker.
#pragma once

#include <string>

#include "shell/station.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::shell {

// "        Version 1.1.0\n Station <padded name>   User -TS-"
std::string about_text(const Station& station);
void show_about_box(tk::Toolkit& toolkit, const Station& station);

}  // namespace tessary::shell
