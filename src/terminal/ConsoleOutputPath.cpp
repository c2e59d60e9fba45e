/*
 * A forced name must match exactly; otherwise VT needs both a kept mode and a cursor that stayed
 * put during the probe.
 */
#include "terminal/ConsoleOutputPath.h"

#include <string_view>

namespace quill {

ConsoleOutputPath ChooseConsoleOutputPath(const char* forced, ConsoleVtProbe probe) {
  const std::string_view choice = forced != nullptr ? forced : "";
  if (choice == "vt") return ConsoleOutputPath::Vt;
  if (choice == "cells") return ConsoleOutputPath::Cells;
  return probe.ModeKept && !probe.CursorMoved ? ConsoleOutputPath::Vt : ConsoleOutputPath::Cells;
}

}  // namespace quill
