#include "terminal/FrontendFactory.h"

#include <system_error>

#include "platform/LocaleCodeset.h"
#include "platform/ProcessEnvironment.h"
#include "terminal/PlainTextFrontend.h"
#include "terminal/SteadyClock.h"
#include "terminal/TerminalFrontend.h"

namespace quill {

bool WantsTerminal(bool outputIsTerminal, const std::optional<std::string>& term) {
  return outputIsTerminal && term != "dumb";
}

ConsoleDevices OpenConsoleDevices() {
  const TerminalEnvironment environment{StandardInputFd,
                                        StandardOutputFd,
                                        EnvironmentValue("TERM"),
                                        EnvironmentValue("COLORTERM"),
                                        EnvironmentValue("ESCDELAY"),
                                        EnvironmentValue("QUILL_CHARSET"),
                                        LocaleCodeset()};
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
