#include "platform/Signals.h"

#include <csignal>

namespace quill {

const int InterruptSignal = SIGINT;
// Windows has no hang-up signal: a console that goes away ends the run as
// a request to terminate does.
const int HangUpSignal = SIGTERM;
const int TerminateSignal = SIGTERM;
// Nor SIGQUIT: Ctrl-\\ is no key of its console.
const int QuitSignal = SIGTERM;

// Windows has no SIGPIPE: a write to a closed pipe already fails.
void IgnoreBrokenPipes() {}

void RaiseWithDefaultAction(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace quill
