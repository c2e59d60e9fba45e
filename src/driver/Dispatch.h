#pragma once
// Which mode the command line starts, and starting it.

#include <functional>
#include <string_view>

#include "driver/ProgramOptions.h"

namespace quill {

enum class Mode {
  BadOption,   // an option the program does not know
  Usage,       // --help or -h: the help screen and how to call the program
  Version,     // --version
  Setup,       // "/s"
  Help,        // "?"
  View,        // "view" or "/v"
  Conversion,  // any other mode word, none included
};

// An unknown option first, then --help, then --version, wherever they
// stand; else the mode word: exact, case-sensitive comparisons, "/s"
// before "?" before the rest.
Mode ChooseMode(std::string_view modeWord, const ProgramOptions& options);

// Each returns the program's exit code.
struct ModeActions {
  std::function<int()> RefuseOption;
  std::function<int()> RunSetup;
  std::function<int()> ShowHelp;
  std::function<int()> ShowUsage;
  std::function<int()> ShowVersion;
  std::function<int()> RunView;
  std::function<int(bool pcbMode)> RunConversion;
};

// Starts the mode; a conversion gets pcbMode when the word is exactly "pcb".
int Dispatch(std::string_view modeWord, const ProgramOptions& options, const ModeActions& actions);

}  // namespace quill
