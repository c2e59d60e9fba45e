#include "platform/MonotonicTime.h"

#include <time.h>

#include <thread>

namespace quill {

std::chrono::nanoseconds MonotonicNow() {
  // Asked of the C library itself, built with 64-bit times: the C++
  // library's steady_clock, linked in statically, asks with 32-bit ones on
  // 32-bit Arm.
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void SleepFor(std::chrono::nanoseconds duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

}  // namespace quill
