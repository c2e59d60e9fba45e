#pragma once
// What this run's output gets, from the process's environment: the front
// end (the terminal when standard output is one and TERM is not dumb; an
// unknown or missing TERM gets the built-in ANSI tables; else a plain-text
// printer of the final screen), the clock that paces it, and the character
// set of a terminal here, which printed text takes too.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "screen/Clock.h"
#include "screen/Frontend.h"
#include "terminal/Charset.h"
#include "terminal/GlyphEncoding.h"

namespace quill {

struct ConsoleDevices {
  std::unique_ptr<Frontend> Output;
  std::unique_ptr<Clock> Timer;  // real for a terminal, unpaced without one
};

// The real monotonic clock that paces a screen shown on a terminal.
class SteadyClock final : public Clock {
 public:
  std::chrono::nanoseconds Now() override;
  void PauseUntil(std::chrono::nanoseconds end) override;
  void RetraceAt(std::chrono::nanoseconds start) override;
};

// A TERM that is unset or that terminfo does not know still names a
// terminal: the built-in ANSI tables serve it. Only "dumb" asks for text.
bool WantsTerminal(bool outputIsTerminal, const std::optional<std::string>& term);

ConsoleDevices OpenConsoleDevices();

// The console of a quiet run (-q): whatever the output is, nothing is drawn
// or printed and nothing is paced; the stop signals are still watched.
ConsoleDevices OpenQuietConsole();

// The one place that reads what chooses the character set: the locale's
// codeset, TERM and QUILL_CHARSET.
CharsetChoice ProcessCharset();

// Text printed for a reader rather than drawn on a terminal
// (`quill view | less -R`) gets the set a terminal here would get.
GlyphEncoding PrintedGlyphEncoding();

}  // namespace quill
