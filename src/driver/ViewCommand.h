#pragma once
// The words of `quill view [pcb] [--preview] [FILE]` (or `/v`), as the
// command line keeps them: a FILE with blanks in its name is one word.

#include <string>
#include <string_view>
#include <vector>

#include "driver/ProgramOptions.h"
#include "view/ViewRun.h"

namespace quill {

// True for the words that start the viewer, in any case.
bool IsViewWord(std::string_view word);

struct ViewCommand {
  ViewRequest Request;
  std::string Problem;  // set when the words make no view; says why
};

// words: those after the mode word.
ViewCommand ReadViewCommand(const std::vector<std::string>& words, const ProgramOptions& options);

}  // namespace quill
