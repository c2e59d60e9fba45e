#pragma once
// Which character set the terminal speaks, from the locale's codeset, TERM
// and QUILL_CHARSET. Pure: strings in, a choice out.

#include <string>
#include <string_view>

namespace quill {

enum class Charset {
  Utf8,      // every glyph as its UTF-8 character
  Cp437,     // the PC's own bytes, for the BBS terminals; ANSI.SYS sequences only
  Ascii,     // printable ASCII stand-ins only
  EightBit,  // another codeset, through iconv, ASCII stand-ins where it lacks a glyph
};

struct CharsetChoice {
  Charset Kind = Charset::Utf8;
  std::string Codeset;  // the locale's codeset, for EightBit
  friend bool operator==(const CharsetChoice&, const CharsetChoice&) = default;
};

// The terminals that speak CP437 and ANSI.SYS whatever the locale says.
bool IsPcAnsiTerminal(std::string_view term);

// QUILL_CHARSET (utf-8, cp437 or ascii, in any case; anything else is not
// looked at) decides first; then a PC-ANSI TERM or a CP437 codeset gives
// CP437; UTF-8 and the ASCII of the C/POSIX locale give UTF-8, as mailed
// logs and today's terminals expect; any other codeset is used as it is.
CharsetChoice ChooseCharset(std::string_view codeset, std::string_view term, std::string_view override);

}  // namespace quill
