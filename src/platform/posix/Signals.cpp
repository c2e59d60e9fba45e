/*
 * Names the stop signals for portable code, ignores SIGPIPE so that a broken pipe shows as EPIPE
 * from write, and raises signals with their default action.
 */
#include "platform/Signals.h"

#include <signal.h>

namespace quill {

const int InterruptSignal = SIGINT;
const int HangUpSignal = SIGHUP;
const int TerminateSignal = SIGTERM;
const int QuitSignal = SIGQUIT;

void IgnoreBrokenPipes() { ::signal(SIGPIPE, SIG_IGN); }

void RaiseWithDefaultAction(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  // Inside its own handler a signal is blocked, and raise would take effect only after the return.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
}

}  // namespace quill
