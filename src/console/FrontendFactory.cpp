#include "console/FrontendFactory.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "console/PlainTextFrontend.h"
#include "console/TerminalFrontend.h"

namespace quill {

namespace {

bool OnTerminal() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) && term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

}  // namespace

ConsoleDevices OpenConsoleDevices() {
  if (OnTerminal()) {
    try {
      return ConsoleDevices{std::make_unique<TerminalFrontend>(), std::make_unique<SteadyClock>()};
    } catch (const std::system_error&) {
      // Standard output is a terminal but no terminal can be read (no
      // controlling terminal): run as without one.
    }
  }
  return ConsoleDevices{std::make_unique<PlainTextFrontend>(STDOUT_FILENO), std::make_unique<UnpacedClock>()};
}

}  // namespace quill
