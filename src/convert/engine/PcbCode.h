#pragma once
// PCBoard's colour codes: "@X", a background digit (0-9 or A-F, blink in
// its high bit) and a foreground digit (hexadecimal, either case). Only
// such a code is one: "@Xanadu" or "@XMODEM" in a description is text.

#include <cstddef>
#include <optional>
#include <string_view>

namespace quill {

inline constexpr std::size_t PcbCodeLength = 4;

// The PCBoard colour 1..15 a code at the start of bytes selects: that of
// its foreground digit, 0 counted as 1 (black text would hide it). The
// background digit is passed over, as the DOS tool passed over such codes.
std::optional<int> PcbCodeColour(std::string_view bytes);

// Whether bytes, cut short by the end of a piece, may still begin a code.
bool MayBeginPcbCode(std::string_view bytes);

}  // namespace quill
