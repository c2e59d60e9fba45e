#pragma once
// How a mode that failed says why: the line on its screen, wrapped at
// word boundaries to the screen's width, and the same line handed back to
// the driver in the mode's outcome, which writes it to standard error once the terminal is put
// back (so a log or a loop over areas keeps it).

#include <string_view>

#include "screen/TextConsole.h"

namespace quill {

// The UTF-8 line in code page 437, wrapped, from column 1 of row on, in
// light red on black; light grey is in effect afterwards and the cursor
// stands at column 1 of the row below the text.
void WriteFailureLine(TextConsole& console, int row, std::string_view utf8Line);

}  // namespace quill
