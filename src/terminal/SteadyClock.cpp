#include "terminal/SteadyClock.h"

#include "platform/MonotonicTime.h"

namespace quill {

void SteadyClock::Pause(std::chrono::milliseconds duration) { SleepFor(duration); }

void SteadyClock::WaitRetrace() {
  const auto intoFrame = MonotonicNow() % FramePeriod;
  SleepFor(FramePeriod - intoFrame);
}

}  // namespace quill
