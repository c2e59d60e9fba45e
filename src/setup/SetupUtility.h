#pragma once
// The interactive setup: main menu loop and save and quit.

#include "config/QuillPaths.h"
#include "console/TextConsole.h"

namespace quill {

// Returns the exit code: 0 after a successful save, 1 when the settings
// file could not be written (the goodbye screen then says why).
int RunSetup(TextConsole& console, const QuillPaths& paths);

}  // namespace quill
