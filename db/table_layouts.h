#pragma once

// The drawing database layouts live with the table library so that the
// utilities can use them without the program's shell.
#include "db/table_library/table_layouts.h"
