#pragma once
// The screen as text: what a test compares and what a run without a
// terminal prints when it ends.

#include <string>

#include "screen/ScreenModel.h"

namespace quill {

// One row as UTF-8, trailing blanks kept (1-based row).
std::string RowText(const ScreenModel& screen, int row);
// Every row without its trailing blanks, empty rows at the bottom left out,
// each ending in a newline.
std::string ScreenText(const ScreenModel& screen);

}  // namespace quill
