#pragma once
// Start-up, the one mode the command line picks, and the way out: the
// terminal is put back on every path, an interrupt included.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/ConfigRecord.h"
#include "config/QuillPaths.h"
#include "convert/ConversionRun.h"
#include "driver/BoardRun.h"
#include "platform/OutputWriter.h"
#include "platform/Result.h"
#include "screen/TextConsole.h"
#include "terminal/FrontendFactory.h"
#include "toolkit/ModeOutcome.h"
#include "view/ViewRun.h"

namespace quill {

// What the program reaches outside itself; tests put their own in.
struct ProgramServices {
  std::function<ConsoleDevices()> OpenConsole;
  std::function<ConsoleDevices()> OpenQuietConsole;  // for -q
  std::function<ModeOutcome(TextConsole&, const QuillPaths&)> RunSetup;
  // One area's conversion.
  AreaConverter ConvertArea;
  std::function<ModeOutcome(TextConsole&, const ConfigRecord&, const ViewRequest&, OutputWriter& out,
                            const ModeNotice& notice)>
      RunView;
  QuillPaths Paths;
  OutputWriter* Out = nullptr;
  OutputWriter* Err = nullptr;
};

struct ProgramOutcome {
  int ExitCode = 0;
  StopRequest Stop = StopRequest::None;  // when set, the process is to end by its signal
};

// Runs one mode for the arguments after the program name. A mode's
// outcome lines go to Err after the terminal is put back; only the
// driver writes to Err.
ProgramOutcome RunProgram(const std::vector<std::string>& arguments, const ProgramServices& services);

}  // namespace quill
