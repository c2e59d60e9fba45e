#include "driver/ViewCommand.h"

#include <algorithm>

#include "platform/Utf8Path.h"

namespace quill {

namespace {

constexpr std::string_view PreviewOption = "--preview";
constexpr std::string_view PcbWord = "pcb";
constexpr std::string_view PngOption = "--png=";

// A word the command tail would not see at all: empty, or blanks and
// control characters only.
bool IsBlank(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char byte) { return static_cast<unsigned char>(byte) <= 0x20; });
}

}  // namespace

bool IsViewWord(std::string_view word) { return word == "view" || word == "/v"; }

ViewCommand ParseViewCommand(const std::vector<std::string>& arguments) {
  ViewCommand command;
  bool modeSeen = false;
  bool optionsEnded = false;
  bool pcbAllowed = true;  // only as the first word after the mode word
  for (const std::string& word : arguments) {
    if (IsBlank(word)) continue;
    // Options may stand anywhere, as for every mode; the program's own
    // (such as -q) were read already, and unknown ones refused.
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && word.front() == '-') {
      if (word == PreviewOption) command.Request.Preview = true;
      if (word == "--html") command.Request.Html = true;
      if (word.starts_with(PngOption)) command.Request.PngFile = PathFromUtf8(word.substr(PngOption.size()));
      if (command.Request.PngFile && command.Request.PngFile->empty()) command.Problem = "--png= needs a file name";
      if (!command.Problem.empty()) return command;
      continue;
    }
    if (!modeSeen) {
      modeSeen = IsViewWord(word);
      if (!modeSeen) command.Problem = "not a view: " + word;
      if (!modeSeen) return command;
      continue;
    }
    if (word == PcbWord && pcbAllowed) {
      command.Request.PcbMode = true;
    } else if (command.Request.File) {
      command.Problem = "one file at a time: " + PathToUtf8(*command.Request.File) + " and " + word;
      return command;
    } else {
      command.Request.File = PathFromUtf8(word);
    }
    pcbAllowed = false;
  }
  return command;
}

}  // namespace quill
