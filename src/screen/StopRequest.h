#pragma once
// Why the program is asked to stop from outside while a screen runs: the
// front ends turn the system's signals (or a console's control events)
// into these, so the emulated console knows no signal numbers.

namespace quill {

enum class StopRequest {
  None,
  Break,      // Ctrl-Break (Ctrl-C): "^C", exit code 255
  HangUp,     // the terminal went away
  Terminate,  // asked to end (SIGTERM, a console closed)
  Quit,       // SIGQUIT
};

}  // namespace quill
