#pragma once
// The help screen of "?", and the text of --help: the ways to call the
// program, its options (from the table that reads them) and its files.

#include <string>

#include "config/QuillPaths.h"
#include "screen/TextConsole.h"

namespace quill {

// Clears the screen and draws it; leaves the cursor at column 1 of row 8
// with light grey in effect. Waits for nothing.
void ShowHelpScreen(TextConsole& console);

// UTF-8 lines, each ended by "\n"; control bytes of a file name escaped.
std::string UsageText(const QuillPaths& paths);

}  // namespace quill
