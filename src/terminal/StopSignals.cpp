/*
 * Translates between stop requests and signal numbers by searching one small table in order, the
 * first match winning.
 */
#include "terminal/StopSignals.h"

#include <array>
#include <utility>

#include "platform/Signals.h"

namespace quill {

namespace {

std::array<std::pair<StopRequest, int>, 4> Table() {
  // Terminate before the others: on Windows one signal stands for all three.
  return {{{StopRequest::Break, InterruptSignal},
           {StopRequest::Terminate, TerminateSignal},
           {StopRequest::HangUp, HangUpSignal},
           {StopRequest::Quit, QuitSignal}}};
}

}  // namespace

StopRequest StopRequestOfSignal(int signal) {
  if (signal == 0) return StopRequest::None;
  for (const auto& [stop, number] : Table()) {
    if (number == signal) return stop;
  }
  return StopRequest::Terminate;
}

int SignalOfStopRequest(StopRequest stop) {
  // Break has a row in the table for incoming signals, so without this return it would give
  // InterruptSignal. None has no row and falls through to 0.
  if (stop == StopRequest::Break) return 0;
  for (const auto& [request, number] : Table()) {
    if (request == stop) return number;
  }
  return 0;
}

}  // namespace quill
