#include "driver/CommandLine.h"

#include <algorithm>

namespace quill {

namespace {

bool IsSeparator(char byte) { return static_cast<unsigned char>(byte) <= 0x20; }

std::vector<std::string> SplitWords(std::string_view tail) {
  std::vector<std::string> words;
  auto at = tail.begin();
  while (true) {
    const auto start = std::find_if_not(at, tail.end(), IsSeparator);
    if (start == tail.end()) return words;
    at = std::find_if(start, tail.end(), IsSeparator);
    words.emplace_back(start, at);
  }
}

}  // namespace

std::string JoinCommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) {
    if (&argument != &arguments.front()) tail += ' ';
    tail += argument;
  }
  return tail;
}

CommandLine ParseCommandLine(std::string_view commandTail) {
  CommandLine line;
  bool optionsEnded = false;
  bool modeRead = false;
  for (std::string& word : SplitWords(commandTail)) {
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.starts_with('-')) {
      line.Options.push_back(std::move(word));
    } else if (!modeRead) {
      line.ModeWord = std::move(word);
      modeRead = true;
    } else {
      line.Words.push_back(std::move(word));
    }
  }
  return line;
}

}  // namespace quill
