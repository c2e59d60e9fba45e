#pragma once
// Names and words as this system's messages show them (text/QuotedName.h):
// control bytes and the characters that reorder text escaped as "\ooo",
// and on POSIX systems a backslash doubled.

#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

std::string ShownName(std::string_view text);
std::string ShownPath(const std::filesystem::path& path);

// The same, with every byte that is not UTF-8 escaped as well: for text
// that must be UTF-8 whatever the name holds (a web page's title).
std::string ShownUtf8Name(std::string_view text);

}  // namespace quill
