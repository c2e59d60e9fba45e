#pragma once
// The console of a quiet run (-q): whatever the output is, nothing is drawn
// or printed and nothing is paced; the stop signals are still watched.

#include "terminal/FrontendFactory.h"

namespace quill {

ConsoleDevices OpenQuietConsole();

}  // namespace quill
