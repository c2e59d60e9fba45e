#pragma once
// The command tail as DOS handed it over: one string, split into words at
// control characters and blanks, with no quoting of any kind.

#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The arguments after the program name, joined with single spaces.
std::string JoinCommandTail(const std::vector<std::string>& arguments);

// The first word of the tail: bytes 00h to 20h separate words. Empty when
// there is no word.
std::string FirstParameter(std::string_view commandTail);

}  // namespace quill
