#include "driver/Dispatch.h"

#include "driver/ViewCommand.h"

namespace quill {

Mode ChooseMode(std::string_view firstParameter) {
  if (firstParameter == "/s") return Mode::Setup;
  if (firstParameter == "?") return Mode::Help;
  // The shell expands a bare ?, so these give the help a name it leaves alone.
  if (firstParameter == "--help" || firstParameter == "-h") return Mode::Usage;
  if (firstParameter == "--version") return Mode::Version;
  if (IsViewWord(firstParameter)) return Mode::View;
  return Mode::Conversion;
}

int Dispatch(std::string_view firstParameter, const ModeActions& actions) {
  switch (ChooseMode(firstParameter)) {
    case Mode::Setup:
      return actions.RunSetup();
    case Mode::Help:
      return actions.ShowHelp();
    case Mode::Usage:
      return actions.ShowUsage();
    case Mode::Version:
      return actions.ShowVersion();
    case Mode::View:
      return actions.RunView();
    case Mode::Conversion:
      break;
  }
  const bool pcbMode = firstParameter == "pcb";
  return actions.RunConversion(pcbMode);
}

}  // namespace quill
