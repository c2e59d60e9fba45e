/*
 * Sorts the program's arguments into options, one mode word and the remaining words, in a single
 * pass. Each argument is trimmed first, then either completes the option before it, ends the
 * options, becomes an option through SplitOption, or is taken as a word.
 */
#include "driver/CommandLine.h"

#include <algorithm>

namespace quill {

namespace {

// Without the cast, bytes from 0x80 up could be negative where char is signed, and UTF-8 letters
// would be trimmed as blanks.
bool IsBlank(char byte) { return static_cast<unsigned char>(byte) <= 0x20; }

// The result is a view into the argument. For an argument of blanks alone the two searches cross,
// and the comparison turns that into an empty view.
std::string_view Trimmed(std::string_view argument) {
  const auto first = std::find_if_not(argument.begin(), argument.end(), IsBlank);
  const auto last = std::find_if_not(argument.rbegin(), argument.rend(), IsBlank).base();
  return first < last ? std::string_view(first, last) : std::string_view();
}

// "--name=value", "-xvalue" (a short option is "-" and one letter), or the
// bare name.
OptionWord SplitOption(std::string_view word) {
  // The first "=" splits, so "--name=a=b" has the value "a=b", and "--name=" has an empty value
  // rather than none.
  if (word.starts_with("--")) {
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos) return {std::string(word), std::nullopt};
    return {std::string(word.substr(0, equals)), std::string(word.substr(equals + 1))};
  }
  if (word.size() > 2) return {std::string(word.substr(0, 2)), std::string(word.substr(2))};
  return {std::string(word), std::nullopt};
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             bool (*takesNextWord)(std::string_view option)) {
  CommandLine line;
  bool optionsEnded = false;
  bool modeRead = false;
  bool valueWanted = false;
  for (const std::string& argument : arguments) {
    const std::string_view word = Trimmed(argument);
    if (word.empty()) continue;
    // Tested before anything else, so a value may itself begin with "-" or be "--". If the
    // arguments run out first, the option keeps no value.
    if (valueWanted) {
      line.Options.back().Value = std::string(word);
      valueWanted = false;
    } else if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.starts_with('-')) {
      line.Options.push_back(SplitOption(word));
      valueWanted = !line.Options.back().Value && takesNextWord && takesNextWord(line.Options.back().Name);
    } else if (!modeRead) {
      line.ModeWord = std::string(word);
      modeRead = true;
    } else {
      line.Words.emplace_back(word);
    }
  }
  return line;
}

}  // namespace quill
