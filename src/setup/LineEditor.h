#pragma once
// The single-line field editor: EditLine draws the field and feeds each key
// code to ApplyEditKey, the key rules as a pure step (one key code in, the
// text and cursor position after it out).

#include <array>
#include <cstdint>
#include <string>

#include "screen/TextConsole.h"

namespace quill {

// F1 to F9 (and the characters with the same codes) insert these.
inline constexpr std::array<std::uint8_t, 9> FunctionKeySymbols = {0xFA, 0xF9, 0xFE, 0xEC, 0xED,
                                                                   0xDB, 0xC4, 0xDF, 0xDC};

// Handles one key code as the field editor does and then cuts text to the
// field's length. The cursor is the 1-based insertion point. The 0 that
// opens an extended key changes nothing; its scan code, handled on the next
// call, counts like a typed character of the same value.
void ApplyEditKey(std::string& text, std::int16_t& cursor, std::int16_t length, bool anyChars, std::uint8_t keyCode);

// Edits text in place in the field at column x, row y, length characters
// long; anyChars false takes digits only. Returns on Enter with at most
// length characters in text. Arguments outside the screen end the program.
void EditLine(TextConsole& console, std::int16_t x, std::int16_t y, std::int16_t length, bool anyChars,
              std::string& text);

}  // namespace quill
