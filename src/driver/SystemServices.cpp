/*
 * Fills the set of services that RunProgram works through with the real console, setup,
 * conversion, viewer and streams, then turns the outcome into the way the process ends: an exit
 * code, or the signal that stopped the run.
 */
#include "driver/SystemServices.h"

#include "convert/ConversionRun.h"
#include "platform/Signals.h"
#include "setup/RunSetup.h"
#include "terminal/FrontendFactory.h"
#include "terminal/StopSignals.h"
#include "view/ViewRun.h"

namespace quill {

ProgramServices SystemServices(OutputWriter& out, OutputWriter& err) {
  ProgramServices services;
  services.OpenConsole = OpenConsoleDevices;
  services.OpenQuietConsole = OpenQuietConsole;
  services.RunSetup = RunSetup;
  services.ConvertArea = AreaConverter{.OnScreen = ConvertArea, .Headless = RunOverArea};
  services.RunView = [](TextConsole& console, const ConfigRecord& config, const ViewRequest& request,
                        OutputWriter& output, const ModeNotice& notice) {
    // The request is const, so the glyph encoding goes into a copy.
    ViewRequest printed = request;
    printed.PrintGlyphs = PrintedGlyphEncoding();
    return RunView(console, config, printed, output, notice);
  };
  services.Paths = ResolvePaths();
  services.Out = &out;
  services.Err = &err;
  return services;
}

int ProgramMain(const std::vector<std::string>& arguments) {
  IgnoreBrokenPipes();
  const std::unique_ptr<OutputWriter> out = OpenStandardOutput();
  const std::unique_ptr<OutputWriter> err = OpenStandardError();
  // The services hold only pointers to the two writers, which must therefore outlive this call.
  const ProgramOutcome outcome = RunProgram(arguments, SystemServices(*out, *err));
  const int signal = SignalOfStopRequest(outcome.Stop);
  if (signal == 0) return outcome.ExitCode;
  // End by the signal itself, so the parent sees what stopped us.
  static_cast<void>(out->Flush());
  // The flush has to come first: a default action that ends the process runs no destructors.
  RaiseWithDefaultAction(signal);
  return 128 + signal;  // only if the signal did not end the process
}

}  // namespace quill
