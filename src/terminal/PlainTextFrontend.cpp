/*
 * Holds all output back until Finish, which prints the last screen as text once. A failed signal
 * watch, a wait for a key or a failed write ends the program.
 */
#include "terminal/PlainTextFrontend.h"

#include <utility>

#include "platform/TextLines.h"
#include "platform/WriteAll.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "terminal/FailureExit.h"

namespace quill {

namespace {

// Runs in the constructor's initialiser list, so a failure leaves before there is a front end.
SignalWatch WatchOrExit() {
  Result<SignalWatch> watch = SignalWatch::Open();
  if (!watch) ExitWithFailure(watch.Failure());
  return std::move(watch).Value();
}

}  // namespace

PlainTextFrontend::PlainTextFrontend(std::optional<NativeFile> output) : signals_(WatchOrExit()), outputFd_(output) {}

std::optional<Key> PlainTextFrontend::ReadKey(bool wait) {
  if (wait) throw ProgramExit{1, StopRequest::None, "quill: this mode needs a terminal to read keys"};
  return std::nullopt;
}

void PlainTextFrontend::Finish(const ScreenModel& screen) {
  if (finished_ || !outputFd_) return;
  // Set before the write, so a failed one is not tried again.
  finished_ = true;
  if (const std::error_code error = WriteAll(*outputFd_, WithTextLineEnds(ScreenText(screen)))) {
    ExitWithFailure(Error{"cannot write the screen", {}, error});
  }
}

}  // namespace quill
