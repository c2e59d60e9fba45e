#include "terminal/FrontendFactory.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "terminal/PlainTextFrontend.h"
#include "terminal/SteadyClock.h"
#include "terminal/TerminalFrontend.h"

namespace quill {

namespace {

// A TERM that is unset or that terminfo does not know still names a
// terminal: the built-in ANSI tables serve it. Only "dumb" asks for text.
bool OnTerminal() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) && (term == nullptr || std::string_view(term) != "dumb");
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
