#pragma once
// A name or word as a message shows it: a file name is anyone's bytes, and
// a terminal acts on the control bytes among them (ESC retitles or clears
// it, a lone 9Bh is CSI on a Latin-1 terminal), so each of them is shown
// as a backslash and three octal digits ("\033"). Letters, valid UTF-8
// included, stay as they are.

#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// Escaped: C0 bytes, DEL, the C1 controls U+0080 to U+009F of valid
// UTF-8 (each byte of the sequence) and bytes 80h to 9Fh outside it.
std::string ShownName(std::string_view text);
std::string ShownPath(const std::filesystem::path& path);

}  // namespace quill
