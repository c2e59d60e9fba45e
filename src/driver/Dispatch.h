#pragma once
// Which mode the command line starts.

#include <string>
#include <string_view>

#include "convert/engine/RuleSet.h"
#include "driver/ProgramOptions.h"

namespace quill {

enum class Mode {
  BadOption,   // an option the program does not know, or one for another mode
  BadWord,     // a first word that names no mode
  Usage,       // --help or -h: the help screen and how to call the program
  Version,     // --version
  Setup,       // "/s"
  Help,        // "?", or "/?" as Windows programs take it
  View,        // "view" or "/v"
  Site,        // "site": the areas as a web site
  Conversion,  // "pcb", "strip", or no mode word
};

// An unknown option first, then --help, then --version, wherever they
// stand; else the mode word, in any case ("PCB" as the help screen writes
// it, "/S"). A word that is no mode starts nothing: a typo must not rewrite
// the list.
Mode ChooseMode(std::string_view modeWord, const ProgramOptions& options);

// True for the words that pick a mode, in any case.
bool NamesAMode(std::string_view word);

// True for "pcb" in any case.
bool IsPcbWord(std::string_view word);

// Which rules a conversion's mode word runs: pcb's, strip's, or the marks alone.
ListPass PassOfWord(std::string_view modeWord);
// True for "site" in any case.
bool IsSiteWord(std::string_view word);

// Why the command line starts nothing, for BadOption and BadWord.
std::string RefusalLine(std::string_view modeWord, const ProgramOptions& options);

}  // namespace quill
