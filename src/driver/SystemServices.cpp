#include "driver/SystemServices.h"

#include <iostream>

#include "convert/ConversionRun.h"
#include "platform/Signals.h"
#include "setup/SetupUtility.h"
#include "terminal/FrontendFactory.h"
#include "terminal/StopSignals.h"
#include "view/ViewRun.h"

namespace quill {

ProgramServices SystemServices() {
  ProgramServices services;
  services.OpenConsole = OpenConsoleDevices;
  services.OpenQuietConsole = OpenQuietConsole;
  services.RunSetup = RunSetup;
  services.ConvertArea = ConvertArea;
  services.RunView = [](TextConsole& console, const ConfigRecord& config, const ViewRequest& request, std::ostream& out,
                        std::ostream& err) {
    ViewRequest printed = request;
    printed.PrintGlyphs = PrintedGlyphEncoding();
    return RunView(console, config, printed, out, err);
  };
  services.Paths = ResolvePaths();
  services.Out = &std::cout;
  services.Err = &std::cerr;
  return services;
}

int ProgramMain(const std::vector<std::string>& arguments) {
  IgnoreBrokenPipes();
  const ProgramOutcome outcome = RunProgram(arguments, SystemServices());
  const int signal = SignalOfStopRequest(outcome.Stop);
  if (signal == 0) return outcome.ExitCode;
  // End by the signal itself, so the parent sees what stopped us.
  std::cout.flush();
  std::cerr.flush();
  RaiseWithDefaultAction(signal);
  return 128 + signal;  // only if the signal did not end the process
}

}  // namespace quill
