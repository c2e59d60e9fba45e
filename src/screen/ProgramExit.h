#pragma once
// Thrown to end the program from deep inside a screen (Ctrl-Break, a signal,
// a fatal argument check). Unwinding runs every destructor, so files, locks
// and the terminal mode are put right before the process ends.

#include <string>

namespace quill {

struct ProgramExit {
  int ExitCode = 0;
  int Signal = 0;         // when set, the process ends by this signal instead
  std::string Message{};  // for standard error, when there is something to say
};

}  // namespace quill
