#pragma once
// The animated credits of the setup's About item.

#include <cstdint>
#include <string>

#include "screen/TextConsole.h"

namespace quill {

void ShowAboutScreen(TextConsole& console);

// Brings text onto the screen at column x, row y: fade in, a white pair
// sweeping out from the middle and back, and with fadeAway a fade to black.
// Every step is followed by a pause of stepDelay milliseconds.
void RevealText(TextConsole& console, std::int16_t x, std::uint8_t y, std::string text, std::uint16_t stepDelay,
                bool fadeAway);

}  // namespace quill
