/*
 * Paces by sleeping, or only counts time, with frames aligned to multiples of FramePeriod.
 */
#include "console/Clock.h"

#include <thread>

namespace quill {

void SteadyClock::Pause(std::chrono::milliseconds duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

void SteadyClock::WaitRetrace() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto intoFrame = now % FramePeriod;
  std::this_thread::sleep_for(FramePeriod - intoFrame);
}

void VirtualClock::Pause(std::chrono::milliseconds duration) {
  pauses_.push_back(duration);
  elapsed_ += duration;
}

void VirtualClock::WaitRetrace() {
  ++retraces_;
  // From 20,000,000 ns this adds 8,571,428 and lands on 28,571,428, two frames; on a boundary it
  // adds a whole frame.
  elapsed_ += FramePeriod - elapsed_ % FramePeriod;
}

}  // namespace quill
