#include "driver/ViewCommand.h"
#include "platform/Utf8Path.h"

#include <algorithm>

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
  bool pcbAllowed = true;  // only right after the mode word
  for (const std::string& word : arguments) {
    if (IsBlank(word)) continue;
    if (!modeSeen) {
      modeSeen = IsViewWord(word);
      if (!modeSeen) command.Problem = "not a view: " + word;
      if (!modeSeen) return command;
      continue;
    }
    if (word == PreviewOption) {
      command.Request.Preview = true;
    } else if (word == PcbWord && pcbAllowed) {
      command.Request.PcbMode = true;
    } else if (word.size() > 1 && word.front() == '-') {
      command.Problem = "unknown option " + word + " (quill view [pcb] [--preview] [FILE])";
      return command;
    } else if (command.Request.File) {
      command.Problem = "one file at a time: " + PathToUtf8(*command.Request.File) + " and " + word;
      return command;
    } else {
      command.Request.File = PathFromUtf8(word);
    }
    pcbAllowed = pcbAllowed && word == PreviewOption;
  }
  return command;
}

}  // namespace quill
