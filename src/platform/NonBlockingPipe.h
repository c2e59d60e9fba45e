#pragma once
// A pipe whose ends are non-blocking and closed on exec: the self-pipe the
// signal handlers wake the main loop through.

namespace quill {

// Fills ends with the read and the write end; false (errno set) on failure.
bool OpenNonBlockingPipe(int (&ends)[2]);

}  // namespace quill
