#pragma once
// The separator editing screen and the single-line field editor it runs.

#include <cstdint>
#include <string>

#include "config/ConfigRecord.h"
#include "screen/TextConsole.h"

namespace quill {

// Draws the prompt and the function-key legend, then edits SeparatorText
// until Enter.
void EditSeparatorLine(TextConsole& console, ConfigRecord& record);

// Edits text in place in the field at column x, row y, length characters
// long; anyChars false takes digits only. Returns on Enter with at most
// length characters in text. Arguments outside the screen end the program.
void EditLine(TextConsole& console, std::int16_t x, std::int16_t y, std::int16_t length, bool anyChars,
              std::string& text);

}  // namespace quill
