#include "driver/ViewCommand.h"

#include <algorithm>

#include "platform/ShownName.h"
#include "platform/Utf8Path.h"

namespace quill {

namespace {

constexpr std::string_view PreviewOption = "--preview";
constexpr std::string_view PcbWord = "pcb";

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
      continue;
    }
    if (!modeSeen) {
      modeSeen = IsViewWord(word);
      if (!modeSeen) command.Problem = "not a view: " + ShownName(word);
      if (!modeSeen) return command;
      continue;
    }
    if (word == PcbWord && pcbAllowed) {
      command.Request.PcbMode = true;
    } else if (command.Request.File) {
      command.Problem = "one file at a time: " + ShownPath(*command.Request.File) + " and " + ShownName(word);
      return command;
    } else {
      command.Request.File = PathFromUtf8(word);
    }
    pcbAllowed = false;
  }
  return command;
}

}  // namespace quill
