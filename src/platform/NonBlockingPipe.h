#pragma once
// A pipe whose ends are non-blocking and closed on exec: the self-pipe the
// signal handlers wake the main loop through.

#include "platform/Result.h"

namespace quill {

struct PipeEnds {
  int Read = -1;
  int Write = -1;
};

// The caller closes both ends.
Result<PipeEnds> OpenNonBlockingPipe();

}  // namespace quill
