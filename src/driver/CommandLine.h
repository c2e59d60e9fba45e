#pragma once
// The command tail as DOS handed it over: one string, split into words at
// control characters and blanks, with no quoting of any kind. Words that
// begin with "-" are options and may stand anywhere; the first word that is
// not one picks the mode.

#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct CommandLine {
  std::string ModeWord;              // empty when every word is an option
  std::vector<std::string> Options;  // in the order given
  std::vector<std::string> Words;    // after the mode word, options taken out
};

// The arguments after the program name, joined with single spaces.
std::string JoinCommandTail(const std::vector<std::string>& arguments);

// Bytes 00h to 20h separate words. A word "--" is dropped and ends the
// options: every word after it is a word, whatever it begins with.
CommandLine ParseCommandLine(std::string_view commandTail);

}  // namespace quill
