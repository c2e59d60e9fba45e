#pragma once
// A front end that loses its terminal, its console or its watch of the
// signals has no screen left to say so on: the failure ends the program,
// exit code 1 and the message on standard error once everything has
// unwound (the terminal put back on the way).

#include "platform/Error.h"
#include "screen/ProgramExit.h"

namespace quill {

[[noreturn]] inline void ExitWithFailure(const Error& failure) {
  throw ProgramExit{1, StopRequest::None, "quill: " + failure.Message()};
}

}  // namespace quill
