#pragma once
// The help screen of "?", and the longer help of --help with the ways to
// call the program and the files it uses.

#include "config/QuillPaths.h"
#include "screen/TextConsole.h"

namespace quill {

// Clears the screen and draws it; leaves the cursor at column 1 of row 8
// with light grey in effect. Waits for nothing.
void ShowHelpScreen(TextConsole& console);

// The help screen, then from row 9 in light grey how to call the program
// and where its files are.
void ShowUsage(TextConsole& console, const QuillPaths& paths);

}  // namespace quill
