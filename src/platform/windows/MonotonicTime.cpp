/*
 * Reads the steady clock, which changes of the system time don't move, and sleeps; zero and
 * negative durations return at once.
 */
#include "platform/MonotonicTime.h"

#include <thread>

namespace quill {

std::chrono::nanoseconds MonotonicNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SleepFor(std::chrono::nanoseconds duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

}  // namespace quill
