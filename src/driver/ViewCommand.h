#pragma once
// The words of `quill view [pcb] [--preview] [FILE]` (or `/v`). Unlike the
// DOS modes they are read from the arguments one by one, so that a FILE
// with blanks in its name stays one word.

#include <string>
#include <string_view>
#include <vector>

#include "view/ViewRun.h"

namespace quill {

// True for the first words that start the viewer.
bool IsViewWord(std::string_view word);

struct ViewCommand {
  ViewRequest Request;
  std::string Problem;  // set when the words make no view; says why
};

// arguments: everything after the program name, the mode word included.
ViewCommand ParseViewCommand(const std::vector<std::string>& arguments);

}  // namespace quill
