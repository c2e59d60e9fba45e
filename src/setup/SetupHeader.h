#pragma once

#include "screen/TextConsole.h"

namespace quill {

// Clears the screen and draws the setup's title rows (rows 1 and 3).
void DrawSetupHeader(TextConsole& console);

}  // namespace quill
