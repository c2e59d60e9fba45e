#include "driver/Dispatch.h"

#include "driver/ViewCommand.h"

namespace quill {

Mode ChooseMode(std::string_view modeWord, const ProgramOptions& options) {
  if (!options.Unknown.empty()) return Mode::BadOption;
  // The shell expands a bare ?, so --help gives the help a name it leaves alone.
  if (options.Help) return Mode::Usage;
  if (options.Version) return Mode::Version;
  if (modeWord == "/s") return Mode::Setup;
  if (modeWord == "?") return Mode::Help;
  if (IsViewWord(modeWord)) return Mode::View;
  // --preview belongs to the viewer alone.
  if (options.Preview || options.WebOutput) return Mode::BadOption;
  return Mode::Conversion;
}

int Dispatch(std::string_view modeWord, const ProgramOptions& options, const ModeActions& actions) {
  switch (ChooseMode(modeWord, options)) {
    case Mode::BadOption:
      return actions.RefuseOption();
    case Mode::Usage:
      return actions.ShowUsage();
    case Mode::Version:
      return actions.ShowVersion();
    case Mode::Setup:
      return actions.RunSetup();
    case Mode::Help:
      return actions.ShowHelp();
    case Mode::View:
      return actions.RunView();
    case Mode::Conversion:
      break;
  }
  const bool pcbMode = modeWord == "pcb";
  return actions.RunConversion(pcbMode);
}

}  // namespace quill
