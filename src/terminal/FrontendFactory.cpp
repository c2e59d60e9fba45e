// The parts of the choice every system shares; OpenConsoleDevices is in
// the system's folder.
#include "terminal/FrontendFactory.h"

#include "platform/LocaleCodeset.h"
#include "platform/MonotonicTime.h"
#include "platform/ProcessEnvironment.h"
#include "terminal/PlainTextFrontend.h"

namespace quill {

std::chrono::nanoseconds SteadyClock::Now() { return MonotonicNow(); }

// The end is a point on the clock Now reads, so only the remainder is slept: with end at 500 ms
// and now at 480 ms, that is 20 ms.
void SteadyClock::PauseUntil(std::chrono::nanoseconds end) { SleepFor(end - MonotonicNow()); }

void SteadyClock::RetraceAt(std::chrono::nanoseconds start) { SleepFor(start - MonotonicNow()); }

bool WantsTerminal(bool outputIsTerminal, const std::optional<std::string>& term) {
  // An unset optional compares unequal to "dumb", so a missing TERM still counts as a terminal.
  return outputIsTerminal && term != "dumb";
}

ConsoleDevices OpenQuietConsole() {
  return ConsoleDevices{std::make_unique<PlainTextFrontend>(std::nullopt), std::make_unique<UnpacedClock>()};
}

CharsetChoice ProcessCharset() {
  return ChooseCharset(LocaleCodeset(), EnvironmentValue("TERM").value_or(""),
                       EnvironmentValue("QUILL_CHARSET").value_or(""));
}

GlyphEncoding PrintedGlyphEncoding() { return GlyphEncodingFor(ProcessCharset()); }

}  // namespace quill
