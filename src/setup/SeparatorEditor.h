#pragma once
// The separator editing screen and the single-line field editor it runs.

#include <cstdint>
#include <string>

#include "config/ConfigRecord.h"
#include "console/TextConsole.h"

namespace quill {

// Draws the prompt and the function-key legend, then edits SeparatorText
// until Enter.
void EditSeparatorLine(TextConsole& console, ConfigRecord& record);

// Edits Text in place in the field at column X, row Y, L characters long;
// AnyChars false takes digits only. Returns on Enter with at most L
// characters in Text. Arguments outside the screen end the program.
void EditLine(TextConsole& console, std::int16_t X, std::int16_t Y, std::int16_t L, bool AnyChars, std::string& Text);

}  // namespace quill
