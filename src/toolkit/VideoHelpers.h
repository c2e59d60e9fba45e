#pragma once
// The cursor shape, the palette fade and the mode reset, done the way the
// PC adapter is programmed: BIOS calls and its DAC and CRT controller ports.

#include <cstdint>

#include "screen/TextConsole.h"

namespace quill {

void HideCursor(TextConsole& console);
void EditCursor(TextConsole& console);
void RestoreCursor(TextConsole& console);
// Entries 1 to 255 of the palette step down to black, one step per retrace;
// where nothing is shown while the program runs, at once and unpaced.
void FadeOut(TextConsole& console);
void SetTextMode(TextConsole& console);

void WaitRetrace(TextConsole& console);
Rgb6 ReadDacEntry(TextConsole& console, std::uint8_t entry);
void WriteDacEntry(TextConsole& console, std::uint8_t entry, Rgb6 colour);

}  // namespace quill
