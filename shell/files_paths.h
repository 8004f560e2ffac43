// File > Files/Paths: the list of the four paths a station may change.
#pragma once

#include "shell/settings.h"
#include "shell/ui_toolkit/toolkit.h"
#include "shell/window_ports.h"

namespace tessary::shell {

// Shows "Select Path/File to change : " and edits the chosen path. A new
// drawing database closes the tables, reopens the database and redraws the
// Record window in full. Cancelling changes nothing.
void run_files_paths(tk::Toolkit& toolkit, Settings& settings, TablesPort* tables,
                     RecordWindowPort* record_window);

}  // namespace tessary::shell
