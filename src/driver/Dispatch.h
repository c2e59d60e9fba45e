#pragma once
// Which mode the first word of the command line starts, and starting it.

#include <functional>
#include <string_view>

namespace quill {

enum class Mode {
  Setup,       // "/s"
  Help,        // "?"
  Usage,       // "--help" or "-h": the help screen and how to call the program
  Version,     // "--version"
  View,        // "view" or "/v"
  Conversion,  // anything else, nothing included
};

// Exact, case-sensitive comparisons, "/s" before "?" before the rest.
Mode ChooseMode(std::string_view firstParameter);

// Each returns the program's exit code.
struct ModeActions {
  std::function<int()> RunSetup;
  std::function<int()> ShowHelp;
  std::function<int()> ShowUsage;
  std::function<int()> ShowVersion;
  std::function<int()> RunView;
  std::function<int(bool pcbMode)> RunConversion;
};

// Starts the mode the word selects; a conversion gets pcbMode when the
// word is exactly "pcb".
int Dispatch(std::string_view firstParameter, const ModeActions& actions);

}  // namespace quill
