#pragma once
// The words of the command line. Each argument the system hands over is one
// word, so a FILE or an area with blanks in its name stays whole; the blanks
// and control characters at either end of an argument are dropped (DOS never
// passed them on), and an argument of nothing else is no word. Words that
// begin with "-" are options and may stand anywhere; the first word that is
// not one picks the mode.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// One option as written: "--wait=5" is {"--wait", "5"}, "-j4" and "-j 4"
// are {"-j", "4"}.
struct OptionWord {
  std::string Name;
  std::optional<std::string> Value;
  bool operator==(const OptionWord&) const = default;
};

struct CommandLine {
  std::string ModeWord;             // empty when every word is an option
  std::vector<OptionWord> Options;  // in the order given
  std::vector<std::string> Words;   // after the mode word, options taken out
};

// A word "--" is dropped and ends the options: every word after it is a
// word, whatever it begins with. takesNextWord names the short options whose
// value may stand in the next word.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             bool (*takesNextWord)(std::string_view option) = nullptr);

}  // namespace quill
