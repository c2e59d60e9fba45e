#pragma once
// The terminal's modes as termios holds them: the one it was found in and
// the raw one of the run.

#include <termios.h>

namespace quill {

struct TerminalModes {
  termios Saved{};
  termios Raw{};
};

}  // namespace quill
