/*
 * Sorts the words after the mode word into a ViewRequest, with the options copied in first. A
 * second file stops the reading with a Problem, and no words at all leave File unset.
 */
#include "driver/ViewCommand.h"

#include "driver/Dispatch.h"
#include "platform/ShownName.h"
#include "platform/Utf8Path.h"

namespace quill {

ViewCommand ReadViewCommand(const std::vector<std::string>& words, const ProgramOptions& options) {
  ViewCommand command;
  command.Request.Preview = options.Preview;
  command.Request.Html = options.Html;
  command.Request.Rules.Entries = options.Entries;
  if (options.PngFile) command.Request.PngFile = PathFromUtf8(*options.PngFile);
  for (const std::string& word : words) {
    // "pcb" only as the first word after the mode word: later, it is a file.
    if (&word == &words.front() && IsPcbWord(word)) {
      // The test above compares addresses, not text, so in pcb pcb the second word is the file.
      command.Request.Rules.Pass = ListPass::MarkAndColours;
    } else if (command.Request.File) {
      command.Problem = "one file at a time: " + ShownPath(*command.Request.File) + " and " + ShownName(word);
      return command;
    } else {
      command.Request.File = PathFromUtf8(word);
    }
  }
  return command;
}

}  // namespace quill
