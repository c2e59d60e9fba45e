#pragma once
// The program bound to the real world: the terminal, the two modes, the
// paths from the environment and the standard streams.

#include <string>
#include <vector>

#include "driver/Program.h"

namespace quill {

// The program's output and standard error go to out and err.
ProgramServices SystemServices(OutputWriter& out, OutputWriter& err);

// RunProgram with the system's services, then ends the way the outcome
// says: returns the exit code, or raises the signal.
int ProgramMain(const std::vector<std::string>& arguments);

}  // namespace quill
