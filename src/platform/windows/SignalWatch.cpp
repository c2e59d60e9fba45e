#include "platform/SignalWatch.h"

#include <csignal>
#include <utility>

#include "platform/windows/ConsoleControl.h"

namespace quill {

// Windows has no signals to speak of: the console's control handler stands
// for SIGINT (Ctrl-C, Ctrl-Break) and SIGTERM (the window closed).
Result<SignalWatch> SignalWatch::Open() {
  InstallConsoleControl();
  return SignalWatch();
}

SignalWatch::SignalWatch(SignalWatch&& other) noexcept : installed_(std::exchange(other.installed_, false)) {}

SignalWatch::~SignalWatch() {
  if (installed_) ConsoleRunFinished();
}

int SignalWatch::WakeFd() const { return -1; }

void SignalWatch::Drain() const {}

int SignalWatch::TakeStopSignal() {
  if (ConsoleCloseRequested()) return SIGTERM;
  return TakeConsoleInterrupt() ? SIGINT : 0;
}

bool SignalWatch::StopPending() const { return ConsoleCloseRequested() || ConsoleInterruptPending(); }

bool SignalWatch::TakeResumed() { return false; }

bool SignalWatch::TakeResized() { return false; }

void SignalWatch::ForgetTerminal() {}

}  // namespace quill
