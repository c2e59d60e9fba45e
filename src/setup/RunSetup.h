#pragma once
// The interactive setup: main menu loop and save and quit.

#include "config/QuillPaths.h"
#include "screen/TextConsole.h"
#include "toolkit/ModeOutcome.h"

namespace quill {

// Exit code 0 after a successful save; 1 with the failure line when the
// settings file could not be read (the setup then does not start and
// writes nothing) or not written (the goodbye screen then says why).
ModeOutcome RunSetup(TextConsole& console, const QuillPaths& paths);

}  // namespace quill
