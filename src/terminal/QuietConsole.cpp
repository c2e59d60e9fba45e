/*
 * Pairs a front end given no output file with an unpaced clock.
 */
#include "terminal/QuietConsole.h"

#include "terminal/PlainTextFrontend.h"

namespace quill {

ConsoleDevices OpenQuietConsole() {
  return ConsoleDevices{std::make_unique<PlainTextFrontend>(std::nullopt), std::make_unique<UnpacedClock>()};
}

}  // namespace quill
