#pragma once
// What a conversion run shows when there is no file list to convert.

#include "screen/TextConsole.h"

namespace quill {

// Clears the screen, draws the standard banner and, on row 3, the blinking
// light red message; leaves foreground 7 in effect.
void ShowNotFoundScreen(TextConsole& console);

}  // namespace quill
