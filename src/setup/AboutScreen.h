#pragma once
// The animated credits of the setup's About item.

#include <cstdint>
#include <string>

#include "console/TextConsole.h"

namespace quill {

void ShowAboutScreen(TextConsole& console);

// Brings Text onto the screen at column X, row Y: fade in, a white pair
// sweeping out from the middle and back, and with FadeAway a fade to black.
void RevealText(TextConsole& console, std::int16_t X, std::uint8_t Y, std::string Text, std::uint16_t StepDelay,
                bool FadeAway);

}  // namespace quill
