#pragma once
// The separator editing screen: the prompt, the function-key legend and the
// field editor over the separator text.

#include "config/ConfigRecord.h"
#include "screen/TextConsole.h"

namespace quill {

// Draws the prompt and the function-key legend, then edits SeparatorText
// until Enter.
void EditSeparatorLine(TextConsole& console, ConfigRecord& record);

}  // namespace quill
