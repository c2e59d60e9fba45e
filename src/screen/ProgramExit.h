#pragma once
// Thrown to end the program from deep inside a screen (Ctrl-Break, a signal,
// a fatal argument check). Unwinding runs every destructor, so files, locks
// and the terminal mode are put right before the process ends.

#include <string>

#include "screen/StopRequest.h"

namespace quill {

// Ctrl-Break's, as DOS programs ended on it.
inline constexpr int CtrlBreakExitCode = 255;

struct ProgramExit {
  int ExitCode = 0;
  StopRequest Stop = StopRequest::None;  // when set, the process ends by its signal instead
  std::string Message{};                 // for standard error, when there is something to say
};

}  // namespace quill
