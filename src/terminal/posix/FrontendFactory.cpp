#include "terminal/FrontendFactory.h"

#include <system_error>

#include "platform/ProcessEnvironment.h"
#include "terminal/PlainTextFrontend.h"
#include "terminal/TerminalFrontend.h"

namespace quill {

ConsoleDevices OpenConsoleDevices() {
  const TerminalEnvironment environment{StandardInputFd,
                                        StandardOutputFd,
                                        EnvironmentValue("TERM"),
                                        EnvironmentValue("COLORTERM"),
                                        EnvironmentValue("ESCDELAY"),
                                        ProcessCharset()};
  if (WantsTerminal(IsTerminal(environment.OutputFd), environment.Term)) {
    try {
      return ConsoleDevices{std::make_unique<TerminalFrontend>(environment), std::make_unique<SteadyClock>()};
    } catch (const std::system_error&) {
      // Standard output is a terminal but no terminal can be read (no
      // controlling terminal): run as without one.
    }
  }
  return ConsoleDevices{std::make_unique<PlainTextFrontend>(environment.OutputFd), std::make_unique<UnpacedClock>()};
}

}  // namespace quill
