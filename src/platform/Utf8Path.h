#pragma once
// Paths to and from the program's own text, which is UTF-8 (the command
// line, the environment, messages). POSIX names are bytes and pass as they
// are; Windows names are UTF-16, and std::filesystem would read a narrow
// string in the ANSI code page there, which cannot hold every name.

#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

std::filesystem::path PathFromUtf8(std::string_view text);
// Never throws: a name that is not valid Unicode gets U+FFFD in place of
// what cannot be shown.
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace quill
