#pragma once
// The key rules of the single-line field editor, as a pure step: one key
// code in, the text and cursor position after it out. EditLine draws the
// field and feeds this one key code at a time.

#include <cstdint>
#include <string>

namespace quill {

// Handles one key code as the field editor does and then cuts text to the
// field's length. The cursor is the 1-based insertion point. The 0 that
// opens an extended key changes nothing; its scan code, handled on the next
// call, counts like a typed character of the same value.
void ApplyEditKey(std::string& text, std::int16_t& cursor, std::int16_t length, bool anyChars, std::uint8_t keyCode);

}  // namespace quill
