#pragma once
// The single-line field editor: EditLine draws the field and feeds each key
// to ApplyEditKey, the key rules as a pure step (one key in, the text and
// cursor position after it out).

#include <array>
#include <cstdint>
#include <string>

#include "screen/KeyCodes.h"
#include "screen/TextConsole.h"

namespace quill {

// F1 to F9 insert these.
inline constexpr std::array<std::uint8_t, 9> FunctionKeySymbols = {0xFA, 0xF9, 0xFE, 0xEC, 0xED,
                                                                   0xDB, 0xC4, 0xDF, 0xDC};

// Handles one key as the field editor does and then cuts text to the
// field's length. The cursor is the 1-based insertion point. A typed byte
// is text and an extended key is a key, never the one for the other: a
// capital S types S, and Alt+X types nothing.
void ApplyEditKey(std::string& text, std::int16_t& cursor, std::int16_t length, bool anyChars, Key key);

// Edits text in place in the field at column x, row y, length characters
// long; anyChars false takes digits only. Returns on Enter with at most
// length characters in text. Arguments outside the screen end the program.
void EditLine(TextConsole& console, std::int16_t x, std::int16_t y, std::int16_t length, bool anyChars,
              std::string& text);

}  // namespace quill
