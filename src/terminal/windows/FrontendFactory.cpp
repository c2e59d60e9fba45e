// The Windows build's choice of front end: the console window when
// standard output is one, else the plain-text printer (output redirected
// to a file or a pipe, as a scheduled task's log wants).
#include "terminal/FrontendFactory.h"

#include <memory>
#include <utility>

#include "platform/ProcessEnvironment.h"
#include "platform/SignalWatch.h"
#include "platform/WindowsConsole.h"
#include "terminal/FailureExit.h"
#include "terminal/PlainTextFrontend.h"
#include "terminal/windowsconsole/WindowsConsoleFrontend.h"

namespace quill {

ConsoleDevices OpenConsoleDevices() {
  if (OutputIsConsole()) {
    if (std::unique_ptr<WindowsConsole> console = OpenWindowsConsole()) {
      Result<SignalWatch> watch = SignalWatch::Open();
      if (!watch) ExitWithFailure(watch.Failure());
      const auto signals = std::make_shared<SignalWatch>(std::move(watch).Value());
      ConsoleSignals watched{[signals] { return signals->TakeStopSignal(); },
                             [signals] { return signals->StopPending(); }};
      return ConsoleDevices{std::make_unique<WindowsConsoleFrontend>(std::move(console), std::move(watched),
                                                                     EnvironmentValue("QUILL_CONSOLE")),
                            std::make_unique<SteadyClock>()};
    }
  }
  return ConsoleDevices{std::make_unique<PlainTextFrontend>(StandardOutputFile(), PrintedGlyphEncoding()),
                        std::make_unique<UnpacedClock>()};
}

}  // namespace quill
