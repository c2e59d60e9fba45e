#pragma once
// The system's monotonic time, and waiting on it.

#include <chrono>

namespace quill {

// Time since an arbitrary fixed point; it never goes back.
std::chrono::nanoseconds MonotonicNow();

// Blocks the calling thread for about duration (nothing when it is not positive).
void SleepFor(std::chrono::nanoseconds duration);

}  // namespace quill
