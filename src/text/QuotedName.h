#pragma once
// A name or word as a message shows it: a file name is anyone's bytes, and
// a terminal acts on the control bytes among them (ESC retitles or clears
// it, a lone 9Bh is CSI on a Latin-1 terminal), and the characters that
// reorder or hide text make one name read as another. Each of their bytes
// is shown as a backslash and three octal digits ("\033"); letters, valid
// UTF-8 included, stay as they are.

#include <string>
#include <string_view>

namespace quill {

struct NameQuoting {
  // Where the backslash starts the escapes only (POSIX names), it is
  // doubled, so that a typed "\033" never reads as an escaped ESC; where it
  // is the path separator (Windows, whose names hold no control bytes), it
  // stays.
  enum class Backslash { Doubled, Kept };
  // Bytes that are not UTF-8 are letters of some other set on a terminal
  // in that set, and stay (but for 80h-9Fh, C1 there); text that must be
  // UTF-8 (a web page) shows each of them escaped.
  enum class ForeignBytes { Kept, Escaped };

  Backslash Backslashes;
  ForeignBytes Foreign;
};

// Escaped: C0 bytes, DEL, the C1 controls U+0080 to U+009F of valid UTF-8
// and bytes 80h to 9Fh outside it; the format characters U+061C, U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069 and the byte-order mark
// U+FEFF (each byte of the sequence); and the backslash and foreign bytes as quoting says.
std::string QuotedName(std::string_view text, NameQuoting quoting);

}  // namespace quill
