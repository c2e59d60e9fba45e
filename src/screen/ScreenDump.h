#pragma once
// The screen as text: what a test compares and what a run without a
// terminal prints when it ends.

#include <cstdint>
#include <functional>
#include <string>

#include "screen/ScreenModel.h"

namespace quill {

// One row as UTF-8, trailing blanks kept (1-based row).
std::string RowText(const ScreenModel& screen, int row);
// Appends one glyph's bytes in some character set.
using GlyphWriter = std::function<void(std::string& out, std::uint8_t glyph)>;

// Every row without its trailing blanks, empty rows at the bottom left out,
// each ending in a newline; the glyphs as UTF-8, or as writeGlyph gives them.
std::string ScreenText(const ScreenModel& screen, const GlyphWriter& writeGlyph = {});

}  // namespace quill
