#include "terminal/FrontendFactory.h"

#include <utility>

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
    // Where standard output is a terminal but no terminal can be read (no
    // controlling terminal), the run goes on as without one.
    if (Result<std::unique_ptr<TerminalFrontend>> frontend = TerminalFrontend::Open(environment)) {
      return ConsoleDevices{std::move(frontend).Value(), std::make_unique<SteadyClock>()};
    }
  }
  return ConsoleDevices{std::make_unique<PlainTextFrontend>(environment.OutputFd,
                                                            GlyphEncodingFor(environment.Charset)),
                        std::make_unique<UnpacedClock>()};
}

}  // namespace quill
