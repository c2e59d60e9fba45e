#pragma once
// Picks the front end for this run: the terminal when standard output is
// one (and TERM is not dumb; an unknown or missing TERM gets the built-in
// ANSI tables), else a plain-text printer of the final screen.

#include <memory>
#include <optional>
#include <string>

#include "screen/Clock.h"
#include "screen/Frontend.h"

namespace quill {

struct ConsoleDevices {
  std::unique_ptr<Frontend> Output;
  std::unique_ptr<Clock> Timer;  // real for a terminal, unpaced without one
};

// A TERM that is unset or that terminfo does not know still names a
// terminal: the built-in ANSI tables serve it. Only "dumb" asks for text.
bool WantsTerminal(bool outputIsTerminal, const std::optional<std::string>& term);

ConsoleDevices OpenConsoleDevices();

}  // namespace quill
