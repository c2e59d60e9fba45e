#pragma once
// The stop requests of the front ends and the system's signals, one table
// both ways: a request comes in as a signal, and a program stopped by one
// ends by that same signal, so that its parent sees what stopped it.

#include "screen/StopRequest.h"

namespace quill {

// None for 0; a signal the table does not name counts as Terminate.
StopRequest StopRequestOfSignal(int signal);
// 0 for None and Break (Ctrl-Break ends with exit code 255 instead).
int SignalOfStopRequest(StopRequest stop);

}  // namespace quill
